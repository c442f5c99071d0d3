#pragma once

#include "model/DocumentChange.h"
#include "ui/pages/DocumentState.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFileDialog;
class QTabWidget;
class QTimer;
class TAutosaveWriter;
class TClipboardCommands;
class TDocumentNotifier;
class TFastenersPage;
class TMainPage;
class TMarksPage;
class TNetAgent;
class TOutputPage;
class TPositionsPage;
class TSettingsPage;
class TSpecification;
struct TWindowSizes;

// Shows a file dialog with the given file name preset and gives the chosen
// path, empty when it was cancelled. Tests put in one that shows nothing.
using TFileDialogRunner = std::function<QString(QFileDialog &dialog, const QString &presetName)>;
QString RunFileDialog(QFileDialog &dialog, const QString &presetName);

// The main window: owns the open document, its state and the drawing-service
// client; keeps the menus, the tool bar, the file commands and the steps of
// the document's life; the pages show the document and change it.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;
    // Starts the once-a-second tick (autosave, network mode); the program
    // does so once every window of it is made and shown.
    void StartTicking();
    // The document named on the command line, opened once the window is
    // first on the screen; nothing is opened for an empty path.
    void SetStartupFileName(const QString &path) { FStartupFileName = path; }
    void SetFileDialog(TFileDialogRunner runner) { FileDialog = std::move(runner); }

    // File commands.
    void NewFile();
    void OpenFile();
    void SaveFile();
    void SaveFileAs();
    void CloseFile();
    bool ConfirmOverwrite(const QString &path);

    // Document steps.
    void NewDocument();
    bool OpenDocument(const QString &path);
    bool SaveDocument(const QString &path);
    bool SaveDocumentAs(const QString &path);
    void CloseDocument();
    void ClearDocument();

    // Ends every edit of the document: modified, undo snapshot, recalculation,
    // and the pages told what the edit changed.
    void SetModified(const TDocumentChange &change = TDocumentChange::WholeDocument());
    // Ends every change that the document file does not hold.
    void Recalculate(const TDocumentChange &change = TDocumentChange::WholeDocument());
    // Every view of the document shown anew.
    void RefreshAll();
    void Undo();
    void Redo();

    void ShowDocumentUI();
    void HideDocumentUI();
    void EnableDocumentActions();
    // Runs every action's update rule, as the application does whenever it
    // is idle and before a shortcut runs its action.
    void UpdateActions();

    void AutoSaveTick();
    void CleanupAutosave();
    void AdjustLayout();
    bool FormCloseQuery();
    // The close when no one is there to answer its questions (the program
    // was told to stop): a modified document is kept as its autosave copy
    // is, so that nothing typed is lost, and the settings are written.
    void CloseUnattended();

    // The settings file, the window options and the network mode.
    void ReadParams();
    void WriteParams();
    void ApplyTopMost();
    void AppActivate();
    void AppDeactivate();
    void UpdateNetModeUI();
    void UpdateUserBucket();

    TSpecification *Specification() const { return FSpecification.get(); }
    const TDocumentState &DocumentState() const { return FDocumentState; }
    // The answer of the last close query: false when the user cancelled a save prompt.
    bool CanClose() const { return FCanClose; }
    TNetAgent *NetAgent() const { return FNetAgent.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void customEvent(QEvent *event) override;

private slots:
    void Timer1Timer();

private:
    void FormCreate();
    void FormShow();
    void CreatePages();
    void CreateFileCommands();
    void CreateWindowOptions();
    void CreateHelpCommands();
    void CreateMainMenu();
    void CreateToolBar();
    void TabsSwitch();
    // The autosave copy of the document as it is now, written on a thread
    // of its own.
    void WriteAutosaveCopy();
    void UpdateCaption();
    // The update rules of the file and history actions.
    void UpdateActionStates();
    // The save prompt before the open document is closed; false when the
    // command must stop (Cancel, or a save that failed).
    bool PromptSaveChanges();
    // The save dialog, then the overwrite confirmation; empty when either
    // was declined.
    QString ChooseSavePath();
    void ShowSettings();
    // The views told what the change and the calculation after it touched.
    void TellViews(const TDocumentChange &change);
    TWindowSizes CurrentWindowSizes() const;
    void ApplyWindowSizes(const TWindowSizes &sizes);

    QTabWidget *pcMain = nullptr;
    TPositionsPage *FPositionsPage = nullptr;
    TMarksPage *FMarksPage = nullptr;
    TFastenersPage *FFastenersPage = nullptr;
    TOutputPage *FOutputPage = nullptr;
    TSettingsPage *FSettingsPage = nullptr;
    TClipboardCommands *FClipboard = nullptr;
    TDocumentNotifier *FNotifier = nullptr;
    QFileDialog *OpenDialog = nullptr;
    QFileDialog *SaveDialog = nullptr;
    QTimer *Timer1 = nullptr;
    TFileDialogRunner FileDialog = RunFileDialog;

    QAction *actNewFile = nullptr;
    QAction *actOpenFile = nullptr;
    QAction *actSaveFile = nullptr;
    QAction *actSaveAsFile = nullptr;
    QAction *actCloseFile = nullptr;
    QAction *actExit = nullptr;
    QAction *actRedo = nullptr;
    QAction *actUndo = nullptr;
    QAction *actTabsSwitch = nullptr;
    QAction *actTopOfAllWindows = nullptr;
    QAction *actIsTransparent = nullptr;
    QAction *actWANModeSwitcher = nullptr;
    QAction *actManual = nullptr;
    QAction *actFeedBack = nullptr;
    QAction *actGoToWeb = nullptr;
    QAction *actChangeHistory = nullptr;
    QAction *actAbout = nullptr;
    // Editing actions that are enabled exactly while a document is open.
    QList<QAction *> FDocumentActions;

    std::optional<bool> FAppliedWANMode;
    unsigned FAutoSaveCounter = 0;
    bool FShown = false;
    // The settings file was there at the start but could not be read: the
    // settings are the defaults, which must not take the place of the user's.
    bool FParamsUnread = false;
    QString FStartupFileName;
    TDocumentState FDocumentState;
    bool FCanClose = true;
    std::unique_ptr<TSpecification> FSpecification;
    std::unique_ptr<TNetAgent> FNetAgent;
    std::unique_ptr<TAutosaveWriter> FAutosave;
};
