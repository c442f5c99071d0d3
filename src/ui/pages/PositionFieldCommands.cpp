/*
 * Copy, cut and paste of a single field all start from the grid's current cell: the row picks the
 * position and the column picks which field, through FieldOfColumn. Each handler then hands the
 * work to one per-field method, and a column without a field does nothing. Cutting stores the
 * value in the document's clipboard first and only then empties it in the position. Any change to
 * the position goes out through Edited, and a change to the section also recalculates the position
 * before it is reported.
 */
#include "ui/pages/PositionsPage.h"

#include "model/CopyPaste.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/pages/ActionPictures.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/OptionsFromSettings.h"
#include "ui/pages/PageActions.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>

// Copying, cutting and pasting one field of a position (its section, its
// steel grade or its note), the field of the positions grid's current column.

namespace {

// None covers every column with no field to copy; each switch below does nothing for it.
enum class TPositionField { None, Profile, Steel, Note };

// The section column and the GOST column both show parts of the section, so both give Profile; for
// example GOSTCol gives Profile. The row numbers, name, width, length, mass and references give
// None.
TPositionField FieldOfColumn(int col)
{
    switch (col) {
    case ProfileCol:
    case GOSTCol:
        return TPositionField::Profile;
    case SteelCol:
        return TPositionField::Steel;
    case NoteCol:
        return TPositionField::Note;
    default:
        return TPositionField::None;
    }
}

// The field's caption inside the action captions; for None it is empty, so the captions then show
// a pair of empty quotes.
QString FieldName(TPositionField field)
{
    switch (field) {
    case TPositionField::Profile:
        return QStringLiteral("Профиль");
    case TPositionField::Steel:
        return QStringLiteral("Сталь");
    case TPositionField::Note:
        return QStringLiteral("Примечание");
    default:
        return QString();
    }
}

// The steel grade of the section the position uses.
TSteel &ActiveSteel(TPosition *p)
{
    // A curved section keeps its grade in Curved and any other keeps it in Usual. Returning a
    // reference lets copying read, and cutting or pasting write, the very grade the position uses.
    return p->Profile.IsCurved ? p->Profile.Curved.Steel : p->Profile.Usual.Steel;
}

}  // namespace

void TPositionsPage::CreateFieldCommands()
{
    actCutPositionField->setIcon(ActionPicture(TActionPicture::CutField));
    actCopyPositionField->setIcon(ActionPicture(TActionPicture::CopyField));
    actPastePositionField->setIcon(ActionPicture(TActionPicture::PasteField));
    // Cut and copy share one handler, told apart by the flag.
    connect(actCutPositionField, &QAction::triggered, this, [this] { CopyPositionField(true); });
    connect(actCopyPositionField, &QAction::triggered, this, [this] { CopyPositionField(false); });
    connect(actPastePositionField, &QAction::triggered, this, &TPositionsPage::actPastePositionFieldExecute);
}

void TPositionsPage::CopyPositionField(bool cut)
{
    // The position comes from the grid's current row; without one there is nothing to copy.
    PPosition p = Document().GetGlobalPosition(dgPositions->Row());
    if (!p)
        return;
    switch (FieldOfColumn(dgPositions->Col())) {
    case TPositionField::Profile:
        CopyProfileField(p, cut);
        break;
    case TPositionField::Steel:
        CopySteelField(p, cut);
        break;
    case TPositionField::Note:
        CopyNoteField(p, cut);
        break;
    default:
        break;
    }
}

void TPositionsPage::actCopyPositionFieldUpdate()
{
    const TPositionField field = FieldOfColumn(dgPositions->Col());
    // Copy and cut need a column with a field, at least one position, and focus on a control whose
    // tag is at least the grid's tag. Paste, below, asks for the grid's tag exactly.
    const bool enabled = field != TPositionField::None && Document().GlobalPositionsCount() > 0
                         && FocusedTag() >= PositionsGridTag;
    actCopyPositionField->setEnabled(enabled);
    actCutPositionField->setEnabled(enabled);
    // The captions are rebuilt on every update, so they follow the current column; on the steel
    // column the copy command names "Сталь".
    const QString quoted = QLatin1Char('"') + FieldName(field) + QLatin1Char('"');
    setCaption(actCutPositionField, QStringLiteral("Вырезать значение поля ") + quoted + QStringLiteral(" из позиции"));
    setCaption(actCopyPositionField, QStringLiteral("Копировать значение поля ") + quoted + QStringLiteral(" в позиции"));
    setCaption(actPastePositionField,
               QStringLiteral("Вставить значение для поля ") + quoted + QStringLiteral(" в позиции"));
}

void TPositionsPage::actPastePositionFieldExecute()
{
    PPosition p = Document().GetGlobalPosition(dgPositions->Row());
    if (!p)
        return;
    // The column is read again at execution time, so paste goes to the field of the column that is
    // current then.
    switch (FieldOfColumn(dgPositions->Col())) {
    case TPositionField::Profile:
        PasteProfileField(p);
        break;
    case TPositionField::Steel:
        PasteSteelField(p);
        break;
    case TPositionField::Note:
        PasteNoteField(p);
        break;
    default:
        break;
    }
}

void TPositionsPage::actPastePositionFieldUpdate()
{
    // Each field has its own availability in the clipboard. A stored note does not enable pasting
    // on the section or steel column.
    const TCopyPaste *clipboard = Document().CopyPaste();
    bool available = false;
    switch (FieldOfColumn(dgPositions->Col())) {
    case TPositionField::Profile:
        available = clipboard->PositionProfileIsAvailable();
        break;
    case TPositionField::Steel:
        available = clipboard->PositionSteelIsAvailable();
        break;
    case TPositionField::Note:
        available = clipboard->PositionNoteIsAvailable();
        break;
    default:
        break;
    }
    actPastePositionField->setEnabled(available && Document().GlobalPositionsCount() > 0
                                      && FocusedTag() == PositionsGridTag);
}

void TPositionsPage::CopyProfileField(PPosition p, bool cut)
{
    // The whole TProfile goes to the clipboard, and it also holds the steel grade that ActiveSteel
    // reads.
    Document().CopyPaste()->CopyPositionProfile(p->Profile);
    if (!cut)
        return;
    // Cutting resets the section to a default TProfile and recalculates the position, so the
    // values computed from the section match the empty one.
    p->Profile = TProfile();
    CalculatePosition(p, CalculationOptionsFromSettings());
    emit Edited(TDocumentChange::OfPosition(p));
}

void TPositionsPage::CopySteelField(PPosition p, bool cut)
{
    Document().CopyPaste()->CopyPositionSteel(ActiveSteel(p));
    if (!cut)
        return;
    // Only the active section's grade is cleared, and no recalculation follows, unlike with the
    // section.
    ActiveSteel(p) = TSteel();
    emit Edited(TDocumentChange::OfPosition(p));
}

void TPositionsPage::CopyNoteField(PPosition p, bool cut)
{
    Document().CopyPaste()->CopyPositionNote(p->Note);
    if (!cut)
        return;
    p->Note.clear();
    emit Edited(TDocumentChange::OfPosition(p));
}

void TPositionsPage::PasteProfileField(PPosition p)
{
    // The stored section replaces the whole profile, grade part included, and the position is
    // recalculated from it.
    Document().CopyPaste()->PastePositionProfile(p->Profile);
    CalculatePosition(p, CalculationOptionsFromSettings());
    emit Edited(TDocumentChange::OfPosition(p));
}

void TPositionsPage::PasteSteelField(PPosition p)
{
    // The grade goes into whichever section, curved or usual, is active when pasting.
    Document().CopyPaste()->PastePositionSteel(ActiveSteel(p));
    emit Edited(TDocumentChange::OfPosition(p));
}

void TPositionsPage::PasteNoteField(PPosition p)
{
    Document().CopyPaste()->PastePositionNote(p->Note);
    emit Edited(TDocumentChange::OfPosition(p));
}
