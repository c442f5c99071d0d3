/*
 * Creates the window's own commands for files, undo and redo, tab switching and help, and connects
 * each to a slot, a browser call or a modal dialog. It then builds the menu bar and the main tool
 * bar from these and from the action sets the positions, marks and output pages and FClipboard
 * provide. CreateMainMenu reads the pages' actions, so the pages and the clipboard commands must
 * exist before it runs, and CreateToolBar needs FClipboard in the same way.
 */
#include "ui/main/MainForm.h"

#include "model/Settings.h"
#include "net/NetAgent.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/dialogs/HistoryForm.h"
#include "ui/pages/ActionPictures.h"
#include "ui/pages/ClipboardCommands.h"
#include "ui/pages/MarksPage.h"
#include "ui/pages/OutputPage.h"
#include "ui/pages/PageActions.h"
#include "ui/pages/PositionsPage.h"

#include <QAction>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

// The window's own commands (files, history, pages, help), the main menu bar
// and the main tool bar, which show the pages' commands too.

namespace {

// Adds a titled menu to the bar and fills it through addItems.
void addMenu(QMenuBar *bar, const QString &title, std::initializer_list<QAction *> items)
{
    addItems(bar->addMenu(title), items);
}

}  // namespace

void TfrmMain::CreateFileCommands()
{
    actNewFile = makeAction(this, "actNewFile", QStringLiteral("Новый"), QStringLiteral("Создать новую спецификацию"),
                            QKeySequence(Qt::CTRL | Qt::Key_N));
    actOpenFile = makeAction(this, "actOpenFile", QStringLiteral("Открыть..."), QStringLiteral("Открыть файл"),
                             QKeySequence(Qt::CTRL | Qt::Key_O));
    actSaveFile = makeAction(this, "actSaveFile", QStringLiteral("Сохранить"), QStringLiteral("Сохранить файл"),
                             QKeySequence(Qt::CTRL | Qt::Key_S));
    actSaveAsFile = makeAction(this, "actSaveAsFile", QStringLiteral("Сохранить как..."),
                               QStringLiteral("Сохранить файл под другим именем"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actCloseFile = makeAction(this, "actCloseFile", QStringLiteral("Закрыть"), QStringLiteral("Закрыть текущий файл"),
                              QKeySequence(Qt::CTRL | Qt::Key_W));
    // Exit calls QWidget::close, so it goes through the same close handling as closing the window.
    actExit = makeAction(this, "actExit", QStringLiteral("Выход"), QStringLiteral("Выйти из программы"),
                         QKeySequence(Qt::ALT | Qt::Key_F4));
    actRedo = makeAction(this, "actRedo", QStringLiteral("Вернуть"), QStringLiteral("Вернуть"),
                         QKeySequence(Qt::CTRL | Qt::Key_Y));
    actUndo = makeAction(this, "actUndo", QStringLiteral("Отменить"), QStringLiteral("Отменить"),
                         QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The tab switch has no text and appears in no menu or tool bar; it acts only through
    // Ctrl+Tab.
    actTabsSwitch = makeAction(this, "actTabsSwitch", QString(), QString(), QKeySequence(Qt::CTRL | Qt::Key_Tab));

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

void TfrmMain::TabsSwitch()
{
    // With no tabs the loop never runs, so there is no modulo by zero.
    const int count = pcMain->count();
    // Steps forward from the current tab, wrapping round, to the first visible one: with 4 tabs,
    // current 3 and tab 0 hidden, step 1 gives 0 (skipped) and step 2 selects 1. If no other tab
    // is visible, step count lands on the current tab itself.
    for (int step = 1; step <= count; ++step) {
        const int index = (pcMain->currentIndex() + step) % count;
        if (pcMain->isTabVisible(index)) {
            pcMain->setCurrentIndex(index);
            return;
        }
    }
}

void TfrmMain::CreateHelpCommands()
{
    // The service mode finds the first three by their names.
    actManual = makeAction(this, "actManual", QStringLiteral("Руководство пользователя..."),
                           QStringLiteral("Руководство пользователя"));
    actFeedBack = makeAction(this, "actFeedBack", QStringLiteral("Оставить отзыв или предложение..."),
                             QStringLiteral("Оставить отзыв или предложение"));
    // An "&" of the address is shown, not taken for an access key.
    const QString site = QString(SiteAddress).replace(QLatin1Char('&'), QStringLiteral("&&"));
    actGoToWeb = makeAction(this, "actGoToWeb", QStringLiteral("Посетить ") + site + QStringLiteral("..."), QString());
    actChangeHistory = makeAction(this, "actChangeHistory", QStringLiteral("История изменений..."), QString());
    actAbout = makeAction(this, "actAbout", QStringLiteral("О программе..."), QString());
    actManual->setIcon(ActionPicture(TActionPicture::Manual));
    actFeedBack->setIcon(ActionPicture(TActionPicture::FeedBack));

    // The lambdas capture nothing; each opens a fixed address in the browser.
    connect(actManual, &QAction::triggered, this, [] { TNetAgent::OpenUrlInBrowser(ManualAddress); });
    connect(actFeedBack, &QAction::triggered, this, [] { TNetAgent::OpenUrlInBrowser(FeedbackAddress); });
    connect(actGoToWeb, &QAction::triggered, this, [] { TNetAgent::OpenUrlInBrowser(SiteAddress); });
    // Both dialogs run modally through exec.
    connect(actChangeHistory, &QAction::triggered, this, [] { frmHistory->exec(); });
    connect(actAbout, &QAction::triggered, this, [] { frmAbout->exec(); });
}

void TfrmMain::CreateMainMenu()
{
    // Each page's action set is read once; the menus hold those same action pointers.
    const TPositionsPage::TActions positions = FPositionsPage->Actions();
    const TMarksPage::TActions marks = FMarksPage->Actions();
    const TOutputPage::TActions output = FOutputPage->Actions();
    QMenuBar *bar = menuBar();
    addMenu(bar, QStringLiteral("Файл"),
            {actNewFile, actOpenFile, actSaveFile, actSaveAsFile, actCloseFile, nullptr, actExit});
    addMenu(bar, QStringLiteral("Правка"),
            {actRedo, actUndo, nullptr, FClipboard->Cut(), FClipboard->Copy(), FClipboard->Paste(), nullptr,
             positions.CutPositionField, positions.CopyPositionField, positions.PastePositionField});
    addMenu(bar, QStringLiteral("Вид"), {actIsTransparent, nullptr, actTopOfAllWindows});
    addMenu(bar, QStringLiteral("Позиции"),
            {positions.AddNewPosition, positions.AddFewNewPosition, positions.DeletePosition, nullptr,
             positions.PosSetRealArea});
    addMenu(bar, QStringLiteral("Марки"),
            {marks.AddNewMark, marks.MarkDelete, nullptr, marks.MarkAddPositions, marks.MarkDeletePosition, nullptr,
             marks.Enumeration, marks.PseudoMarkCount, marks.EmptyPositions, marks.MarkMarkAsHidden});
    addMenu(bar, QStringLiteral("Спецификация"), {output.DrawSpecification, output.DrawSpecificationHTML});
    // This menu mixes a marks-page command with an output-page command.
    addMenu(bar, QStringLiteral("Ведомости"), {marks.MarksProperties, nullptr, output.ShowSheetsOutputForm});
    addMenu(bar, QStringLiteral("Справка"), {actManual, actFeedBack, actGoToWeb, nullptr, actChangeHistory, actAbout});
}

void TfrmMain::CreateToolBar()
{
    // Icons set on these shared actions also show wherever the actions appear in menus.
    actNewFile->setIcon(ActionPicture(TActionPicture::New));
    actOpenFile->setIcon(ActionPicture(TActionPicture::Open));
    actSaveFile->setIcon(ActionPicture(TActionPicture::Save));
    actUndo->setIcon(ActionPicture(TActionPicture::Undo));
    actRedo->setIcon(ActionPicture(TActionPicture::Redo));
    QToolBar *tbMain = addToolBar(QStringLiteral("Главная"));
    // QMainWindow's state saving identifies tool bars by their object name.
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addItems(tbMain, {actNewFile, actOpenFile, actSaveFile, nullptr, FClipboard->Cut(), FClipboard->Copy(),
                      FClipboard->Paste(), nullptr, actUndo, actRedo, nullptr, actFeedBack, actManual});
}
