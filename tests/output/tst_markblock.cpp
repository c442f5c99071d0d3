/*
 * Tests the layout that Spec_AddMark computes for a mark block in the specification: the item's
 * height, its vertical and horizontal line entries, and where each caption goes. Row builds
 * position input, and Block reads back the stored record of the last specification item. The
 * expected values show rows 8 units tall and horizontals ending at x 185.
 */
#include "output/Drawing.h"

#include <QtTest>

namespace {

// A position row with its name in caption 0, a section in caption 4 and the note in caption 9.
// Spec_AddMark spreads a long note over captions 9 to 11.
TMarkPositionDataForDrawing Row(const QString &name, int picture = 0, const QString &note = QString())
{
    TMarkPositionDataForDrawing row;
    row.ProfilePicture = picture;
    row.Captions[0] = name;
    row.Captions[4] = QStringLiteral("L50x5");
    row.Captions[9] = note;
    return row;
}

// Reads the record of the last specification item as a mark block, so it must follow a
// Spec_AddMark call.
const TMarkDataForSpecificationTable &Block(const TDrawing &drawing)
{
    return *drawing.Specification().back()->Record<TMarkDataForSpecificationTable>();
}

// For coordinates computed in floating point, where exact equality may not hold.
bool Near(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

}  // namespace

class MarkBlockTest : public QObject {
    Q_OBJECT

private slots:
    // Two positions, one empty row and one weld row make five rows of 8, so the block height is
    // 40. The enumeration takes the first row.
    void workedExample()
    {
        TDrawing drawing;
        auto data = std::make_unique<TMarkDataForSpecificationTable>();
        data->MarkName = QStringLiteral("Б1");
        data->MarkWeight = QStringLiteral("25.4");
        data->EnumText = QStringLiteral("Поз. 1, 2 по Б2");
        data->EnumWeight = QStringLiteral("7.6");
        data->MarkWeldWeight = QStringLiteral("0.3");
        data->CountPositions = 2;
        data->CountEmptyRow = 1;
        data->CountWeldRow = 1;
        data->Positions = {Row(QStringLiteral("3"), 1), Row(QStringLiteral("4"))};
        drawing.Spec_AddMark(std::move(data));

        const TDrawingItem &item = *drawing.Specification().back();
        QCOMPARE(item.ID, DrawingKind::SpecMark);
        QCOMPARE(item.Height, 40.0);
        const auto &block = Block(drawing);
        QCOMPARE(block.CountEnumTextRows, 1);
        QCOMPARE(block.CountEnumPositionsRows, 1);

        QCOMPARE(block.VerticalLinesInfo.size(), std::size_t(12));
        for (const TLineEntry &line : block.VerticalLinesInfo) {
            // Verticals between x 25 and 95 start at 8, below the enumeration row. The rest start
            // at 0, and every vertical ends at 40 with 0.5 as its fifth value.
            const bool belowEnumeration = line[0] >= 25 && line[0] <= 95;
            QCOMPARE(line[1], belowEnumeration ? 8.0 : 0.0);
            QCOMPARE(line[3], 40.0);
            QCOMPARE(line[4], 0.5);
        }
        // Each inner boundary at 8, 16, 24 and 32 is split around the gap from 125 to 140. Only
        // the bottom line at 40 spans the whole block, with 0.5.
        const TLinesInfo expected = {{15, 8, 125, 8, 0},   {140, 8, 185, 8, 0},   {15, 16, 125, 16, 0},
                                     {140, 16, 185, 16, 0}, {15, 24, 125, 24, 0}, {140, 24, 185, 24, 0},
                                     {15, 32, 125, 32, 0}, {140, 32, 185, 32, 0}, {0, 40, 185, 40, 0.5}};
        QCOMPARE(block.HorizontalLinesInfo, expected);

        QCOMPARE(block.MarkEnumCaptionsInfo.size(), std::size_t(2));
        QVERIFY(Near(block.MarkEnumCaptionsInfo[0][1], 4));
        // The enumeration text sits at x 62.5, half of 125, and y 4, the middle of the first row.
        // Its weight sits at 117.5.
        QCOMPARE(block.MarkEnumCaptionsInfo[0][0], 62.5);
        QCOMPARE(block.MarkEnumCaptionsInfo[1], (TCaptionEntry{117.5, 4, 3, 0}));

        // Row 0 is the second row, spanning 8 to 16, so its captions sit at y 13.
        QCOMPARE(block.Positions[0].CaptionsInfo[0], (TCaptionEntry{20, 13, 3, 0}));
        QCOMPARE(block.Positions[1].CaptionsInfo[4], (TCaptionEntry{54.6, 21, 3, 0}));
        QCOMPARE(block.Positions[0].CaptionsInfo[3], (TCaptionEntry{45.5, 13, 3, 0}));
        // The mark name and mass are rotated 90 at y 20, half the block height. The weld captions
        // sit at y 37, in the last row.
        QCOMPARE(block.MarkCaptionsInfo[0], (TCaptionEntry{7.5, 20, 3, 90}));
        QCOMPARE(block.MarkCaptionsInfo[1], (TCaptionEntry{132.5, 20, 3, 90}));
        QCOMPARE(block.MarkCaptionsInfo[2], (TCaptionEntry{60, 37, 3, 0}));
        QCOMPARE(block.MarkCaptionsInfo[3], (TCaptionEntry{117.5, 37, 3, 0}));

        // The angle of row 0 (top 8) stands at (51.5, 11.5); row 1 has no picture.
        QCOMPARE(block.Positions[0].ProfilePictureInfo[0], (TLineEntry{51.5, 11.5, 51.5, 14.7, 0.4}));
        QCOMPARE(block.Positions[1].ProfilePictureInfo, TProfilePictureInfo{});
    }

    // A one-row block is 8 high, its bottom line is the only horizontal, and the mark name gets a
    // third value below 3.
    void singleRowBlock()
    {
        TDrawing drawing;
        auto data = std::make_unique<TMarkDataForSpecificationTable>();
        data->MarkName = QStringLiteral("КМ-1");
        data->CountPositions = 1;
        data->Positions = {Row(QStringLiteral("1"))};
        drawing.Spec_AddMark(std::move(data));
        const auto &block = Block(drawing);
        QCOMPARE(drawing.Specification().back()->Height, 8.0);
        QCOMPARE(block.HorizontalLinesInfo, (TLinesInfo{{0, 8, 185, 8, 0.5}}));
        QVERIFY(block.MarkCaptionsInfo[0][2] < 3);
        QCOMPARE(block.MarkCaptionsInfo[2], TCaptionEntry{});  // no weld row
        QCOMPARE(block.MarkCaptionsInfo[3], TCaptionEntry{});
        QVERIFY(block.MarkEnumCaptionsInfo.empty());
    }

    // With no rows given, Spec_AddMark sets one empty row, so the block is still 8 high.
    void blockWithoutRowsGetsOneEmptyRow()
    {
        TDrawing drawing;
        auto data = std::make_unique<TMarkDataForSpecificationTable>();
        data->MarkName = QStringLiteral("Б1");
        drawing.Spec_AddMark(std::move(data));
        const auto &block = Block(drawing);
        QCOMPARE(drawing.Specification().back()->Height, 8.0);
        QCOMPARE(block.CountEmptyRow, 1);
        QCOMPARE(block.HorizontalLinesInfo.size(), std::size_t(1));
    }

    // An enumeration too long for one line takes two rows, so the first position row spans 16 to
    // 24 and its caption sits at y 21.
    void twoLineEnumeration()
    {
        TDrawing drawing;
        auto data = std::make_unique<TMarkDataForSpecificationTable>();
        data->EnumText = QStringLiteral("Поз. 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 по Б2");
        data->CountPositions = 1;
        data->Positions = {Row(QStringLiteral("20"))};
        drawing.Spec_AddMark(std::move(data));
        const auto &block = Block(drawing);
        QCOMPARE(block.CountEnumTextRows, 2);
        QCOMPARE(block.CountEnumPositionsRows, 2);
        QCOMPARE(block.MarkEnumCaptionsInfo.size(), std::size_t(2));  // no weight
        QVERIFY(qAbs(block.MarkEnumCaptionsInfo[0][1] - 5.625) < 1e-4);
        QVERIFY(qAbs(block.MarkEnumCaptionsInfo[1][1] - 10.375) < 1e-4);
        // At y 8 only the right boundary is drawn.
        QCOMPARE(block.HorizontalLinesInfo[0], (TLineEntry{0, 0, 0, 0, -1}));
        QCOMPARE(block.HorizontalLinesInfo[1], (TLineEntry{140, 8, 185, 8, 0}));
        QCOMPARE(block.HorizontalLinesInfo[2], (TLineEntry{15, 16, 125, 16, 0}));
        QCOMPARE(block.Positions[0].CaptionsInfo[0][1], 21.0);
    }

    // Each row gives a note, the lines it should break into and their y positions. Up to fourteen
    // characters stay on one line at y 4; longer notes break at spaces, and anything past the
    // second break stays in the third line.
    void noteLines_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("ys");
        QTest::newRow("one line") << QStringLiteral("верх низ") << QStringList{QStringLiteral("верх низ")}
                                  << QList<double>{4};
        QTest::newRow("fourteen characters") << QStringLiteral("abcdef ghijklm") << QStringList{QStringLiteral("abcdef ghijklm")}
                                             << QList<double>{4};
        QTest::newRow("two lines") << QStringLiteral("сварить по месту") << QStringList{QStringLiteral("сварить по"), QStringLiteral("месту")}
                                   << QList<double>{2.7, 5.3};
        QTest::newRow("five lines shown in three")
            << QStringLiteral("aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee")
            << QStringList{QStringLiteral("aaaaaaaaaa"), QStringLiteral("bbbbbbbbbb"),
                           QStringLiteral("cccccccccc dddddddddd eeeeeeeeee")}
            << QList<double>{1.4, 4, 6.6};
    }
    // Each shown line goes into captions 9 to 11 at x 165.1 with a third value of 2. Unused
    // captions stay empty with a zero entry.
    void noteLines()
    {
        QFETCH(QString, note);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, ys);
        TDrawing drawing;
        auto data = std::make_unique<TMarkDataForSpecificationTable>();
        data->CountPositions = 1;
        data->Positions = {Row(QStringLiteral("1"), 0, note)};
        drawing.Spec_AddMark(std::move(data));
        const TMarkPositionDataForDrawing &row = Block(drawing).Positions[0];
        for (int k = 0; k < 3; ++k) {
            if (k < lines.size()) {
                QCOMPARE(row.Captions[9 + k], lines.at(k));
                QVERIFY2(qAbs(row.CaptionsInfo[9 + k][1] - ys.at(k)) < 1e-9, qPrintable(QString::number(row.CaptionsInfo[9 + k][1])));
                QCOMPARE(row.CaptionsInfo[9 + k][0], 165.1);
                QCOMPARE(row.CaptionsInfo[9 + k][2], 2.0);
            } else {
                QVERIFY(row.Captions[9 + k].isEmpty());
                QCOMPARE(row.CaptionsInfo[9 + k], TCaptionEntry{});
            }
        }
    }

    // Whatever the enumeration and empty rows, every horizontal entry that is drawn lies on a
    // multiple of 8. Entries with a negative last value are skipped.
    void rowBoundariesOnMultiplesOfEight()
    {
        TDrawing drawing;
        auto data = std::make_unique<TMarkDataForSpecificationTable>();
        data->EnumText = QString(60, QLatin1Char('x'));  // one word: one line
        data->CountPositions = 3;
        data->CountEmptyRow = 2;
        data->Positions = {Row(QStringLiteral("1")), Row(QStringLiteral("2")), Row(QStringLiteral("3"))};
        drawing.Spec_AddMark(std::move(data));
        for (const TLineEntry &line : Block(drawing).HorizontalLinesInfo)
            if (line[4] >= 0)
                QCOMPARE(std::fmod(line[1], 8.0), 0.0);
    }
};

QTEST_GUILESS_MAIN(MarkBlockTest)
#include "tst_markblock.moc"
