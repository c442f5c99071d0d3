#pragma once

#include <QByteArray>
#include <QString>

// What an exchange with the drawing service asks of the windows. The main
// window installs its own with TNetAgent::SetWindows; without one these
// steps are left out (the transport alone runs without windows). The agent
// calls them on the main thread, also when the exchange runs on another.
class TExchangeWindows {
public:
    virtual ~TExchangeWindows() = default;

    // Hands the sheet data of a reply to the sheet-list window.
    virtual void ShowSheets(const QByteArray &data) = 0;

    // The new-version notice: a Yes/No box with a warning icon, shown
    // directly (not logged); true for Yes.
    virtual bool AskNewVersion(const QString &text) = 0;

    // The outdated-version notice of the local network: an OK box with a
    // warning icon, shown directly (not logged).
    virtual void ShowOutdatedVersion(const QString &text) = 0;

    virtual void MinimizeMainWindow() = 0;
};
