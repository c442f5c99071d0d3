#pragma once

#include <QString>

struct TPosition;

// The column captions of the positions grid; column 0 holds the row numbers.
inline constexpr int PositionsGridColCount = 10;
// The columns that commands and editing act on.
inline constexpr int NameCol = 1;
inline constexpr int ProfileCol = 2;
inline constexpr int GOSTCol = 3;
inline constexpr int WidthCol = 4;
inline constexpr int LengthCol = 5;
inline constexpr int SteelCol = 7;
inline constexpr int NoteCol = 8;
// The tags that tell the focused grid apart.
inline constexpr int PositionsGridTag = 1001;
inline constexpr int MarksGridTag = 1003;
QString PositionsGridCaption(int ACol);

// The text that the positions grid shows for a column of a position
// (columns 1 to 9).
QString PositionCellText(const TPosition *p, int ACol);
