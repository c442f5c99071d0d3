/*
 * Shifts the stored geometry of drawing items, so that a later Draw writes them at new places.
 * MoveItems walks a list from an index to its end and, for each item, moves the lines, caption
 * entries and pictures its record holds through MoveItemGeometry and the kind-specific movers,
 * then moves the item's own X and Y. The offsets are in drawing units, before the scale that Draw
 * applies. The totals lines are kept apart from the items and move only through MoveTotalsLines.
 */
#include "output/Drawing.h"
#include "output/DrawingGeometry.h"

namespace {

// Headers, break-downs and bottoms move their lines and caption entries; a null record leaves
// nothing to move.
template <class Part>
void MoveFixedPart(const TDrawingItem &item, double dx, double dy)
{
    if (Part *part = item.Record<Part>()) {
        OffsetLines(part->LinesInfo, dx, dy);
        OffsetCaptions(part->CaptionsInfo, dx, dy);
    }
}

// A table row moves only its horizontal lines and caption entries; a profile picture is not moved
// here, which is why Metals_MoveProfile moves it after this call.
template <class Row>
void MoveRow(const TDrawingItem &item, double dx, double dy)
{
    if (Row *row = item.Record<Row>()) {
        OffsetLines(row->HorizontalLinesInfo, dx, dy);
        OffsetCaptions(row->CaptionsInfo, dx, dy);
    }
}

}  // namespace

void TDrawing::Spec_MoveHeader(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TSpecHeader>(item, dx, dy);
}

void TDrawing::Spec_MoveMark(TDrawingItem &item, double dx, double dy)
{
    auto *data = item.Record<TMarkDataForSpecificationTable>();
    if (!data)
        return;
    // Every stored line moves, the horizontal ones with a negative width too, so they keep their
    // place although Spec_DrawMark does not write them.
    OffsetLines(data->VerticalLinesInfo, dx, dy);
    OffsetLines(data->HorizontalLinesInfo, dx, dy);
    OffsetCaptions(data->MarkCaptionsInfo, dx, dy);
    OffsetCaptions(data->MarkEnumCaptionsInfo, dx, dy);
    for (TMarkPositionDataForDrawing &row : data->Positions) {
        OffsetCaptions(row.CaptionsInfo, dx, dy);
        // The picture kind goes along with its entries because, as in WritePicture, the kind
        // decides how many entries are used and whether they are circles.
        OffsetPicture(row.ProfilePictureInfo, row.ProfilePicture, dx, dy);
    }
}

void TDrawing::Spec_MoveBreakDown1(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TSpecBreakDown1>(item, dx, dy);
}

void TDrawing::Spec_MoveBreakDown2(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TSpecBreakDown2>(item, dx, dy);
}

void TDrawing::Marks_MoveHeader(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TMarksHeader>(item, dx, dy);
}

void TDrawing::Marks_MoveMark(TDrawingItem &item, double dx, double dy)
{
    MoveRow<TMarkDataForRequiredToMakeTable>(item, dx, dy);
}

void TDrawing::Marks_MoveContainer(TDrawingItem &item, double dx, double dy)
{
    if (auto *lines = item.Record<TMarksContainerLinesInfo>())
        OffsetLines(*lines, dx, dy);
}

void TDrawing::Metals_MoveHeader(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TMetalsHeader>(item, dx, dy);
}

void TDrawing::Metals_MoveProfile(TDrawingItem &item, double dx, double dy)
{
    MoveRow<TDataForProfilesTable>(item, dx, dy);
    // MoveRow has left the profile picture in place, so it moves here.
    if (auto *row = item.Record<TDataForProfilesTable>())
        OffsetPicture(row->ProfilePictureInfo, row->ProfilePicture, dx, dy);
}

void TDrawing::Metizes_MoveHeader(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TMetizesHeader>(item, dx, dy);
}

void TDrawing::Metizes_MoveMetiz(TDrawingItem &item, double dx, double dy)
{
    MoveRow<TMetizDataForMetizesTable>(item, dx, dy);
}

void TDrawing::Common_MoveBottom(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TCommonBottom>(item, dx, dy);
}

void TDrawing::Common_MoveBreakDown1(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TCommonBreakDown1>(item, dx, dy);
}

void TDrawing::Common_MoveBreakDown2(TDrawingItem &item, double dx, double dy)
{
    MoveFixedPart<TCommonBreakDown2>(item, dx, dy);
}

void TDrawing::MoveItemGeometry(TDrawingItem &item, double dx, double dy)
{
    switch (item.ID) {
    case DrawingKind::SpecHeader: Spec_MoveHeader(item, dx, dy); break;
    case DrawingKind::SpecMark: Spec_MoveMark(item, dx, dy); break;
    case DrawingKind::SpecBreakDown1: Spec_MoveBreakDown1(item, dx, dy); break;
    case DrawingKind::SpecBreakDown2: Spec_MoveBreakDown2(item, dx, dy); break;
    case DrawingKind::MarksHeader: Marks_MoveHeader(item, dx, dy); break;
    case DrawingKind::MarksMark: Marks_MoveMark(item, dx, dy); break;
    case DrawingKind::MarksContainer: Marks_MoveContainer(item, dx, dy); break;
    case DrawingKind::MetalsHeader: Metals_MoveHeader(item, dx, dy); break;
    case DrawingKind::MetalsProfile: Metals_MoveProfile(item, dx, dy); break;
    case DrawingKind::MetizesHeader: Metizes_MoveHeader(item, dx, dy); break;
    case DrawingKind::MetizesMetiz: Metizes_MoveMetiz(item, dx, dy); break;
    case DrawingKind::CommonBottom: Common_MoveBottom(item, dx, dy); break;
    case DrawingKind::CommonBreakDown1: Common_MoveBreakDown1(item, dx, dy); break;
    case DrawingKind::CommonBreakDown2: Common_MoveBreakDown2(item, dx, dy); break;
    default: break;  // the empty row has no geometry
    }
}

void TDrawing::MoveItems(TDrawingItems &list, int fromIndex, double dx, double dy)
{
    // A negative fromIndex starts at the first item, and one at or past the end moves nothing;
    // fromIndex 2 in a list of 5 moves items 2, 3 and 4.
    for (std::size_t i = std::size_t(std::max(fromIndex, 0)); i < list.size(); ++i) {
        TDrawingItem &item = *list[i];
        MoveItemGeometry(item, dx, dy);
        // The item's own position moves by the same offset as its geometry, so the two stay in
        // step.
        item.X += dx;
        item.Y += dy;
    }
}

void TDrawing::MoveSpecificationItems(int fromIndex, double dx, double dy)
{
    MoveItems(FSpecification, fromIndex, dx, dy);
}

void TDrawing::MoveTotalsItems(int fromIndex, double dx, double dy)
{
    MoveItems(FTotals, fromIndex, dx, dy);
}

void TDrawing::MoveMetizesItems(int fromIndex, double dx, double dy)
{
    MoveItems(FMetizes, fromIndex, dx, dy);
}

void TDrawing::MoveTotalsLines(double dx, double dy)
{
    // Moves the same lines DrawTotalsLines writes, bounded the same way; MoveTotalsItems does not
    // touch them.
    for (int i = 0; i < FLinesForTotalCount && i < int(FLinesForTotalTables.size()); ++i)
        OffsetLine(FLinesForTotalTables[std::size_t(i)], dx, dy);
}
