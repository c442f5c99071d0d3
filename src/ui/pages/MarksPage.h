#pragma once

#include "ui/pages/MainPage.h"

#include <array>

class QHeaderView;
class QLabel;
class QToolBar;
class TDrawGrid;
class TMark;
class TMarkPositionsModel;
class TMarksModel;
class TMetalModel;
class TSplitterPanelExtent;
struct TMarkPosition;

// The page "Марки": the marks grid with the document's total, the selected
// mark's panel with its mark positions, the metal takeoff with its totals,
// and the commands of the marks, their positions and their settings.
class TMarksPage : public TMainPage {
    Q_OBJECT

public:
    struct TActions {
        QAction *AddNewMark;
        QAction *MarkDelete;
        QAction *MarkAddPositions;
        QAction *MarkDeletePosition;
        QAction *Enumeration;
        QAction *PseudoMarkCount;
        QAction *EmptyPositions;
        QAction *MarkMarkAsHidden;
        QAction *MarksProperties;
    };

    TMarksPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state);

    TActions Actions() const;
    void AdjustLayout() override;
    void DocumentChanged(const TDocumentChange &change);
    // The update rules of the page's commands.
    void UpdateActions();
    // More commands of the marks grid's context menu, after a separator.
    void AddMarksGridCommands(std::initializer_list<QAction *> commands);
    // The selected mark to the clipboard, deleted after it with cut; a copy
    // of the stored one into the document.
    void CopyToClipboard(bool cut);
    void PasteFromClipboard();

    // The sizes the settings file keeps: the lower area's height, the marks
    // grid panel's width, and the column headers of the mark positions, the
    // marks and the metal grid.
    int ResultsHeight() const;
    void SetResultsHeight(int height);
    int RequiredWidth() const;
    void SetRequiredWidth(int width);
    std::array<QHeaderView *, 3> GridHeaders() const;

private:
    void CreateCommands();
    void CreateMarksGrids();
    void CreateLayout();

    // The mark of the marks grid's current row and the mark position of the
    // mark positions grid's current row; nullptr when there is none.
    TMark *SelectedMark() const;
    TMarkPosition *SelectedMarkPosition() const;

    void RefreshMarksGrid();
    void RefreshMarkPanel();
    void RefreshMetalGrid();
    // The totals under the grids.
    void ShowTotals();

    void dgMarksSelectCell(int ACol, int ARow, bool &CanSelect);
    void dgMarksKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void dgMarksKeyUp(int Key, Qt::KeyboardModifiers Shift);
    void dgMarksClick();
    void dgMarksDblClick();
    void dgMarkPositionsSelectCell(int ACol, int ARow, bool &CanSelect);
    void dgMarkPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void dgMarkPositionsDblClick();
    void dgMetalSelectCell(int ACol, int ARow, bool &CanSelect);
    // The keys of the grids: Insert and Delete run the add and delete
    // commands, Enter and F2 on the name column the renaming.
    void RunGridCommandKey(TDrawGrid *grid, int &Key, Qt::KeyboardModifiers Shift, QAction *insertCommand,
                           QAction *deleteCommand, int nameColumn, void (TMarksPage::*rename)());
    void RenameSelectedMark();
    void ReplaceSelectedMarkPosition();

    void actAddNewMarkExecute();
    void actMarkDeleteExecute();
    void actMarkDeleteUpdate();
    void actMarkAddPositionsExecute();
    void actMarkAddPositionsUpdate();
    void actMarkDeletePositionExecute();
    void actMarkDeletePositionUpdate();
    void actEnumerationExecute();
    void actEnumerationUpdate();
    void actPseudoMarkCountExecute();
    void actPseudoMarkCountUpdate();
    void actEmptyPositionsExecute();
    void actEmptyPositionsUpdate();
    void actMarkMarkAsHiddenExecute();
    void actMarkMarkAsHiddenUpdate();
    void actForcedUnroundedExecute();
    void actForcedUnroundedUpdate();
    void actMarkWeldPresenseExecute();
    void actMarksPropertiesExecute();

    QWidget *panMark = nullptr;           // the selected mark
    QWidget *panResultsBase = nullptr;    // the lower area: marks and metal
    QWidget *panRequired = nullptr;       // the marks grid with its total
    QWidget *panRequiredMetal = nullptr;  // the metal grid with its totals
    // The height of panResultsBase, also before the page was first shown.
    TSplitterPanelExtent *FResultsHeight = nullptr;
    QToolBar *tbMarks = nullptr;
    QLabel *panMarkName = nullptr;
    QLabel *panEnumText = nullptr;
    QLabel *lblSpecWeight1 = nullptr;
    QLabel *lblSpecWeldWeight = nullptr;
    QLabel *lblSpecWeight2 = nullptr;
    QLabel *lblSpecWeightMetiz = nullptr;
    QLabel *lblMarkWeldWeight = nullptr;
    QLabel *lblMarkWeight = nullptr;
    TDrawGrid *dgMarks = nullptr;
    TDrawGrid *dgMarkPositions = nullptr;
    TDrawGrid *dgMetal = nullptr;
    TMarksModel *FMarksModel = nullptr;
    TMarkPositionsModel *FMarkPositionsModel = nullptr;
    TMetalModel *FMetalModel = nullptr;

    QAction *actAddNewMark = nullptr;
    QAction *actMarkDelete = nullptr;
    QAction *actMarkAddPositions = nullptr;
    QAction *actMarkDeletePosition = nullptr;
    QAction *actEnumeration = nullptr;
    QAction *actPseudoMarkCount = nullptr;
    QAction *actEmptyPositions = nullptr;
    QAction *actMarkMarkAsHidden = nullptr;
    QAction *actMarkWeldPresense = nullptr;
    QAction *actForcedUnrounded = nullptr;
    QAction *actMarksProperties = nullptr;
    // Set while the marks grid moves to another row, cleared by the refresh
    // of the selected mark's panel.
    bool IsMarksRowChanged = false;
};
