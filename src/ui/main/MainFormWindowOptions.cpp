/*
 * Creates the always-on-top, translucency and Internet-mode actions and applies their effects to
 * the main window. Translucency can be switched only while always-on-top is checked, and it takes
 * effect when the application becomes inactive; activation restores full opacity. UpdateNetModeUI
 * always updates the help commands. Only when the mode differs from the one last applied does it
 * also update the output and settings pages and swap the contact address in About windows.
 */
#include "ui/main/MainForm.h"

#include "model/Logger.h"
#include "model/Settings.h"
#include "platform/widgets/WindowOptions.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/pages/OutputPage.h"
#include "ui/pages/PageActions.h"
#include "ui/pages/SettingsPage.h"

#include <QAction>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include <utility>

// The always-on-top and translucency options of the main window, and the
// switch between the Internet and the local network.

namespace {

// Alpha on a 0 to 255 scale while the application is inactive; 255 is fully opaque.
constexpr int InactiveWindowAlpha = 64;
constexpr int OpaqueWindowAlpha = 255;

QAction *makeOptionAction(QWidget *owner, const char *name, const QString &caption, bool checkable)
{
    QAction *action = makeAction(owner, name, caption, QString());
    action->setCheckable(checkable);
    return action;
}

}  // namespace

void TfrmMain::CreateWindowOptions()
{
    actIsTransparent = makeOptionAction(this, "actIsTransparent", QStringLiteral("Прозрачность неактивного окна"), true);
    actTopOfAllWindows = makeOptionAction(this, "actTopOfAllWindows", QStringLiteral("Поверх всех окон"), true);
    actWANModeSwitcher = makeOptionAction(this, "actWANModeSwitcher", QStringLiteral("Интернет/завод"), false);
    actWANModeSwitcher->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    // The starting enabled state matches always-on-top; the toggled connection below keeps the two
    // in step.
    actIsTransparent->setEnabled(actTopOfAllWindows->isChecked());

    // triggered fires only on user action, so only a click stores TopOfAllWindows. A setChecked
    // from ShowSettings changes just the check and, through toggled, whether translucency is
    // enabled.
    connect(actTopOfAllWindows, &QAction::triggered, this, [this](bool checked) {
        TopOfAllWindows = checked;
        ApplyTopMost();
    });
    connect(actTopOfAllWindows, &QAction::toggled, actIsTransparent, &QAction::setEnabled);
    connect(actIsTransparent, &QAction::triggered, this, [](bool checked) { Transparensy = checked; });
    // Not checkable: each press flips WANMode, re-shows the output page and tells the user the new
    // mode.
    connect(actWANModeSwitcher, &QAction::triggered, this, [this] {
        WANMode = !WANMode;
        FOutputPage->ShowPage();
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
    // Only when translucency is both allowed (always-on-top checked) and chosen.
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
        // Hidden outside Internet mode; inside it, disabled while its address is empty.
        action->setEnabled(WANMode && !address->isEmpty());
        action->setVisible(WANMode);
    }

    // The rest runs only when the mode differs from the one FAppliedWANMode recorded last time.
    if (FAppliedWANMode == WANMode)
        return;
    FAppliedWANMode = WANMode;

    FOutputPage->ShowNetMode(WANMode);
    FSettingsPage->ShowNetMode(WANMode);

    // Entering Internet mode replaces the local address with the Internet one in About windows,
    // and leaving it does the reverse, ignoring case.
    const QString &otherAddress = WANMode ? LocalContactAddress : InternetContactAddress;
    const QString &address = WANMode ? InternetContactAddress : LocalContactAddress;
    // An empty address would match between every two characters.
    if (!otherAddress.isEmpty()) {
        for (TfrmAbout *about : findChildren<TfrmAbout *>()) {
            // About windows are found among this window's children, and only a memo named Memo1 is
            // changed.
            if (auto *memo = about->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                memo->setPlainText(memo->toPlainText().replace(otherAddress, address, Qt::CaseInsensitive));
        }
    }
}
