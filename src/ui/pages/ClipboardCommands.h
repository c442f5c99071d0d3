#pragma once

#include <QObject>

class QAction;
class QTabWidget;
class QWidget;
class TDocumentState;
class TMarksPage;
class TPositionsPage;
class TSpecification;

// Cut, copy and paste of whole positions and marks through the document's
// own clipboard, on the grid that has the focus: the positions grid or the
// marks grid.
class TClipboardCommands : public QObject {
    Q_OBJECT

public:
    TClipboardCommands(QWidget *window, QTabWidget *pages, const TSpecification &document,
                       const TDocumentState &state, TPositionsPage &positions, TMarksPage &marks);

    QAction *Cut() const { return actCut; }
    QAction *Copy() const { return actCopy; }
    QAction *Paste() const { return actPaste; }
    // The update rules of the three commands.
    void UpdateActions();

private:
    int FocusedTag() const;
    // By the focused grid: its position or mark.
    void CopyToClipboard(bool cut);
    void actPasteExecute();
    void actCopyUpdate();
    void actPasteUpdate();

    QTabWidget *FPages;
    const TSpecification &FDocument;
    const TDocumentState &FState;
    TPositionsPage &FPositions;
    TMarksPage &FMarks;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
};
