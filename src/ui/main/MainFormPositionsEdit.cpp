/*
 * Handles editing in the positions grid. Cell selection decides which cells may be typed in place,
 * and keys and double clicks pick an action for the current cell. The dialog edits rename a
 * position or change its profile, steel and note. Each completed dialog edit rebuilds the marks'
 * position info with the current calculation options and reports a document change through
 * SetModified. Cancelled, empty or duplicate input leaves the document untouched.
 */
#include "ui/main/MainForm.h"
#include "ui/pages/PositionsGridTexts.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/main/OptionsFromSettings.h"

#include <QAction>

namespace {

// True only for a straight (not curved) profile of the Sheet kind; such positions are the ones
// whose width cell is editable in place.
bool IsSheet(const TPosition *p)
{
    return !p->Profile.IsCurved && p->Profile.Usual.Kind == ProfileKind::Sheet;
}

}  // namespace

void TfrmMain::dgPositionsSelectCell(int ACol, int ARow, bool &CanSelect)
{
    // Every cell may be selected; only its editing is decided here.
    Q_UNUSED(CanSelect);
    // With no positions there is no row to edit, so in-place editing is switched off before any
    // lookup.
    if (FSpecification->GlobalPositionsCount() == 0) {
        dgPositions->SetEditing(false);
        return;
    }
    const TPosition *p = FSpecification->GetGlobalPosition(ARow);
    switch (ACol) {
    // Width is editable in place only for sheet positions.
    case WidthCol:
        if (p)
            dgPositions->SetEditing(IsSheet(p));
        break;
    case LengthCol:
        dgPositions->SetEditing(!IsPieceItem(p));
        break;
    // Every other column is changed through a dialog (see ActOnPositionCell), never typed in the
    // grid.
    default:
        dgPositions->SetEditing(false);
        break;
    }
    dgPositions->Repaint();
}

void TfrmMain::dgPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The in-place editor takes its own keys: none of these reach the grid
    // while it is open.
    PPosition p = FSpecification->GetGlobalPosition(dgPositions->Row());
    // A row with no position ignores every key, Insert included.
    if (!p)
        return;
    switch (Key) {
    case Qt::Key_Insert:
        actAddNewPosition->trigger();
        break;
    case Qt::Key_Delete:
        // Delete acts only without Shift, Alt or Ctrl and only while the action is enabled, so
        // Shift+Delete or Ctrl+Delete does nothing here.
        if (!(Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) && actDeletePosition->isEnabled())
            actDeletePosition->trigger();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        ActOnPositionCell(p, dgPositions->Col());
        break;
    default:
        break;
    }
}

void TfrmMain::dgPositionsDblClick()
{
    // A double click is handled exactly as Return on the current cell, so both open the same
    // rename or properties dialog.
    int key = Qt::Key_Return;
    dgPositionsKeyDown(key, Qt::NoModifier);
}

void TfrmMain::ActOnPositionCell(TPosition *p, int ACol)
{
    switch (ACol) {
    case NameCol:
        RenamePosition(p);
        break;
    case ProfileCol:
    case GOSTCol:
    case SteelCol:
    case NoteCol:
        EditPositionProperties(p, ACol);
        break;
    // Width, length and the remaining columns have no dialog, so Enter on them does nothing.
    default:
        break;
    }
}

void TfrmMain::RenamePosition(TPosition *p)
{
    const QString name = TrimControls(frmQuery->Query(QStringLiteral("Изменение имени позиции"), p->Name, QString()));
    // An empty answer or the unchanged name leaves everything as it is.
    if (name.isEmpty() || name == p->Name)
        return;
    // Names stay unique in the global list: a duplicate is refused, and the window is reactivated
    // after the warning.
    if (FSpecification->GlobalPositionExists(name)) {
        ShowWarning(QStringLiteral("Позиция с именем \"") + name + QStringLiteral("\" уже есть в списке!"));
        activateWindow();
        return;
    }
    p->Name = name;
    FSpecification->SortGlobalPositions();
    // Sorting can move the renamed position, so its row is found again by name:
    // GlobalPositionIndex plus one, e.g. index 0 selects row 1.
    dgPositions->SetRow(FSpecification->GlobalPositionIndex(name) + 1);
    dgPositions->Repaint();
    // Marks keep the old name: its mark positions leave their marks here.
    FSpecification->UpdateMarksPositionsInfo(CalculationOptionsFromSettings());
    SetModified(TDocumentChange::OfPositionList());
}

void TfrmMain::EditPositionProperties(TPosition *p, int ACol)
{
    TProfile &profile = p->Profile;
    TPositionProperties properties;
    properties.Profile = profile;
    // Steel lives in either the curved or the usual branch of the profile, chosen by IsCurved.
    properties.Steel = profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel;
    properties.Note = GetPositionNote(p);
    const std::optional<TPositionProperties> result = AskPositionProperties(p->Name, properties, ACol);
    // A cancelled dialog leaves the position unchanged.
    if (!result)
        return;
    // The whole profile is replaced first, so the steel is then written into the branch that the
    // new profile's IsCurved selects.
    profile = result->Profile;
    CalculatePosition(p, CalculationOptionsFromSettings());
    (profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel) = result->Steel;
    SetPositionNote(p, result->Note);
    // As with a rename, the marks' position info is rebuilt before the change is reported.
    FSpecification->UpdateMarksPositionsInfo(CalculationOptionsFromSettings());
    SetModified(TDocumentChange::OfPosition(p));
}
