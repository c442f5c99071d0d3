/*
 * Lays out the captions of a table row before it is appended. Each row type copies its constant
 * caption table and fits each caption's text height to a cell width. It then sets the vertical
 * text position, draws one horizontal line and passes the row to AppendItem. In a caption entry,
 * index 2 holds the height and index 1 the vertical position.
 */
#include "output/Drawing.h"

// Rows take their caption points from the row constants; texts stand 1 mm
// below the middle of the 7 mm row.

namespace {

constexpr double TextY = 3.5 + 1;

}  // namespace

void TDrawing::Marks_AddMark(std::unique_ptr<TMarkDataForRequiredToMakeTable> row)
{
    row->CaptionsInfo = MarksRowCaptionsConst;
    for (std::size_t i = 0; i < row->CaptionsInfo.size(); ++i) {
        row->CaptionsInfo[i][2] = FitTextHeight(row->Captions[i], 3, 27);
        row->CaptionsInfo[i][1] = TextY;
    }
    row->HorizontalLinesInfo = {{0, 7, 90, 7, 0}};
    AppendItem(FTotals, DrawingKind::MarksMark, std::move(row), 7);
}

void TDrawing::Metals_AddProfile(std::unique_ptr<TDataForProfilesTable> row)
{
    auto &captions = row->Captions;
    auto &info = row->CaptionsInfo;
    info = MetalsRowCaptionsConst;
    info[0][2] = FitTextHeight(captions[0], 3, 21);
    info[0][1] = TextY;
    // With the steel information below it, the steel grade takes the upper half of the cell.
    if (!captions[2].isEmpty()) {
        info[1][2] = FitTextHeight(captions[1], 2.5, 30);
        info[1][1] = 1.75;
    } else {
        info[1][2] = FitTextHeight(captions[1], 3, 30);
        info[1][1] = TextY;
    }
    // The steel information sits at 5.25, in the lower half of the row. Its height is fitted even
    // when its text is empty.
    info[2][2] = FitTextHeight(captions[2], 2.5, 30);
    info[2][1] = 5.25;
    info[3][2] = FitTextHeight(captions[3], 3, 30);
    info[3][1] = TextY;
    // The last caption takes the height fitted for the caption before it, not a height fitted to
    // its own text.
    info[4][2] = info[3][2];
    info[4][1] = TextY;
    row->HorizontalLinesInfo = {{0, 7, 90, 7, 0}};
    if (GetProfilePicturePrimitivesCount(row->ProfilePicture) > 0) {
        const TPictureOffset offset = MetalsPictureOffset(row->ProfilePicture);
        // Metals_PlaceProfilePicture adds the 0.5 back, so the picture moves by the plain offset.
        Metals_PlaceProfilePicture(*row, ProfilePicture(row->ProfilePicture), offset.DX, offset.DY - 0.5);
    }
    AppendItem(FTotals, DrawingKind::MetalsProfile, std::move(row), 7);
}

void TDrawing::Metizes_AddMetiz(std::unique_ptr<TMetizDataForMetizesTable> row)
{
    row->CaptionsInfo = MetizesRowCaptionsConst;
    row->CaptionsInfo[0][2] = FitTextHeight(row->Captions[0], 3, 40);
    row->CaptionsInfo[5][2] = FitTextHeight(row->Captions[5], 3, 25);
    for (TCaptionEntry &caption : row->CaptionsInfo)
        caption[1] = TextY;
    row->HorizontalLinesInfo = {{0, 7, 185, 7, 0}};
    AppendItem(FMetizes, DrawingKind::MetizesMetiz, std::move(row), 7);
}
