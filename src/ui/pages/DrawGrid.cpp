/*
 * Turns a QTableView into a grid with fixed caption columns and one-based rows that count the
 * header as row 0, with owner callbacks for choosing cells, keys and clicks. The delegate paints
 * the cells from the model's roles, and the header paints its captions the way the fixed cells are
 * painted. A selection model sends every move of the current cell through CanSelect, where the
 * owner can refuse it. setModel must come before any row or column query, because those read the
 * model and the current index.
 */
#include "ui/pages/DrawGrid.h"

#include "ui/dialogs/ReadableSizes.h"
#include "ui/pages/NumberEdits.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabWidget>

namespace {

// Rows are at least this high, and higher when the font needs it.
constexpr int DefaultRowHeight = 18;

// A caption's "\r\n" is one line break.
QString ShownText(const QString &text)
{
    // The text is copied first, because replace changes the string it is called on.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The header has no grid lines of its own, the fixed columns have the grid's.
void PaintFixedCell(QPainter *painter, const QRect &rect, const QPalette &palette, const QString &text, int flags,
                    bool drawBorder)
{
    painter->save();
    painter->fillRect(rect, palette.color(QPalette::Button));
    // The border is drawn on the right and bottom edges only, so neighbouring sections share one
    // line between them.
    if (drawBorder) {
        painter->setPen(palette.color(QPalette::Dark));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    painter->setPen(Qt::black);
    // The text is kept one pixel inside the cell on every side.
    painter->drawText(rect.adjusted(1, 1, -1, -1), flags, ShownText(text));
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
        // Fixed columns are painted like the header but without a border, which the table's own
        // grid supplies.
        if (index.column() < FFixedCols) {
            PaintFixedCell(painter, r, option.palette, index.data().toString(), FGrid->FixedTextFlags, false);
            return;
        }
        const QVariant text = index.data(Qt::DisplayRole);
        // A cell with no display value is left unpainted, its background included.
        if (!text.isValid())
            return;
        painter->save();
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.isValid())
            painter->fillRect(r, background.value<QColor>());
        else
            painter->fillRect(r, index.row() + 1 == FGrid->Row() ? CurrentRowColor : option.palette.color(QPalette::Base));
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull())
            painter->drawPixmap(r.topLeft() + index.data(GridRole::PictureOffset).toPoint(), picture);
        const QVariant font = index.data(Qt::FontRole);
        if (font.isValid())
            painter->setFont(font.value<QFont>().resolve(option.font));
        const QVariant color = index.data(Qt::ForegroundRole);
        painter->setPen(color.isValid() ? color.value<QColor>() : QColor(Qt::black));
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        // The horizontal alignment comes from the model and is centred when the model gives none;
        // vertical centring is always added.
        const int horizontal = alignment.isValid() ? alignment.toInt() : int(Qt::AlignHCenter);
        // Clipping keeps long single-line text from spilling into the next cell.
        painter->setClipRect(r);
        // TextIndent moves the text that many pixels to the right, or 0 when the model gives none.
        painter->drawText(r.adjusted(index.data(GridRole::TextIndent).toInt(), 0, 0, 0),
                          horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text.toString());
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = qobject_cast<QLineEdit *>(editor);
        // Only line editors of cells marked DecimalNumber get TakeCommaAsPoint; every other editor
        // stays as it was made.
        if (edit && index.data(GridRole::DecimalNumber).toBool())
            TakeCommaAsPoint(edit);
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Text that was not edited is not handed back.
        const auto *edit = qobject_cast<QLineEdit *>(editor);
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
        // Captions come from the model's horizontal header data.
        PaintFixedCell(painter, rect, palette(), Caption(logicalIndex), FGrid->FixedTextFlags, true);
    }

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        option.text = ShownText(Caption(logicalIndex));
        // The size is measured on the caption with its line breaks made real, so a two-line
        // caption asks for two lines of height.
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }

private:
    QString Caption(int logicalIndex) const
    {
        // Without a model every caption is empty.
        return model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    }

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
        // An invalid index, which clears the current cell, always passes; fixed columns and cells
        // the owner refuses never become current.
        if (index.isValid() && !FGrid->CanSelect(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TDrawGrid *FGrid;
};

TDrawGrid::TDrawGrid(int fixedCols, QWidget *parent)
    : QTableView(parent), FFixedCols(fixedCols)
{
    setHorizontalHeader(new TDrawGridHeader(this));
    setItemDelegate(new TDrawGridDelegate(this, fixedCols));
    // Nothing is selected: only the current cell is marked, by the current-row colour that the
    // delegate paints.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Any key may start editing, but edit() below turns down every cell except the current one,
    // and all cells while editing is off.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is 18 or the font height plus 4, whichever is larger: a 16-pixel font gives
    // 20.
    verticalHeader()->setDefaultSectionSize(qMax(DefaultRowHeight, fontMetrics().height() + 4));
    // A zero minimum lets a column be hidden by giving it width 0.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
}

void TDrawGrid::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // This replaces the selection model that QTableView::setModel made, so it must come after that
    // call.
    setSelectionModel(new TDrawGridSelection(model, this));
    // The first normal cell is current from the start, as the owner never chose it.
    selectionModel()->QItemSelectionModel::setCurrentIndex(model->index(0, FFixedCols), QItemSelectionModel::NoUpdate);
    // Each change of the current cell repaints the whole grid, because the current-row colour
    // moves, and only then tells the owner.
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

int TDrawGrid::RowCount() const
{
    // One more than the model's rows, counting the header as row 0: 5 positions give 6.
    return model()->rowCount() + 1;
}

int TDrawGrid::Row() const
{
    // Model row 0 is grid row 1; with no current cell the result is 0.
    return currentIndex().row() + 1;
}

int TDrawGrid::Col() const
{
    return currentIndex().column();
}

void TDrawGrid::SetCurrentCell(int col, int row)
{
    // Takes a one-based row; the move still goes through CanSelect and may be refused.
    setCurrentIndex(model()->index(row - 1, col));
}

void TDrawGrid::Repaint()
{
    viewport()->update();
    // The header is repainted too, because it draws in its own viewport.
    horizontalHeader()->viewport()->update();
}

void TDrawGrid::SetColWidths(std::initializer_list<int> widths)
{
    int col = 0;
    // Widths are applied from column 0 in order; columns past the end of the list keep their
    // widths.
    for (int width : widths)
        setColumnWidth(col++, width);
    FWidening = WidenColumnsToCaptions(horizontalHeader());
}

void TDrawGrid::SetHeaderHeight(int height)
{
    // A larger font makes two-line captions higher than the designed height:
    // their lines, and the pixel the painter keeps above and below them.
    int lines = 1;
    for (int col = 0; col < ColCount(); ++col)
        lines = qMax(lines, int(ShownText(model()->headerData(col, Qt::Horizontal).toString()).count(QLatin1Char('\n'))) + 1);
    // For example, a designed height of 30 with two lines of a 17-pixel font gives 2 × 17 + 2 =
    // 36, so the header grows to 36.
    height = qMax(height, lines * horizontalHeader()->fontMetrics().height() + 2);
    // The height is set only when it differs from the current one.
    if (horizontalHeader()->height() != height)
        horizontalHeader()->setFixedHeight(height);
}

bool TDrawGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only the current cell is ever edited, and only while editing is on.
    if (!FEditing || index != currentIndex())
        return false;
    return QTableView::edit(index, trigger, event);
}

bool TDrawGrid::CanSelect(const QModelIndex &index)
{
    // Fixed columns can never be current.
    if (index.column() < FFixedCols)
        return false;
    bool canSelect = true;
    // The owner's callback gets the column and the one-based row and can turn the move down;
    // without a callback every normal cell is allowed.
    if (OnSelectCell)
        OnSelectCell(index.column(), index.row() + 1, canSelect);
    return canSelect;
}

void TDrawGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // The owner sees each key before the grid acts on it.
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    // Insert and Delete belong to the owner's commands, never to the editor.
    if (key == 0 || key == Qt::Key_Insert || key == Qt::Key_Delete) {
        // Accepted so that the key goes no further; a key of 0 is swallowed the same way.
        event->accept();
        return;
    }
    // Enter opens the editor of an editable cell.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !EditorMode()) {
        // This goes through edit(), so Enter opens nothing unless editing is on.
        edit(currentIndex(), QAbstractItemView::EditKeyPressed, event);
        event->accept();
        return;
    }
    // Any other key goes to the table: arrow keys move the current cell through CanSelect, and
    // other keys may start the editor.
    QTableView::keyPressEvent(event);
}

void TDrawGrid::keyReleaseEvent(QKeyEvent *event)
{
    // The owner sees the release before the table does.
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

int FocusedGridTag(const QTabWidget *pages, bool documentOpen)
{
    // Returns -1 when no document is open or the pages cannot hold the focus.
    if (!documentOpen || pages->isHidden() || !pages->isEnabled())
        return -1;
    // This is the window's own focus widget, which the window keeps while another window is
    // active.
    const QWidget *active = pages->window()->focusWidget();
    if (!active)
        return -1;
    const auto *grid = qobject_cast<const TDrawGrid *>(active);
    // A grid answers its Tag, for example PositionsGridTag, 1001, for the positions grid; any
    // other focused widget gives 0.
    return grid ? grid->Tag : 0;
}
