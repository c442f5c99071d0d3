/*
 * Handles the marks grid's selection, keyboard and mouse events, and mark renaming. Selecting a
 * cell rewrites the mark caption, turns editing on or off and syncs the unrounded toggle. It also
 * records in IsMarksRowChanged whether the row moved, and key-up and click refresh the mark panel
 * only then. Key presses go through RunGridCommandKey, which maps Insert, Delete and Enter/F2 onto
 * the commands passed in, and a double click is replayed as Return. Renaming refuses duplicate
 * names, re-sorts the marks and moves the grid row to the renamed mark.
 */
#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarksModel.h"

#include <QAction>
#include <QLabel>


namespace {

const QString MarkCaption = QStringLiteral("Mарка ");  // the M is a Latin capital

}  // namespace

TMark *TfrmMain::SelectedMark() const
{
    // The grid's row goes to Marks_GetMarkByIndex unchanged; with no specification there is no
    // selected mark.
    return FSpecification ? FSpecification->Marks_GetMarkByIndex(dgMarks->Row()) : nullptr;
}

void TfrmMain::RefreshMarksGrid()
{
    // The model is refreshed first, then the total under the grid is rewritten from the
    // specification's common weight.
    FMarksModel->Refresh();
    lblSpecWeight1->setText(FloatToStrTotal(FSpecification->CommonWeight()));
}

void TfrmMain::dgMarksSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(CanSelect);
    // ARow is the row being selected, while dgMarks->Row() still holds the old row, so the caption
    // follows the new row.
    const PMark mark = FSpecification ? FSpecification->Marks_GetMarkByIndex(ARow) : nullptr;
    QString caption = MarkCaption;
    if (mark) {
        caption += mark->Name;
        if (!mark->PseudoMarkCountList().isEmpty())
            caption += QStringLiteral(" c примаркировками");  // the c is a Latin small letter
    }
    panMarkName->setText(caption);
    // With no specification or no marks, editing is switched off and IsMarksRowChanged keeps its
    // previous value.
    if (!FSpecification || FSpecification->Marks_GetCount() == 0) {
        dgMarks->SetEditing(false);
        return;
    }
    // Only column 1 of the marks grid can be edited.
    dgMarks->SetEditing(ACol == 1);
    // The grid has not yet moved to ARow, so this comparison tells whether the row changes; key-up
    // and click read the flag.
    IsMarksRowChanged = ARow != dgMarks->Row();
    if (mark)
        actForcedUnrounded->setChecked(mark->ForcedUnrounded());
    dgMarks->Repaint();
}

void TfrmMain::dgMarksKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    RunGridCommandKey(dgMarks, Key, Shift, actAddNewMark, actMarkDelete, 0, &TfrmMain::RenameSelectedMark);
}

void TfrmMain::RunGridCommandKey(TDrawGrid *grid, int &Key, Qt::KeyboardModifiers Shift, QAction *insertCommand,
                                 QAction *deleteCommand, int nameColumn, void (TfrmMain::*rename)())
{
    // The editor state is read once: while a cell editor is open, Insert and Delete are left to
    // the editor.
    const bool editorOpen = grid->EditorMode();
    switch (Key) {
    case Qt::Key_Insert:
        if (!editorOpen) {
            // Setting Key to 0 consumes the key so the grid does not handle it too.
            Key = 0;
            insertCommand->trigger();
        }
        break;
    case Qt::Key_Delete:
        // Delete with any of Shift, Alt or Ctrl held passes through untouched.
        if (!editorOpen && !(Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))) {
            Key = 0;
            // The key is consumed even when the delete command is disabled, so it then does
            // nothing.
            if (deleteCommand->isEnabled())
                deleteCommand->trigger();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Renaming runs only in the name column; the marks grid passes 0.
        if (grid->Col() == nameColumn) {
            Key = 0;
            (this->*rename)();
        }
        break;
    default:
        break;
    }
}

void TfrmMain::dgMarksKeyUp(int Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Key);
    Q_UNUSED(Shift);
    if (IsMarksRowChanged)
        RefreshMarkPanel();
}

void TfrmMain::dgMarksClick()
{
    if (IsMarksRowChanged)
        RefreshMarkPanel();
}

void TfrmMain::dgMarksDblClick()
{
    // A double click acts like Return with no modifiers, so it renames only when the current
    // column is 0.
    int key = Qt::Key_Return;
    dgMarksKeyDown(key, Qt::NoModifier);
}

void TfrmMain::RenameSelectedMark()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // Cancelling, a blank answer after trimming and an unchanged name all end here with no change.
    const QString name = TrimControls(frmQuery->Query(QStringLiteral("Изменение имени марки"), mark->Name, QString()));
    if (name.isEmpty() || name == mark->Name)
        return;
    if (FSpecification->Marks_Exist(name)) {
        ShowWarning(QStringLiteral("Марка с именем \"") + name + QStringLiteral("\" уже есть в списке!"));
        // Focus goes back to the main window after the warning.
        activateWindow();
        return;
    }
    mark->Name = name;
    // Sorting can move the renamed mark, so its row is looked up by name afterwards; the grid row
    // is the list index plus one.
    FSpecification->Marks_Sort();
    dgMarks->SetRow(FSpecification->Marks_GetMarkIndexByName(name) + 1);
    SetModified(TDocumentChange::OfMarkList());
}
