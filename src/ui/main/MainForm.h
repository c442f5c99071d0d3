#pragma once

#include "model/DocumentChange.h"
#include "ui/main/DocumentState.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeView;
class TFastenersModel;
class TMarkPositionsModel;
class TMarksModel;
class TMetalModel;
class TPositionsModel;
class StatusMessageEvent;
class TDocumentNotifier;
class TDrawGrid;
class TMainExchangeWindows;
class TMark;
class TNetAgent;
class TSpecification;
class TfrmListMaker;
class TfrmSheetsOutput;
class TSplitterPanelExtent;
struct TPosition;
struct TPositionProperties;
struct TWindowSizes;
struct TMarkPosition;

// Shows a file dialog with the given file name preset and gives the chosen
// path, empty when it was cancelled. Tests put in one that shows nothing.
using TFileDialogRunner = std::function<QString(QFileDialog &dialog, const QString &presetName)>;
QString RunFileDialog(QFileDialog &dialog, const QString &presetName);

// An action of the window with its caption, hint and shortcut.
QAction *makeAction(QWidget *owner, const QString &caption, const QString &hint,
                    const QKeySequence &shortcut = QKeySequence());
// A separator item of a menu, a tool bar or a context menu.
QAction *makeSeparator(QObject *owner);
// The caption of the command that hides or shows a mark of that state.
QString MarkAsHiddenCaption(bool hidden);

// The main window: owns the open document and the drawing-service client.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;
    // Starts the once-a-second tick (autosave, network mode); the program
    // does so once every window of it is made and shown.
    void StartTicking();
    // The document named on the command line, opened when the window is
    // first shown; nothing is opened for an empty path.
    void SetStartupFileName(const QString &path) { FStartupFileName = path; }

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
    // and the views told what the edit changed.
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
    void TabsSwitch();

    void AutoSaveTick();
    void CleanupAutosave();
    void AdjustLayout();
    bool FormCloseQuery();

    TSpecification *Specification() const { return FSpecification.get(); }
    const TDocumentState &DocumentState() const { return FDocumentState; }
    // The answer of the last close query: false when the user cancelled a save prompt.
    bool CanClose() const { return FCanClose; }
    TNetAgent *NetAgent() const { return FNetAgent.get(); }

    TFileDialogRunner FileDialog = RunFileDialog;

    // The window's parts.
    QTabWidget *pcMain = nullptr;
    QWidget *tsPositions = nullptr;
    QWidget *tsMarks = nullptr;
    QWidget *tsMetizes = nullptr;
    QWidget *tsSpecification = nullptr;
    QWidget *tsParameters = nullptr;
    QWidget *panPositions = nullptr;
    QWidget *panMarksBase = nullptr;
    QWidget *panMetizes = nullptr;
    QWidget *panSpecification = nullptr;
    QWidget *panParameters = nullptr;
    QFileDialog *OpenDialog = nullptr;
    QFileDialog *SaveDialog = nullptr;
    QTimer *Timer1 = nullptr;

    QAction *actNewFile = nullptr;
    QAction *actOpenFile = nullptr;
    QAction *actSaveFile = nullptr;
    QAction *actSaveAsFile = nullptr;
    QAction *actCloseFile = nullptr;
    QAction *actExit = nullptr;
    QAction *actRedo = nullptr;
    QAction *actUndo = nullptr;
    QAction *actTabsSwitch = nullptr;

    // Editing actions that are enabled exactly while a document is open.
    QList<QAction *> DocumentActions;

    // ---- Output requests and the request log ----
    // The data kinds of the requests, also the header's HTTPDataType.
    static constexpr quint8 RequestDrawing = 0;
    static constexpr quint8 RequestSheets = 1;
    static constexpr quint8 RequestHTML = 2;

    void ProcessRequest(quint8 kind);
    bool ValidateParameters(quint8 kind);
    void BuildSheetsData(QByteArray &stream);
    void WMStatusMessage(const StatusMessageEvent &message);

    QAction *actDrawSpecification = nullptr;
    QAction *actDrawSpecificationHTML = nullptr;
    QAction *actShowSheetsOutputForm = nullptr;
    QWidget *panLog = nullptr;
    QListWidget *lbLog = nullptr;
    TfrmSheetsOutput *frmSheetsOutput = nullptr;
    std::unique_ptr<TfrmListMaker> frmListMaker;
    // ---- Positions grid ----
    TDrawGrid *dgPositions = nullptr;
    // The position commands of the grid's keys and context menu; their
    // handlers are connected where the commands are built.
    QAction *actAddNewPosition = nullptr;
    QAction *actAddFewNewPosition = nullptr;
    QAction *actDeletePosition = nullptr;
    QAction *actCutPositionField = nullptr;
    QAction *actCopyPositionField = nullptr;
    QAction *actPastePositionField = nullptr;

    void RefreshPositionsGrid();
    void dgPositionsSelectCell(int ACol, int ARow, bool &CanSelect);
    void dgPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void dgPositionsDblClick();
    void tsPositionsEnter();

    // ---- Settings file, settings page and window options ----
    void ReadParams();
    void WriteParams();
    void RefreshRatioEdits();
    void ApplyTopMost();
    void AppActivate();
    void AppDeactivate();
    void UpdateNetModeUI();
    QString GetHostId();
    void UpdateUserBucket();

    QAction *actTopOfAllWindows = nullptr;
    QAction *actIsTransparent = nullptr;
    QAction *actMetalSampleTypeChange = nullptr;
    QAction *actRounding = nullptr;
    QAction *actProxy = nullptr;
    QAction *actRememberPass = nullptr;
    QAction *actWANModeSwitcher = nullptr;

    // Page "Настройки": the calculation and the proxy.
    QLineEdit *edCommonlWeldRatio = nullptr;
    QLineEdit *edCommonExpenseRatio = nullptr;
    QLineEdit *edHeavierRatio = nullptr;
    QComboBox *cbRoundingType = nullptr;
    QComboBox *cbMetalSampleType = nullptr;
    QCheckBox *chbConsiderMetizInMark = nullptr;
    QGroupBox *panNetwork = nullptr;
    QCheckBox *chbProxyUse = nullptr;
    QComboBox *cbProxyType = nullptr;
    QLineEdit *edProxyHost = nullptr;
    QLineEdit *edProxyPort = nullptr;
    QCheckBox *chbProxyAuth = nullptr;
    QLineEdit *edProxyUser = nullptr;
    QLineEdit *edProxyPass = nullptr;

    // Page "Вывод спецификации": the drawing options and the account.
    QLineEdit *edDrawingScale = nullptr;
    QLineEdit *edDrawingMainStampHeight = nullptr;
    QComboBox *cbSheetFormat = nullptr;
    QComboBox *cbLanguage = nullptr;
    QCheckBox *chbEnableEmptyRows = nullptr;
    QCheckBox *chbItalicFont = nullptr;
    QLabel *lblInternetAccess = nullptr;
    QTabWidget *pcNetParams = nullptr;
    QLineEdit *edUserLogin = nullptr;
    QLineEdit *edUserPass = nullptr;
    QCheckBox *chbRememberPass = nullptr;
    // ---- The marks page: marks, the selected mark's positions, the metal
    // takeoff; the fasteners page ----
    QWidget *panMark = nullptr;           // the selected mark
    QWidget *panResultsBase = nullptr;    // the lower area: marks and metal
    QWidget *panRequired = nullptr;       // the marks grid with its total
    QWidget *panRequiredMetal = nullptr;  // the metal grid with its totals
    QToolBar *tbMarks = nullptr;
    QLabel *panMarkName = nullptr;
    QLabel *panEnumText = nullptr;
    QLabel *panMetizesHeader = nullptr;
    QLabel *lblSpecWeight1 = nullptr;
    QLabel *lblSpecWeldWeight = nullptr;
    QLabel *lblSpecWeight2 = nullptr;
    QLabel *lblSpecWeightMetiz = nullptr;
    QLabel *lblMarkWeldWeight = nullptr;
    QLabel *lblMarkWeight = nullptr;
    TDrawGrid *dgMarks = nullptr;
    TDrawGrid *dgMarkPositions = nullptr;
    TDrawGrid *dgMetal = nullptr;
    QTreeView *lvMetizes = nullptr;
    // The commands of the marks page; the editing commands connect to their
    // triggered signals.
    QAction *actAddNewMark = nullptr;
    QAction *actMarkDelete = nullptr;
    QAction *actMarkAddPositions = nullptr;
    QAction *actMarkDeletePosition = nullptr;
    QAction *actMarkWeldPresense = nullptr;
    QAction *actForcedUnrounded = nullptr;
    // Set while the marks grid moves to another row, cleared by the refresh
    // of the selected mark's panel.
    bool IsMarksRowChanged = false;

    // The mark of the marks grid's current row and the mark position of the
    // mark positions grid's current row; nullptr when there is none.
    TMark *SelectedMark() const;
    TMarkPosition *SelectedMarkPosition() const;

    void RefreshMarksGrid();
    void RefreshMarkPanel();
    void RefreshMetalGrid();
    void RefreshMetizes();

    void dgMarksSelectCell(int ACol, int ARow, bool &CanSelect);
    void dgMarksKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void dgMarksKeyUp(int Key, Qt::KeyboardModifiers Shift);
    void dgMarksClick();
    void dgMarksDblClick();

    void dgMarkPositionsSelectCell(int ACol, int ARow, bool &CanSelect);
    void dgMarkPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void dgMarkPositionsDblClick();

    void dgMetalSelectCell(int ACol, int ARow, bool &CanSelect);

    // ---- Editing commands: the menus and tool bars, the commands of the
    // positions, the marks and the help ----
    QAction *actPosSetRealArea = nullptr;
    QAction *actEnumeration = nullptr;
    QAction *actPseudoMarkCount = nullptr;
    QAction *actEmptyPositions = nullptr;
    QAction *actMarkMarkAsHidden = nullptr;
    QAction *actMarksProperties = nullptr;
    QAction *actManual = nullptr;
    QAction *actFeedBack = nullptr;
    QAction *actGoToWeb = nullptr;
    QAction *actChangeHistory = nullptr;
    QAction *actAbout = nullptr;
    QToolBar *tbMain = nullptr;
    QToolBar *tbPositions = nullptr;
    // Runs every action's update rule, as the application does whenever it
    // is idle and before a shortcut runs its action.
    void UpdateActions();

    // ---- Clipboard commands ----
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    // 1001 the positions grid, 1003 the marks grid, 0 another control, -1
    // no document, no shown pages or no active control.
    int FocusedGridTag() const;
    void CopyPositionToClipboard(bool cut);
    void CopyMarkToClipboard(bool cut);
    void PastePositionFromClipboard();
    void PasteMarkFromClipboard();
    void CopyProfileField(TPosition *p, bool cut);
    void CopySteelField(TPosition *p, bool cut);
    void CopyNoteField(TPosition *p, bool cut);
    void PasteProfileField(TPosition *p);
    void PasteSteelField(TPosition *p);
    void PasteNoteField(TPosition *p);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void customEvent(QEvent *event) override;

private slots:
    void Timer1Timer();

private:
    void FormCreate();
    void FormShow();
    void CreateActions();
    void CreatePages();
    void CreateMarksPage();
    // The height of panResultsBase, also before its page was first shown.
    TSplitterPanelExtent *FResultsHeight = nullptr;
    void CreateMarksGrids();
    void CreateMetizesPage();
    void RenameSelectedMark();
    void ReplaceSelectedMarkPosition();
    // The keys of the marks page's grids: Insert and Delete run the add and
    // delete commands, Enter and F2 on the name column the renaming.
    void RunGridCommandKey(TDrawGrid *grid, int &Key, Qt::KeyboardModifiers Shift, QAction *insertCommand,
                           QAction *deleteCommand, int nameColumn, void (TfrmMain::*rename)());
    void UpdateCaption();
    // The update rules of the file and history actions.
    void UpdateActionStates();
    // The save prompt before the open document is closed; false when the
    // command must stop (Cancel, or a save that failed).
    bool PromptSaveChanges();
    // The save dialog, then the overwrite confirmation; empty when either
    // was declined.
    QString ChooseSavePath();

    void CreateOutputCommands();
    void actDrawSpecificationExecute();
    void actDrawSpecificationHTMLExecute();
    void actShowSheetsOutputFormExecute();
    // Positions grid.
    void CreatePositionsGrid();
    // Enter, F2 or a double click on a cell of the position.
    void ActOnPositionCell(TPosition *p, int ACol);
    void RenamePosition(TPosition *p);
    void EditPositionProperties(TPosition *p, int ACol);
    // The position properties dialog; nothing when it was cancelled.
    std::optional<TPositionProperties> AskPositionProperties(const QString &name, const TPositionProperties &properties,
                                                             int ACol);

    // ---- Editing commands ----
    void CreateEditingCommands();
    void CreateMainMenu();
    void CreateToolBars();
    void actAddNewPositionExecute();
    void actAddFewNewPositionExecute();
    // The new position's row becomes current, in the name column.
    void SelectNewPosition(const QString &name);
    void actDeletePositionExecute();
    void actDeletePositionUpdate();
    void actPosSetRealAreaExecute();
    void actPosSetRealAreaUpdate();
    void actAddNewMarkExecute();
    void actMarkDeleteExecute();
    void actMarkDeleteUpdate();
    void actMarkAddPositionsExecute();
    void actMarkAddPositionsUpdate();
    void actMarkDeletePositionExecute();
    void actMarkDeletePositionUpdate();
    void actEnumerationExecute();
    void actEnumerationUpdate();
    void actPseudoMarkCountExecute();
    void actPseudoMarkCountUpdate();
    void actEmptyPositionsExecute();
    void actEmptyPositionsUpdate();
    void actMarkMarkAsHiddenExecute();
    void actMarkMarkAsHiddenUpdate();
    void actForcedUnroundedExecute();
    void actForcedUnroundedUpdate();
    void actMarkWeldPresenseExecute();
    void actMarksPropertiesExecute();
    void actManualExecute();
    void actFeedBackExecute();
    void actGoToWebExecute();
    void actChangeHistoryExecute();
    void actAboutExecute();

    // ---- Clipboard commands ----
    void CreateClipboardCommands();
    void actCopyExecute();
    void actCopyUpdate();
    void actCutExecute();
    void actPasteExecute();
    void actPasteUpdate();
    // By the focused grid: its position or mark.
    void CopyToClipboard(bool cut);
    void CreateFieldClipboardCommands();
    void actCopyPositionFieldExecute();
    void actCopyPositionFieldUpdate();
    void actCutPositionFieldExecute();
    void CopyPositionField(bool cut);
    void actPastePositionFieldExecute();
    void actPastePositionFieldUpdate();

    // ---- Settings ----
    void CreateSettingsActions();
    void CreateSettingsPage();
    void CreateDrawingOptions();
    void actProxyUpdate();
    TWindowSizes CurrentWindowSizes() const;
    void ApplyWindowSizes(const TWindowSizes &sizes);
    void ShowSettings();
    QList<QWidget *> FProxyControls;      // enabled with the proxy
    QList<QWidget *> FProxyAuthControls;  // enabled with the proxy and its authentication
    QList<QWidget *> FAccountControls;    // login and password of the account page
    std::optional<bool> FAppliedWANMode;

    unsigned FAutoSaveCounter = 0;
    bool FShown = false;
    QString FStartupFileName;
    TDocumentState FDocumentState;
    bool FCanClose = true;
    std::unique_ptr<TSpecification> FSpecification;
    std::unique_ptr<TNetAgent> FNetAgent;
    std::unique_ptr<TMainExchangeWindows> FExchangeWindows;
    TDocumentNotifier *FNotifier = nullptr;
    // The views' part of a change: every view shown anew for now.
    void DocumentChanged(const TDocumentChange &change);
    TPositionsModel *FPositionsModel = nullptr;
    TMarksModel *FMarksModel = nullptr;
    TMarkPositionsModel *FMarkPositionsModel = nullptr;
    TMetalModel *FMetalModel = nullptr;
    TFastenersModel *FFastenersModel = nullptr;
};
