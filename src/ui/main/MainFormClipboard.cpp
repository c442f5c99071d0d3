/*
 * Routes cut, copy and paste to whichever of the positions or marks grids has the focus, through
 * the document's copy-paste store. Each command asks FocusedGridTag for the grid, then copies or
 * pastes a whole position or mark; cutting copies first and then fires the matching delete action.
 * Pasting renames the new item with leading asterisks until its name is free, adds it, records the
 * change through SetModified and selects it.
 */
#include "ui/main/MainForm.h"
#include "ui/pages/PositionsGridTexts.h"

#include "model/CopyPaste.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/pages/ActionPictures.h"
#include "ui/pages/DrawGrid.h"

#include <QAction>
#include <QTabWidget>

#include <memory>

// Copying, cutting and pasting whole positions and marks through the
// document's own clipboard, by the grid that has the focus.

void TfrmMain::CreateClipboardCommands()
{
    actCut = makeAction(this, QStringLiteral("Вырезать"), QStringLiteral("Вырезать"));
    actCut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    actCopy = makeAction(this, QStringLiteral("Копировать"), QStringLiteral("Копировать"));
    actCopy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    actPaste = makeAction(this, QStringLiteral("Вставить"), QStringLiteral("Вставить"));
    actPaste->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    actCut->setIcon(ActionPicture(TActionPicture::Cut));
    actCopy->setIcon(ActionPicture(TActionPicture::Copy));
    actPaste->setIcon(ActionPicture(TActionPicture::Paste));
    // Cut and copy join DocumentActions; paste is enabled only through actPasteUpdate.
    DocumentActions.append({actCut, actCopy});

    connect(actCut, &QAction::triggered, this, &TfrmMain::actCutExecute);
    connect(actCopy, &QAction::triggered, this, &TfrmMain::actCopyExecute);
    connect(actPaste, &QAction::triggered, this, &TfrmMain::actPasteExecute);
}

int TfrmMain::FocusedGridTag() const
{
    return ::FocusedGridTag(pcMain, FDocumentState.FileOpened());
}

void TfrmMain::actCopyExecute()
{
    CopyToClipboard(false);
}

void TfrmMain::actCutExecute()
{
    CopyToClipboard(true);
}

void TfrmMain::CopyToClipboard(bool cut)
{
    // Any other tag does nothing.
    switch (FocusedGridTag()) {
    case PositionsGridTag:
        CopyPositionToClipboard(cut);
        break;
    case MarksGridTag:
        CopyMarkToClipboard(cut);
        break;
    default:
        break;
    }
}

void TfrmMain::actCopyUpdate()
{
    const int tag = FocusedGridTag();
    // Copy and cut need the focused grid to hold at least one item: positions for the positions
    // grid, marks for the marks grid.
    const bool enabled = (tag == PositionsGridTag && FSpecification->GlobalPositionsCount() > 0)
                         || (tag == MarksGridTag && FSpecification->Marks_GetCount() > 0);
    actCopy->setEnabled(enabled);
    actCut->setEnabled(enabled);
}

void TfrmMain::actPasteExecute()
{
    switch (FocusedGridTag()) {
    case PositionsGridTag:
        PastePositionFromClipboard();
        break;
    case MarksGridTag:
        PasteMarkFromClipboard();
        break;
    default:
        break;
    }
}

void TfrmMain::actPasteUpdate()
{
    const int tag = FocusedGridTag();
    const TCopyPaste *clipboard = FSpecification->CopyPaste();
    // A position in the store can be pasted only into the positions grid, and a mark only into the
    // marks grid.
    actPaste->setEnabled((tag == PositionsGridTag && clipboard->PositionIsAvailable())
                         || (tag == MarksGridTag && clipboard->MarkIsAvailable()));
}

void TfrmMain::CopyPositionToClipboard(bool cut)
{
    const TPosition *p = FSpecification->GetGlobalPosition(dgPositions->Row());
    // With no position at the current row, for example in an empty list, nothing is copied.
    if (!p)
        return;
    FSpecification->CopyPaste()->CopyPosition(*p);
    if (!cut)
        return;
    // The delete action's update handler runs first, so its enabled state matches the current
    // selection before it is triggered.
    actDeletePositionUpdate();
    actDeletePosition->trigger();
}

void TfrmMain::PastePositionFromClipboard()
{
    auto p = std::make_unique<TPosition>();
    FSpecification->CopyPaste()->PastePosition(*p);
    // A taken name gets asterisks in front until it is free: pasting P1 beside P1 and *P1 gives
    // **P1.
    while (FSpecification->GlobalPositionExists(p->Name))
        p->Name.prepend(QLatin1Char('*'));
    // The name is kept before the move, because p is empty afterwards and the specification holds
    // the position.
    const QString name = p->Name;
    FSpecification->AddGlobalPosition(std::move(p));
    SetModified(TDocumentChange::OfPositionList());
    // SetModified has already notified the views, so the new row exists when it is selected.
    SelectNewPosition(name);
}

void TfrmMain::CopyMarkToClipboard(bool cut)
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    FSpecification->CopyPaste()->CopyMark(*mark);
    if (!cut)
        return;
    actMarkDeleteUpdate();
    actMarkDelete->trigger();
}

void TfrmMain::PasteMarkFromClipboard()
{
    const double weldRatio = FSpecification->CommonWeldRatio();
    auto mark = std::make_unique<TMark>(weldRatio);
    // Both the new mark and the paste get the document's common weld ratio.
    FSpecification->CopyPaste()->PasteMark(*mark, weldRatio);
    while (FSpecification->Marks_Exist(mark->Name))
        mark->Name.prepend(QLatin1Char('*'));
    const QString name = mark->Name;
    // release hands the mark over as a raw pointer, so the name is copied beforehand for the
    // lookup below.
    FSpecification->Marks_Add2(mark.release());
    SetModified(TDocumentChange::OfMarkList());
    // The grid row is the mark's index plus one. actMarkDeleteUpdate likewise requires a row above
    // zero.
    dgMarks->SetCurrentCell(0, FSpecification->Marks_GetMarkIndexByName(name) + 1);
}
