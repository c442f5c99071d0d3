#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "platform/FileTypeRegistration.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/dialogs/CreateNewMarksForm.h"
#include "ui/dialogs/EnumPositionsEditor.h"
#include "ui/dialogs/HistoryForm.h"
#include "ui/dialogs/MarksPropertiesForm.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/dialogs/PseudoMarksForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/dialogs/TextEditorForm.h"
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
    InstallMessageBoxSink(&mainForm);
    // The dialogs live as long as the main window, made in this order; the
    // boxes of a missing data file belong to the main window too.
    frmPseudoMarks = new TfrmPseudoMarks(&mainForm);
    frmProfile = new TfrmProfile(&mainForm);
    frmQuery = new TfrmQuery(&mainForm);
    frmTextEditor = new TfrmTextEditor(&mainForm);
    frmPositions = new TfrmPositions(&mainForm);
    frmEnumPositionsEditor = new TfrmEnumPositionsEditor(&mainForm, mainForm.Specification());
    frmAbout = new TfrmAbout(&mainForm);
    frmHistory = new TfrmHistory(&mainForm);
    frmCreateFewMarks = new TfrmCreateFewMarks(&mainForm);
    frmMarksPoperties = new TfrmMarksPoperties(&mainForm, mainForm.Specification());
    SetLogWindow(&mainForm);
    mainForm.show();
    const int exitCode = application.exec();
    // Writes the favourites while the main window can still own a message.
    delete frmProfile;
    SetLogWindow(nullptr);
    StopLogger();
    return exitCode;
}
