#include "ui/main/MainForm.h"

#include "ui/pages/ActionPictures.h"
#include "ui/pages/DrawGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenuBar>
#include <QToolBar>

// The main menu bar, the tool bars and the context menus of the grids.

namespace {

// The items in order; nullptr stands for a separator.
void addItems(QWidget *owner, std::initializer_list<QAction *> items)
{
    for (QAction *item : items)
        owner->addAction(item ? item : makeSeparator(owner));
}

void addMenu(QMenuBar *bar, const QString &title, std::initializer_list<QAction *> items)
{
    addItems(bar->addMenu(title), items);
}

}  // namespace

QAction *makeSeparator(QObject *owner)
{
    auto *separator = new QAction(owner);
    separator->setSeparator(true);
    return separator;
}

void TfrmMain::CreateMainMenu()
{
    QMenuBar *bar = menuBar();
    addMenu(bar, QStringLiteral("Файл"),
            {actNewFile, actOpenFile, actSaveFile, actSaveAsFile, actCloseFile, nullptr, actExit});
    addMenu(bar, QStringLiteral("Правка"),
            {actRedo, actUndo, nullptr, actCut, actCopy, actPaste, nullptr, actCutPositionField, actCopyPositionField,
             actPastePositionField});
    addMenu(bar, QStringLiteral("Вид"), {actIsTransparent, nullptr, actTopOfAllWindows});
    addMenu(bar, QStringLiteral("Позиции"),
            {actAddNewPosition, actAddFewNewPosition, actDeletePosition, nullptr, actPosSetRealArea});
    addMenu(bar, QStringLiteral("Марки"),
            {actAddNewMark, actMarkDelete, nullptr, actMarkAddPositions, actMarkDeletePosition, nullptr, actEnumeration,
             actPseudoMarkCount, actEmptyPositions, actMarkMarkAsHidden});
    addMenu(bar, QStringLiteral("Спецификация"), {actDrawSpecification, actDrawSpecificationHTML});
    addMenu(bar, QStringLiteral("Ведомости"), {actMarksProperties, nullptr, actShowSheetsOutputForm});
    addMenu(bar, QStringLiteral("Справка"), {actManual, actFeedBack, actGoToWeb, nullptr, actChangeHistory, actAbout});
}

void TfrmMain::CreateToolBars()
{
    actNewFile->setIcon(ActionPicture(TActionPicture::New));
    actOpenFile->setIcon(ActionPicture(TActionPicture::Open));
    actSaveFile->setIcon(ActionPicture(TActionPicture::Save));
    actUndo->setIcon(ActionPicture(TActionPicture::Undo));
    actRedo->setIcon(ActionPicture(TActionPicture::Redo));
    tbMain = addToolBar(QStringLiteral("Главная"));
    tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addItems(tbMain, {actNewFile, actOpenFile, actSaveFile, nullptr, actCut, actCopy, actPaste, nullptr, actUndo, actRedo,
                      nullptr, actFeedBack, actManual});

    tbPositions = new QToolBar(panPositions);
    addItems(tbPositions, {actAddNewPosition, actAddFewNewPosition, actDeletePosition, nullptr, actPosSetRealArea,
                           nullptr, actCutPositionField, actCopyPositionField, actPastePositionField});
    static_cast<QBoxLayout *>(panPositions->layout())->insertWidget(0, tbPositions);

    addItems(tbMarks, {nullptr, actEnumeration, nullptr, actPseudoMarkCount, actEmptyPositions});
    addItems(dgMarks, {nullptr, actMarkMarkAsHidden, nullptr, actCut, actCopy, actPaste});
    addItems(dgMarkPositions, {nullptr, actEnumeration, nullptr, actPseudoMarkCount, actEmptyPositions});
}
