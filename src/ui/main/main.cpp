#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "platform/FileTypeRegistration.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/dialogs/HistoryForm.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/main/MainForm.h"
#include "ui/main/MessageBoxSink.h"
#include "ui/main/StartupDocument.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    platform::RegisterFileType(QCoreApplication::applicationFilePath());
    InitFolders(QCoreApplication::applicationDirPath());
    StartLogger();
    InstallMessageBoxSink(nullptr);
    LoadServiceSettings(DataFolder + QStringLiteral("/Service.ini"));
    // The file dialogs start in the current folder (RunFileDialog), which the
    // start document moves to its own.
    TakeStartupDocument(QCoreApplication::arguments());
    UsePointDecimalSeparator();
    QApplication::setApplicationName(ProgramCaption);

    TfrmMain mainForm;
    frmQuery = new TfrmQuery(&mainForm);
    frmPositions = new TfrmPositions(&mainForm);
    frmAbout = new TfrmAbout(&mainForm);
    frmHistory = new TfrmHistory(&mainForm);
    InstallMessageBoxSink(&mainForm);
    SetLogWindow(&mainForm);
    mainForm.show();
    const int exitCode = application.exec();
    SetLogWindow(nullptr);
    StopLogger();
    return exitCode;
}
