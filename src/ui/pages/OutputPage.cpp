/*
 * Builds the output page. The constructor makes the actions and the drawing options.
 * CreateRequestLog, called afterwards, adds the command buttons, the request log and the exchange
 * windows, and it relies on the panel layout that the drawing options created. Every control
 * writes its global setting directly from a change handler. ShowSettings copies the settings into
 * the controls, and ShowNetMode shows or hides the account part and rewrites the drawing hint for
 * the network mode.
 */
#include "ui/pages/OutputPage.h"

#include "model/Common.h"
#include "model/Settings.h"
#include "net/NetAgent.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/ReadableSizes.h"
#include "ui/pages/MainExchangeWindows.h"
#include "ui/pages/NumberEdits.h"
#include "ui/pages/PageActions.h"
#include "ui/pages/PageWidgets.h"
#include "ui/sheets/ListMakerForm.h"
#include "ui/sheets/SheetsOutputForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

TOutputPage::TOutputPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state,
                         TNetAgent &netAgent)
    : TMainPage(pages, "tsSpecification", "panSpecification", document, state),
      FNetAgent(netAgent)
{
    actRememberPass = AddAction("actRememberPass", QStringLiteral("Запомнить пароль"), QString());
    // Made checkable so that the "remember password" checkbox bound to it and the RememberPass
    // setting follow its checked state.
    actRememberPass->setCheckable(true);
    // The drawing command's hint follows the network mode.
    actDrawSpecification = AddAction("actDrawSpecification", QStringLiteral("Получить &DXF-файл"), QString());
    actDrawSpecificationHTML = AddAction("actDrawSpecificationHTML", QStringLiteral("Получить &HTML-таблицы"), QString());
    actShowSheetsOutputForm = AddAction("actShowSheetsOutputForm",
                                        QStringLiteral("Получить ведомости из файлов спецификаций..."), QString());
    // This must run in the constructor: CreateRequestLog later casts the panel layout made here.
    CreateDrawingOptions();
}

TOutputPage::~TOutputPage() = default;

TOutputPage::TActions TOutputPage::Actions() const
{
    return {actDrawSpecification, actDrawSpecificationHTML, actShowSheetsOutputForm, actRememberPass};
}

void TOutputPage::CreateDrawingOptions()
{
    // One filter, owned by the page, serves both number edits.
    auto *keyFilter = new TNumberKeyFilter(this);

    auto *drawing = new QGroupBox(Panel());
    auto *drawingGrid = new QGridLayout(drawing);
    edDrawingScale = new QLineEdit(drawing);
    edDrawingScale->setObjectName(QStringLiteral("edDrawingScale"));
    FitEditToDigits(edDrawingScale, NumberDigits);
    addRow(drawingGrid, QStringLiteral("Масштаб:"), edDrawingScale);
    edDrawingMainStampHeight = new QLineEdit(drawing);
    edDrawingMainStampHeight->setObjectName(QStringLiteral("edDrawingMainStampHeight"));
    FitEditToDigits(edDrawingMainStampHeight, NumberDigits);
    addRow(drawingGrid, QStringLiteral("Высота штампа в мм:"), edDrawingMainStampHeight);
    // The item order must match TSheetFormat, because the chosen index is cast straight to it. For
    // example, index 1 becomes TSheetFormat(1).
    cbSheetFormat = comboWith(drawing, {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    cbSheetFormat->setObjectName(QStringLiteral("cbSheetFormat"));
    addRow(drawingGrid, QStringLiteral("Вписать в формат:"), cbSheetFormat);
    // The order must likewise match TLanguage.
    cbLanguage = comboWith(drawing, {QStringLiteral("Русский"), QStringLiteral("Украинский"),
                                     QStringLiteral("Английский")});
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    addRow(drawingGrid, QStringLiteral("Язык:"), cbLanguage);
    // The checkbox has the opposite sense to its setting: checked means EnableEmptyRows is false.
    chbEnableEmptyRows = new QCheckBox(QStringLiteral("Компактный вид"), drawing);
    chbEnableEmptyRows->setObjectName(QStringLiteral("chbEnableEmptyRows"));
    chbEnableEmptyRows->setToolTip(QStringLiteral("Не выводить пустые строки в спецификации"));
    addWideRow(drawingGrid, chbEnableEmptyRows);
    chbItalicFont = new QCheckBox(QStringLiteral("Шрифт с наклоном"), drawing);
    chbItalicFont->setObjectName(QStringLiteral("chbItalicFont"));
    addWideRow(drawingGrid, chbItalicFont);

    lblInternetAccess = new QLabel(QStringLiteral("Для получения спецификации требуется подключение к Интернет."),
                                   Panel());
    lblInternetAccess->setObjectName(QStringLiteral("lblInternetAccess"));

    // The account of the Internet mode: what is typed here is what the
    // requests send and, with "Запомнить пароль", what the settings file keeps.
    pcNetParams = new QTabWidget(Panel());
    pcNetParams->setObjectName(QStringLiteral("pcNetParams"));
    auto *account = new QWidget(pcNetParams);
    auto *accountGrid = new QGridLayout(account);
    edUserLogin = new QLineEdit(account);
    edUserLogin->setObjectName(QStringLiteral("edUserLogin"));
    // The captions are kept so that ShowNetMode can hide them together with their edits.
    QLabel *loginLabel = addRow(accountGrid, QStringLiteral("Логин:"), edUserLogin).Caption;
    edUserPass = new QLineEdit(account);
    edUserPass->setObjectName(QStringLiteral("edUserPass"));
    edUserPass->setEchoMode(QLineEdit::Password);
    QLabel *passLabel = addRow(accountGrid, QStringLiteral("Пароль:"), edUserPass).Caption;
    chbRememberPass = new QCheckBox(account);
    chbRememberPass->setObjectName(QStringLiteral("chbRememberPass"));
    BindCheckBoxToAction(chbRememberPass, actRememberPass);
    addWideRow(accountGrid, chbRememberPass);
    pcNetParams->addTab(account, QStringLiteral("Учетная запись"));
    // chbRememberPass is left out of this list; its state goes through actRememberPass.
    FAccountControls = {loginLabel, edUserLogin, passLabel, edUserPass};

    // This reuses the panel's vertical layout if it has one, otherwise it creates one.
    QVBoxLayout *layout = panelLayout(Panel());
    layout->addWidget(drawing);
    layout->addWidget(lblInternetAccess);
    layout->addWidget(pcNetParams);

    // Watch also makes commas count as points in these edits.
    for (QLineEdit *edit : {edDrawingScale, edDrawingMainStampHeight})
        keyFilter->Watch(edit);
    // Every text change is written to the global setting, including changes made by setText in
    // ShowSettings.
    connect(edUserLogin, &QLineEdit::textChanged, this, [](const QString &text) { Login = text; });
    connect(edUserPass, &QLineEdit::textChanged, this, [](const QString &text) { Pass = text; });
    connect(actRememberPass, &QAction::toggled, this, [](bool checked) { RememberPass = checked; });
    // Each keystroke re-parses the scale, so Scale always matches the edit's current text.
    connect(edDrawingScale, &QLineEdit::textChanged, this, [](const QString &text) { Scale = StrToFloatSafe(text); });
    connect(edDrawingMainStampHeight, &QLineEdit::textChanged, this,
            [](const QString &text) { HeightMainStamp = StrToFloatSafe(text); });
    // activated fires only on a user's choice, not on setCurrentIndex, so ShowSettings does not
    // write back through here.
    connect(cbSheetFormat, &QComboBox::activated, this, [](int index) { SheetFormat = TSheetFormat(index); });
    connect(cbLanguage, &QComboBox::activated, this, [](int index) { Language = TLanguage(index); });
    // The inverted sense of the checkbox, as noted where it is created.
    connect(chbEnableEmptyRows, &QCheckBox::toggled, this, [](bool checked) { EnableEmptyRows = !checked; });
    connect(chbItalicFont, &QCheckBox::toggled, this, [](bool checked) { EnableItalicFont = checked; });
}

void TOutputPage::CreateRequestLog()
{
    // The commands are wired up only here, so they do nothing until CreateRequestLog has run.
    connect(actDrawSpecification, &QAction::triggered, this, &TOutputPage::actDrawSpecificationExecute);
    connect(actDrawSpecificationHTML, &QAction::triggered, this, &TOutputPage::actDrawSpecificationHTMLExecute);
    connect(actShowSheetsOutputForm, &QAction::triggered, this, &TOutputPage::actShowSheetsOutputFormExecute);

    // Below the drawing options, which lay out the page.
    auto *pageLayout = static_cast<QBoxLayout *>(Panel()->layout());
    auto *buttons = new QHBoxLayout;
    // Only the two drawing commands get buttons; the sheets command is reached through its action
    // alone.
    for (QAction *action : {actDrawSpecification, actDrawSpecificationHTML}) {
        auto *button = new QPushButton(Panel());
        BindButtonToAction(button, action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    pageLayout->addLayout(buttons);
    panLog = new QWidget(Panel());
    panLog->setObjectName(QStringLiteral("panLog"));
    lbLog = new QListWidget(panLog);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    auto *logLayout = new QHBoxLayout(panLog);
    logLayout->setContentsMargins(0, 0, 0, 0);
    // The log takes all the spare width, and the account tabs keep their natural size.
    logLayout->addWidget(lbLog, 1);
    // The account page shares the panel of the log.
    logLayout->addWidget(pcNetParams, 0, Qt::AlignTop);
    // Stretch factor 1 gives the log panel the page's remaining height.
    pageLayout->addWidget(panLog, 1);

    // The sheets form is owned by the window through its Qt parent. The list maker is held by the
    // unique_ptr instead.
    frmSheetsOutput = new TfrmSheetsOutput(window());
    frmListMaker = std::make_unique<TfrmListMaker>(window());
    // FExchangeWindows is declared after frmListMaker, so it is destroyed first while still
    // pointing at a live list maker.
    FExchangeWindows = std::make_unique<TMainExchangeWindows>(window(), frmListMaker.get());
    // The net agent keeps this pointer, and the page owns the windows it points to.
    FNetAgent.SetWindows(FExchangeWindows.get());
}

void TOutputPage::ShowSettings()
{
    // Stored back as shown, also when the text shown does not change.
    edDrawingScale->setText(FloatToStrBlank(Scale));
    Scale = StrToFloatSafe(edDrawingScale->text());
    edDrawingMainStampHeight->setText(FloatToStrBlank(HeightMainStamp));
    HeightMainStamp = StrToFloatSafe(edDrawingMainStampHeight->text());
    // A stored index past the combo's items clears the selection instead of choosing an item.
    setComboIndex(cbLanguage, int(Language));
    setComboIndex(cbSheetFormat, int(SheetFormat));
    // The checkbox shows the inverse of EnableEmptyRows.
    chbEnableEmptyRows->setChecked(!EnableEmptyRows);
    chbItalicFont->setChecked(EnableItalicFont);
    // setText fires textChanged, which writes the same value back into Login and Pass.
    edUserLogin->setText(Login);
    edUserPass->setText(Pass);
    actRememberPass->setChecked(RememberPass);
}

void TOutputPage::ShowNetMode(bool wanMode)
{
    // In local mode the whole account tab widget is hidden.
    pcNetParams->setVisible(wanMode);
    for (QWidget *control : std::as_const(FAccountControls)) {
        control->setEnabled(wanMode);
        control->setVisible(wanMode);
    }
    actRememberPass->setEnabled(wanMode);
    actRememberPass->setVisible(wanMode);
    // The hint names the service host the drawing command will contact: the Internet host in WAN
    // mode, otherwise the local one.
    const QString hint = QStringLiteral("Для вычерчивания потребуется подключение к ")
                         + (wanMode ? InternetServiceHost : LocalServiceHost);
    actDrawSpecification->setToolTip(hint);
    actDrawSpecification->setStatusTip(hint);
    lblInternetAccess->setVisible(wanMode);
}
