/*
 * Handles the commands of the marks page: adding and deleting marks; adding, removing and
 * numbering a mark's positions; and per-mark settings such as pseudo mark counts, empty rows,
 * hidden, unrounded and weld presence. Each Execute works on the mark that SelectedMark returns
 * and returns early when there is none. Most end in SetModified with a change scoped to the mark
 * list, one mark or that mark's positions, so only what it touches is calculated again. The Update
 * handlers enable commands only when a mark is selected or has positions.
 */
#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "ui/dialogs/CreateNewMarksForm.h"
#include "ui/dialogs/EnumPositionsEditor.h"
#include "ui/dialogs/MarksPropertiesForm.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/PseudoMarksForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"

#include <QAction>
#include <QTabWidget>

// The commands of the marks, of their positions and of the per-mark settings.

void TfrmMain::actAddNewMarkExecute()
{
    // The dialog's text is split into one name per line; nothing happens when no name was entered.
    const QStringList names = SplitTextLines(frmCreateFewMarks->GetNamesForNewMarks());
    if (names.isEmpty())
        return;
    pcMain->setCurrentWidget(tsMarks);
    for (const QString &name : names) {
        // A duplicate name draws a warning and is skipped, while the other names are still added.
        if (FSpecification->Marks_Exist(name))
            ShowWarning(QStringLiteral("Марка с именем \"") + name + QStringLiteral("\" уже существует!"));
        else
            FSpecification->Marks_Add(name);
    }
    // Runs even when every name was a duplicate.
    SetModified(TDocumentChange::OfMarkList());
    dgMarks->setFocus();
    // The cursor goes to the first name typed; if that name already existed, it lands on the
    // existing mark. Rows are the index plus one.
    dgMarks->SetCurrentCell(0, FSpecification->Marks_GetMarkIndexByName(names.first()) + 1);
}

void TfrmMain::actMarkDeleteExecute()
{
    if (!SelectedMark())
        return;
    FSpecification->Marks_Delete(dgMarks->Row());
    SetModified(TDocumentChange::OfMarkList());
}

void TfrmMain::actMarkDeleteUpdate()
{
    // Needs the marks page shown, at least one mark and a row past the first.
    actMarkDelete->setEnabled(FSpecification->Marks_GetCount() > 0 && pcMain->currentWidget() == tsMarks
                              && dgMarks->Row() > 0);
}

void TfrmMain::actMarkAddPositionsExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    const QString chosen = frmPositions->GetPositions(mark->Name, QString(), true);
    bool added = false;
    // Only names not yet in the mark are added, and the document is marked modified only if at
    // least one was added.
    for (const QString &name : SplitTextLines(chosen)) {
        if (!mark->IsPositionExist(name)) {
            mark->AddPosition(name);
            added = true;
        }
    }
    if (added)
        SetModified(TDocumentChange::OfMarkPositions(mark));
}

void TfrmMain::actMarkAddPositionsUpdate()
{
    actMarkAddPositions->setEnabled(SelectedMark() != nullptr);
}

void TfrmMain::actMarkDeletePositionExecute()
{
    const PMark mark = SelectedMark();
    const TMarkPosition *markPosition = SelectedMarkPosition();
    // A row without a name is not deleted.
    if (!mark || !markPosition || markPosition->Name.isEmpty())
        return;
    // DeletePosition reports whether it removed anything, so a failed delete records no change.
    if (mark->DeletePosition(dgMarkPositions->Row()))
        SetModified(TDocumentChange::OfMarkPositions(mark));
}

void TfrmMain::actMarkDeletePositionUpdate()
{
    const PMark mark = SelectedMark();
    actMarkDeletePosition->setEnabled(mark && mark->PositionsCount() > 0);
}

void TfrmMain::actEnumerationExecute()
{
    const PMark mark = SelectedMark();
    if (mark && frmEnumPositionsEditor->EditEnumeration(mark))
        SetModified(TDocumentChange::OfMarkPositions(mark));
}

void TfrmMain::actEnumerationUpdate()
{
    const PMark mark = SelectedMark();
    actEnumeration->setEnabled(mark && mark->PositionsCount() > 0);
}

void TfrmMain::actPseudoMarkCountExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // If the dialog returns no value, or the same list as before, the mark and the document stay
    // untouched.
    const std::optional<QString> counts = frmPseudoMarks->EditPseudoMarks(mark->Name, mark->PseudoMarkCountList());
    if (!counts || *counts == mark->PseudoMarkCountList())
        return;
    mark->SetPseudoMarkCountList(*counts);
    SetModified(TDocumentChange::OfMark(mark));
}

void TfrmMain::actPseudoMarkCountUpdate()
{
    actPseudoMarkCount->setEnabled(SelectedMark() != nullptr);
}

void TfrmMain::actEmptyPositionsExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    const QString initial = QString::number(mark->EmptyMarkPositionsCount());
    // Control characters are trimmed before the comparison; an empty answer or the unchanged count
    // does nothing.
    const QString answer =
        TrimControls(frmQuery->Query(QStringLiteral("Количество пустых строчек в марке ") + mark->Name, initial, QString()));
    if (answer.isEmpty() || answer == initial)
        return;
    const int count = StrToIntSafe(answer);
    // Negative counts are refused, and anything above MaxEmptyMarkPositions is stored as that
    // maximum.
    if (count < 0)
        return;
    mark->SetEmptyMarkPositionsCount(qMin(count, MaxEmptyMarkPositions));
    SetModified(TDocumentChange::OfMark(mark));
}

void TfrmMain::actEmptyPositionsUpdate()
{
    actEmptyPositions->setEnabled(SelectedMark() != nullptr);
}

void TfrmMain::actMarkMarkAsHiddenExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // Toggled in place and then only recalculated and redrawn. SetModified is bypassed, so neither
    // the modified flag nor the undo history changes.
    mark->SetIsHidden(!mark->IsHidden());
    // The document file does not keep it.
    Recalculate(TDocumentChange::OfMark(mark));
}

void TfrmMain::actMarkMarkAsHiddenUpdate()
{
    const PMark mark = SelectedMark();
    actMarkMarkAsHidden->setEnabled(mark != nullptr);
    // The caption follows the mark's current state and offers the opposite setting.
    if (mark)
        actMarkMarkAsHidden->setText(MarkAsHiddenCaption(mark->IsHidden()));
}

QString MarkAsHiddenCaption(bool hidden)
{
    return (hidden ? QStringLiteral("Снять метку ") : QStringLiteral("Пометить как ")) + QStringLiteral("\"скрытая\"");
}

void TfrmMain::actForcedUnroundedExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // The action's checked state is taken as the new value.
    mark->SetForcedUnrounded(actForcedUnrounded->isChecked());
    SetModified(TDocumentChange::OfMark(mark));
}

void TfrmMain::actForcedUnroundedUpdate()
{
    // Only the two partial roundings leave a mark the choice.
    actForcedUnrounded->setVisible(RoundingType == 2 || RoundingType == 3);
}

void TfrmMain::actMarkWeldPresenseExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // RefreshMarkPanel sets this check from the mark, so the action shows the selected mark's
    // state before the user toggles it.
    mark->SetWeldPresence(actMarkWeldPresense->isChecked());
    SetModified(TDocumentChange::OfMark(mark));
}

void TfrmMain::actMarksPropertiesExecute()
{
    // The dialog reports whether anything changed, and the recorded change then covers every mark.
    if (frmMarksPoperties->EditProperties())
        SetModified(TDocumentChange::OfEveryMark());
}
