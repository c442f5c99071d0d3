#pragma once

#include <QTableView>

#include <functional>

class QPainter;
class TDrawGridModel;

// An owner-drawn grid that holds no data: every cell is painted by OnDrawCell
// from the document each time it is shown. Columns and rows are counted as
// the window sees them: the header is row 0, and the first FixedCols columns
// are fixed cells (row numbers) that can never become current.
class TDrawGrid : public QTableView {
    Q_OBJECT

public:
    TDrawGrid(int colCount, int fixedCols, QWidget *parent);

    using TDrawCellEvent = std::function<void(QPainter &, int ACol, int ARow, const QRect &, bool AFixed)>;
    using TCellEvent = std::function<void(int ACol, int ARow)>;
    using TGetEditTextEvent = std::function<QString(int ACol, int ARow)>;
    using TSetEditTextEvent = std::function<void(int ACol, int ARow, const QString &Value)>;
    // The handler may set Key to 0 to keep the grid from acting on it.
    using TKeyEvent = std::function<void(int &Key, Qt::KeyboardModifiers Shift)>;

    TDrawCellEvent OnDrawCell;
    TCellEvent OnSelectCell;
    TGetEditTextEvent OnGetEditText;
    TSetEditTextEvent OnSetEditText;
    TKeyEvent OnKeyDown;
    std::function<void()> OnDblClick;

    int ColCount() const;
    int FixedCols() const { return FFixedCols; }
    // Header row included.
    int RowCount() const;
    void SetRowCount(int count);
    void SetDefaultRowHeight(int height);

    // The current cell; the row is at least 1 and the column at least FixedCols.
    int Row() const;
    int Col() const;
    void SetRow(int row);
    void SetCol(int col);

    // In-place editing of the current cell; switched per cell by the owner.
    bool Editing() const { return FEditing; }
    void SetEditing(bool on) { FEditing = on; }
    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }

    void Repaint();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void SetCurrentCell(int col, int row);
    // Keeps a current cell after the rows changed, as the window always has one.
    void EnsureCurrentCell();

    TDrawGridModel *FModel;
    int FFixedCols;
    bool FEditing = false;
};
