/*
 * Cuts, copies and pastes one field of the current position: its section, the steel grade of that
 * section, or its note, chosen by the positions grid's current column. FieldOfColumn turns the
 * column into a field, and each command then dispatches to a per-field helper that works through
 * the document's copy-paste store. Cutting stores the value and then resets the field to its
 * default. Both a cut and a paste end in SetModified for that one position, and a changed section
 * first recalculates the position and the specification. The update handlers enable the commands
 * and rename them after the current field.
 */
#include "ui/main/MainForm.h"
#include "ui/pages/PositionsGridTexts.h"

#include "model/CopyPaste.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/pages/ActionPictures.h"
#include "ui/pages/DrawGrid.h"
#include "ui/main/OptionsFromSettings.h"

#include <QAction>

// Copying, cutting and pasting one field of a position (its section, its
// steel grade or its note), the field of the positions grid's current column.

namespace {


// None stands for any column without a copyable field; it selects no helper and disables the
// commands.
enum class TPositionField { None, Profile, Steel, Note };

TPositionField FieldOfColumn(int col)
{
    switch (col) {
    // The section column and its standard column both copy the whole section.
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
        // None gives an empty name, so the captions then show empty quotes.
        return QString();
    }
}

// The steel grade of the section the position uses.
TSteel &ActiveSteel(TPosition *p)
{
    // Returns a reference, so callers both read and overwrite the grade inside whichever section
    // variant IsCurved selects; the other variant's grade is left as it is.
    return p->Profile.IsCurved ? p->Profile.Curved.Steel : p->Profile.Usual.Steel;
}

void SetCaption(QAction *action, const QString &caption)
{
    // Menu text, tooltip and status bar text all follow the current field.
    action->setText(caption);
    action->setToolTip(caption);
    action->setStatusTip(caption);
}

}  // namespace

void TfrmMain::CreateFieldClipboardCommands()
{
    actCutPositionField->setIcon(ActionPicture(TActionPicture::CutField));
    actCopyPositionField->setIcon(ActionPicture(TActionPicture::CopyField));
    actPastePositionField->setIcon(ActionPicture(TActionPicture::PasteField));
    connect(actCutPositionField, &QAction::triggered, this, &TfrmMain::actCutPositionFieldExecute);
    connect(actCopyPositionField, &QAction::triggered, this, &TfrmMain::actCopyPositionFieldExecute);
    connect(actPastePositionField, &QAction::triggered, this, &TfrmMain::actPastePositionFieldExecute);
}

void TfrmMain::actCopyPositionFieldExecute()
{
    CopyPositionField(false);
}

void TfrmMain::actCutPositionFieldExecute()
{
    CopyPositionField(true);
}

void TfrmMain::CopyPositionField(bool cut)
{
    // The row comes from the positions grid; if there is no position there, the command stops.
    PPosition p = FSpecification->GetGlobalPosition(dgPositions->Row());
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

void TfrmMain::actCopyPositionFieldUpdate()
{
    const TPositionField field = FieldOfColumn(dgPositions->Col());
    // Copy and cut need a field column, at least one position and a focused-grid tag not below
    // PositionsGridTag.
    const bool enabled = field != TPositionField::None && FSpecification->GlobalPositionsCount() > 0
                         && FocusedGridTag() >= PositionsGridTag;
    actCopyPositionField->setEnabled(enabled);
    actCutPositionField->setEnabled(enabled);
    // Captions are rebuilt on every update, so they name the field under the current column. The
    // paste caption is set here too, while paste's enabled state comes from
    // actPastePositionFieldUpdate.
    const QString quoted = QLatin1Char('"') + FieldName(field) + QLatin1Char('"');
    SetCaption(actCutPositionField, QStringLiteral("Вырезать значение поля ") + quoted + QStringLiteral(" из позиции"));
    SetCaption(actCopyPositionField, QStringLiteral("Копировать значение поля ") + quoted + QStringLiteral(" в позиции"));
    SetCaption(actPastePositionField,
               QStringLiteral("Вставить значение для поля ") + quoted + QStringLiteral(" в позиции"));
}

void TfrmMain::actPastePositionFieldExecute()
{
    PPosition p = FSpecification->GetGlobalPosition(dgPositions->Row());
    if (!p)
        return;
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

void TfrmMain::actPastePositionFieldUpdate()
{
    const TCopyPaste *clipboard = FSpecification->CopyPaste();
    // Stays false for columns with no field, which disables paste there.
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
    // Unlike copy, paste requires the positions grid itself to hold the focus.
    actPastePositionField->setEnabled(available && FSpecification->GlobalPositionsCount() > 0
                                      && FocusedGridTag() == PositionsGridTag);
}

void TfrmMain::CopyProfileField(PPosition p, bool cut)
{
    FSpecification->CopyPaste()->CopyPositionProfile(p->Profile);
    if (!cut)
        return;
    // A cut section becomes a default TProfile. Because the section feeds the position's figures,
    // the position and then the whole specification are calculated before SetModified records the
    // snapshot.
    p->Profile = TProfile();
    const TCalculationOptions options = CalculationOptionsFromSettings();
    CalculatePosition(p, options);
    FSpecification->Calculate(options);
    SetModified(TDocumentChange::OfPosition(p));
}

void TfrmMain::CopySteelField(PPosition p, bool cut)
{
    // The grade is copied from the section in use, curved or usual.
    FSpecification->CopyPaste()->CopyPositionSteel(ActiveSteel(p));
    if (!cut)
        return;
    // Resetting through the reference clears only the active section's grade; no calculation runs
    // beyond SetModified's own.
    ActiveSteel(p) = TSteel();
    SetModified(TDocumentChange::OfPosition(p));
}

void TfrmMain::CopyNoteField(PPosition p, bool cut)
{
    FSpecification->CopyPaste()->CopyPositionNote(p->Note);
    if (!cut)
        return;
    p->Note.clear();
    SetModified(TDocumentChange::OfPosition(p));
}

void TfrmMain::PasteProfileField(PPosition p)
{
    // The paste writes straight into the position's section, then follows the same calculation
    // order as a cut section.
    FSpecification->CopyPaste()->PastePositionProfile(p->Profile);
    const TCalculationOptions options = CalculationOptionsFromSettings();
    CalculatePosition(p, options);
    FSpecification->Calculate(options);
    SetModified(TDocumentChange::OfPosition(p));
}

void TfrmMain::PasteSteelField(PPosition p)
{
    // The pasted grade lands in whichever section is active at paste time, which need not be the
    // variant it was copied from.
    FSpecification->CopyPaste()->PastePositionSteel(ActiveSteel(p));
    SetModified(TDocumentChange::OfPosition(p));
}

void TfrmMain::PasteNoteField(PPosition p)
{
    FSpecification->CopyPaste()->PastePositionNote(p->Note);
    SetModified(TDocumentChange::OfPosition(p));
}
