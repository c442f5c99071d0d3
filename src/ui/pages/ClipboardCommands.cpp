/*
 * Makes the main window's cut, copy and paste commands and sends each one to the positions page or
 * the marks page, whichever grid has the focus going by its tag. UpdateActions enables the
 * commands: copy and cut need a non-empty list on the focused grid, and paste needs something of
 * the matching kind in the document's clipboard.
 */
#include "ui/pages/ClipboardCommands.h"

#include "model/CopyPaste.h"
#include "model/Specification2.h"
#include "ui/pages/ActionPictures.h"
#include "ui/pages/DocumentState.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarksPage.h"
#include "ui/pages/PageActions.h"
#include "ui/pages/PositionsPage.h"

#include <QAction>

TClipboardCommands::TClipboardCommands(QWidget *window, QTabWidget *pages, const TSpecification &document,
                                       const TDocumentState &state, TPositionsPage &positions, TMarksPage &marks)
    : QObject(window), FPages(pages), FDocument(document), FState(state), FPositions(positions), FMarks(marks)
{
    // Each command gets two shortcuts: the Ctrl one and the Insert or Delete one.
    actCut = makeAction(window, "actCut", QStringLiteral("Вырезать"), QStringLiteral("Вырезать"));
    actCut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    actCopy = makeAction(window, "actCopy", QStringLiteral("Копировать"), QStringLiteral("Копировать"));
    actCopy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    actPaste = makeAction(window, "actPaste", QStringLiteral("Вставить"), QStringLiteral("Вставить"));
    actPaste->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    actCut->setIcon(ActionPicture(TActionPicture::Cut));
    actCopy->setIcon(ActionPicture(TActionPicture::Copy));
    actPaste->setIcon(ActionPicture(TActionPicture::Paste));

    // Cut and copy take one path and differ only by the flag.
    connect(actCut, &QAction::triggered, this, [this] { CopyToClipboard(true); });
    connect(actCopy, &QAction::triggered, this, [this] { CopyToClipboard(false); });
    connect(actPaste, &QAction::triggered, this, &TClipboardCommands::actPasteExecute);
}

void TClipboardCommands::UpdateActions()
{
    actCopyUpdate();
    actPasteUpdate();
}

int TClipboardCommands::FocusedTag() const
{
    // This is -1 when no document is open or the pages are hidden or disabled, and 0 when the
    // focus is outside every grid; neither value matches a grid tag, so every command then does
    // nothing.
    return FocusedGridTag(FPages, FState.FileOpened());
}

void TClipboardCommands::CopyToClipboard(bool cut)
{
    switch (FocusedTag()) {
    case PositionsGridTag:
        FPositions.CopyToClipboard(cut);
        break;
    case MarksGridTag:
        FMarks.CopyToClipboard(cut);
        break;
    default:
        break;
    }
}

void TClipboardCommands::actCopyUpdate()
{
    const int tag = FocusedTag();
    // Enabling goes by the focused grid alone: with the marks grid focused and no marks, copy and
    // cut stay off even when positions exist.
    const bool enabled = (tag == PositionsGridTag && FDocument.GlobalPositionsCount() > 0)
                         || (tag == MarksGridTag && FDocument.Marks_GetCount() > 0);
    actCopy->setEnabled(enabled);
    // Cut is always enabled exactly when copy is.
    actCut->setEnabled(enabled);
}

void TClipboardCommands::actPasteExecute()
{
    switch (FocusedTag()) {
    case PositionsGridTag:
        FPositions.PasteFromClipboard();
        break;
    case MarksGridTag:
        FMarks.PasteFromClipboard();
        break;
    default:
        break;
    }
}

void TClipboardCommands::actPasteUpdate()
{
    const int tag = FocusedTag();
    const TCopyPaste *clipboard = FDocument.CopyPaste();
    // The paste must match the grid: a copied mark is not offered for pasting while the positions
    // grid has the focus.
    actPaste->setEnabled((tag == PositionsGridTag && clipboard->PositionIsAvailable())
                         || (tag == MarksGridTag && clipboard->MarkIsAvailable()));
}
