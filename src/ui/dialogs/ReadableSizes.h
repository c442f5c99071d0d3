#pragma once

class QAbstractScrollArea;
class QHeaderView;
class QLineEdit;

// Sizes taken from the texts they show, with the fonts in use, so that a
// caption or a column is never cut at a window's default size.

// Widens every column whose caption is wider than the column. A column of
// width 0 is one its owner hides, and stays so. Gives the width added.
int WidenColumnsToCaptions(QHeaderView *header);

// The view is never narrower than its columns beside its vertical scroll
// bar: none hides behind the bar or needs a horizontal one.
void KeepColumnsInView(QAbstractScrollArea *view, const QHeaderView *header);

// An edit for one number is as wide as that many digits, not as its row.
void FitEditToDigits(QLineEdit *edit, int digits);
