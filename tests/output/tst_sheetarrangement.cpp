/*
 * Checks how TDrawing lays out a sheet after ProcessAllData. The specification is cut into columns
 * that step 185 mm to the left. The marks and metals totals tables sit side by side or are split
 * over two columns, and a metizes table goes to their right. Each test adds the header with
 * Spec_AddHeader first, adds content through the fixtures' AddEmptyBlock, AddTotals and
 * AddMetizes, then runs ProcessAllData once. It reads back item positions, column heights and line
 * geometry. The helpers in the anonymous namespace find items by kind and compare whole placements
 * with exact equality, printing every item on failure.
 */
#include "output/Drawing.h"
#include "support/DrawingFixtures.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using fixtures::AddEmptyBlock;
using fixtures::AddMetizes;
using fixtures::AddTotals;

namespace {

// Expected kind and top-left position of one item, in list order, for ComparePlaces.
struct Place {
    int kind;
    double x;
    double y;
};

// Formats every item as ID@X,Y separated by blanks, so a failed comparison prints the whole
// arrangement, not just the item that differs.
QString Describe(const TDrawingItems &items)
{
    QStringList parts;
    for (const auto &item : items)
        parts << QStringLiteral("%1@%2,%3").arg(item->ID).arg(item->X).arg(item->Y);
    return parts.join(QLatin1Char(' '));
}

// Linear search for the first item of the given kind at or after index from; returns -1 when there
// is none, which the tests use to assert that a kind is absent.
int IndexOf(const TDrawingItems &items, int kind, int from = 0)
{
    for (int i = from; i < int(items.size()); ++i)
        if (items[std::size_t(i)]->ID == kind)
            return i;
    return -1;
}

void ComparePlaces(const TDrawingItems &items, const QList<Place> &expected)
{
    // The count is compared first, so the loop below never indexes past the end of items.
    QCOMPARE(int(items.size()), int(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        const TDrawingItem &item = *items[std::size_t(i)];
        // Positions are compared with exact equality, so the layout has to produce these
        // millimetre values without rounding drift.
        QVERIFY2(item.ID == expected[i].kind && item.X == expected[i].x && item.Y == expected[i].y,
                 qPrintable(QStringLiteral("item %1: ").arg(i) + Describe(items)));
    }
}

// The worked example: header and six blocks; 20 mark rows, 3 metal rows.
void BuildWorkedExample(TDrawing &drawing)
{
    drawing.Spec_AddHeader();
    // 10+12+15+8+25+5 rows; at the 8 mm per row seen in the placements below, the 25-row block
    // alone is 200 mm.
    for (int rows : {10, 12, 15, 8, 25, 5})
        AddEmptyBlock(drawing, rows);
    AddTotals(drawing, 20, 3);
}

}  // namespace

class SheetArrangementTest : public QObject {
    Q_OBJECT

private slots:
    // The worked example's totals split inside the marks table: 16 mark rows fill the left column,
    // a breakdown row closes it, and the remaining mark rows continue at x 95 under a second
    // breakdown row.
    void totalsSplitInMarksTable()
    {
        TDrawing drawing;
        BuildWorkedExample(drawing);
        drawing.ProcessAllData();
        const TDrawingItems &totals = drawing.Totals();
        QVERIFY(drawing.IsTablesAreArranged());
        QCOMPARE(drawing.TotalTable1Height(), 147.0);
        QCOMPARE(drawing.TotalTable2Height(), 154.0);
        QCOMPARE(drawing.MaxTotalTablesHeight(), 154.0);

        // Totals start at y0 on this sheet; every expected totals position below is an offset from
        // it.
        const double y0 = 348;
        QCOMPARE(totals[0]->Y, y0);
        // Index 16 is the 16th mark row because index 0 is the table header: 28 mm header plus 15
        // rows of 7 mm gives 348 + 133 = 481.
        QCOMPARE(totals[16]->Y, y0 + 28 + 15 * 7);  // 16th mark row
        QCOMPARE(totals[17]->ID, DrawingKind::CommonBreakDown1);
        QCOMPARE(totals[17]->X, 0.0);
        // Left column ends at 140 = 28 + 16 × 7, and TotalTable1Height 147 is that plus 7.
        QCOMPARE(totals[17]->Y, y0 + 140);
        QCOMPARE(totals[18]->ID, DrawingKind::CommonBreakDown2);
        QCOMPARE(totals[18]->X, 95.0);
        // The continuation column restarts at the top y0, shifted 95 mm right; the first mark row
        // after it sits 7 mm lower.
        QCOMPARE(totals[18]->Y, y0);
        QCOMPARE(totals[19]->X, 95.0);  // the split item, 17th mark row
        QCOMPARE(totals[19]->Y, y0 + 7);
        const int metalsHeader = IndexOf(totals, DrawingKind::MetalsHeader);
        // The metals header sits at 77; its vertical lines start 28 mm lower, at 105.
        QCOMPARE(totals[std::size_t(metalsHeader)]->Y, y0 + 77);
        QCOMPARE(totals.back()->Y, y0 + 140);
        QCOMPARE(totals.back()->X, 95.0);
        // The geometry moved with the items: the 503's top line.
        const auto *top = totals[18]->Record<TCommonBreakDown2>();
        // Record geometry is shifted along with its item: the top line runs from x 95 to 185 at
        // y0.
        QCOMPARE(top->LinesInfo[0], (TLineEntry{95, y0, 185, y0, 0.5}));

        // 14 verticals: five for the marks table's left part (28 to 140), five for its
        // continuation (7 to 49), and four for the metals table (105 to 140). Each runs at one x
        // from y0 + start to y0 + end.
        QCOMPARE(drawing.LinesForTotalCount(), 14);
        const TLinesInfo &lines = drawing.LinesForTotalTables();
        const double xs[14] = {0, 27, 42, 66, 90, 95, 122, 137, 161, 185, 95, 125, 155, 185};
        const double ys[14][2] = {{28, 140}, {28, 140}, {28, 140}, {28, 140}, {28, 140}, {7, 49}, {7, 49},
                                  {7, 49},   {7, 49},   {7, 49},   {105, 140}, {105, 140}, {105, 140}, {105, 140}};
        for (int i = 0; i < 14; ++i)
            QCOMPARE(lines[std::size_t(i)], (TLineEntry{xs[i], y0 + ys[i][0], xs[i], y0 + ys[i][1], 0.5}));
    }

    void specificationColumnsOfWorkedExample()
    {
        TDrawing drawing;
        BuildWorkedExample(drawing);
        drawing.ProcessAllData();
        // 340 + 154 + 75 + 15 = 584, the same sum the sideBySideAtRatioBounds rows start from,
        // with 154 the taller totals table; 569 = 584 − 15.
        QCOMPARE(drawing.SpecColumnHeights()[0], 340.0);
        QCOMPARE(drawing.SpecColumnHeights()[1], 569.0);
        QVERIFY(!drawing.IsHandBreakdownSpecTable());
        // Rows are 8 mm: 33 + 10 × 8 = 113, + 12 × 8 = 209, + 15 × 8 = 329. The 8-row block would
        // end at 393 > 340, so a 103 item closes the first column. The rest restart 185 mm left,
        // after an 8 mm 104 item.
        ComparePlaces(drawing.Specification(),
                      {{101, 0, 0}, {102, 0, 33}, {102, 0, 113}, {102, 0, 209}, {103, 0, 329},
                       {104, -185, 0}, {102, -185, 8}, {102, -185, 72}, {102, -185, 272}});
        // Item 6 is the moved 8-row block; its own line geometry was shifted with it to x −185, y
        // 8 to 72.
        const auto *moved = drawing.Specification()[6]->Record<TMarkDataForSpecificationTable>();
        QCOMPARE(moved->VerticalLinesInfo[0], (TLineEntry{-185, 8, -185, 72, 0.5}));
        const auto *closing = drawing.Specification()[4]->Record<TSpecBreakDown1>();
        // 92.5 is half the 185 column width, and 333 is 4 mm below the closing row at 329.
        QCOMPARE(closing->CaptionsInfo[0], (TCaptionEntry{92.5, 333, 3.5, 0}));
    }

    // One row at each bound of the ratio: at both bounds the tables stay side by side and unsplit,
    // with their headers level. marksHeaderY is 584 − 75 − the taller table: 397 for six mark
    // rows, 362 for twelve metal rows.
    void sideBySideAtRatioBounds_data()
    {
        QTest::addColumn<int>("markRows");
        QTest::addColumn<int>("metalRows");
        QTest::addColumn<double>("marksHeaderY");
        QTest::newRow("ratio 2.0") << 6 << 0 << 584.0 - 75 - (112 - 7 + 7);
        QTest::newRow("ratio 0.5") << 0 << 12 << 584.0 - 75 - (140 + 7);
    }
    void sideBySideAtRatioBounds()
    {
        QFETCH(int, markRows);
        QFETCH(int, metalRows);
        QFETCH(double, marksHeaderY);
        TDrawing drawing;
        drawing.Spec_AddHeader();
        AddTotals(drawing, markRows, metalRows);
        drawing.ProcessAllData();
        QVERIFY(!drawing.IsTablesAreArranged());
        const TDrawingItems &totals = drawing.Totals();
        // An arrangement without a split has no CommonBreakDown1 item at all.
        QCOMPARE(IndexOf(totals, DrawingKind::CommonBreakDown1), -1);
        const TDrawingItem &metalsHeader = *totals[std::size_t(IndexOf(totals, DrawingKind::MetalsHeader))];
        QCOMPARE(totals.front()->Y, marksHeaderY);
        QCOMPARE(metalsHeader.Y, marksHeaderY);
        QCOMPARE(metalsHeader.X, 95.0);
        QCOMPARE(drawing.LinesForTotalCount(), 9);
        QCOMPARE(drawing.LinesForTotalTables()[5][0], 95.0);
        QCOMPARE(drawing.LinesForTotalTables()[5][1], marksHeaderY + 28);
    }

    void totalsSplitInMetalTable()
    {
        TDrawing drawing;
        drawing.Spec_AddHeader();
        AddTotals(drawing, 0, 20);
        drawing.ProcessAllData();
        QVERIFY(drawing.IsTablesAreArranged());
        const TDrawingItems &totals = drawing.Totals();
        // Twenty metal rows and no mark rows split inside the metals table, so the metals header
        // comes before the breakdown row.
        QVERIFY(IndexOf(totals, DrawingKind::MetalsHeader) < IndexOf(totals, DrawingKind::CommonBreakDown1));
        QCOMPARE(drawing.LinesForTotalCount(), 13);
        const TLinesInfo &lines = drawing.LinesForTotalTables();
        // Marks verticals at 0 to 90, then the metals table's left part at 0, 30, 60, 90 and its
        // continuation at 95 to 185.
        const double xs[13] = {0, 27, 42, 66, 90, 0, 30, 60, 90, 95, 125, 155, 185};
        for (int i = 0; i < 13; ++i)
            QCOMPARE(lines[std::size_t(i)][0], xs[i]);
        // Split at the sixth metal row: the left column ends with the 502 at 133.
        const TDrawingItem &bottom = *totals[std::size_t(IndexOf(totals, DrawingKind::CommonBreakDown1))];
        QCOMPARE(bottom.Y - totals.front()->Y, 133.0);
        QCOMPARE(lines[5][3], bottom.Y);
        // 133 where the left column ends plus 7 gives the 140 height.
        QCOMPARE(drawing.TotalTable1Height(), 140.0);
    }

    void specificationFitsFirstColumn()
    {
        TDrawing drawing;
        drawing.Spec_AddHeader();
        AddEmptyBlock(drawing, 3);
        AddEmptyBlock(drawing, 4);
        AddTotals(drawing, 2, 2);
        drawing.ProcessAllData();
        // Blocks of 3 and 4 rows fit the first column, so no 103 or 104 item is added: 33 + 3 × 8
        // = 57.
        ComparePlaces(drawing.Specification(), {{101, 0, 0}, {102, 0, 33}, {102, 0, 57}});
    }

    void threeColumnsOnA3()
    {
        TDrawing drawing;
        drawing.SetOptions({.SheetFormat = TSheetFormat::A3});
        drawing.Spec_AddHeader();
        for (int rows : {10, 25, 25})
            AddEmptyBlock(drawing, rows);
        AddTotals(drawing, 0, 0);
        drawing.ProcessAllData();
        // 127 mm: 10 rows end at 113, and the next 25-row block (200 mm) does not fit, so a 103
        // row closes there. Column two at −185 holds one 25-row block, 8 to 208, within 272 = 287
        // − 15. The third block moves to −370.
        QCOMPARE(drawing.SpecColumnHeights()[0], 287.0 - 75 - 70 - 15);
        QCOMPARE(drawing.SpecColumnHeights()[1], 272.0);
        ComparePlaces(drawing.Specification(),
                      {{101, 0, 0}, {102, 0, 33}, {103, 0, 113}, {104, -185, 0}, {102, -185, 8},
                       {103, -185, 208}, {104, -370, 0}, {102, -370, 8}});
    }

    void sheetFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("stamp");
        QTest::addColumn<double>("firstHeight");
        QTest::addColumn<double>("furtherHeight");
        QTest::addColumn<double>("totalsY");
        // Totals 70 and 56 mm side by side; the marks column ends in the empty row.
        QTest::newRow("A1") << 0 << 75.0 << 424.0 << 569.0 << 439.0;
        QTest::newRow("A2") << 1 << 75.0 << 250.0 << 395.0 << 265.0;
        QTest::newRow("A3") << 2 << 75.0 << 127.0 << 272.0 << 142.0;
        QTest::newRow("A3 taller title block") << 2 << 100.0 << 102.0 << 272.0 << 117.0;
        QTest::newRow("unknown format as A1") << 9 << 75.0 << 424.0 << 569.0 << 439.0;
    }
    void sheetFormats()
    {
        QFETCH(int, format);
        QFETCH(double, stamp);
        QFETCH(double, firstHeight);
        QFETCH(double, furtherHeight);
        QFETCH(double, totalsY);
        TDrawing drawing;
        drawing.SetOptions({.SheetFormat = TSheetFormat(format), .HeightMainStamp = stamp});
        drawing.Spec_AddHeader();
        AddEmptyBlock(drawing, 2);
        AddTotals(drawing, 0, 0);
        drawing.ProcessAllData();
        QCOMPARE(drawing.SpecColumnHeights()[0], firstHeight);
        QCOMPARE(drawing.SpecColumnHeights()[1], furtherHeight);
        QCOMPARE(drawing.Totals().front()->Y, totalsY);
        // The first totals vertical begins below the 28 mm totals header.
        QCOMPARE(drawing.LinesForTotalTables()[0][1], totalsY + 28);
    }

    void tallFirstBlockGivesOneColumn()
    {
        MessageRecorder recorder;
        TDrawing drawing;
        drawing.Spec_AddHeader();
        AddEmptyBlock(drawing, 38);  // 304 > 340 - 41, though a further column could hold it
        AddEmptyBlock(drawing, 2);
        AddTotals(drawing, 20, 3);
        drawing.ProcessAllData();
        QVERIFY(drawing.IsHandBreakdownSpecTable());
        // Exactly one warning, the single-column fallback, is recorded.
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].kind, MessageKind::Warning);
        QCOMPARE(recorder.messages[0].text,
                 QStringLiteral("Автоматическая компоновка спецификации отправочных марок под выбранный формат "
                                "невозможна!\r\n\r\nРазмеры секций таблицы по высоте не вписываются в ограничения "
                                "выбранного формата.\r\nПоэтому спецификация будет выведена в одной колонке."));
        // The spec ends at 33 + 304 + 16 = 353. The totals start 10 mm lower at 363 and run 154 mm
        // to 517. The 103 row lies 10 mm below them, at 527, with the 104 row 18 mm further down.
        const double y = 33 + 304 + 16 + 154 + 20;
        ComparePlaces(drawing.Specification(),
                      {{101, 0, 0}, {102, 0, 33}, {102, 0, 337}, {103, 0, y}, {104, 0, y + 18}});
        // The totals stay 10 mm below the specification.
        QCOMPARE(drawing.Totals().front()->Y, 33.0 + 304 + 16 + 10);
    }

    void headerAloneBelowFirstColumnHeight()
    {
        TDrawing drawing;
        drawing.SetOptions({.SheetFormat = TSheetFormat::A3, .HeightMainStamp = 150});
        drawing.Spec_AddHeader();
        AddTotals(drawing, 10, 10);
        drawing.ProcessAllData();
        // Stamp 150 on A3 leaves the first column under the 33 mm the header takes. That column
        // holds only a 103 item, and the header opens the column at −185 after its 104 item.
        QVERIFY(drawing.SpecColumnHeights()[0] < 33);
        ComparePlaces(drawing.Specification(), {{103, 0, 0}, {104, -185, 0}, {101, -185, 8}});
    }

    void metizesTableBesideTotals()
    {
        TDrawing drawing;
        drawing.Spec_AddHeader();
        AddEmptyBlock(drawing, 2);
        AddTotals(drawing, 2, 2);
        AddMetizes(drawing, 3);
        drawing.ProcessAllData();
        const TDrawingItems &metizes = drawing.Metizes();
        const double top = drawing.Totals().front()->Y;
        // Metizes start at x 205, level with the totals top.
        QCOMPARE(metizes.front()->X, 205.0);
        QCOMPARE(metizes.front()->Y, top);
        // At 7 mm each, after the 28 mm header.
        const int k = 5;  // three rows and two empty rows
        const auto *header = metizes.front()->Record<TMetizesHeader>();
        // Header lines from index 4 are the seven verticals: the outer ones start at the top and
        // the inner ones 14 or 21 mm below it. All end at top + 28 + 35 = top + 63, the same y as
        // the last metizes item.
        const double starts[7] = {0, 14, 14, 14, 21, 14, 0};
        const double xs[7] = {0, 45, 90, 107, 131, 155, 185};
        for (int i = 0; i < 7; ++i) {
            const TLineEntry &line = header->LinesInfo[std::size_t(4 + i)];
            QCOMPARE(line[0], 205 + xs[i]);
            QCOMPARE(line[1], top + starts[i]);
            QCOMPARE(line[3], top + 28 + 7 * k);
        }
        QCOMPARE(metizes.back()->Y, top + 28 + 7 * k);
    }

    void withoutMetizesNothingMovesRight()
    {
        TDrawing drawing;
        drawing.Spec_AddHeader();
        AddTotals(drawing, 2, 2);
        drawing.ProcessAllData();
        QVERIFY(drawing.Metizes().empty());
        // Without metizes, no totals item lies right of x 95.
        for (const auto &item : drawing.Totals())
            QVERIFY(item->X <= 95);
    }
};

QTEST_GUILESS_MAIN(SheetArrangementTest)
#include "tst_sheetarrangement.moc"
