/*
 * Builds the settings page from two groups: the calculation's ratios and choices, and the proxy of
 * the Internet access. Typed ratios go through the store helpers into the document or the global
 * expense ratio and emit Edited. Picks in the calculation combo boxes go through actions that
 * write the globals and emit Recalculated, while the proxy controls write their globals directly.
 * ShowSettings and RefreshRatioEdits push stored values back into the controls, and actProxyUpdate
 * keeps the proxy controls' enabled states in step with the two proxy check boxes.
 */
#include "ui/pages/SettingsPage.h"

#include "model/Common.h"
#include "model/Mark.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "model/XmlValues.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/ReadableSizes.h"
#include "ui/pages/NumberEdits.h"
#include "ui/pages/PageWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <functional>

// The controls that show and change the calculation's settings and the
// proxy. Edits and check boxes store their value whenever it changes, also
// when the program sets it; combo boxes only when the user picks an item.
// Only a typed ratio is an edit of the document.

namespace {

// A port has at most five digits.
constexpr int PortDigits = 6;

// A percentage to hundredths as a ratio, as the files keep it: the document
// and the settings file alike write ratios with 15 digits.
double percentRatio(const QString &text)
{
    // The text is first rounded to hundredths of a percent and then scaled, so "12.5" gives the
    // ratio 0.125 before RatioAsWritten brings it to the written form.
    return RatioAsWritten(StrToFloatRounded(text, -2) * 0.01);
}

// The ratio edits store their text as these do; each gives whether that
// changed a figure the calculation uses.
bool storeWeldRatio(TSpecification &document, const QString &text)
{
    const double ratio = percentRatio(text);
    // Besides the common ratio, a mark whose own weld ratio differs from the new value also counts
    // as a change.
    bool changed = ratio != document.CommonWeldRatio();
    // Marks are numbered from 1 to Marks_GetCount, and the loop stops at the first mark that
    // differs.
    for (int i = 1; i <= document.Marks_GetCount() && !changed; ++i)
        changed = document.Marks_GetMarkByIndex(i)->WeldRatio() != ratio;
    // The common ratio is stored whether or not anything changed.
    document.SetCommonWeldRatio(ratio);
    return changed;
}

bool storeExpenseRatio(const QString &text)
{
    const double ratio = percentRatio(text);
    // ExpenseRatio is a global outside the document object, yet typing it is still reported as an
    // edit of the settings.
    const bool changed = ratio != ExpenseRatio;
    ExpenseRatio = ratio;
    return changed;
}

bool storeHeavierRatio(TSpecification &document, const QString &text)
{
    // The heavier ratio is a factor, not a percentage: it is rounded to four decimals and not
    // scaled, so "1.05" stays 1.05.
    const double ratio = RatioAsWritten(StrToFloatRounded(text, -4));
    const bool changed = ratio != document.GetHeavierRatio();
    document.SetHeavierRatio(ratio);
    return changed;
}

}  // namespace

TSettingsPage::TSettingsPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state)
    : TMainPage(pages, "tsParameters", "panParameters", document, state)
{
    // The actions must exist before the controls below, because chbProxyUse is bound to actProxy
    // and the combo boxes forward their picks to actRounding and actMetalSampleTypeChange.
    CreateActions();
    // Parented to the page; it is given the three ratio edits further down.
    auto *keyFilter = new TNumberKeyFilter(this);

    auto *calculation = new QGroupBox(QStringLiteral("Расчет спецификации"), Panel());
    auto *calculationGrid = new QGridLayout(calculation);
    edCommonlWeldRatio = new QLineEdit(calculation);
    edCommonlWeldRatio->setObjectName(QStringLiteral("edCommonlWeldRatio"));
    FitEditToDigits(edCommonlWeldRatio, NumberDigits);
    addRow(calculationGrid, QStringLiteral("На сварку:"), edCommonlWeldRatio, QStringLiteral("%"));
    edCommonExpenseRatio = new QLineEdit(calculation);
    edCommonExpenseRatio->setObjectName(QStringLiteral("edCommonExpenseRatio"));
    FitEditToDigits(edCommonExpenseRatio, NumberDigits);
    addRow(calculationGrid, QStringLiteral("Перерасход металла по чертежам КМД:"), edCommonExpenseRatio,
           QStringLiteral("%"));
    edHeavierRatio = new QLineEdit(calculation);
    edHeavierRatio->setObjectName(QStringLiteral("edHeavierRatio"));
    FitEditToDigits(edHeavierRatio, NumberDigits);
    const TGridRow heavier = addRow(calculationGrid, QStringLiteral("Утяжелить в"), edHeavierRatio, QStringLiteral("раз"));
    // The heavier row is hidden and disabled, yet its edit is still connected and is still
    // refreshed from the document by RefreshRatioEdits.
    for (QWidget *hidden : {static_cast<QWidget *>(heavier.Caption), static_cast<QWidget *>(edHeavierRatio),
                            static_cast<QWidget *>(heavier.Unit)}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    // The item order is the enumeration's: actRounding casts currentIndex to TRoundingType and
    // ShowSettings sets the index from it.
    cbRoundingType = comboWith(calculation, {QStringLiteral("полное"), QStringLiteral("отсутствует"),
                                             QStringLiteral("частичное 1"), QStringLiteral("частичное 2")});
    cbRoundingType->setObjectName(QStringLiteral("cbRoundingType"));
    addRow(calculationGrid, QStringLiteral("Округление"), cbRoundingType);
    // Index 1 means a takeoff by profile; any other index clears MetalSampleByProfile.
    cbMetalSampleType = comboWith(calculation, {QStringLiteral("по марке стали"), QStringLiteral("по профилю")});
    cbMetalSampleType->setObjectName(QStringLiteral("cbMetalSampleType"));
    addRow(calculationGrid, QStringLiteral("Выборка металла"), cbMetalSampleType);
    chbConsiderMetizInMark = new QCheckBox(QStringLiteral("Считать вес метизов в марке"), calculation);
    chbConsiderMetizInMark->setObjectName(QStringLiteral("chbConsiderMetizInMark"));
    addWideRow(calculationGrid, chbConsiderMetizInMark);

    panNetwork = new QGroupBox(QStringLiteral("Доступ к сети Интернет"), Panel());
    panNetwork->setObjectName(QStringLiteral("panNetwork"));
    auto *networkGrid = new QGridLayout(panNetwork);
    chbProxyUse = new QCheckBox(panNetwork);
    chbProxyUse->setObjectName(QStringLiteral("chbProxyUse"));
    BindCheckBoxToAction(chbProxyUse, actProxy);
    addWideRow(networkGrid, chbProxyUse);
    // The item order matches TProxyType, which is cast from the index at each pick.
    cbProxyType = comboWith(panNetwork, {QStringLiteral("HTTP"), QStringLiteral("SOCKS 5")});
    cbProxyType->setObjectName(QStringLiteral("cbProxyType"));
    QLabel *typeLabel = addRow(networkGrid, QStringLiteral("Тип:"), cbProxyType).Caption;
    edProxyHost = new QLineEdit(panNetwork);
    edProxyHost->setObjectName(QStringLiteral("edProxyHost"));
    edProxyHost->setToolTip(QStringLiteral("Укажите имя или IP-адрес прокси-сервера"));
    QLabel *hostLabel = addRow(networkGrid, QStringLiteral("Сервер:"), edProxyHost).Caption;
    edProxyPort = new QLineEdit(panNetwork);
    edProxyPort->setObjectName(QStringLiteral("edProxyPort"));
    edProxyPort->setToolTip(QStringLiteral("Число от 1 до 65535"));
    FitEditToDigits(edProxyPort, PortDigits);
    // A validator limits typing only: a port read from the file is shown whole.
    edProxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edProxyPort));
    QLabel *portLabel = addRow(networkGrid, QStringLiteral("Порт:"), edProxyPort).Caption;
    chbProxyAuth = new QCheckBox(QStringLiteral("Использовать аутентификацию"), panNetwork);
    chbProxyAuth->setObjectName(QStringLiteral("chbProxyAuth"));
    addWideRow(networkGrid, chbProxyAuth);
    edProxyUser = new QLineEdit(panNetwork);
    edProxyUser->setObjectName(QStringLiteral("edProxyUser"));
    QLabel *userLabel = addRow(networkGrid, QStringLiteral("Логин:"), edProxyUser).Caption;
    edProxyPass = new QLineEdit(panNetwork);
    edProxyPass->setObjectName(QStringLiteral("edProxyPass"));
    edProxyPass->setEchoMode(QLineEdit::Password);
    QLabel *passLabel = addRow(networkGrid, QStringLiteral("Пароль:"), edProxyPass).Caption;
    // These lists drive actProxyUpdate; chbProxyAuth is in the first one, so authentication cannot
    // be switched while the proxy is off.
    FProxyControls = {typeLabel, cbProxyType, hostLabel, edProxyHost, portLabel, edProxyPort, chbProxyAuth};
    FProxyAuthControls = {userLabel, edProxyUser, passLabel, edProxyPass};

    QVBoxLayout *layout = panelLayout(Panel());
    layout->addWidget(calculation);
    layout->addWidget(panNetwork);
    layout->addStretch();

    for (QLineEdit *edit : {edCommonlWeldRatio, edCommonExpenseRatio, edHeavierRatio})
        keyFilter->Watch(edit);
    // Typed ratios are edits of the document; ratios the program shows are not.
    connect(edCommonlWeldRatio, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires on typing only, so a setText from RefreshRatioEdits never reaches these
        // handlers.
        storeWeldRatio(Document(), text);
        emit Edited(TDocumentChange::OfSettings());
    });
    connect(edCommonExpenseRatio, &QLineEdit::textEdited, this, [this](const QString &text) {
        storeExpenseRatio(text);
        emit Edited(TDocumentChange::OfSettings());
    });
    connect(edHeavierRatio, &QLineEdit::textEdited, this, [this](const QString &text) {
        storeHeavierRatio(Document(), text);
        emit Edited(TDocumentChange::OfSettings());
    });
    // activated fires only for a user's pick, so ShowSettings setting an index runs neither
    // action; the action reads the current index itself.
    connect(cbRoundingType, &QComboBox::activated, actRounding, &QAction::trigger);
    connect(cbMetalSampleType, &QComboBox::activated, actMetalSampleTypeChange, &QAction::trigger);
    // toggled also fires when ShowSettings calls setChecked with a different state, so loading the
    // settings can start a recalculation.
    connect(chbConsiderMetizInMark, &QCheckBox::toggled, this, [this](bool checked) {
        ConsiderMetizInMark = checked;
        emit Recalculated(TDocumentChange::OfSettings());
    });
    // Unlike the other combo boxes, the proxy type is stored directly, with no action and no
    // recalculation.
    connect(cbProxyType, &QComboBox::activated, this, [](int index) { ProxyType = TProxyType(index); });
    // textChanged, unlike textEdited, also fires for setText, so the values ShowSettings shows are
    // written straight back to the same globals.
    connect(edProxyHost, &QLineEdit::textChanged, this, [](const QString &text) { ProxyHost = text; });
    connect(edProxyPort, &QLineEdit::textChanged, this, [](const QString &text) { ProxyPort = StrToIntSafe(text); });
    connect(chbProxyAuth, &QCheckBox::toggled, this, [](bool checked) { ProxyUseAuth = checked; });
    connect(edProxyUser, &QLineEdit::textChanged, this, [](const QString &text) { ProxyUser = text; });
    connect(edProxyPass, &QLineEdit::textChanged, this, [](const QString &text) { ProxyPassword = text; });
    // A change of either check box re-runs the enabling of the proxy controls.
    connect(chbProxyUse, &QCheckBox::toggled, this, &TSettingsPage::actProxyUpdate);
    connect(chbProxyAuth, &QCheckBox::toggled, this, &TSettingsPage::actProxyUpdate);
    // Sets the initial enabled states, since no toggle has fired yet.
    actProxyUpdate();
}

void TSettingsPage::CreateActions()
{
    // AddAction belongs to TMainPage; these actions carry the work of the combo boxes and the
    // proxy check box, and Actions() exposes them.
    actMetalSampleTypeChange = AddAction("actMetalSampleTypeChange", QStringLiteral("Выборка металла"), QString());
    actRounding = AddAction("actRounding", QStringLiteral("Округление"), QString());
    actProxy = AddAction("actProxy", QStringLiteral("Использовать прокси-сервер"), QString());
    actProxy->setCheckable(true);
    connect(actMetalSampleTypeChange, &QAction::triggered, this, [this] {
        MetalSampleByProfile = cbMetalSampleType->currentIndex() == 1;
        emit Recalculated(TDocumentChange::OfSettings());
    });
    connect(actRounding, &QAction::triggered, this, [this] {
        RoundingType = TRoundingType(cbRoundingType->currentIndex());
        emit Recalculated(TDocumentChange::OfSettings());
    });
    // triggered carries the checked state; setChecked in ShowSettings does not emit triggered, so
    // showing the settings never writes UseProxy back.
    connect(actProxy, &QAction::triggered, this, [](bool checked) { UseProxy = checked; });
}

TSettingsPage::TActions TSettingsPage::Actions() const
{
    // The order follows the fields of TActions.
    return {actRounding, actMetalSampleTypeChange, actProxy};
}

void TSettingsPage::ShowSettings()
{
    // Indices set by code emit no activated, so neither combo box stores a value or recalculates
    // here.
    cbMetalSampleType->setCurrentIndex(MetalSampleByProfile ? 1 : 0);
    setComboIndex(cbRoundingType, int(RoundingType));
    chbConsiderMetizInMark->setChecked(ConsiderMetizInMark);
    // The action rather than the check box is set, as chbProxyUse is bound to it.
    actProxy->setChecked(UseProxy);
    cbProxyType->setCurrentIndex(int(ProxyType));
    edProxyHost->setText(ProxyHost);
    edProxyPort->setText(IntToStrBlank(ProxyPort));
    chbProxyAuth->setChecked(ProxyUseAuth);
    edProxyUser->setText(ProxyUser);
    // The password is never shown back: the edit is emptied whatever ProxyPassword holds.
    edProxyPass->clear();
}

void TSettingsPage::ShowNetMode(bool wanMode)
{
    // Only the network group hides; the calculation group stays in both modes.
    panNetwork->setVisible(wanMode);
}

void TSettingsPage::actProxyUpdate()
{
    const bool proxy = chbProxyUse->isChecked();
    // Authentication counts only with the proxy on: with the proxy off and the authentication box
    // checked, the login and the password stay disabled.
    const bool authentication = proxy && chbProxyAuth->isChecked();
    for (QWidget *control : std::as_const(FProxyControls))
        control->setEnabled(proxy);
    for (QWidget *control : std::as_const(FProxyAuthControls))
        control->setEnabled(authentication);
}

void TSettingsPage::RefreshRatioEdits()
{
    // A document is being made or opened: a text that differs from the one
    // shown is stored back as typing it would store it (rounded), but it is
    // no edit of the document. The first snapshot, taken next, holds it.
    bool changed = false;
    // show stores only a text that differs from the edit's current one, so refreshing an unchanged
    // document stores nothing and emits nothing.
    const auto show = [&changed](QLineEdit *edit, const QString &text, const std::function<bool(const QString &)> &store) {
        if (edit->text() == text)
            return;
        edit->setText(text);
        // store is called before the ||, so every differing text is stored even after an earlier
        // change was found; with the operands swapped it would be skipped.
        changed = store(text) || changed;
    };
    // Shown in percent, the ratio times 100, so 0.125 gives 12.5 before formatting.
    show(edCommonlWeldRatio, FloatToStrBlank(Document().CommonWeldRatio() * 100),
         [this](const QString &text) { return storeWeldRatio(Document(), text); });
    show(edCommonExpenseRatio, FloatToStrBlank(ExpenseRatio * 100), storeExpenseRatio);
    // Should the expense text come out empty, "0" is shown and stored instead, so this edit never
    // stays blank.
    if (edCommonExpenseRatio->text().isEmpty())
        show(edCommonExpenseRatio, QStringLiteral("0"), storeExpenseRatio);
    show(edHeavierRatio, FloatToStrBlank(Document().GetHeavierRatio()),
         [this](const QString &text) { return storeHeavierRatio(Document(), text); });
    // Recalculated rather than Edited: the refreshed values are no edit of the document.
    if (changed)
        emit Recalculated(TDocumentChange::OfSettings());
}
