/*
 * Handles the events of the marks page's grids. Selecting a cell in the marks grid updates the
 * mark caption and editing state and records whether the row moved. The next key-up or click then
 * refreshes the mark panel, which re-runs the selection with the same row and so clears that
 * record. Keys of the marks grid and the mark positions grid both go through RunGridCommandKey.
 * Renaming a mark or replacing a mark position emits Edited with the scope it touched.
 */
#include "ui/pages/MarksPage.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarkPositionsModel.h"
#include "ui/pages/MarksModel.h"

#include <QAction>
#include <QLabel>

// How the marks page's grids follow the selection, take their keys, rename
// a mark and replace a mark position.

namespace {

const QString MarkCaption = QStringLiteral("Mарка ");  // the M is a Latin capital

}  // namespace

void TMarksPage::dgMarksSelectCell(int ACol, int ARow, bool &CanSelect)
{
    // The handler never refuses a move in the marks grid.
    Q_UNUSED(CanSelect);
    const PMark mark = Document().Marks_GetMarkByIndex(ARow);
    QString caption = MarkCaption;
    if (mark) {
        caption += mark->Name;
        if (!mark->PseudoMarkCountList().isEmpty())
            caption += QStringLiteral(" c примаркировками");  // the c is a Latin small letter
    }
    panMarkName->setText(caption);
    // With no marks, editing is switched off and IsMarksRowChanged is left untouched.
    if (Document().Marks_GetCount() == 0) {
        dgMarks->SetEditing(false);
        return;
    }
    dgMarks->SetEditing(ACol == TMarksModel::CountCol);
    // ARow is compared with the grid's current row. When RefreshMarkPanel calls this with that
    // same row, the flag becomes false.
    IsMarksRowChanged = ARow != dgMarks->Row();
    if (mark)
        actForcedUnrounded->setChecked(mark->ForcedUnrounded());
    dgMarks->Repaint();
}

void TMarksPage::dgMarksKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    RunGridCommandKey(dgMarks, Key, Shift, actAddNewMark, actMarkDelete, TMarksModel::NameCol,
                      &TMarksPage::RenameSelectedMark);
}

void TMarksPage::RunGridCommandKey(TDrawGrid *grid, int &Key, Qt::KeyboardModifiers Shift, QAction *insertCommand,
                                 QAction *deleteCommand, int nameColumn, void (TMarksPage::*rename)())
{
    // While a cell editor is open, Insert and Delete are left to the editor.
    const bool editorOpen = grid->EditorMode();
    switch (Key) {
    case Qt::Key_Insert:
        if (!editorOpen) {
            // Setting Key to zero consumes the key, so the grid does not also act on it.
            Key = 0;
            insertCommand->trigger();
        }
        break;
    case Qt::Key_Delete:
        // Only a plain Delete is handled. The key is consumed even when the delete command is
        // disabled and nothing runs.
        if (!editorOpen && !(Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))) {
            Key = 0;
            if (deleteCommand->isEnabled())
                deleteCommand->trigger();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Enter and F2 rename only on the name column; other columns keep the key for the grid.
        if (grid->Col() == nameColumn) {
            Key = 0;
            (this->*rename)();
        }
        break;
    default:
        break;
    }
}

void TMarksPage::dgMarksKeyUp(int Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Key);
    Q_UNUSED(Shift);
    // The panel is reloaded only after the row has changed, not after every key.
    if (IsMarksRowChanged)
        RefreshMarkPanel();
}

void TMarksPage::dgMarksClick()
{
    if (IsMarksRowChanged)
        RefreshMarkPanel();
}

void TMarksPage::dgMarksDblClick()
{
    // A double-click acts like Enter, so it renames only when the name column is current.
    int key = Qt::Key_Return;
    dgMarksKeyDown(key, Qt::NoModifier);
}

void TMarksPage::RenameSelectedMark()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    const QString name = TrimControls(frmQuery->Query(QStringLiteral("Изменение имени марки"), mark->Name, QString()));
    // An empty answer or the unchanged name ends the rename with no change.
    if (name.isEmpty() || name == mark->Name)
        return;
    if (Document().Marks_Exist(name)) {
        ShowWarning(QStringLiteral("Марка с именем \"") + name + QStringLiteral("\" уже есть в списке!"));
        // The window is activated again after the warning so the page regains focus.
        window()->activateWindow();
        return;
    }
    mark->Name = name;
    // Sorting may move the mark, so its row is looked up again by name and moved down by one to
    // the grid's row.
    Document().Marks_Sort();
    dgMarks->SetRow(Document().Marks_GetMarkIndexByName(name) + 1);
    emit Edited(TDocumentChange::OfMarkList());
}

void TMarksPage::dgMarkPositionsSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(ARow);
    const PMark mark = SelectedMark();
    // With no mark or no positions, nothing in the grid can be edited.
    if (!mark || mark->PositionsCount() == 0) {
        dgMarkPositions->SetEditing(false);
        return;
    }
    if (ACol > TMarkPositionsModel::SectionCol) {
        // The current cell stays, and so does whether it can be edited.
        CanSelect = false;
        return;
    }
    dgMarkPositions->SetEditing(ACol == TMarkPositionsModel::CountTCol || ACol == TMarkPositionsModel::CountNCol);
    dgMarkPositions->Repaint();
}

void TMarksPage::dgMarkPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    RunGridCommandKey(dgMarkPositions, Key, Shift, actMarkAddPositions, actMarkDeletePosition, TMarkPositionsModel::NameCol,
                      &TMarksPage::ReplaceSelectedMarkPosition);
}

void TMarksPage::dgMarkPositionsDblClick()
{
    int key = Qt::Key_Return;
    dgMarkPositionsKeyDown(key, Qt::NoModifier);
}

void TMarksPage::ReplaceSelectedMarkPosition()
{
    const PMark mark = SelectedMark();
    if (!mark || mark->PositionsCount() == 0)
        return;
    const QString oldName = mark->GetPositionNameByIndex(dgMarkPositions->Row());
    QString chosen = frmPositions->GetPositions(mark->Name, oldName, false);
    // A name the mark already has is refused with a warning and then treated like a cancelled
    // choice.
    if (!chosen.isEmpty() && mark->IsPositionExist(chosen)) {
        ShowWarning(QStringLiteral("Выбранная позиция ") + chosen + QStringLiteral(" уже есть в марке ") + mark->Name
                    + QStringLiteral("!"));
        chosen.clear();
    }
    // The change stops here when nothing was chosen or RenamePosition reports failure.
    if (chosen.isEmpty() || !mark->RenamePosition(oldName, chosen))
        return;
    // After the rename the row is looked up again by the new name, since rows follow name order.
    dgMarkPositions->SetRow(mark->GetPositionIndexByName(chosen) + 1);
    emit Edited(TDocumentChange::OfMarkPositions(mark));
}

void TMarksPage::dgMetalSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
    Q_UNUSED(CanSelect);
    // The metal grid is only repainted on every selection; it has no editing state to switch.
    dgMetal->Repaint();
}
