/*
 * Lays out the drawing's items on the sheet after all tables are built. ProcessAllData runs the
 * steps in a fixed order: it stacks every item in one column, places the two totals tables side by
 * side or splits them into two columns, and adds the totals' column lines. It then splits the
 * specification into sheet-high columns and moves the metizes table beside the totals. Each step
 * relies on the positions and heights written by the steps before it, FMaxTotalTablesHeight above
 * all. Inserted break items mark where a table stops and where it continues.
 */
#include "output/Drawing.h"
#include "output/DrawingGeometry.h"

#include "model/Logger.h"

#include <initializer_list>

namespace {

constexpr double GapBelowSpecification = 10;
constexpr double RightTotalsColumnX = 95;
constexpr double ContinuationTitleOffset = 7;
constexpr double ColumnReserve = 15;
constexpr double FirstBlockReserve = 33 + 8;
constexpr double LaterBlockReserve = 16;
constexpr double SpecColumnStep = 185;
constexpr double FurtherColumnTop = 8;
constexpr double TitleBlockClearance = 7;
constexpr double MetizesTableX = 185 + 20;
constexpr double RowHeight7 = 7;

const QString HandBreakdownWarning =
    QStringLiteral("Автоматическая компоновка спецификации отправочных марок под выбранный формат невозможна!\r\n\r\n"
                   "Размеры секций таблицы по высоте не вписываются в ограничения выбранного формата.\r\n"
                   "Поэтому спецификация будет выведена в одной колонке.");

// Searches linearly from `from` (a negative value counts as 0) and returns −1 when no item of that
// kind is found.
int IndexOfKind(const TDrawingItems &list, int kind, int from = 0)
{
    for (std::size_t i = std::size_t(std::max(from, 0)); i < list.size(); ++i)
        if (list[i]->ID == kind)
            return int(i);
    return -1;
}

// Sums the heights of items in [from, to), clamped to the list.
double SumHeights(const TDrawingItems &list, int from, int to)
{
    double sum = 0;
    for (int i = std::max(from, 0); i < to && i < int(list.size()); ++i)
        sum += list[std::size_t(i)]->Height;
    return sum;
}

// A vertical line for each x, from the bottom of the top item to the top of
// the bottom item.
void AddColumnLines(TLinesInfo &lines, const TDrawingItems &list, int top, int bottom,
                    std::initializer_list<double> xs)
{
    // Either index may be −1 from FindTotalsBounds; then no lines are added.
    if (top < 0 || bottom < 0)
        return;
    const TDrawingItem &upper = *list[std::size_t(top)];
    const TDrawingItem &lower = *list[std::size_t(bottom)];
    for (double x : xs)
        lines.push_back({x + upper.X, upper.Y + upper.Height, x + lower.X, lower.Y, 0.5});
}

// Where the columns of the two totals tables open and close; -1 when absent.
struct TTotalsBounds {
    int MarksHeader = -1;
    int MarksBottom = -1;  // the first totals row
    int MetalsHeader = -1;
    int MetalsBottom = -1;  // the second totals row
    int BreakDown1 = -1;
    int BreakDown2 = -1;
};

TTotalsBounds FindTotalsBounds(const TDrawingItems &totals)
{
    TTotalsBounds b;
    b.MarksHeader = IndexOfKind(totals, DrawingKind::MarksHeader);
    b.MarksBottom = IndexOfKind(totals, DrawingKind::CommonBottom);
    b.MetalsHeader = IndexOfKind(totals, DrawingKind::MetalsHeader);
    // The second bottom is searched after the first: the first closes the marks table and the
    // second closes the metals table.
    b.MetalsBottom = b.MarksBottom < 0 ? -1 : IndexOfKind(totals, DrawingKind::CommonBottom, b.MarksBottom + 1);
    b.BreakDown1 = IndexOfKind(totals, DrawingKind::CommonBreakDown1);
    b.BreakDown2 = IndexOfKind(totals, DrawingKind::CommonBreakDown2);
    return b;
}

// Column line x offsets inside each table, measured from the table's left edge.
const std::initializer_list<double> MarksColumns = {0, 27, 42, 66, 90};
const std::initializer_list<double> MetalsColumns = {0, 30, 60, 90};

}  // namespace

void TDrawing::ProcessAllData()
{
    StackItems();
    ArrangeTotalTables();
    BuildLinesForTotalTables();
    ArrangeSpecificationTable();
    ArrangeMetizesTable();
}

double TDrawing::SheetHeight() const
{
    // A format outside A1, A2, A3 can only come from an edited settings file: A1 then.
    static constexpr double heights[3] = {584, 410, 287};
    const quint16 format = quint16(FOptions.SheetFormat);
    return heights[format <= 2 ? format : 0];
}

// Places every item at X 0, one under another from y 0: the specification, a 10-unit gap, the
// totals, then the metizes. Each item's geometry is shifted by its new y.
void TDrawing::StackItems()
{
    double y = 0;
    const auto stack = [&y](TDrawingItems &list) {
        for (auto &item : list) {
            MoveItemGeometry(*item, 0, y);
            item->X = 0;
            item->Y = y;
            y += item->Height;
        }
    };
    stack(FSpecification);
    y += GapBelowSpecification;
    stack(FTotals);
    stack(FMetizes);
}

// t1 is the height of the marks table (the items before MetalsHeader) and t2 the height of the
// metals table. When each is within a factor of two of the other, for example 100 and 60, the
// metals table moves right by 95 and up by t1 so that both tables start level.
void TDrawing::ArrangeTotalTables()
{
    FIsTablesAreArranged = false;
    const int metalsHeader = IndexOfKind(FTotals, DrawingKind::MetalsHeader);
    const int count = int(FTotals.size());
    const double t1 = SumHeights(FTotals, 0, metalsHeader < 0 ? count : metalsHeader);
    const double t2 = metalsHeader < 0 ? 0 : SumHeights(FTotals, metalsHeader, count);
    int secondColumn = metalsHeader;

    if (t2 > 0 && t1 / t2 >= 0.5 && t1 / t2 <= 2.0) {
        MoveTotalsItems(metalsHeader, RightTotalsColumnX, -t1);
    } else if (t2 > 0) {
        const double half = (t1 + t2) / 2;
        double run = 0;
        int split = 0;
        for (; split < count; ++split) {
            run += FTotals[std::size_t(split)]->Height;
            if (run > half)
                break;
        }
        const double xs = FTotals[std::size_t(split)]->X;
        const double ys = FTotals[std::size_t(split)]->Y;
        Common_InsertBreakDown1(split, xs, ys);
        Common_InsertBreakDown2(split + 1, xs, ys + ContinuationTitleOffset);
        // The first shift opens room for the two 7-high break items. The second carries BreakDown2
        // and everything after it into the right column, raised by run.
        MoveTotalsItems(split + 2, 0, 2 * RowHeight7);
        MoveTotalsItems(split + 1, RightTotalsColumnX, -run);
        // True only for a split, not for the side-by-side layout.
        FIsTablesAreArranged = true;
        secondColumn = split + 1;
    }

    const int total = int(FTotals.size());
    // The column heights are measured after the break items are inserted.
    FTotalTable1Height = SumHeights(FTotals, 0, secondColumn < 0 ? total : secondColumn);
    FTotalTable2Height = secondColumn < 0 ? 0 : SumHeights(FTotals, secondColumn, total);
    // ArrangeSpecificationTable reserves this height under the first specification column.
    FMaxTotalTablesHeight = std::max(FTotalTable1Height, FTotalTable2Height);
}

void TDrawing::BuildLinesForTotalTables()
{
    FLinesForTotalTables.clear();
    const TTotalsBounds b = FindTotalsBounds(FTotals);
    // The split lies in the marks table when BreakDown1 comes before MetalsHeader; otherwise it
    // lies in the metals table.
    if (FIsTablesAreArranged && b.BreakDown1 >= 0 && b.BreakDown1 < b.MetalsHeader) {
        BuildLinesForSplitMarksTable();
    } else if (FIsTablesAreArranged) {
        BuildLinesForSplitMetalsTable();
    } else {
        AddColumnLines(FLinesForTotalTables, FTotals, b.MarksHeader, b.MarksBottom, MarksColumns);
        AddColumnLines(FLinesForTotalTables, FTotals, b.MetalsHeader, b.MetalsBottom, MetalsColumns);
    }
    FLinesForTotalCount = int(FLinesForTotalTables.size());
}

void TDrawing::BuildLinesForSplitMarksTable()
{
    const TTotalsBounds b = FindTotalsBounds(FTotals);
    AddColumnLines(FLinesForTotalTables, FTotals, b.MarksHeader, b.BreakDown1, MarksColumns);
    AddColumnLines(FLinesForTotalTables, FTotals, b.BreakDown2, b.MarksBottom, MarksColumns);
    AddColumnLines(FLinesForTotalTables, FTotals, b.MetalsHeader, b.MetalsBottom, MetalsColumns);
}

void TDrawing::BuildLinesForSplitMetalsTable()
{
    const TTotalsBounds b = FindTotalsBounds(FTotals);
    AddColumnLines(FLinesForTotalTables, FTotals, b.MarksHeader, b.MarksBottom, MarksColumns);
    AddColumnLines(FLinesForTotalTables, FTotals, b.MetalsHeader, b.BreakDown1, MetalsColumns);
    AddColumnLines(FLinesForTotalTables, FTotals, b.BreakDown2, b.MetalsBottom, MetalsColumns);
}

void TDrawing::ArrangeSpecificationTable()
{
    const double sheet = SheetHeight();
    // Example: sheet 584, stamp 75 and totals 120 give a first column of 374; later columns get
    // 569.
    FSpecColumnHeights[0] = sheet - FOptions.HeightMainStamp - FMaxTotalTablesHeight - ColumnReserve;
    FSpecColumnHeights[1] = sheet - ColumnReserve;
    FIsHandBreakdownSpecTable = false;

    for (std::size_t i = 0; i < FSpecification.size(); ++i) {
        const TDrawingItem &item = *FSpecification[i];
        if (item.ID != DrawingKind::SpecMark)
            continue;
        // The block at index 1 is checked against the first column's limit less 41; every other
        // block is checked against the later columns' limit less 16.
        const double limit =
            i == 1 ? FSpecColumnHeights[0] - FirstBlockReserve : FSpecColumnHeights[1] - LaterBlockReserve;
        // A block too tall for any column raises the warning and puts both break items after the
        // last item, below the totals height plus 20; no columns are made.
        if (item.Height > limit) {
            FIsHandBreakdownSpecTable = true;
            ShowWarning(HandBreakdownWarning);
            const TDrawingItem &last = *FSpecification.back();
            const double x = last.X;
            const double y = last.Y + last.Height + FMaxTotalTablesHeight + 20;
            Spec_InsertBreakDown1(-1, x, y);
            Spec_InsertBreakDown2(-1, x, y + 8 + 10);
            return;
        }
    }

    std::size_t column = 0;
    double columnX = 0;
    double run = 0;
    // Fills columns greedily. The item that does not fit gets BreakDown1 at its place, and
    // BreakDown2 starts the next column, 185 further left. The indices skip the two inserts, so
    // the item that did not fit is checked again against the fresh column.
    for (int i = 0; i < int(FSpecification.size());) {
        const double t = run + FSpecification[std::size_t(i)]->Height;
        if (t <= FSpecColumnHeights[column]) {
            run = t;
            ++i;
            continue;
        }
        const TDrawingItem &item = *FSpecification[std::size_t(i)];
        Spec_InsertBreakDown1(i, item.X, item.Y);
        ++i;
        columnX -= SpecColumnStep;
        Spec_InsertBreakDown2(i, columnX, 0);
        ++i;
        // After the first break, items move up by the used height and down by 8, so an item at y
        // 374 lands at 8, just under BreakDown2.
        const double dy = column == 0 ? FurtherColumnTop - run : -run;
        MoveSpecificationItems(i, -SpecColumnStep, dy);
        run = 0;
        // Every column after the first uses the full sheet height.
        column = 1;
    }

    if (FTotals.empty())
        return;
    const double d =
        !FIsTablesAreArranged && FTotalTable1Height > FTotalTable2Height ? -RowHeight7 : 0;
    // Moves the totals and their lines so that the totals' bottom, plus 7, meets the stamp top.
    // The bottom is reduced by 7 when the tables are not split and the first one is taller.
    const double dy = (sheet - FOptions.HeightMainStamp) -
                      (FTotals.front()->Y + FMaxTotalTablesHeight + d + TitleBlockClearance);
    MoveTotalsItems(0, 0, dy);
    MoveTotalsLines(0, dy);
}

void TDrawing::ArrangeMetizesTable()
{
    if (FMetizes.empty() || FTotals.empty())
        return;
    // The metizes move right to x 205 and up to the totals' top.
    MoveMetizesItems(0, MetizesTableX, FTotals.front()->Y - FMetizes.front()->Y);
    auto *header = FMetizes.front()->Record<TMetizesHeader>();
    if (!header)
        return;
    // Lengthens the header lines from the fifth on by 7 for each metizes item beyond two, lowering
    // their end y; for example, 6 items add 28.
    const double lengthening = double(int(FMetizes.size()) - 2) * RowHeight7;
    for (std::size_t line = 4; line < header->LinesInfo.size(); ++line)
        header->LinesInfo[line][3] += lengthening;
}

namespace {

// Copies a template part and shifts its lines and captions, leaving the template unchanged.
template <class Part>
std::unique_ptr<Part> MovedCopy(const Part &constant, double x, double y)
{
    auto part = std::make_unique<Part>(constant);
    OffsetLines(part->LinesInfo, x, y);
    OffsetCaptions(part->CaptionsInfo, x, y);
    return part;
}

}  // namespace

void TDrawing::Spec_InsertBreakDown1(int index, double x, double y)
{
    auto item = std::make_unique<TDrawingItem>(
        TDrawingItem{DrawingKind::SpecBreakDown1, MovedCopy(SpecBreakDown1Const, x, y), x, y, 8});
    // A negative index appends the item at the end.
    FSpecification.insert(index < 0 ? FSpecification.end() : FSpecification.begin() + index, std::move(item));
}

void TDrawing::Spec_InsertBreakDown2(int index, double x, double y)
{
    auto item = std::make_unique<TDrawingItem>(
        TDrawingItem{DrawingKind::SpecBreakDown2, MovedCopy(SpecBreakDown2Const, x, y), x, y, 8});
    FSpecification.insert(index < 0 ? FSpecification.end() : FSpecification.begin() + index, std::move(item));
}

void TDrawing::Common_InsertBreakDown1(int index, double x, double y)
{
    auto item = std::make_unique<TDrawingItem>(
        TDrawingItem{DrawingKind::CommonBreakDown1, MovedCopy(CommonBreakDown1Const, x, y), x, y, RowHeight7});
    // Unlike the specification inserts, these take no negative index, so index must lie within the
    // list.
    FTotals.insert(FTotals.begin() + index, std::move(item));
}

void TDrawing::Common_InsertBreakDown2(int index, double x, double y)
{
    auto item = std::make_unique<TDrawingItem>(
        TDrawingItem{DrawingKind::CommonBreakDown2, MovedCopy(CommonBreakDown2Const, x, y), x, y, RowHeight7});
    FTotals.insert(FTotals.begin() + index, std::move(item));
}
