#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "net/NetAgent.h"
#include "ui/main/ActionUpdater.h"
#include "ui/main/AutosaveWriter.h"
#include "ui/main/FirstOnScreen.h"
#include "ui/main/TopmostHandOver.h"
#include "ui/pages/ClipboardCommands.h"
#include "ui/pages/DocumentNotifier.h"
#include "ui/pages/FastenersPage.h"
#include "ui/pages/MarksPage.h"
#include "ui/pages/OutputPage.h"
#include "ui/pages/PositionsPage.h"
#include "ui/pages/SettingsPage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <pugixml.hpp>

namespace {

// The dialog marks in its list what its name edit names (each folder of a
// typed path in turn), and Enter takes the marked rows before the typed name.
// It unmarks the name before by a toggle that the selection model keeps
// pending, and while one is pending selectedRows() leaves out every row of the
// same number in any folder (isRowSelected does not compare the parents).
// Typing over a name the list shows marked (the last use's, the preset one)
// then leaves a folder of the typed path marked unseen, and Enter goes into
// that folder instead of taking the file. Committing the toggle at every
// change of the name, while the context lives, keeps the marks to the name.
void KeepMarksToTheName(QFileDialog &dialog, const QObject &context)
{
    auto *nameEdit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *list = dialog.findChild<QAbstractItemView *>(QStringLiteral("listView"));
    if (!nameEdit || !list)
        return;
    QItemSelectionModel *marks = list->selectionModel();
    QObject::connect(nameEdit, &QLineEdit::textChanged, &context,
                     [marks] { marks->select(QItemSelection(), QItemSelectionModel::Select); });
}

void HideCompletions(const QFileDialog &dialog)
{
    for (QCompleter *completer : dialog.findChildren<QCompleter *>())
        completer->popup()->hide();
}

}  // namespace

QString RunFileDialog(QFileDialog &dialog, const QString &presetName)
{
    // Every dialog starts in the current folder, which follows the document.
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(presetName);
    const QObject thisUse;
    KeepMarksToTheName(dialog, thisUse);
    // Enter on a typed folder enters it and leaves the name edit's completion
    // list up, holding the keyboard: the first Escape would only close it.
    // That entry tells no signal of the dialog's own; its list's model does.
    if (const auto *folders = dialog.findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model")))
        QObject::connect(folders, &QFileSystemModel::rootPathChanged, &thisUse, [&dialog] { HideCompletions(dialog); });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Enter in the name edit accepts the dialog while the edit's completion
    // list is still up, and that list stays over the main window holding the
    // keyboard: the dialog is kept for the next use, so nothing else hides it.
    HideCompletions(dialog);
    return accepted ? dialog.selectedFiles().value(0) : QString();
}

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent),
      FSpecification(std::make_unique<TSpecification>(std::make_unique<pugi::xml_document>())),
      FNetAgent(std::make_unique<TNetAgent>())
{
    setWindowTitle(ProgramCaption);
    FNotifier = new TDocumentNotifier(this);
    CreatePages();
    // The positions grid has no horizontal scroll bar: the designed width
    // grows by as much as the captions widened its columns.
    resize(824 + FPositionsPage->ColumnsWidening(), 640);
    CreateFileCommands();
    CreateWindowOptions();
    FClipboard = new TClipboardCommands(this, pcMain, *FSpecification, FDocumentState, *FPositionsPage, *FMarksPage);
    FMarksPage->AddMarksGridCommands({FClipboard->Cut(), FClipboard->Copy(), FClipboard->Paste()});
    CreateHelpCommands();
    CreateToolBar();
    CreateMainMenu();

    const TPositionsPage::TActions positions = FPositionsPage->Actions();
    const TMarksPage::TActions marks = FMarksPage->Actions();
    const TSettingsPage::TActions settings = FSettingsPage->Actions();
    const TOutputPage::TActions output = FOutputPage->Actions();
    FDocumentActions = {positions.AddNewPosition,   positions.AddFewNewPosition, positions.DeletePosition,
                        positions.CutPositionField, positions.CopyPositionField, positions.PastePositionField,
                        marks.AddNewMark,           marks.MarkDelete,            marks.MarkAddPositions,
                        marks.MarkDeletePosition,   marks.MarksProperties,       settings.Rounding,
                        settings.MetalSampleTypeChange, FClipboard->Cut(),       FClipboard->Copy(),
                        output.DrawSpecification,   output.DrawSpecificationHTML};
    EnableDocumentActions();
    new TActionUpdater(this, [this] { UpdateActions(); });
    new TTopmostHandOver(this);

    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setNameFilter(QStringLiteral("Спецификация  (*.tvk)"));

    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setNameFilter(QStringLiteral("Спецификация чертежа (*.tvk)"));
    SaveDialog->setDefaultSuffix(QStringLiteral("tvk"));
    // ConfirmOverwrite asks instead, with the program's own text.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    // Last: its box about a missing settings file runs an event loop, which
    // may reach anything made above.
    FormCreate();
}

void TfrmMain::StartTicking()
{
    // The network mode shows at once, not a second after the window.
    UpdateNetModeUI();
    Timer1->start();
}

TfrmMain::~TfrmMain()
{
    // The pages show the document: they go before it.
    delete takeCentralWidget();
}

void TfrmMain::CreatePages()
{
    auto *workspace = new QWidget(this);
    workspace->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(workspace);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(workspace);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain);
    setCentralWidget(workspace);

    // Made in the order of the window's focus order, which decides where the
    // focus goes when another page is shown; then given their tabs.
    TSpecification &document = *FSpecification;
    FPositionsPage = new TPositionsPage(pcMain, document, FDocumentState);
    FSettingsPage = new TSettingsPage(pcMain, document, FDocumentState);
    FOutputPage = new TOutputPage(pcMain, document, FDocumentState, *FNetAgent);
    FMarksPage = new TMarksPage(pcMain, document, FDocumentState);
    FFastenersPage = new TFastenersPage(pcMain, document, FDocumentState);
    FOutputPage->CreateRequestLog();
    pcMain->addTab(FPositionsPage, QStringLiteral("Позиции"));
    pcMain->addTab(FMarksPage, QStringLiteral("Марки"));
    pcMain->addTab(FFastenersPage, QStringLiteral("Метизы"));
    pcMain->addTab(FOutputPage, QStringLiteral("Вывод спецификации"));
    pcMain->addTab(FSettingsPage, QStringLiteral("Настройки"));
    for (int index = 0; index < pcMain->count(); ++index) {
        auto *page = static_cast<TMainPage *>(pcMain->widget(index));
        connect(page, &TMainPage::Edited, this, &TfrmMain::SetModified);
        connect(page, &TMainPage::Recalculated, this, &TfrmMain::Recalculate);
    }
    // The views refresh in this order: positions, marks, fasteners.
    connect(FNotifier, &TDocumentNotifier::Changed, FPositionsPage, &TPositionsPage::DocumentChanged);
    connect(FNotifier, &TDocumentNotifier::Changed, FMarksPage, &TMarksPage::DocumentChanged);
    connect(FNotifier, &TDocumentNotifier::Changed, FFastenersPage, &TFastenersPage::DocumentChanged);
    connect(FOutputPage, &TOutputPage::RequestStarting, this, &TfrmMain::WriteParams);
}

void TfrmMain::FormCreate()
{
    FAutoSaveCounter = 0;
    FDocumentState.BecomeClosed();
    ReadParams();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Once per run: a window shown again keeps its document.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    CloseDocument();
    // The box of a damaged document belongs over the window, which is not
    // on the screen yet while it is being shown.
    if (!FStartupFileName.isEmpty() && QFileInfo(FStartupFileName).isFile())
        RunWhenFirstOnScreen(this, [this] { OpenDocument(FStartupFileName); });
    AdjustLayout();
    CleanupAutosave();
    UpdateUserBucket();
}

void TfrmMain::AdjustLayout()
{
    for (int index = 0; index < pcMain->count(); ++index)
        static_cast<TMainPage *>(pcMain->widget(index))->AdjustLayout();
}

void TfrmMain::customEvent(QEvent *event)
{
    if (event->type() == StatusMessageEvent::EventType)
        FOutputPage->WMStatusMessage(*static_cast<StatusMessageEvent *>(event));
    else
        QMainWindow::customEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TfrmMain::FormCloseQuery()
{
    // A running request still uses the document and the client.
    if (RequestRunning)
        return false;
    FCanClose = true;
    CloseFile();
    if (FCanClose)
        WriteParams();
    return FCanClose;
}

void TfrmMain::CloseUnattended()
{
    if (FDocumentState.Modified()) {
        WriteAutosaveCopy();
        FAutosave->Finish();
    }
    WriteParams();
}

void TfrmMain::UpdateCaption()
{
    if (FDocumentState.FileOpened())
        setWindowTitle(QFileInfo(FDocumentState.CurrentFileName()).fileName() + QStringLiteral(" - ") + ProgramCaption);
    else
        setWindowTitle(ProgramCaption);
}

void TfrmMain::UpdateActionStates()
{
    const bool opened = FDocumentState.FileOpened();
    actSaveFile->setEnabled(FDocumentState.Modified());
    actSaveAsFile->setEnabled(opened);
    actCloseFile->setEnabled(opened);
    const int index = FSpecification->RedoUndo_CurrentIndex();
    const int count = FSpecification->RedoUndo_Count();
    actUndo->setEnabled(opened && index > 1 && index <= count);
    actRedo->setEnabled(opened && index < count);
}

void TfrmMain::ShowDocumentUI()
{
    centralWidget()->setBackgroundRole(QPalette::Window);
    pcMain->setEnabled(FDocumentState.FileOpened());
    pcMain->setVisible(FDocumentState.FileOpened());
    pcMain->setFocus();
    FMarksPage->ShowPage();
    EnableDocumentActions();
}

void TfrmMain::HideDocumentUI()
{
    EnableDocumentActions();
    // The empty workspace shows in the darker colour.
    centralWidget()->setBackgroundRole(QPalette::Dark);
    pcMain->setEnabled(FDocumentState.FileOpened());
    pcMain->setVisible(FDocumentState.FileOpened());
}

void TfrmMain::EnableDocumentActions()
{
    for (QAction *action : std::as_const(FDocumentActions))
        action->setEnabled(FDocumentState.FileOpened());
    UpdateActionStates();
}

void TfrmMain::UpdateActions()
{
    FPositionsPage->UpdateActions();
    FMarksPage->UpdateActions();
    FClipboard->UpdateActions();
}
