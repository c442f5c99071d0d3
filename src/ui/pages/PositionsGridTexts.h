#pragma once

#include <QString>
#include <QVariant>

struct TPosition;

// The column captions of the positions grid; column 0 holds the row numbers.
inline constexpr int PositionsGridColCount = 10;
inline constexpr int RowNumberCol = 0;
inline constexpr int NameCol = 1;
inline constexpr int ProfileCol = 2;
inline constexpr int GOSTCol = 3;
inline constexpr int WidthCol = 4;
inline constexpr int LengthCol = 5;
inline constexpr int MassCol = 6;
inline constexpr int SteelCol = 7;
inline constexpr int NoteCol = 8;
inline constexpr int ReferencesCol = 9;
QString PositionsGridCaption(int ACol);

// The text that the positions grid shows for a column of a position
// (columns 1 to 9).
QString PositionCellText(const TPosition *p, int ACol);
// How a cell of that column shows the position, in the roles of TDrawGrid:
// its text, the section's picture and its place, the text's indent and
// alignment; nothing for other roles.
QVariant PositionCellData(const TPosition *p, int ACol, int role);
