#include "ui/main/ProgramStart.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "platform/DesktopPrograms.h"
#include "platform/FileTypeRegistration.h"
#include "platform/StopSignals.h"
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
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's own texts (the buttons of every question, the file dialogs, the edit
// menus) in Russian like the rest of the program. Without the translation
// installed they stay English.
std::unique_ptr<QTranslator> InstallQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        WriteLog(QStringLiteral("Не найден перевод стандартных надписей Qt (qtbase_ru)"));
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace

TProgram::TProgram(const QStringList &arguments, const QString &programFilePath)
    : FStopSignals(std::make_unique<platform::StopSignals>([this](int signalNumber) { Stop(signalNumber); }))
{
    platform::RegisterFileType(programFilePath);
    InitFolders(QFileInfo(programFilePath).absolutePath());
    StartLogger();
    FTranslator = InstallQtTranslation();
    ShowBoxesOver(nullptr);
    LoadServiceSettings(DataFolder + QStringLiteral("/Service.ini"));
    // The file dialogs start in the current folder (RunFileDialog), which the
    // start document moves to its own.
    const QString startupFileName = TakeStartupDocument(arguments);
    UsePointDecimalSeparator();
    QApplication::setApplicationName(ProgramCaption);

    // Every box below runs an event loop; the tick that could reach any
    // window starts only once all of them are made and shown.
    FMainWindow = std::make_unique<TfrmMain>();
    FMainWindow->SetStartupFileName(startupFileName);
    ShowBoxesOver(FMainWindow.get());
    // The dialogs live as long as the main window, made in this order; the
    // boxes of a missing data file belong to the main window too.
    TfrmMain *owner = FMainWindow.get();
    frmPseudoMarks = new TfrmPseudoMarks(owner);
    frmProfile = new TfrmProfile(owner);
    frmQuery = new TfrmQuery(owner);
    frmTextEditor = new TfrmTextEditor(owner);
    frmPositions = new TfrmPositions(owner, owner->Specification());
    frmEnumPositionsEditor = new TfrmEnumPositionsEditor(owner, owner->Specification());
    frmAbout = new TfrmAbout(owner);
    frmHistory = new TfrmHistory(owner);
    frmCreateFewMarks = new TfrmCreateFewMarks(owner);
    frmMarksPoperties = new TfrmMarksPoperties(owner, owner->Specification());
    SetLogWindow(owner);
    FMainWindow->show();
    FMainWindow->StartTicking();
    // The desktop's program for drawings is found while the user works, so
    // that a received drawing opens, or its box comes, as soon as it is saved.
    FDrawingProgramLookAhead = std::make_unique<platform::ProgramLookAhead>(QStringLiteral("drawing.dxf"));
}

TProgram::~TProgram()
{
    // Writes the favourites while the main window can still own a message.
    delete frmProfile;
    SetLogWindow(nullptr);
    ShowBoxesOver(nullptr);
    FMainWindow.reset();
    frmPseudoMarks = nullptr;
    frmQuery = nullptr;
    frmTextEditor = nullptr;
    frmPositions = nullptr;
    frmEnumPositionsEditor = nullptr;
    frmAbout = nullptr;
    frmHistory = nullptr;
    frmCreateFewMarks = nullptr;
    frmMarksPoperties = nullptr;
    if (FTranslator)
        QCoreApplication::removeTranslator(FTranslator.get());
    StopLogger();
}

int TProgram::Run()
{
    // A stop while a box of the start was up came before this loop.
    const int status = FStopStatus ? FStopStatus : QApplication::exec();
    if (!FStopStatus)
        return status;
    FMainWindow->CloseUnattended();
    return FStopStatus;
}

void TProgram::Stop(int signalNumber)
{
    // The first stop is carried out to its end: a second one (the terminal
    // closed, then run.sh passing its own stop on) must not cut it short.
    if (FStopStatus)
        return;
    FStopStatus = 128 + signalNumber;
    // Messages go to the log alone; questions take the answer that changes
    // nothing.
    SetMessageSink({});
    SetQuestionSink({});
    WriteLog(QStringLiteral("Программа закрывается по сигналу ") + platform::stopSignalName(signalNumber));
    // Every event loop ends, the boxes' and dialogs' among them, and each
    // that starts from now on ends at once.
    QCoreApplication::exit(FStopStatus);
}

void TProgram::ShowBoxesOver(QWidget *owner)
{
    if (!FStopStatus)
        InstallMessageBoxSink(owner);
}
