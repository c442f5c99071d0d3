#include "ui/main/MainForm.h"
#include "ui/pages/PositionsGridTexts.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "net/NetAgent.h"
#include "ui/sheets/ListMakerForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/main/MainExchangeWindows.h"
#include "ui/main/TopmostHandOver.h"
#include "ui/pages/DocumentNotifier.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <pugixml.hpp>

QAction *makeAction(QWidget *owner, const QString &caption, const QString &hint, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, owner);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    owner->addAction(action);
    return action;
}

namespace {

// A page with its inner panel, the place that the page's controls go to.
QWidget *addPage(QTabWidget *pages, const QString &caption, QWidget *&panel)
{
    auto *page = new QWidget(pages);
    auto *layout = new QVBoxLayout(page);
    panel = new QWidget(page);
    layout->addWidget(panel);
    pages->addTab(page, caption);
    return page;
}

}  // namespace

QString RunFileDialog(QFileDialog &dialog, const QString &presetName)
{
    // Every dialog starts in the current folder, which follows the document.
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(presetName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent),
      FSpecification(std::make_unique<TSpecification>(std::make_unique<pugi::xml_document>())),
      FNetAgent(std::make_unique<TNetAgent>())
{
    setWindowTitle(ProgramCaption);
    resize(824, 640);
    FNotifier = new TDocumentNotifier(this);
    connect(FNotifier, &TDocumentNotifier::Changed, this, &TfrmMain::DocumentChanged);
    CreatePages();
    CreateActions();
    CreatePositionsGrid();
    CreateSettingsActions();
    CreateSettingsPage();
    CreateDrawingOptions();
    CreateMarksPage();
    CreateMetizesPage();
    CreateEditingCommands();
    CreateOutputCommands();
    CreateMainMenu();
    new TTopmostHandOver(this);

    OpenDialog = new QFileDialog(this);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setNameFilter(QStringLiteral("Спецификация  (*.tvk)"));

    SaveDialog = new QFileDialog(this);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setNameFilter(QStringLiteral("Спецификация чертежа (*.tvk)"));
    SaveDialog->setDefaultSuffix(QStringLiteral("tvk"));
    // ConfirmOverwrite asks instead, with the program's own text.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);

    Timer1 = new QTimer(this);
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

TfrmMain::~TfrmMain() = default;

void TfrmMain::DocumentChanged(const TDocumentChange &change)
{
    Q_UNUSED(change);
    // Every view is redrawn from the document here: the positions grid, then
    // the marks grid, the mark panel, the metal grid and the fastener list.
    RefreshPositionsGrid();
    RefreshMarksGrid();
    RefreshMarkPanel();
    RefreshMetalGrid();
    RefreshMetizes();
}

void TfrmMain::CreatePages()
{
    auto *workspace = new QWidget(this);
    workspace->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(workspace);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(workspace);
    layout->addWidget(pcMain);
    setCentralWidget(workspace);

    tsPositions = addPage(pcMain, QStringLiteral("Позиции"), panPositions);
    tsMarks = addPage(pcMain, QStringLiteral("Марки"), panMarksBase);
    tsMetizes = addPage(pcMain, QStringLiteral("Метизы"), panMetizes);
    tsSpecification = addPage(pcMain, QStringLiteral("Вывод спецификации"), panSpecification);
    tsParameters = addPage(pcMain, QStringLiteral("Настройки"), panParameters);
}

void TfrmMain::CreateActions()
{
    actNewFile = makeAction(this, QStringLiteral("Новый"), QStringLiteral("Создать новую спецификацию"),
                            QKeySequence(Qt::CTRL | Qt::Key_N));
    actOpenFile = makeAction(this, QStringLiteral("Открыть..."), QStringLiteral("Открыть файл"),
                             QKeySequence(Qt::CTRL | Qt::Key_O));
    actSaveFile = makeAction(this, QStringLiteral("Сохранить"), QStringLiteral("Сохранить файл"),
                             QKeySequence(Qt::CTRL | Qt::Key_S));
    actSaveAsFile = makeAction(this, QStringLiteral("Сохранить как..."),
                               QStringLiteral("Сохранить файл под другим именем"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actCloseFile = makeAction(this, QStringLiteral("Закрыть"), QStringLiteral("Закрыть текущий файл"),
                              QKeySequence(Qt::CTRL | Qt::Key_W));
    actExit = makeAction(this, QStringLiteral("Выход"), QStringLiteral("Выйти из программы"),
                         QKeySequence(Qt::ALT | Qt::Key_F4));
    actRedo = makeAction(this, QStringLiteral("Вернуть"), QStringLiteral("Вернуть"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    actUndo = makeAction(this, QStringLiteral("Отменить"), QStringLiteral("Отменить"),
                         QKeySequence(Qt::CTRL | Qt::Key_Z));
    actTabsSwitch = makeAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_Tab));

    connect(actNewFile, &QAction::triggered, this, &TfrmMain::NewFile);
    connect(actOpenFile, &QAction::triggered, this, &TfrmMain::OpenFile);
    connect(actSaveFile, &QAction::triggered, this, &TfrmMain::SaveFile);
    connect(actSaveAsFile, &QAction::triggered, this, &TfrmMain::SaveFileAs);
    connect(actCloseFile, &QAction::triggered, this, &TfrmMain::CloseFile);
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    connect(actRedo, &QAction::triggered, this, &TfrmMain::Redo);
    connect(actUndo, &QAction::triggered, this, &TfrmMain::Undo);
    connect(actTabsSwitch, &QAction::triggered, this, &TfrmMain::TabsSwitch);

}

void TfrmMain::FormCreate()
{
    FAutoSaveCounter = 0;
    FDocumentState.BecomeClosed();
    dgPositions->Tag = PositionsGridTag;
    dgMarks->Tag = MarksGridTag;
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
    if (!FStartupFileName.isEmpty() && QFileInfo(FStartupFileName).isFile())
        OpenDocument(FStartupFileName);
    AdjustLayout();
    CleanupAutosave();
    UpdateUserBucket();
}

void TfrmMain::AdjustLayout()
{
    for (QWidget *page : {tsPositions, tsMarks, tsMetizes, tsSpecification, tsParameters})
        page->layout()->setContentsMargins(0, 0, 0, 0);
    for (QWidget *panel : {panPositions, panMarksBase, panMetizes, panSpecification, panParameters})
        panel->setContentsMargins(5, 5, 5, 5);
    // The standard column of the mark positions stays hidden.
    dgMarkPositions->setColumnWidth(5, 0);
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
    pcMain->setCurrentWidget(tsMarks);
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
    for (QAction *action : std::as_const(DocumentActions))
        action->setEnabled(FDocumentState.FileOpened());
    UpdateActionStates();
}

void TfrmMain::TabsSwitch()
{
    const int count = pcMain->count();
    for (int step = 1; step <= count; ++step) {
        const int index = (pcMain->currentIndex() + step) % count;
        if (pcMain->isTabVisible(index)) {
            pcMain->setCurrentIndex(index);
            return;
        }
    }
}
