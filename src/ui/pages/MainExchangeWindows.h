#pragma once

#include "net/ExchangeWindows.h"

class QWidget;
class TfrmListMaker;

// The windows' side of an exchange: the sheet-list window, the version
// notices as boxes owned by the main window, and minimising it.
class TMainExchangeWindows final : public TExchangeWindows {
public:
    TMainExchangeWindows(QWidget *mainWindow, TfrmListMaker *listMaker);

    void ShowSheets(const QByteArray &data) override;
    bool AskNewVersion(const QString &text) override;
    void ShowOutdatedVersion(const QString &text) override;
    void MinimizeMainWindow() override;

private:
    QWidget *FMainWindow;
    TfrmListMaker *FListMaker;
};
