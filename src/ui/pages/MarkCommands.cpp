/*
 * Implements the marks page's commands. CreateCommands makes each action once, registers it with
 * the window and connects it to its Execute slot. UpdateActions then runs the Update methods,
 * which enable, show or re-caption actions for the selected mark. A command that changes the
 * document emits Edited with a change describing how far it reaches; the hidden flag, which the
 * file does not keep, uses Recalculated instead. The dialogs used here are forms held by the page.
 */
#include "ui/pages/MarksPage.h"

#include "model/Common.h"
#include "model/CopyPaste.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "ui/dialogs/CreateNewMarksForm.h"
#include "ui/dialogs/EnumPositionsEditor.h"
#include "ui/dialogs/MarksPropertiesForm.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/PseudoMarksForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/ActionPictures.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarksModel.h"

#include <QAction>
#include <QTabWidget>

// The commands of the marks, of their positions and of the per-mark
// settings, and copying and pasting whole marks.

namespace {

// The caption of the command that hides or shows a mark of that state.
QString MarkAsHiddenCaption(bool hidden)
{
    // A hidden mark gets the caption that removes the label, and a shown mark the caption that
    // sets it.
    return (hidden ? QStringLiteral("Снять метку ") : QStringLiteral("Пометить как ")) + QStringLiteral("\"скрытая\"");
}

}  // namespace

void TMarksPage::CreateCommands()
{
    // The keys named in the hints are only text. Ctrl+H, passed for the hidden command, is the one
    // shortcut these calls set.
    actAddNewMark =
        AddAction("actAddNewMark", QStringLiteral("Создать марки..."), QStringLiteral("Создать марки...   (Insert)"));
    actMarkDelete =
        AddAction("actMarkDelete", QStringLiteral("Удалить марку"), QStringLiteral("Удалить марку (Delete)"));
    actMarkAddPositions = AddAction("actMarkAddPositions", QStringLiteral("Добавить позиции в марку..."),
                                    QStringLiteral("Добавить позиции в марку...   (Insert)"));
    actMarkDeletePosition = AddAction("actMarkDeletePosition", QStringLiteral("Удалить позицию из марки"),
                                      QStringLiteral("Удалить позицию из марки   (Delete)"));
    actMarkWeldPresense = AddAction("actMarkWeldPresense", QStringLiteral("На сварку:"), QString());
    actForcedUnrounded = AddAction("actForcedUnrounded", QStringLiteral("Не округлять вес"), QString());
    // Both check boxes flip their own state before their command runs.
    actMarkWeldPresense->setCheckable(true);
    actForcedUnrounded->setCheckable(true);
    const QString enumeration = QStringLiteral("Перечислить позиции в марке...");
    actEnumeration = AddAction("actEnumeration", enumeration, enumeration);
    const QString pseudoMarks = QStringLiteral("Определить примаркировки для марки...");
    actPseudoMarkCount = AddAction("actPseudoMarkCount", pseudoMarks, pseudoMarks);
    const QString emptyRows = QStringLiteral("\"Строки-пустышки\" в марке...");
    actEmptyPositions = AddAction("actEmptyPositions", emptyRows, emptyRows);
    // The caption follows the selected mark.
    actMarkMarkAsHidden =
        AddAction("actMarkMarkAsHidden", MarkAsHiddenCaption(false), QString(), QKeySequence(Qt::CTRL | Qt::Key_H));
    actMarksProperties = AddAction("actMarksProperties", QStringLiteral("Дополнительные свойства марок..."), QString());

    actAddNewMark->setIcon(ActionPicture(TActionPicture::Add));
    actMarkDelete->setIcon(ActionPicture(TActionPicture::Delete));
    actMarkAddPositions->setIcon(ActionPicture(TActionPicture::AddToMark));
    actMarkDeletePosition->setIcon(ActionPicture(TActionPicture::DeleteFromMark));
    actEnumeration->setIcon(ActionPicture(TActionPicture::Enumerate));
    actPseudoMarkCount->setIcon(ActionPicture(TActionPicture::PseudoMarks));
    actEmptyPositions->setIcon(ActionPicture(TActionPicture::EmptyRows));

    connect(actAddNewMark, &QAction::triggered, this, &TMarksPage::actAddNewMarkExecute);
    connect(actMarkDelete, &QAction::triggered, this, &TMarksPage::actMarkDeleteExecute);
    connect(actMarkAddPositions, &QAction::triggered, this, &TMarksPage::actMarkAddPositionsExecute);
    connect(actMarkDeletePosition, &QAction::triggered, this, &TMarksPage::actMarkDeletePositionExecute);
    connect(actEnumeration, &QAction::triggered, this, &TMarksPage::actEnumerationExecute);
    connect(actPseudoMarkCount, &QAction::triggered, this, &TMarksPage::actPseudoMarkCountExecute);
    connect(actEmptyPositions, &QAction::triggered, this, &TMarksPage::actEmptyPositionsExecute);
    connect(actMarkMarkAsHidden, &QAction::triggered, this, &TMarksPage::actMarkMarkAsHiddenExecute);
    connect(actForcedUnrounded, &QAction::triggered, this, &TMarksPage::actForcedUnroundedExecute);
    connect(actMarkWeldPresense, &QAction::triggered, this, &TMarksPage::actMarkWeldPresenseExecute);
    connect(actMarksProperties, &QAction::triggered, this, &TMarksPage::actMarksPropertiesExecute);
}

// The new-mark, weld and marks-properties actions have no Update call here, so this method leaves
// them as they are.
void TMarksPage::UpdateActions()
{
    actMarkDeleteUpdate();
    actMarkAddPositionsUpdate();
    actMarkDeletePositionUpdate();
    actEnumerationUpdate();
    actPseudoMarkCountUpdate();
    actEmptyPositionsUpdate();
    actMarkMarkAsHiddenUpdate();
    actForcedUnroundedUpdate();
}

void TMarksPage::actAddNewMarkExecute()
{
    // A cancelled dialog, or one with no names, returns before the page or the document is
    // touched.
    const QStringList names = SplitTextLines(frmCreateFewMarks->GetNamesForNewMarks());
    if (names.isEmpty())
        return;
    // The page is shown first, so the warnings about existing names appear over it.
    ShowPage();
    for (const QString &name : names) {
        // A duplicate name gives a warning and is skipped, and the others are still added. Edited
        // is emitted even when every name was a duplicate.
        if (Document().Marks_Exist(name))
            ShowWarning(QStringLiteral("Марка с именем \"") + name + QStringLiteral("\" уже существует!"));
        else
            Document().Marks_Add(name);
    }
    emit Edited(TDocumentChange::OfMarkList());
    dgMarks->setFocus();
    // Grid row 0 is the header, so the mark's index plus one is its grid row. The first typed name
    // is selected, whether it was just added or already existed.
    dgMarks->SetCurrentCell(TMarksModel::NameCol, Document().Marks_GetMarkIndexByName(names.first()) + 1);
}

void TMarksPage::actMarkDeleteExecute()
{
    if (!SelectedMark())
        return;
    Document().Marks_Delete(dgMarks->Row());
    emit Edited(TDocumentChange::OfMarkList());
}

void TMarksPage::actMarkDeleteUpdate()
{
    // Enabled only while marks exist, this page is shown and the current row is a data row rather
    // than the header row 0.
    actMarkDelete->setEnabled(Document().Marks_GetCount() > 0 && Pages()->currentWidget() == this
                              && dgMarks->Row() > 0);
}

void TMarksPage::actMarkAddPositionsExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // Each chosen position goes on its own line. Names the mark already holds are skipped, so
    // Edited fires only if at least one position was new.
    const QString chosen = frmPositions->GetPositions(mark->Name, QString(), true);
    bool added = false;
    for (const QString &name : SplitTextLines(chosen)) {
        if (!mark->IsPositionExist(name)) {
            mark->AddPosition(name);
            added = true;
        }
    }
    if (added)
        emit Edited(TDocumentChange::OfMarkPositions(mark));
}

void TMarksPage::actMarkAddPositionsUpdate()
{
    actMarkAddPositions->setEnabled(SelectedMark() != nullptr);
}

void TMarksPage::actMarkDeletePositionExecute()
{
    const PMark mark = SelectedMark();
    const TMarkPosition *markPosition = SelectedMarkPosition();
    // A position with an empty name is not deleted. Edited is emitted only when DeletePosition
    // reports that it removed something.
    if (!mark || !markPosition || markPosition->Name.isEmpty())
        return;
    if (mark->DeletePosition(dgMarkPositions->Row()))
        emit Edited(TDocumentChange::OfMarkPositions(mark));
}

void TMarksPage::actMarkDeletePositionUpdate()
{
    const PMark mark = SelectedMark();
    actMarkDeletePosition->setEnabled(mark && mark->PositionsCount() > 0);
}

void TMarksPage::actEnumerationExecute()
{
    const PMark mark = SelectedMark();
    if (mark && frmEnumPositionsEditor->EditEnumeration(mark))
        emit Edited(TDocumentChange::OfMarkPositions(mark));
}

void TMarksPage::actEnumerationUpdate()
{
    const PMark mark = SelectedMark();
    actEnumeration->setEnabled(mark && mark->PositionsCount() > 0);
}

void TMarksPage::actPseudoMarkCountExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    const std::optional<QString> counts = frmPseudoMarks->EditPseudoMarks(mark->Name, mark->PseudoMarkCountList());
    // An empty result means the dialog was cancelled. A text equal to the current list changes
    // nothing, so the document is not marked as modified.
    if (!counts || *counts == mark->PseudoMarkCountList())
        return;
    mark->SetPseudoMarkCountList(*counts);
    emit Edited(TDocumentChange::OfMark(mark));
}

void TMarksPage::actPseudoMarkCountUpdate()
{
    actPseudoMarkCount->setEnabled(SelectedMark() != nullptr);
}

void TMarksPage::actEmptyPositionsExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    const QString initial = QString::number(mark->EmptyMarkPositionsCount());
    // Control characters are trimmed from the answer. An empty answer, or one equal to the current
    // count, returns without a change.
    const QString answer =
        TrimControls(frmQuery->Query(QStringLiteral("Количество пустых строчек в марке ") + mark->Name, initial, QString()));
    if (answer.isEmpty() || answer == initial)
        return;
    // Negative counts are rejected, and larger counts are capped at MaxEmptyMarkPositions.
    const int count = StrToIntSafe(answer);
    if (count < 0)
        return;
    mark->SetEmptyMarkPositionsCount(qMin(count, MaxEmptyMarkPositions));
    emit Edited(TDocumentChange::OfMark(mark));
}

void TMarksPage::actEmptyPositionsUpdate()
{
    actEmptyPositions->setEnabled(SelectedMark() != nullptr);
}

void TMarksPage::actMarkMarkAsHiddenExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    mark->SetIsHidden(!mark->IsHidden());
    // The document file does not keep it.
    emit Recalculated(TDocumentChange::OfMark(mark));
}

void TMarksPage::actMarkMarkAsHiddenUpdate()
{
    const PMark mark = SelectedMark();
    actMarkMarkAsHidden->setEnabled(mark != nullptr);
    // The caption changes only while a mark is selected. With none selected, the action keeps its
    // last caption while it is disabled.
    if (mark)
        actMarkMarkAsHidden->setText(MarkAsHiddenCaption(mark->IsHidden()));
}

void TMarksPage::actForcedUnroundedExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // The action's check state, already flipped by the click, becomes the mark's setting.
    mark->SetForcedUnrounded(actForcedUnrounded->isChecked());
    emit Edited(TDocumentChange::OfMark(mark));
}

void TMarksPage::actForcedUnroundedUpdate()
{
    // Only the two partial roundings leave a mark the choice.
    actForcedUnrounded->setVisible(RoundingType == TRoundingType::Partial1 || RoundingType == TRoundingType::Partial2);
}

void TMarksPage::actMarkWeldPresenseExecute()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    mark->SetWeldPresence(actMarkWeldPresense->isChecked());
    emit Edited(TDocumentChange::OfMark(mark));
}

void TMarksPage::actMarksPropertiesExecute()
{
    // The dialog returns true only when it changed something, and a change reaches every mark.
    if (frmMarksPoperties->EditProperties())
        emit Edited(TDocumentChange::OfEveryMark());
}

void TMarksPage::CopyToClipboard(bool cut)
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    // The copy goes into the document's CopyPaste holder. Cutting then deletes the mark through
    // the delete command.
    Document().CopyPaste()->CopyMark(*mark);
    if (!cut)
        return;
    // The action is updated first, and QAction::trigger does nothing on a disabled action. So when
    // this page is not shown, or the current row is the header, the mark is copied but not
    // deleted.
    actMarkDeleteUpdate();
    actMarkDelete->trigger();
}

void TMarksPage::PasteFromClipboard()
{
    // The new mark is built with the document's common weld ratio and then filled from the
    // clipboard.
    const double weldRatio = Document().CommonWeldRatio();
    auto mark = std::make_unique<TMark>(weldRatio);
    Document().CopyPaste()->PasteMark(*mark, weldRatio);
    // Stars are added in front until the name is unique: if "M1" and "*M1" both exist, the pasted
    // mark becomes "**M1".
    while (Document().Marks_Exist(mark->Name))
        mark->Name.prepend(QLatin1Char('*'));
    // The name is saved before the mark is moved, because the moved-from pointer is null
    // afterwards.
    const QString name = mark->Name;
    Document().Marks_Add2(std::move(mark));
    emit Edited(TDocumentChange::OfMarkList());
    // The pasted mark's index plus one is its grid row, since row 0 is the header.
    dgMarks->SetCurrentCell(TMarksModel::NameCol, Document().Marks_GetMarkIndexByName(name) + 1);
}
