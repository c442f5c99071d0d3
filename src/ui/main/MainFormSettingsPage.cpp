/*
 * Builds the calculation and network groups of the settings page and the drawing options and
 * account controls of the output page, and wires each control to the global or document value it
 * shows. The number edits share a key filter that turns a comma into a point and drops other
 * printable characters. Ratio edits store through helpers that convert the text and tell whether
 * the calculation is affected, and RefreshRatioEdits reuses those helpers when a document is made
 * or opened. actProxyUpdate enables the proxy and authentication controls only as far as their
 * check boxes allow.
 */
#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/ReadableSizes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

// The controls that show and change the settings: the page "Настройки" and
// the drawing options and account of the page "Вывод спецификации".
// Edits and check boxes store their value whenever it changes, also when the
// program sets it; combo boxes only when the user picks an item.

namespace {

// The number edits take digits and the point; a comma becomes the point.
// Control keys pass, and pasted text is not filtered.
class TNumberKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false, so the edit handles the key itself, when nothing typed needs changing.
    // Otherwise it inserts the filtered text and swallows the event: a typed comma inserts a
    // point, and a typed letter inserts nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        QString kept;
        for (const QChar c : typed) {
            if (!c.isPrint() || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                kept += c;
            else if (c == QLatin1Char(','))
                kept += QLatin1Char('.');
        }
        if (kept == typed)
            return false;
        // The watched object is cast to QLineEdit, so the filter may be installed only on line
        // edits.
        static_cast<QLineEdit *>(watched)->insert(kept);
        return true;
    }
};

QComboBox *comboWith(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

// The labels addRow creates; Unit stays null when no unit text is given.
struct TGridRow {
    QLabel *Caption;
    QLabel *Unit;
};

// A row of the grid: the caption, the control and, when given, its unit.
// A control narrower than its column (an edit for one number) keeps beside
// its caption, with its unit right after it.
TGridRow addRow(QGridLayout *grid, const QString &caption, QWidget *control, const QString &unit = QString())
{
    // Each call appends a new row below those already in the grid.
    const int row = grid->rowCount();
    TGridRow labels{new QLabel(caption, grid->parentWidget()), nullptr};
    labels.Caption->setBuddy(control);
    grid->addWidget(labels.Caption, row, 0);
    // The controls take the room that the captions leave.
    grid->setColumnStretch(1, 1);
    // A control counts as narrow when its maximum width has been capped below QWIDGETSIZE_MAX.
    const bool narrow = control->maximumWidth() < QWIDGETSIZE_MAX;
    if (!unit.isEmpty())
        labels.Unit = new QLabel(unit, grid->parentWidget());
    // Control and unit share one box spanning columns 1 and 2, and the trailing stretch keeps both
    // at the left.
    if (narrow && labels.Unit) {
        auto *controlAndUnit = new QHBoxLayout;
        controlAndUnit->addWidget(control);
        controlAndUnit->addWidget(labels.Unit);
        controlAndUnit->addStretch();
        grid->addLayout(controlAndUnit, row, 1, 1, 2);
        return labels;
    }
    // Otherwise a narrow control is left-aligned in column 1 and any unit sits in column 2; a wide
    // control fills column 1.
    grid->addWidget(control, row, 1, narrow ? Qt::AlignLeft : Qt::Alignment());
    if (labels.Unit)
        grid->addWidget(labels.Unit, row, 2);
    return labels;
}

// The edits of a ratio, scale or height: room for ten digits.
constexpr int NumberDigits = 10;
// A port has at most five.
constexpr int PortDigits = 6;

void addWideRow(QGridLayout *grid, QWidget *control)
{
    // Check boxes and other full-width controls span all three columns on a row of their own.
    grid->addWidget(control, grid->rowCount(), 0, 1, 3);
}

// The ratio edits store their text as these do; each gives whether that
// changed a figure the calculation uses.
bool storeWeldRatio(TSpecification &document, const QString &text)
{
    // The field is a percentage: a typed 15 is stored as 0.15, after rounding by
    // StrToFloatRounded.
    const double ratio = StrToFloatRounded(text, -2) * 0.01;
    bool changed = ratio != document.CommonWeldRatio();
    // Changed when the new ratio differs from the common one or from any mark's own ratio (marks
    // are indexed from 1); the loop stops at the first difference.
    for (int i = 1; i <= document.Marks_GetCount() && !changed; ++i)
        changed = document.Marks_GetMarkByIndex(i)->WeldRatio() != ratio;
    // The common ratio is stored whether or not anything changed.
    document.SetCommonWeldRatio(ratio);
    return changed;
}

bool storeExpenseRatio(const QString &text)
{
    // Same percentage scaling, but the value goes to the global ExpenseRatio, not into the
    // document.
    const double ratio = StrToFloatRounded(text, -2) * 0.01;
    const bool changed = ratio != ExpenseRatio;
    ExpenseRatio = ratio;
    return changed;
}

bool storeHeavierRatio(TSpecification &document, const QString &text)
{
    // Unlike the other two, this ratio is a factor and is not divided by 100: a typed 1.5 stays
    // 1.5.
    const double ratio = StrToFloatRounded(text, -4);
    const bool changed = ratio != document.GetHeavierRatio();
    document.SetHeavierRatio(ratio);
    return changed;
}

QVBoxLayout *panelLayout(QWidget *panel)
{
    // Reuses the panel's layout when it is already a QVBoxLayout; otherwise a new one is made on
    // the panel.
    if (auto *layout = qobject_cast<QVBoxLayout *>(panel->layout()))
        return layout;
    return new QVBoxLayout(panel);
}

}  // namespace

void TfrmMain::CreateSettingsPage()
{
    // One filter object, parented to the window, serves every number edit of this page.
    auto *keyFilter = new TNumberKeyFilter(this);

    auto *calculation = new QGroupBox(QStringLiteral("Расчет спецификации"), panParameters);
    auto *calculationGrid = new QGridLayout(calculation);
    edCommonlWeldRatio = new QLineEdit(calculation);
    FitEditToDigits(edCommonlWeldRatio, NumberDigits);
    addRow(calculationGrid, QStringLiteral("На сварку:"), edCommonlWeldRatio, QStringLiteral("%"));
    edCommonExpenseRatio = new QLineEdit(calculation);
    FitEditToDigits(edCommonExpenseRatio, NumberDigits);
    addRow(calculationGrid, QStringLiteral("Перерасход металла по чертежам КМД:"), edCommonExpenseRatio,
           QStringLiteral("%"));
    edHeavierRatio = new QLineEdit(calculation);
    FitEditToDigits(edHeavierRatio, NumberDigits);
    // The heavier-ratio row is built but hidden and disabled, caption and unit included;
    // RefreshRatioEdits still keeps its value in step.
    const TGridRow heavier = addRow(calculationGrid, QStringLiteral("Утяжелить в"), edHeavierRatio, QStringLiteral("раз"));
    for (QWidget *hidden : {static_cast<QWidget *>(heavier.Caption), static_cast<QWidget *>(edHeavierRatio),
                            static_cast<QWidget *>(heavier.Unit)}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    cbRoundingType = comboWith(calculation, {QStringLiteral("полное"), QStringLiteral("отсутствует"),
                                             QStringLiteral("частичное 1"), QStringLiteral("частичное 2")});
    addRow(calculationGrid, QStringLiteral("Округление"), cbRoundingType);
    cbMetalSampleType = comboWith(calculation, {QStringLiteral("по марке стали"), QStringLiteral("по профилю")});
    addRow(calculationGrid, QStringLiteral("Выборка металла"), cbMetalSampleType);
    chbConsiderMetizInMark = new QCheckBox(QStringLiteral("Считать вес метизов в марке"), calculation);
    addWideRow(calculationGrid, chbConsiderMetizInMark);

    panNetwork = new QGroupBox(QStringLiteral("Доступ к сети Интернет"), panParameters);
    auto *networkGrid = new QGridLayout(panNetwork);
    chbProxyUse = new QCheckBox(panNetwork);
    BindCheckBoxToAction(chbProxyUse, actProxy);
    addWideRow(networkGrid, chbProxyUse);
    cbProxyType = comboWith(panNetwork, {QStringLiteral("HTTP"), QStringLiteral("SOCKS 5")});
    QLabel *typeLabel = addRow(networkGrid, QStringLiteral("Тип:"), cbProxyType).Caption;
    edProxyHost = new QLineEdit(panNetwork);
    edProxyHost->setToolTip(QStringLiteral("Укажите имя или IP-адрес прокси-сервера"));
    QLabel *hostLabel = addRow(networkGrid, QStringLiteral("Сервер:"), edProxyHost).Caption;
    edProxyPort = new QLineEdit(panNetwork);
    edProxyPort->setToolTip(QStringLiteral("Число от 1 до 65535"));
    FitEditToDigits(edProxyPort, PortDigits);
    // A validator limits typing only: a port read from the file is shown whole.
    edProxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edProxyPort));
    QLabel *portLabel = addRow(networkGrid, QStringLiteral("Порт:"), edProxyPort).Caption;
    chbProxyAuth = new QCheckBox(QStringLiteral("Использовать аутентификацию"), panNetwork);
    addWideRow(networkGrid, chbProxyAuth);
    edProxyUser = new QLineEdit(panNetwork);
    QLabel *userLabel = addRow(networkGrid, QStringLiteral("Логин:"), edProxyUser).Caption;
    edProxyPass = new QLineEdit(panNetwork);
    edProxyPass->setEchoMode(QLineEdit::Password);
    QLabel *passLabel = addRow(networkGrid, QStringLiteral("Пароль:"), edProxyPass).Caption;
    // The controls that follow chbProxyUse. chbProxyAuth is among them, so authentication cannot
    // be switched while the proxy is off.
    FProxyControls = {typeLabel, cbProxyType, hostLabel, edProxyHost, portLabel, edProxyPort, chbProxyAuth};
    // These also need chbProxyAuth checked.
    FProxyAuthControls = {userLabel, edProxyUser, passLabel, edProxyPass};

    QVBoxLayout *layout = panelLayout(panParameters);
    layout->addWidget(calculation);
    layout->addWidget(panNetwork);
    layout->addStretch();

    // Only the ratio edits get the key filter; the port relies on its validator instead.
    for (QLineEdit *edit : {edCommonlWeldRatio, edCommonExpenseRatio, edHeavierRatio})
        edit->installEventFilter(keyFilter);
    // Typed ratios are edits of the document; ratios the program shows are not.
    connect(edCommonlWeldRatio, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The helper's result is ignored here: any typed change marks the settings as changed.
        storeWeldRatio(*FSpecification, text);
        SetModified(TDocumentChange::OfSettings());
    });
    connect(edCommonExpenseRatio, &QLineEdit::textEdited, this, [this](const QString &text) {
        storeExpenseRatio(text);
        SetModified(TDocumentChange::OfSettings());
    });
    connect(edHeavierRatio, &QLineEdit::textEdited, this, [this](const QString &text) {
        storeHeavierRatio(*FSpecification, text);
        SetModified(TDocumentChange::OfSettings());
    });
    // Rounding and metal sampling go through their actions, and only on activated, which fires on
    // a user's pick.
    connect(cbRoundingType, &QComboBox::activated, actRounding, &QAction::trigger);
    connect(cbMetalSampleType, &QComboBox::activated, actMetalSampleTypeChange, &QAction::trigger);
    // toggled also fires when the program sets a different state, so that recalculates too.
    connect(chbConsiderMetizInMark, &QCheckBox::toggled, this, [this](bool checked) {
        ConsiderMetizInMark = checked;
        Recalculate(TDocumentChange::OfSettings());
    });
    // Proxy settings go straight to globals and never mark the document modified.
    connect(cbProxyType, &QComboBox::activated, this, [](int index) { ProxyType = index; });
    connect(edProxyHost, &QLineEdit::textChanged, this, [](const QString &text) { ProxyHost = text; });
    connect(edProxyPort, &QLineEdit::textChanged, this, [](const QString &text) { ProxyPort = StrToIntSafe(text); });
    connect(chbProxyAuth, &QCheckBox::toggled, this, [](bool checked) { ProxyUseAuth = checked; });
    connect(edProxyUser, &QLineEdit::textChanged, this, [](const QString &text) { ProxyUser = text; });
    connect(edProxyPass, &QLineEdit::textChanged, this, [](const QString &text) { ProxyPassword = text; });
    // Either check box re-evaluates which proxy controls are enabled.
    connect(chbProxyUse, &QCheckBox::toggled, this, &TfrmMain::actProxyUpdate);
    connect(chbProxyAuth, &QCheckBox::toggled, this, &TfrmMain::actProxyUpdate);
    // Sets the starting enabled state from the check boxes as built.
    actProxyUpdate();
}

void TfrmMain::CreateDrawingOptions()
{
    // A separate filter instance, also parented to the window, for the drawing number edits.
    auto *keyFilter = new TNumberKeyFilter(this);

    auto *drawing = new QGroupBox(panSpecification);
    auto *drawingGrid = new QGridLayout(drawing);
    edDrawingScale = new QLineEdit(drawing);
    FitEditToDigits(edDrawingScale, NumberDigits);
    addRow(drawingGrid, QStringLiteral("Масштаб:"), edDrawingScale);
    edDrawingMainStampHeight = new QLineEdit(drawing);
    FitEditToDigits(edDrawingMainStampHeight, NumberDigits);
    addRow(drawingGrid, QStringLiteral("Высота штампа в мм:"), edDrawingMainStampHeight);
    cbSheetFormat = comboWith(drawing, {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    addRow(drawingGrid, QStringLiteral("Вписать в формат:"), cbSheetFormat);
    cbLanguage = comboWith(drawing, {QStringLiteral("Русский"), QStringLiteral("Украинский"),
                                     QStringLiteral("Английский")});
    addRow(drawingGrid, QStringLiteral("Язык:"), cbLanguage);
    chbEnableEmptyRows = new QCheckBox(QStringLiteral("Компактный вид"), drawing);
    chbEnableEmptyRows->setToolTip(QStringLiteral("Не выводить пустые строки в спецификации"));
    addWideRow(drawingGrid, chbEnableEmptyRows);
    chbItalicFont = new QCheckBox(QStringLiteral("Шрифт с наклоном"), drawing);
    addWideRow(drawingGrid, chbItalicFont);

    lblInternetAccess = new QLabel(QStringLiteral("Для получения спецификации требуется подключение к Интернет."),
                                   panSpecification);

    // The account of the Internet mode: what is typed here is what the
    // requests send and, with "Запомнить пароль", what the settings file keeps.
    pcNetParams = new QTabWidget(panSpecification);
    auto *account = new QWidget(pcNetParams);
    auto *accountGrid = new QGridLayout(account);
    edUserLogin = new QLineEdit(account);
    QLabel *loginLabel = addRow(accountGrid, QStringLiteral("Логин:"), edUserLogin).Caption;
    edUserPass = new QLineEdit(account);
    edUserPass->setEchoMode(QLineEdit::Password);
    QLabel *passLabel = addRow(accountGrid, QStringLiteral("Пароль:"), edUserPass).Caption;
    chbRememberPass = new QCheckBox(account);
    BindCheckBoxToAction(chbRememberPass, actRememberPass);
    addWideRow(accountGrid, chbRememberPass);
    pcNetParams->addTab(account, QStringLiteral("Учетная запись"));
    FAccountControls = {loginLabel, edUserLogin, passLabel, edUserPass};

    QVBoxLayout *layout = panelLayout(panSpecification);
    layout->addWidget(drawing);
    layout->addWidget(lblInternetAccess);
    layout->addWidget(pcNetParams);

    for (QLineEdit *edit : {edDrawingScale, edDrawingMainStampHeight})
        edit->installEventFilter(keyFilter);
    connect(edUserLogin, &QLineEdit::textChanged, this, [](const QString &text) { Login = text; });
    connect(edUserPass, &QLineEdit::textChanged, this, [](const QString &text) { Pass = text; });
    // RememberPass follows the action, whatever toggles it, rather than the check box directly.
    connect(actRememberPass, &QAction::toggled, this, [](bool checked) { RememberPass = checked; });
    // Scale and stamp height are converted with StrToFloatSafe on every text change.
    connect(edDrawingScale, &QLineEdit::textChanged, this, [](const QString &text) { Scale = StrToFloatSafe(text); });
    connect(edDrawingMainStampHeight, &QLineEdit::textChanged, this,
            [](const QString &text) { HeightMainStamp = StrToFloatSafe(text); });
    // The combo index is stored as is: 0 for A1, 1 for A2, 2 for A3.
    connect(cbSheetFormat, &QComboBox::activated, this, [](int index) { SheetFormat = quint16(index); });
    connect(cbLanguage, &QComboBox::activated, this, [](int index) { Language = quint16(index); });
    // Inverted: a checked compact view means empty rows are not output, so EnableEmptyRows becomes
    // false.
    connect(chbEnableEmptyRows, &QCheckBox::toggled, this, [](bool checked) { EnableEmptyRows = !checked; });
    connect(chbItalicFont, &QCheckBox::toggled, this, [](bool checked) { EnableItalicFont = checked; });
}

void TfrmMain::actProxyUpdate()
{
    const bool proxy = chbProxyUse->isChecked();
    // Authentication counts only while the proxy is on; with the proxy off, both lists are
    // disabled whatever chbProxyAuth says.
    const bool authentication = proxy && chbProxyAuth->isChecked();
    for (QWidget *control : std::as_const(FProxyControls))
        control->setEnabled(proxy);
    for (QWidget *control : std::as_const(FProxyAuthControls))
        control->setEnabled(authentication);
}

void TfrmMain::RefreshRatioEdits()
{
    // A document is being made or opened: a text that differs from the one
    // shown is stored back as typing it would store it (rounded), but it is
    // no edit of the document. The first snapshot, taken next, holds it.
    bool changed = false;
    // Sets and stores a text only when it differs from what the edit shows; setText does not emit
    // textEdited, so the typed-edit handlers do not run.
    const auto show = [&changed](QLineEdit *edit, const QString &text, const std::function<bool(const QString &)> &store) {
        if (edit->text() == text)
            return;
        edit->setText(text);
        // store is called before the ||, so it still runs once changed is already true.
        changed = store(text) || changed;
    };
    show(edCommonlWeldRatio, FloatToStrBlank(FSpecification->CommonWeldRatio() * 100),
         [this](const QString &text) { return storeWeldRatio(*FSpecification, text); });
    show(edCommonExpenseRatio, FloatToStrBlank(ExpenseRatio * 100), storeExpenseRatio);
    // If the expense edit ends up empty, it shows "0" instead, stored the same way.
    if (edCommonExpenseRatio->text().isEmpty())
        show(edCommonExpenseRatio, QStringLiteral("0"), storeExpenseRatio);
    show(edHeavierRatio, FloatToStrBlank(FSpecification->GetHeavierRatio()),
         [this](const QString &text) { return storeHeavierRatio(*FSpecification, text); });
    // One recalculation covers all three ratios, and only if one of them changed a figure the
    // calculation uses.
    if (changed)
        Recalculate(TDocumentChange::OfSettings());
}
