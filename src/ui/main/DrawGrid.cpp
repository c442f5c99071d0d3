#include "ui/main/DrawGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

// The model only counts the body rows; the cells are painted from the document.
class TDrawGridModel : public QAbstractTableModel {
public:
    TDrawGridModel(int colCount, int fixedCols, QObject *parent)
        : QAbstractTableModel(parent), FColCount(colCount), FFixedCols(fixedCols)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FColCount;
    }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (index.column() < FFixedCols)
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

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

private:
    int FColCount;
    int FFixedCols;
    int FRows = 0;
};

namespace {

// The header row is row 0 of the grid: its cells are painted by the grid's owner too.
class TDrawGridHeader : public QHeaderView {
public:
    explicit TDrawGridHeader(TDrawGrid *grid)
        : QHeaderView(Qt::Horizontal, grid), FGrid(grid)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!FGrid->OnDrawCell || !rect.isValid())
            return;
        painter->save();
        painter->setClipRect(rect);
        // Like the body cells, the cell leaves its right and bottom line to the grid lines.
        FGrid->OnDrawCell(*painter, logicalIndex, 0, rect.adjusted(0, 0, -1, -1), true);
        QStyleOptionViewItem option;
        option.initFrom(FGrid);
        const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, FGrid);
        painter->setPen(QColor::fromRgba(static_cast<QRgb>(gridHint)));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    TDrawGrid *FGrid;
};

class TDrawGridDelegate : public QStyledItemDelegate {
public:
    explicit TDrawGridDelegate(TDrawGrid *grid)
        : QStyledItemDelegate(grid), FGrid(grid)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column();
        painter->save();
        painter->setClipRect(option.rect);
        if (FGrid->OnDrawCell)
            FGrid->OnDrawCell(*painter, col, index.row() + 1, option.rect, col < FGrid->FixedCols());
        painter->restore();
        if (index == FGrid->currentIndex() && FGrid->hasFocus()) {
            painter->save();
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (FGrid->OnGetEditText)
            static_cast<QLineEdit *>(editor)->setText(FGrid->OnGetEditText(index.column(), index.row() + 1));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (FGrid->OnSetEditText)
            FGrid->OnSetEditText(index.column(), index.row() + 1, static_cast<QLineEdit *>(editor)->text());
    }

private:
    TDrawGrid *FGrid;
};

}  // namespace

TDrawGrid::TDrawGrid(int colCount, int fixedCols, QWidget *parent)
    : QTableView(parent), FModel(new TDrawGridModel(colCount, fixedCols, this)), FFixedCols(fixedCols)
{
    setHorizontalHeader(new TDrawGridHeader(this));
    setModel(FModel);
    setItemDelegate(new TDrawGridDelegate(this));
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setShowGrid(true);
    SetRowCount(2);
}

int TDrawGrid::ColCount() const
{
    return FModel->columnCount();
}

int TDrawGrid::RowCount() const
{
    return FModel->rowCount() + 1;
}

void TDrawGrid::SetRowCount(int count)
{
    FModel->SetRows(qMax(count, 2) - 1);
    EnsureCurrentCell();
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

int TDrawGrid::Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

int TDrawGrid::Col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : FFixedCols;
}

void TDrawGrid::SetRow(int row)
{
    SetCurrentCell(Col(), row);
}

void TDrawGrid::SetCol(int col)
{
    SetCurrentCell(col, Row());
}

void TDrawGrid::SetCurrentCell(int col, int row)
{
    const QModelIndex index = FModel->index(qBound(1, row, RowCount() - 1) - 1, qBound(FFixedCols, col, ColCount() - 1));
    setCurrentIndex(index);
    scrollTo(index);
}

void TDrawGrid::EnsureCurrentCell()
{
    if (!currentIndex().isValid())
        SetCurrentCell(FFixedCols, 1);
}

void TDrawGrid::Repaint()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

bool TDrawGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!FEditing || index.column() < FFixedCols)
        return false;
    return QTableView::edit(index, trigger, event);
}

void TDrawGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && OnSelectCell)
        OnSelectCell(current.column(), current.row() + 1);
}

void TDrawGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    // Enter opens the editor of an editable cell, as F2 does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentIndex().isValid()) {
        QAbstractItemView::edit(currentIndex());
        if (EditorMode()) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}
