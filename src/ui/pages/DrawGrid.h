#pragma once

#include <QColor>
#include <QString>
#include <QTableView>

#include <functional>

class QTabWidget;

// The roles in which a grid's model describes a cell, beside Qt's own:
// Display, the text (a row without a record has none, and is not painted);
// Edit, the editor's starting text; Foreground, the text colour (black when
// none); Background, the cell's colour (the row's when none); Font, a bold
// font; Decoration, the picture; TextAlignment, the text's horizontal place
// (centred when none). Texts are single-line and vertically centred.
namespace GridRole {
enum : int {
    PictureOffset = Qt::UserRole,  // QPoint from the cell's top left corner
    TextIndent,                    // the text starts this many pixels in
    DecimalNumber,                 // true: the cell's text is read as a decimal number
};
}

// An owner-drawn grid that draws its model's cells. Rows count as in the
// owner's tables: row 0 is the header row (the model's horizontal header)
// and data rows count from 1 (model row 0 is grid row 1); the first
// FixedCols columns are painted like the header and never become current.
// The selection is the current cell, whose row is painted light grey. The
// model's texts are edited in place, each time the owner allows it.
class TDrawGrid : public QTableView {
    Q_OBJECT

public:
    TDrawGrid(int fixedCols, QWidget *parent);

    // Installs the current-cell rules too; the first normal cell is current.
    void setModel(QAbstractItemModel *model) override;

    int Tag = 0;

    int ColCount() const;
    // The header row included, so at least 2.
    int RowCount() const;
    int Row() const;
    int Col() const;
    // Moves the current cell, asking OnSelectCell first.
    void SetCurrentCell(int col, int row);
    void SetRow(int row) { SetCurrentCell(Col(), row); }
    void SetCol(int col) { SetCurrentCell(col, Row()); }
    // In-place editing of the current cell.
    bool Editing() const { return FEditing; }
    void SetEditing(bool on) { FEditing = on; }
    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }
    void Repaint();
    // The designed widths, widened where a caption needs more with the
    // header's font.
    void SetColWidths(std::initializer_list<int> widths);
    // How much wider than designed the captions made the columns.
    int Widening() const { return FWidening; }
    // At least as high as the tallest caption needs.
    void SetHeaderHeight(int height);
    // How the texts of the header row and the fixed columns are drawn.
    int FixedTextFlags = Qt::AlignCenter | Qt::TextSingleLine;

    std::function<void(int col, int row, bool &canSelect)> OnSelectCell;
    // A handler that takes the key sets it to 0.
    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyUp;
    // After every move of the current cell.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Typed letters never move the current cell.
    void keyboardSearch(const QString &search) override { Q_UNUSED(search); }

private:
    friend class TDrawGridSelection;
    bool CanSelect(const QModelIndex &index);

    int FFixedCols;
    bool FEditing = false;
    int FWidening = 0;
};

// The colours the owner-drawn grids share.
inline const QColor CurrentRowColor = QColor(0xF1, 0xF1, 0xF1);
inline const QColor GreyTextColor = QColor(0x80, 0x80, 0x80);

// The tags that tell the focused grid apart.
inline constexpr int PositionsGridTag = 1001;
inline constexpr int MarksGridTag = 1003;

// The tag of the main window's focused control: the grid's tag, 0 for any
// other control, -1 when no document is open, the pages are hidden or
// disabled, or the window has no focused control.
int FocusedGridTag(const QTabWidget *pages, bool documentOpen);
