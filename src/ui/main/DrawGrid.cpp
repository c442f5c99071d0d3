/*
 * A table view run as a callback-driven grid: the owner's callbacks supply every text, colour and
 * edit value, and the view holds no cell data. The model reads from OnFixedCellText, OnDrawCell
 * and OnGetEditText and writes through OnSetEditText. The delegate paints normal cells from
 * OnDrawCell and fixed ones like the header. The selection model sends each move of the current
 * cell through CanSelect to OnSelectCell. Callbacks count rows from 1, with row 0 the header, so
 * grid row r is model row r - 1 and a grid of RowCount rows has RowCount - 1 model rows.
 */
#include "ui/main/DrawGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// This is a lower bound only: the constructor takes the larger of this and the font height plus 4.
constexpr int DefaultRowHeight = 18;

// Grid row r (from 1) is model row r - 1; the header row is the header view.
class TDrawGridModel : public QAbstractTableModel {
public:
    TDrawGridModel(TDrawGrid *grid, int colCount, int fixedCols)
        : QAbstractTableModel(grid), FGrid(grid), FColCount(colCount), FFixedCols(fixedCols)
    {
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : FColCount; }

    // Tells the view of each change through the begin and end calls. For example, going from 1 to
    // 4 rows inserts model rows 1 to 3. An equal count does nothing.
    void SetRows(int rows)
    {
        if (rows > FRows) {
            beginInsertRows(QModelIndex(), FRows, rows - 1);
            FRows = rows;
            endInsertRows();
        } else if (rows < FRows) {
            beginRemoveRows(QModelIndex(), rows, FRows - 1);
            FRows = rows;
            endRemoveRows();
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int col = index.column();
        const int row = index.row() + 1;
        if (col < FFixedCols)
            return role == Qt::DisplayRole && FGrid->OnFixedCellText ? FGrid->OnFixedCellText(col, row) : QVariant();
        // The edit text comes from its own callback and may differ from what the cell shows; the
        // delegate compares against it.
        if (role == Qt::EditRole)
            return FGrid->OnGetEditText ? FGrid->OnGetEditText(col, row) : QString();
        if (role != Qt::DisplayRole && role != Qt::ForegroundRole)
            return {};
        // OnDrawCell is asked once per role: once for the text and again for its colour.
        const std::optional<TGridCell> cell = FGrid->OnDrawCell ? FGrid->OnDrawCell(col, row) : std::nullopt;
        if (!cell)
            return {};
        return role == Qt::DisplayRole ? QVariant(cell->Text) : QVariant(cell->TextColor);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Returning false tells the view that nothing was stored.
        if (role != Qt::EditRole || !FGrid->OnSetEditText)
            return false;
        FGrid->OnSetEditText(index.column(), index.row() + 1, value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // No cell is selectable; the current cell is marked only by the delegate's painting.
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        // Only the current cell is ever edited, and only while editing is on.
        if (FGrid->Editing() && index == FGrid->currentIndex())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !FGrid->OnFixedCellText)
            return {};
        // Captions are the fixed-cell texts of row 0.
        return FGrid->OnFixedCellText(section, 0);
    }

private:
    TDrawGrid *FGrid;
    int FColCount;
    int FFixedCols;
    // The model starts with one row, so the grid has its header and one row, as SetRowCount's
    // minimum of 2 also gives.
    int FRows = 1;
};

// The header has no grid lines of its own, the fixed columns have the grid's.
void PaintFixedCell(QPainter *painter, const QRect &rect, const QPalette &palette, const QString &text, int flags,
                    bool drawBorder)
{
    painter->save();
    painter->fillRect(rect, palette.color(QPalette::Button));
    if (drawBorder) {
        painter->setPen(palette.color(QPalette::Dark));
        // Only the right and bottom edges are drawn, so neighbouring cells share one line.
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    painter->setPen(Qt::black);
    // CR-LF line ends become single line feeds for the multi-line drawing.
    painter->drawText(rect.adjusted(1, 1, -1, -1), flags, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    painter->restore();
}

class TDrawGridDelegate : public QStyledItemDelegate {
public:
    TDrawGridDelegate(TDrawGrid *grid, int fixedCols)
        : QStyledItemDelegate(grid), FGrid(grid), FFixedCols(fixedCols)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        if (index.column() < FFixedCols) {
            // No border here: the table's own grid lines frame these cells.
            PaintFixedCell(painter, r, option.palette, index.data().toString(), FGrid->FixedTextFlags, false);
            return;
        }
        if (!FGrid->OnDrawCell)
            return;
        const std::optional<TGridCell> cell = FGrid->OnDrawCell(index.column(), index.row() + 1);
        // Without a callback or a cell, nothing is painted for this index.
        if (!cell)
            return;
        painter->save();
        // Every cell in the current cell's row gets the row colour unless it has a background of
        // its own.
        const bool current = index.row() + 1 == FGrid->Row();
        if (cell->Background.isValid())
            painter->fillRect(r, cell->Background);
        else
            painter->fillRect(r, current ? CurrentRowColor : option.palette.color(QPalette::Base));
        if (!cell->Picture.isNull())
            painter->drawPixmap(r.topLeft() + cell->PictureOffset, cell->Picture);
        if (cell->Bold) {
            QFont font = option.font;
            font.setBold(true);
            painter->setFont(font);
        }
        painter->setPen(cell->TextColor);
        // Text that does not fit is cut at the cell's edge.
        painter->setClipRect(r);
        painter->drawText(r.adjusted(cell->TextLeft, 0, 0, 0),
                          int(cell->Alignment | Qt::AlignVCenter) | Qt::TextSingleLine, cell->Text);
        painter->restore();
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Text that was not edited is not handed back.
        const auto *edit = qobject_cast<QLineEdit *>(editor);
        // The text is compared with the EditRole text, so OnSetEditText runs only for a changed
        // text.
        if (edit && edit->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TDrawGrid *FGrid;
    int FFixedCols;
};

class TDrawGridHeader : public QHeaderView {
public:
    explicit TDrawGridHeader(TDrawGrid *grid)
        : QHeaderView(Qt::Horizontal, grid), FGrid(grid)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        const QString caption = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        // Header sections draw their own right and bottom lines, since the header has no grid.
        PaintFixedCell(painter, rect, palette(), caption, FGrid->FixedTextFlags, true);
    }

private:
    TDrawGrid *FGrid;
};

}  // namespace

// Every move of the current cell, by mouse, keyboard or program, passes here
// and may be refused by the owner.
class TDrawGridSelection : public QItemSelectionModel {
public:
    TDrawGridSelection(QAbstractItemModel *model, TDrawGrid *grid)
        : QItemSelectionModel(model, grid), FGrid(grid)
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        // An invalid index, which clears the current cell, is never refused.
        if (index.isValid() && !FGrid->CanSelect(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TDrawGrid *FGrid;
};

TDrawGrid::TDrawGrid(int colCount, int fixedCols, QWidget *parent)
    : QTableView(parent), FFixedCols(fixedCols)
{
    auto *model = new TDrawGridModel(this, colCount, fixedCols);
    setHorizontalHeader(new TDrawGridHeader(this));
    setModel(model);
    // This must come after setModel, which replaces the selection model with a new default one.
    setSelectionModel(new TDrawGridSelection(model, this));
    setItemDelegate(new TDrawGridDelegate(this, fixedCols));
    // Nothing is ever selected. Editing starts on a double click, the platform's edit key or any
    // typed key.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(qMax(DefaultRowHeight, fontMetrics().height() + 4));
    // Lets a column be 0 wide, which hides it.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // The first normal cell is current from the start, as the owner never chose it.
    selectionModel()->QItemSelectionModel::setCurrentIndex(model->index(0, fixedCols), QItemSelectionModel::NoUpdate);
    // Any move of the current cell repaints the whole grid and header, as the current row's colour
    // moves with it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        Repaint();
        if (OnClick)
            OnClick();
    });
}

int TDrawGrid::ColCount() const
{
    return model()->columnCount();
}

void TDrawGrid::SetRowCount(int count)
{
    // The grid keeps at least a header and one row. For example, SetRowCount(5) gives 4 model rows
    // (grid rows 1 to 4), and 0 or 1 gives 1.
    FRowCount = qMax(2, count);
    static_cast<TDrawGridModel *>(model())->SetRows(FRowCount - 1);
}

int TDrawGrid::Row() const
{
    // Rows count from 1; with no current cell, -1 + 1 gives 0.
    return currentIndex().row() + 1;
}

int TDrawGrid::Col() const
{
    return currentIndex().column();
}

void TDrawGrid::SetCurrentCell(int col, int row)
{
    // Goes through the selection model, so CanSelect may refuse the move and leave the current
    // cell where it was.
    setCurrentIndex(model()->index(row - 1, col));
}

void TDrawGrid::Repaint()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void TDrawGrid::SetColWidths(std::initializer_list<int> widths)
{
    // Widths go to columns 0, 1, ... in order; columns past the list keep their widths.
    int col = 0;
    for (int width : widths)
        setColumnWidth(col++, width);
}

void TDrawGrid::SetHeaderHeight(int height)
{
    if (horizontalHeader()->height() != height)
        horizontalHeader()->setFixedHeight(height);
}

bool TDrawGrid::CanSelect(const QModelIndex &index)
{
    // Fixed columns are refused before OnSelectCell is asked.
    if (index.column() < FFixedCols)
        return false;
    // A cell is allowed unless OnSelectCell sets the flag to false.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(index.column(), index.row() + 1, canSelect);
    return canSelect;
}

void TDrawGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    // Insert and Delete belong to the owner's commands, never to the editor.
    if (key == 0 || key == Qt::Key_Insert || key == Qt::Key_Delete) {
        // A key of 0 is swallowed as well, without reaching the view.
        event->accept();
        return;
    }
    // Enter opens the editor of an editable cell.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !EditorMode()) {
        // The model's flags allow editing only while Editing is on, so otherwise edit() opens no
        // editor.
        edit(currentIndex(), QAbstractItemView::EditKeyPressed, event);
        event->accept();
        return;
    }
    // Other keys move the current cell or, through the edit triggers, start editing.
    QTableView::keyPressEvent(event);
}

void TDrawGrid::keyReleaseEvent(QKeyEvent *event)
{
    if (OnKeyUp)
        OnKeyUp(event->key(), event->modifiers());
    QTableView::keyReleaseEvent(event);
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The clicked cell is current before the owner acts on it.
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}
