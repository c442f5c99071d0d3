/*
 * Computes the geometry of one mark's block in the specification table: its frame lines, the
 * mark's name, weight and weld captions, the enumeration text, and the captions, wrapped notes and
 * profile pictures of each position row. Spec_AddMark first sets the block height at 8 units a
 * row. The helpers then fill the line and caption lists of the same data object in place, and each
 * helper clears its own list first. Enumeration rows sit at the top of the block, and position row
 * i starts at 8 × (enumeration rows + i). The finished data goes to the specification list
 * together with its height.
 */
#include "output/Drawing.h"
#include "model/Common.h"

#include <QStringList>

namespace {

constexpr double RowHeight = 8;
constexpr double Outline = 0.5;
constexpr double EnumLinePitch = 4.74999;
constexpr double NoteX = 165.1;
constexpr double NoteHeight = 2;
constexpr double NoteLinePitch = 2.6;
constexpr int NoteMostLines = 3;

// Adds twelve vertical lines at fixed x positions from 0 to 185, each running down to the block
// bottom with outline width. The five lines at 25 to 95 start at enumHeight, so with 2 enumeration
// rows they begin at y 16.
void BuildVerticalLines(TMarkDataForSpecificationTable &data, double blockHeight, double enumHeight)
{
    static constexpr double xs[12] = {0, 15, 25, 35, 45, 75, 95, 110, 125, 140, 165, 185};
    data.VerticalLinesInfo.clear();
    for (double x : xs) {
        // The count, section and length columns start below the enumeration text.
        const bool belowEnumeration = x >= 25 && x <= 95;
        data.VerticalLinesInfo.push_back({x, belowEnumeration ? enumHeight : 0, x, blockHeight, Outline});
    }
}

// Adds exactly two entries for each inner row boundary j = 1..rows−1, then one outline across the
// full width at the block bottom. Inside the enumeration rows the first entry is a width −1
// placeholder, so the list keeps two entries per boundary.
void BuildHorizontalLines(TMarkDataForSpecificationTable &data, int rows, double blockHeight)
{
    data.HorizontalLinesInfo.clear();
    for (int j = 1; j < rows; ++j) {
        const double y = RowHeight * j;
        if (j >= data.CountEnumPositionsRows)
            data.HorizontalLinesInfo.push_back({15, y, 125, y, 0});
        else
            data.HorizontalLinesInfo.push_back({0, 0, 0, 0, -1});
        // The 140–185 part is drawn on every inner boundary, including the boundaries inside the
        // enumeration rows.
        data.HorizontalLinesInfo.push_back({140, y, 185, y, 0});
    }
    data.HorizontalLinesInfo.push_back({0, blockHeight, 185, blockHeight, Outline});
}

// Centres the enumeration lines vertically in the enumeration area. With enumHeight 16 and 2
// lines, top = (16 − 9.49998) / 2 ≈ 3.25, so the lines sit at ≈ 5.62 and ≈ 10.37.
void PlaceEnumeration(TMarkDataForSpecificationTable &data, double enumHeight)
{
    data.MarkEnumCaptionsInfo.clear();
    // With empty text no captions are added, not even the enumeration weight.
    if (data.EnumText.isEmpty())
        return;
    const QStringList lines = SplitTextLines(data.EnumText);
    const qsizetype n = lines.size();
    const double top = (enumHeight - double(n) * EnumLinePitch) * 0.5;
    for (qsizetype i = 0; i < n; ++i)
        data.MarkEnumCaptionsInfo.push_back(
            {62.5, top + (double(i) + 0.5) * EnumLinePitch, TDrawing::FitTextHeight(lines.at(i), 3, 95), 0});
    if (!data.EnumWeight.isEmpty())
        data.MarkEnumCaptionsInfo.push_back({117.5, enumHeight / 2, TDrawing::FitTextHeight(data.EnumWeight, 3, 15), 0});
}

// Fills caption entries 0–8 on one baseline, 5 below the row top. Columns with a fit width shrink
// text from height 3 to fit that width; the others keep height 3.
void PlacePositionCaptions(TMarkPositionDataForDrawing &row, double rowTop)
{
    struct Column {
        double x;
        double fitWidth;  // 0: not fitted
    };
    static constexpr Column columns[9] = {{20, 10},    {30, 10},    {40, 10},    {45.5, 0},  {54.6, 19},
                                          {85, 20},    {102.5, 15}, {117.5, 15}, {152.5, 25}};
    const double y = rowTop + 5;
    for (std::size_t i = 0; i < 9; ++i) {
        const double height =
            columns[i].fitWidth > 0 ? TDrawing::FitTextHeight(row.Captions[i], 3, columns[i].fitWidth) : 3;
        row.CaptionsInfo[i] = {columns[i].x, y, height, 0};
    }
}

// Wraps the note of caption 9 into at most three lines of captions 9 to 11.
void PlaceNote(TMarkPositionDataForDrawing &row, double rowTop)
{
    QString note = row.Captions[9];
    if (note.isEmpty())
        return;
    int wrappedLines = 0;
    // WrapText rewrites note in place with line breaks.
    TDrawing::WrapText(note, wrappedLines, NoteHeight, 20, 1.58333);
    QStringList lines = SplitTextLines(note);
    while (lines.size() > NoteMostLines) {
        const QString last = lines.takeLast();
        lines.last() += QLatin1Char(' ') + last;
    }
    // Rejoining and splitting again turns each double space left by the folding into one space
    // before the lines are counted.
    lines = SplitTextLines(lines.join(QStringLiteral("\r\n")).replace(QStringLiteral("  "), QStringLiteral(" ")));
    const qsizetype m = lines.size();
    // Centres m note lines in the 8-high row. For m = 2 they sit at rowTop + 2.7 and rowTop + 5.3.
    for (qsizetype k = 0; k < m; ++k) {
        // Caption 9 is replaced by the first wrapped line, and the following lines go to captions
        // 10 and 11.
        row.Captions[std::size_t(9 + k)] = lines.at(k);
        row.CaptionsInfo[std::size_t(9 + k)] = {
            NoteX, rowTop + (RowHeight - double(m) * NoteLinePitch) * 0.5 + (double(k) + 0.5) * NoteLinePitch,
            NoteHeight, 0};
    }
}

}  // namespace

void TDrawing::Spec_AddMark(std::unique_ptr<TMarkDataForSpecificationTable> data)
{
    int rows = CalcMarkRowsCount(*data);
    if (rows < 1) {
        // A block without rows would have no outline: show the mark on one empty row.
        data->CountEmptyRow += 1 - rows;
        rows = 1;
    }
    // Example: 5 rows give a block 40 high.
    const double blockHeight = RowHeight * rows;
    const double enumHeight = RowHeight * data->CountEnumPositionsRows;

    BuildVerticalLines(*data, blockHeight, enumHeight);
    BuildHorizontalLines(*data, rows, blockHeight);

    // Resets all four entries so that captions 2 and 3 stay default when the mark has no weld row.
    data->MarkCaptionsInfo.assign(4, TCaptionEntry{});
    // Name and weight are rotated 90 and centred on the block, so the block height serves as their
    // fit width.
    data->MarkCaptionsInfo[0] = {7.5, blockHeight / 2, FitTextHeight(data->MarkName, 3, blockHeight), 90};
    data->MarkCaptionsInfo[1] = {132.5, blockHeight / 2, FitTextHeight(data->MarkWeight, 3, blockHeight), 90};
    if (data->CountWeldRow > 0) {
        // The weld captions sit 3 above the block bottom, in its last row.
        data->MarkCaptionsInfo[2] = {60, blockHeight - 3, FitTextHeight(Caption(WeldCaption), 3, 30), 0};
        data->MarkCaptionsInfo[3] = {117.5, blockHeight - 3, FitTextHeight(data->MarkWeldWeight, 3, 30), 0};
    }

    PlaceEnumeration(*data, enumHeight);

    for (std::size_t i = 0; i < data->Positions.size(); ++i) {
        TMarkPositionDataForDrawing &row = data->Positions[i];
        // Example: with 2 enumeration rows, position 0 starts at y 16.
        const double rowTop = RowHeight * double(data->CountEnumPositionsRows + int(i));
        PlacePositionCaptions(row, rowTop);
        PlaceNote(row, rowTop);
        // A picture is placed only when its profile has primitives, shifted by the profile's
        // offset and 45 to the left.
        if (GetProfilePicturePrimitivesCount(row.ProfilePicture) > 0) {
            const TPictureOffset offset = SpecPictureOffset(row.ProfilePicture);
            Spec_PlaceProfilePicture(row, ProfilePicture(row.ProfilePicture), offset.DX - 45, rowTop + offset.DY);
        }
    }

    // The data moves into the specification list, and blockHeight becomes the item height that
    // StackItems and the column split use later.
    AppendItem(FSpecification, DrawingKind::SpecMark, std::move(data), blockHeight);
}
