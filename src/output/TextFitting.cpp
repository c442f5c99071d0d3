/*
 * Estimates how text fits table cells by counting characters at a fixed width factor.
 * FitTextHeight shrinks a text height until the text fits a width. WrapText breaks text into lines
 * and turns them into a count of 8-high rows, and CalcMarkRowsCount adds that count to a mark's
 * other row counters. The rest shifts copied profile pictures into place, with
 * GetProfilePicturePrimitivesCount giving how many primitives each picture kind has.
 */
#include "output/Drawing.h"
#include "output/DrawingGeometry.h"

#include "model/Common.h"

#include <cmath>

namespace {

// Every fitted text is taken as characters 0.67 times as wide as high.
constexpr double CharWidthFactor = 0.67;
constexpr double RowHeight = 8;

}  // namespace

double TDrawing::FitTextHeight(const QString &text, double height, double maxWidth)
{
    if (text.isEmpty())
        return height;
    const double length = double(text.size());
    const double width = length * CharWidthFactor * height;
    if (width < maxWidth)
        return height;
    // The height steps down by 0.01 until the width fits. For example, 14 characters at height 3
    // are 28.14 wide, over a limit of 21, and the loop stops at 2.23, which is 20.92 wide.
    double h = height;
    while (length * CharWidthFactor * h > maxWidth)
        h -= 0.01;
    return h;
}

int TDrawing::WrapText(QString &text, int &linesCount, double height, double width, double lineFactor)
{
    linesCount = 0;
    if (text.isEmpty())
        return 0;
    const int perLine = std::max(1, int(std::floor(width / CharWidthFactor / height)));
    const qsizetype q = text.size() / perLine;
    const qsizetype r = text.size() % perLine;
    linesCount = 1;
    // With 47 characters per line, a text of 47 characters gives q 1 and r 0 and stays unwrapped.
    if (q == 0 || (q == 1 && r == 0))
        return 1;
    QString wrapped;
    WrapWords(text, perLine, linesCount, wrapped);
    text = wrapped;
    // Three lines at height 3 and factor 1.58333 give ceil(14.25 / 8) = 2 rows. The early return
    // gives 1 row whatever the factor.
    return int(std::ceil(linesCount * lineFactor * height / RowHeight));
}

int TDrawing::CalcMarkRowsCount(TMarkDataForSpecificationTable &data)
{
    // A width of 95 at height 3 gives floor(47.26) = 47 characters a line.
    data.CountEnumPositionsRows = WrapText(data.EnumText, data.CountEnumTextRows, 3, 95, 1.58333);
    return SumRowCounters(data);
}

int TDrawing::SumRowCounters(const TMarkDataForSpecificationTable &data)
{
    return data.CountPositions + data.CountEmptyRow + data.CountWeldRow + data.CountEnumPositionsRows;
}

int TDrawing::GetProfilePicturePrimitivesCount(int kind)
{
    static constexpr int counts[13] = {0, 2, 3, 3, 3, 4, 1, 4, 2, 1, 1, 2, 3};
    return kind >= 1 && kind <= 12 ? counts[kind] : 0;
}

void OffsetPicture(TProfilePictureInfo &picture, int kind, double dx, double dy)
{
    const int count = TDrawing::GetProfilePicturePrimitivesCount(kind);
    for (int i = 0; i < count; ++i) {
        TLineEntry &primitive = picture[std::size_t(i)];
        if (IsCirclePicture(kind)) {
            primitive[0] += dx;
            primitive[1] += dy;
        } else {
            OffsetLine(primitive, dx, dy);
        }
    }
}

void TDrawing::Spec_PlaceProfilePicture(TMarkPositionDataForDrawing &row, const TProfilePictureInfo &picture,
                                        double dx, double dy)
{
    if (GetProfilePicturePrimitivesCount(row.ProfilePicture) == 0)
        return;
    row.ProfilePictureInfo = picture;
    OffsetPicture(row.ProfilePictureInfo, row.ProfilePicture, 45 + dx, dy);
}

void TDrawing::Metals_PlaceProfilePicture(TDataForProfilesTable &row, const TProfilePictureInfo &picture,
                                          double dx, double dy)
{
    if (GetProfilePicturePrimitivesCount(row.ProfilePicture) == 0)
        return;
    row.ProfilePictureInfo = picture;
    OffsetPicture(row.ProfilePictureInfo, row.ProfilePicture, dx, dy + 0.5);
}
