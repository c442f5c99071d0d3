#pragma once

#include "ui/pages/MainPage.h"

#include <optional>

class QHeaderView;
class QToolBar;
class TDrawGrid;
class TPositionsModel;
struct TPosition;
struct TPositionProperties;

// The page "Позиции": the positions grid with its tool bar, the commands
// that add, delete and change positions, and the copying of one field of a
// position through the document's clipboard.
class TPositionsPage : public TMainPage {
    Q_OBJECT

public:
    struct TActions {
        QAction *AddNewPosition;
        QAction *AddFewNewPosition;
        QAction *DeletePosition;
        QAction *PosSetRealArea;
        QAction *CutPositionField;
        QAction *CopyPositionField;
        QAction *PastePositionField;
    };

    TPositionsPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state);

    TActions Actions() const;
    QHeaderView *GridHeader() const;
    // How much wider than designed the captions made the grid's columns.
    int ColumnsWidening() const;
    void DocumentChanged(const TDocumentChange &change);
    // The update rules of the page's commands.
    void UpdateActions();
    // The selected position to the clipboard, deleted after it with cut; a
    // copy of the stored one into the document.
    void CopyToClipboard(bool cut);
    void PasteFromClipboard();

private:
    void CreateCommands();
    void CreateGrid();
    void RefreshPositionsGrid();
    void tsPositionsEnter();
    void dgPositionsSelectCell(int ACol, int ARow, bool &CanSelect);
    void dgPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void dgPositionsDblClick();
    // Enter, F2 or a double click on a cell of the position.
    void ActOnPositionCell(TPosition *p, int ACol);
    void RenamePosition(TPosition *p);
    void EditPositionProperties(TPosition *p, int ACol);
    // The new position's row becomes current, in the name column.
    void SelectNewPosition(const QString &name);

    void actAddNewPositionExecute();
    void actAddFewNewPositionExecute();
    void actDeletePositionExecute();
    void actDeletePositionUpdate();
    void actPosSetRealAreaExecute();
    void actPosSetRealAreaUpdate();

    // The field of the grid's current column.
    void CreateFieldCommands();
    void CopyPositionField(bool cut);
    void actCopyPositionFieldUpdate();
    void actPastePositionFieldExecute();
    void actPastePositionFieldUpdate();
    void CopyProfileField(TPosition *p, bool cut);
    void CopySteelField(TPosition *p, bool cut);
    void CopyNoteField(TPosition *p, bool cut);
    void PasteProfileField(TPosition *p);
    void PasteSteelField(TPosition *p);
    void PasteNoteField(TPosition *p);

    TDrawGrid *dgPositions = nullptr;
    TPositionsModel *FModel = nullptr;
    QToolBar *tbPositions = nullptr;
    QAction *actAddNewPosition = nullptr;
    QAction *actAddFewNewPosition = nullptr;
    QAction *actDeletePosition = nullptr;
    QAction *actPosSetRealArea = nullptr;
    QAction *actCutPositionField = nullptr;
    QAction *actCopyPositionField = nullptr;
    QAction *actPastePositionField = nullptr;
};
