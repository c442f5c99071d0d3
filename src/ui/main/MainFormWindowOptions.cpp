#include "ui/main/MainForm.h"

#include "model/Logger.h"
#include "model/Settings.h"
#include "platform/widgets/WindowOptions.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui/dialogs/AboutForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <utility>

// The settings' actions, the always-on-top and translucency options of the
// main window, and the switch between the Internet and the local network.

namespace {

constexpr int InactiveWindowAlpha = 64;
constexpr int OpaqueWindowAlpha = 255;

QAction *makeSettingsAction(QWidget *owner, const QString &caption, bool checkable)
{
    auto *action = new QAction(caption, owner);
    action->setCheckable(checkable);
    owner->addAction(action);
    return action;
}

}  // namespace

void TfrmMain::CreateSettingsActions()
{
    actIsTransparent = makeSettingsAction(this, QStringLiteral("Прозрачность неактивного окна"), true);
    actTopOfAllWindows = makeSettingsAction(this, QStringLiteral("Поверх всех окон"), true);
    actMetalSampleTypeChange = makeSettingsAction(this, QStringLiteral("Выборка металла"), false);
    actRounding = makeSettingsAction(this, QStringLiteral("Округление"), false);
    actProxy = makeSettingsAction(this, QStringLiteral("Использовать прокси-сервер"), true);
    actRememberPass = makeSettingsAction(this, QStringLiteral("Запомнить пароль"), true);
    actWANModeSwitcher = makeSettingsAction(this, QStringLiteral("Интернет/завод"), false);
    actWANModeSwitcher->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    actIsTransparent->setEnabled(actTopOfAllWindows->isChecked());
    DocumentActions.append({actRounding, actMetalSampleTypeChange});

    connect(actTopOfAllWindows, &QAction::triggered, this, [this](bool checked) {
        TopOfAllWindows = checked;
        ApplyTopMost();
    });
    connect(actTopOfAllWindows, &QAction::toggled, actIsTransparent, &QAction::setEnabled);
    connect(actIsTransparent, &QAction::triggered, this, [](bool checked) { Transparensy = checked; });
    connect(actMetalSampleTypeChange, &QAction::triggered, this, [this] {
        MetalSampleByProfile = cbMetalSampleType->currentIndex() == 1;
        Recalculate(TDocumentChange::OfSettings());
    });
    connect(actRounding, &QAction::triggered, this, [this] {
        RoundingType = quint8(cbRoundingType->currentIndex());
        Recalculate(TDocumentChange::OfSettings());
    });
    connect(actProxy, &QAction::triggered, this, [](bool checked) { UseProxy = checked; });
    connect(actWANModeSwitcher, &QAction::triggered, this, [this] {
        WANMode = !WANMode;
        pcMain->setCurrentWidget(tsSpecification);
        ShowInfo(WANMode ? QStringLiteral("Активирован режим работы программы через Интернет")
                         : QStringLiteral("Деактивирован режим работы программы через Интернет"));
    });

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppActivate();
        else if (state == Qt::ApplicationInactive)
            AppDeactivate();
    });
}

void TfrmMain::ApplyTopMost()
{
    SetWindowTopmost(this, TopOfAllWindows);
}

void TfrmMain::AppDeactivate()
{
    if (actIsTransparent->isEnabled() && actIsTransparent->isChecked())
        SetWindowAlpha(this, InactiveWindowAlpha);
}

void TfrmMain::AppActivate()
{
    SetWindowAlpha(this, OpaqueWindowAlpha);
}

void TfrmMain::UpdateNetModeUI()
{
    // The help commands need the Internet, and an address to open: one left
    // unset in Service.ini would start the browser with nothing.
    const std::pair<QAction *, const QString *> helpActions[] = {
        {actGoToWeb, &SiteAddress}, {actFeedBack, &FeedbackAddress}, {actManual, &ManualAddress}};
    for (const auto &[action, address] : helpActions) {
        action->setEnabled(WANMode && !address->isEmpty());
        action->setVisible(WANMode);
    }

    if (FAppliedWANMode == WANMode)
        return;
    FAppliedWANMode = WANMode;

    pcNetParams->setVisible(WANMode);
    panNetwork->setVisible(WANMode);
    for (QWidget *control : std::as_const(FAccountControls)) {
        control->setEnabled(WANMode);
        control->setVisible(WANMode);
    }
    actRememberPass->setEnabled(WANMode);
    actRememberPass->setVisible(WANMode);
    {
        const QString hint = QStringLiteral("Для вычерчивания потребуется подключение к ")
                             + (WANMode ? InternetServiceHost : LocalServiceHost);
        actDrawSpecification->setToolTip(hint);
        actDrawSpecification->setStatusTip(hint);
    }

    const QString &otherAddress = WANMode ? LocalContactAddress : InternetContactAddress;
    const QString &address = WANMode ? InternetContactAddress : LocalContactAddress;
    // An empty address would match between every two characters.
    if (!otherAddress.isEmpty()) {
        for (TfrmAbout *about : findChildren<TfrmAbout *>()) {
            if (auto *memo = about->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                memo->setPlainText(memo->toPlainText().replace(otherAddress, address, Qt::CaseInsensitive));
        }
    }

    lblInternetAccess->setVisible(WANMode);
}
