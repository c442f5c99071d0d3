#pragma once

#include <QFontMetrics>
#include <QSet>
#include <QString>

class QAbstractItemView;
class QAbstractScrollArea;
class QComboBox;
class QHeaderView;
class QLineEdit;

// Sizes taken from the texts they show, with the fonts in use, so that a
// caption or a column is never cut at a window's default size.

// Widens every column whose caption is wider than the column. A column of
// width 0 is one its owner hides, and stays so. Gives the width added.
int WidenColumnsToCaptions(QHeaderView *header);

// The width of the view that shows columns of this total width beside its
// vertical scroll bar.
int ViewWidthForColumns(const QAbstractScrollArea *view, int columnsWidth);

// The view is never narrower than its columns beside its vertical scroll
// bar: none hides behind the bar or needs a horizontal one.
void KeepColumnsInView(QAbstractScrollArea *view, const QHeaderView *header);

// The box's drop-down is as wide as its longest entry and the box shows the
// chosen one whole. Run again when the entries change.
void FitComboToEntries(QComboBox *combo);

// The width of the box whose field shows a text of this width whole.
int ComboWidthForTextWidth(const QComboBox *combo, int textWidth);

// An edit for one number is as wide as that many digits, not as its row.
void FitEditToDigits(QLineEdit *edit, int digits);

// The width of a column of the view whose cells show the text whole, with a
// picture of the view's icon size in front of it when withPicture.
int ColumnWidthForText(const QAbstractItemView *view, const QString &text, bool withPicture);

// The widest of the texts added, in a font. Texts that differ only in their
// digits are measured once, with every digit the font's widest one: the
// thousands of sizes of a catalogue take a few dozen measures.
class TWidestText {
public:
    explicit TWidestText(const QFontMetrics &metrics);

    void Add(const QString &text);
    // The widest text added, with every digit the widest one: as wide as any
    // text added, or a little wider. Empty when none was added.
    const QString &Text() const { return FText; }

private:
    QFontMetrics FMetrics;
    QChar FWidestDigit;
    QSet<QString> FMeasured;
    QString FShape;  // the text being added, its digits replaced
    int FWidth = -1;
    QString FText;
};
