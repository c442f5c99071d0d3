/*
 * Drives the positions grid of the selected mark. It reads the current mark position, refreshes
 * the mark panel's weights and numbering text, limits which cells can be chosen and edited, and
 * replaces a mark position with another one chosen in the positions dialog. Keys and double clicks
 * on the grid go through RunGridCommandKey, which receives the add and delete actions and the
 * replace method.
 */
#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarkPositionsModel.h"

#include <QAction>
#include <QLabel>

namespace {

// Counts are typed into these columns; the others past the section are only shown.
constexpr int NameColumn = TMarkPositionsModel::NameCol;
constexpr int CountTColumn = TMarkPositionsModel::CountTCol;
constexpr int CountNColumn = TMarkPositionsModel::CountNCol;
constexpr int SectionColumn = TMarkPositionsModel::SectionCol;

}  // namespace

TMarkPosition *TfrmMain::SelectedMarkPosition() const
{
    const PMark mark = SelectedMark();
    // Null when no mark is selected; the grid's current row is passed to the mark as it is.
    return mark ? mark->GetMarkPosition(dgMarkPositions->Row()) : nullptr;
}

void TfrmMain::RefreshMarkPanel()
{
    const PMark mark = SelectedMark();
    if (mark) {
        actMarkWeldPresense->setChecked(mark->WeldPresence());
        lblMarkWeldWeight->setText(FloatToStrTotal(mark->WeldWeight()));
        lblMarkWeight->setText(FloatToStrTotal(mark->Weight()));
        panEnumText->setText(mark->EnumerationText());
    } else {
        lblMarkWeldWeight->setText(QStringLiteral("0"));
        lblMarkWeight->setText(QStringLiteral("0"));
        panEnumText->clear();
    }
    FMarkPositionsModel->Refresh();
    // The header is taller above 96 logical dots per inch.
    dgMarkPositions->SetHeaderHeight(dgMarkPositions->logicalDpiY() <= 96 ? 27 : 34);
    // The numbering panel is hidden while its text is empty.
    panEnumText->setVisible(!panEnumText->text().isEmpty());
    bool canSelect = true;
    // The marks grid's select handler runs again for its current cell; canSelect exists only
    // because the handler takes it by reference.
    dgMarksSelectCell(dgMarks->Col(), dgMarks->Row(), canSelect);
}

void TfrmMain::dgMarkPositionsSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(ARow);
    const PMark mark = SelectedMark();
    // With no mark, or a mark without positions, editing is switched off.
    if (!mark || mark->PositionsCount() == 0) {
        dgMarkPositions->SetEditing(false);
        return;
    }
    if (ACol > SectionColumn) {
        // The current cell stays, and so does whether it can be edited.
        CanSelect = false;
        return;
    }
    // Only the two count columns are editable.
    dgMarkPositions->SetEditing(ACol == CountTColumn || ACol == CountNColumn);
    dgMarkPositions->Repaint();
}

void TfrmMain::dgMarkPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    RunGridCommandKey(dgMarkPositions, Key, Shift, actMarkAddPositions, actMarkDeletePosition, NameColumn,
                      &TfrmMain::ReplaceSelectedMarkPosition);
}

void TfrmMain::dgMarkPositionsDblClick()
{
    // A double click acts as Return and takes the same path as that key.
    int key = Qt::Key_Return;
    dgMarkPositionsKeyDown(key, Qt::NoModifier);
}

void TfrmMain::ReplaceSelectedMarkPosition()
{
    const PMark mark = SelectedMark();
    if (!mark || mark->PositionsCount() == 0)
        return;
    const QString oldName = mark->GetPositionNameByIndex(dgMarkPositions->Row());
    QString chosen = frmPositions->GetPositions(mark->Name, oldName, false);
    // A name already in the mark is refused with a warning. That includes the old name itself, so
    // choosing the same position again also warns.
    if (!chosen.isEmpty() && mark->IsPositionExist(chosen)) {
        ShowWarning(QStringLiteral("Выбранная позиция ") + chosen + QStringLiteral(" уже есть в марке ") + mark->Name
                    + QStringLiteral("!"));
        chosen.clear();
    }
    // Nothing changes when no name remains or RenamePosition fails.
    if (chosen.isEmpty() || !mark->RenamePosition(oldName, chosen))
        return;
    // The row moves to the renamed position, at its index plus one, before SetModified refreshes
    // the views.
    dgMarkPositions->SetRow(mark->GetPositionIndexByName(chosen) + 1);
    SetModified(TDocumentChange::OfMarkPositions(mark));
}
