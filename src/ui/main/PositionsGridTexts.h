#pragma once

#include <QString>

struct TPosition;

// The column captions of the positions grid; column 0 holds the row numbers.
inline constexpr int PositionsGridColCount = 10;
QString PositionsGridCaption(int ACol);

// The text that the positions grid shows for a column of a position
// (columns 1 to 9).
QString PositionCellText(const TPosition *p, int ACol);
