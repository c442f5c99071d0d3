#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTableView>

#include <functional>
#include <optional>

// One cell as an owner-drawn grid paints it on its row background.
struct TGridCell {
    QString Text;
    QColor TextColor = Qt::black;
    Qt::Alignment Alignment = Qt::AlignHCenter;  // the text is always single-line and vertically centred
    int TextLeft = 0;                            // the text starts this many pixels in
    bool Bold = false;
    QColor Background;                           // the row's colour when not valid
    QPixmap Picture;
    QPoint PictureOffset;                        // from the cell's top left corner
};

// An owner-drawn grid that holds no data: every cell is asked of its owner
// when it is painted or edited. Rows count as in the owner's tables: row 0 is
// the header row and the data rows count from 1; the first FixedCols columns
// are painted like the header and never become current. The selection is the
// current cell, whose row is painted light grey.
class TDrawGrid : public QTableView {
    Q_OBJECT

public:
    TDrawGrid(int colCount, int fixedCols, QWidget *parent);

    int Tag = 0;

    int ColCount() const;
    // The header row included, so at least 2.
    int RowCount() const { return FRowCount; }
    void SetRowCount(int count);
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
    void SetColWidths(std::initializer_list<int> widths);
    void SetHeaderHeight(int height);
    // How the texts of the header row and the fixed columns are drawn.
    int FixedTextFlags = Qt::AlignCenter | Qt::TextSingleLine;

    // A normal cell; nothing when its row has no record.
    std::function<std::optional<TGridCell>(int col, int row)> OnDrawCell;
    // The text of a header or fixed-column cell.
    std::function<QString(int col, int row)> OnFixedCellText;
    std::function<void(int col, int row, bool &canSelect)> OnSelectCell;
    std::function<QString(int col, int row)> OnGetEditText;
    std::function<void(int col, int row, const QString &value)> OnSetEditText;
    // A handler that takes the key sets it to 0.
    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyUp;
    // After every move of the current cell.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Typed letters never move the current cell.
    void keyboardSearch(const QString &search) override { Q_UNUSED(search); }

private:
    friend class TDrawGridSelection;
    bool CanSelect(const QModelIndex &index);

    int FFixedCols;
    int FRowCount = 2;
    bool FEditing = false;
};

// The colours the owner-drawn grids share.
inline const QColor CurrentRowColor = QColor(0xF1, 0xF1, 0xF1);
inline const QColor GreyTextColor = QColor(0x80, 0x80, 0x80);
