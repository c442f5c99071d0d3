/*
 * Carries out the exchange's window requests. Sheet data is passed to the sheet-list form, version
 * notices appear as modal warning boxes whose owner comes from the main window, and the main
 * window can be minimised.
 */
#include "ui/pages/MainExchangeWindows.h"

#include "model/Common.h"
#include "ui/sheets/ListMakerForm.h"
#include "ui/main/MessageBoxSink.h"

#include <QMessageBox>

TMainExchangeWindows::TMainExchangeWindows(QWidget *mainWindow, TfrmListMaker *listMaker)
    : FMainWindow(mainWindow), FListMaker(listMaker)
{
}

void TMainExchangeWindows::ShowSheets(const QByteArray &data)
{
    FListMaker->ShowSheets(data);
}

bool TMainExchangeWindows::AskNewVersion(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, ProgramCaption, text, QMessageBox::Yes | QMessageBox::No, MessageBoxOwner(FMainWindow));
    // Only Yes counts as agreement; No, or closing the box, gives false.
    return box.exec() == QMessageBox::Yes;
}

void TMainExchangeWindows::ShowOutdatedVersion(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, ProgramCaption, text, QMessageBox::Ok, MessageBoxOwner(FMainWindow));
    box.exec();
}

void TMainExchangeWindows::MinimizeMainWindow()
{
    FMainWindow->showMinimized();
}
