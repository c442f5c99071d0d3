/*
 * Tests the instruction stream that TDrawing writes. Draw appends one CR LF-terminated line per
 * instruction to a byte array, beginning with the text style line, and the tests compare these
 * lines with fixed strings. Rows are added through the Spec_, Marks_, Metals_ and Metizes_
 * methods, and DrawnLines and InstructionLines from the fixtures split the output into lines. In
 * the expected strings, fields are separated by |, lines starting with 1| carry colon pairs joined
 * by semicolons, and lines starting with 2| carry a text with its style.
 */
#include "output/Drawing.h"
#include "platform/AnsiCodePage.h"
#include "support/DrawingFixtures.h"

#include <QtTest>

using fixtures::DrawnLines;

namespace {

// Adds the style behind every test's first line. The italic flag sets the fifth argument to 15,
// and that value reappears in each text instruction.
void UseDrawingStyle(TDrawing &drawing, bool italic = true)
{
    drawing.Spec_AddTextStyle(QStringLiteral("MyStyle"), 0, 1, 0.7, italic ? 15 : 0, 0, 0,
                              QStringLiteral("romand.shx"), QString());
}

// Builds an expected text instruction with this file's fixed style fields, the given height,
// rotation and justification, and the point written after 0:0;.
QString Text(const QString &text, const QString &height, const QString &rotation, int justification,
             const QString &point)
{
    return QStringLiteral("2|%1|%2|0.7|15|%3|MyStyle|2|%4|0:0;%5").arg(text, height, rotation).arg(justification).arg(point);
}

}  // namespace

class InstructionStreamTest : public QObject {
    Q_OBJECT

private slots:
    // A drawing with no items writes only the style line, and its fifth field follows the italic
    // flag.
    void emptyDrawingIsTheStyleLine_data()
    {
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("italic") << true << QByteArray("MyStyle|0|1|0.7|15|0|0|romand.shx|\r\n");
        QTest::newRow("upright") << false << QByteArray("MyStyle|0|1|0.7|0|0|0|romand.shx|\r\n");
    }
    void emptyDrawingIsTheStyleLine()
    {
        QFETCH(bool, italic);
        QFETCH(QByteArray, expected);
        TDrawing drawing;
        UseDrawingStyle(drawing, italic);
        // Draw appends to what the stream already holds.
        QByteArray stream("kept");
        drawing.Draw(stream);
        QCOMPARE(stream, QByteArray("kept") + expected);
    }

    // | is removed from style strings and commas become dots, so a name or file name cannot add
    // fields to the line.
    void styleStringsLoseSeparatorsAndCommas()
    {
        TDrawing drawing;
        drawing.Spec_AddTextStyle(QStringLiteral("My|Style"), 1, 2.5, 0.7, 0, 3, 0, QStringLiteral("a,b.shx"),
                                  QStringLiteral("big|"));
        QCOMPARE(DrawnLines(drawing), QStringList{QStringLiteral("MyStyle|1|2.5|0.7|0|3|0|a.b.shx|big")});
    }

    void specificationHeaderAtOrigin()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        drawing.Spec_AddHeader();
        QByteArray stream;
        drawing.Draw(stream);
        QVERIFY(stream.endsWith("\r\n"));
        const QStringList lines = fixtures::InstructionLines(stream);
        QCOMPARE(lines.size(), 1 + 19 + 16);
        QCOMPARE(lines[1], QStringLiteral("1|5|0:0;1850:0"));
        QCOMPARE(lines[20], QStringLiteral("2|Спецификация на отправочные элементы|35|0.7|15|0|MyStyle|2|1|0:0;925:-90"));
        // The Cyrillic text is written to the stream in the ANSI code page.
        QVERIFY(stream.contains(platform::toAnsi(lines[20])));
        QCOMPARE(lines[23], QStringLiteral("2|Кол-во|30|0.7|15|0|MyStyle|2|1|0:0;350:-200"));
    }

    // With Scale 2, the same header instructions carry other numbers: 1850 becomes 370 and the
    // text height 35 becomes 7.
    void lengthsTimesTheScale()
    {
        TDrawing drawing;
        drawing.SetOptions({.Scale = 2});
        UseDrawingStyle(drawing);
        drawing.Spec_AddHeader();
        const QStringList lines = DrawnLines(drawing);
        QCOMPARE(lines[1], QStringLiteral("1|1|0:0;370:0"));
        QCOMPARE(lines[20], QStringLiteral("2|Спецификация на отправочные элементы|7|0.7|15|0|MyStyle|2|1|0:0;185:-18"));
    }

    // A profile row writes its line, one text for each non-empty caption, and three 3|
    // instructions at one point. Captions 2 and 4 are empty and write nothing.
    void metalRowWithTubePicture()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        auto row = std::make_unique<TDataForProfilesTable>();
        row->ProfilePicture = 4;
        row->Captions = {QStringLiteral("Тр.57х3"), QStringLiteral("ГОСТ 10704-91"), QString(), QStringLiteral("12.5"),
                         QString()};
        drawing.Metals_AddProfile(std::move(row));
        const QStringList expected = {
            QStringLiteral("MyStyle|0|1|0.7|15|0|0|romand.shx|"),
            QStringLiteral("1|0|0:-70;900:-70"),
            Text(QStringLiteral("Тр.57х3"), "30", "0", 0, QStringLiteral("95:-45")),
            Text(QStringLiteral("ГОСТ 10704-91"), "30", "0", 1, QStringLiteral("450:-45")),
            Text(QStringLiteral("12.5"), "30", "0", 1, QStringLiteral("750:-45")),
            QStringLiteral("3|20|74:-45"),
            QStringLiteral("3|19|74:-45"),
            QStringLiteral("3|18|74:-45"),
        };
        QCOMPARE(DrawnLines(drawing), expected);
    }

    // With both steel captions present, they share the second column at height 25, at y -17.5 and
    // -52.5. The fifth caption is written at x 30.
    void metalRowWithSteelInTwoLines()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        auto row = std::make_unique<TDataForProfilesTable>();
        row->ProfilePicture = 12;
        row->Captions = {QStringLiteral("гн.[160x60x4"), QStringLiteral("C255"), QStringLiteral("ГОСТ 27772-88"),
                         QStringLiteral("8.5"), QStringLiteral("Гн.")};
        drawing.Metals_AddProfile(std::move(row));
        const QStringList lines = DrawnLines(drawing);
        // The style line, the row line, five texts and three picture lines.
        QCOMPARE(lines.size(), 1 + 1 + 5 + 3);
        QCOMPARE(lines[3], Text(QStringLiteral("C255"), "25", "0", 1, QStringLiteral("450:-17.5")));
        QCOMPARE(lines[4], Text(QStringLiteral("ГОСТ 27772-88"), "25", "0", 1, QStringLiteral("450:-52.5")));
        QCOMPARE(lines[6], Text(QStringLiteral("Гн."), "30", "0", 1, QStringLiteral("30:-45")));
        QCOMPARE(lines[7], QStringLiteral("1|4|67:-25;86:-25"));  // channel flange at (6.9 - 0.2, 2.5)
    }

    // Rows created empty still write their lines and every text, with empty strings.
    void emptyRowsWriteEmptyTexts()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        drawing.Marks_AddMark(std::make_unique<TMarkDataForRequiredToMakeTable>());
        drawing.Metizes_AddMetiz(std::make_unique<TMetizDataForMetizesTable>());
        drawing.Metals_AddProfile(std::make_unique<TDataForProfilesTable>());
        const QStringList lines = DrawnLines(drawing);
        // The totals list first: marks row (line, 4 texts), metal row (its line alone); then the fastener row.
        QCOMPARE(lines.size(), 1 + 5 + 1 + 7);
        QCOMPARE(lines[2], Text(QString(), "30", "0", 1, QStringLiteral("135:-45")));
        QCOMPARE(lines[6], QStringLiteral("1|0|0:-70;900:-70"));
        QCOMPARE(lines[7], QStringLiteral("1|0|0:-70;1850:-70"));
        QCOMPARE(lines[8], Text(QString(), "30", "0", 0, QStringLiteral("20:-45")));
        QCOMPARE(lines[13], Text(QString(), "30", "0", 0, QStringLiteral("1570:-45")));
    }

    // Spec_AddMark writes the grid lines first, then the mark captions, then the row texts, then
    // the profile pictures, as the line indexes checked here show.
    void markBlockTextsBeforePictures()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        auto data = std::make_unique<TMarkDataForSpecificationTable>();
        data->MarkName = QStringLiteral("Б1");
        data->MarkWeight = QStringLiteral("12.3");
        data->MarkWeldWeight = QStringLiteral("0.1");
        data->MarkWeldPercent = QStringLiteral(" 1%");
        data->CountPositions = 2;
        data->CountWeldRow = 1;
        data->Positions.resize(2);
        data->Positions[0].ProfilePicture = 6;
        data->Positions[0].Captions[0] = QStringLiteral("1");
        data->Positions[0].Captions[3] = QStringLiteral("Гн.");
        data->Positions[1].ProfilePicture = 1;
        data->Positions[1].Captions[0] = QStringLiteral("2");
        drawing.Spec_AddMark(std::move(data));
        const QStringList lines = DrawnLines(drawing);
        // 12 verticals, 2 R - 1 = 5 horizontals, 4 mark captions, 3 row texts, 1 + 2 picture lines.
        QCOMPARE(lines.size(), 1 + 12 + 5 + 4 + 3 + 3);
        QCOMPARE(lines[18], Text(QStringLiteral("Б1"), "30", "90", 1, QStringLiteral("75:-120")));
        QCOMPARE(lines[19], Text(QStringLiteral("12.3"), "30", "90", 1, QStringLiteral("1325:-120")));
        // The weld caption joins На сварку with MarkWeldPercent, whose leading space supplies the
        // single space.
        QCOMPARE(lines[20], Text(QStringLiteral("На сварку 1%"), "30", "0", 1, QStringLiteral("600:-210")));
        QCOMPARE(lines[22], Text(QStringLiteral("1"), "30", "0", 1, QStringLiteral("200:-50")));
        QCOMPARE(lines[23], Text(QStringLiteral("Гн."), "30", "0", 0, QStringLiteral("455:-50")));
        QCOMPARE(lines[25], QStringLiteral("1|4|512:-50;548:-50"));
        QVERIFY(lines[26].startsWith(QStringLiteral("1|4|515:-115;")));
    }

    void pointsLeftOfTheFirstColumn()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        drawing.Spec_AddHeader();
        // A first column too low for the header moves it into the second column at x -185.
        drawing.SetOptions({.SheetFormat = TSheetFormat::A3, .HeightMainStamp = 150});
        fixtures::AddTotals(drawing, 10, 10);
        drawing.ProcessAllData();
        const QStringList lines = DrawnLines(drawing);
        QVERIFY(lines.contains(QStringLiteral("1|5|-1850:-80;0:-80")));  // the header's top border
    }

    // A caption containing | and CR LF loses the | and gets spaces for the line break. The whole
    // caption therefore stays inside one text instruction instead of starting a new line.
    void captionCannotBreakItsInstruction()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        auto row = std::make_unique<TMarkDataForRequiredToMakeTable>();
        row->Captions = {QStringLiteral("М|1\r\n1|5|0:0;1:1"), QString(), QString(), QString()};
        drawing.Marks_AddMark(std::move(row));
        const QStringList lines = DrawnLines(drawing);
        QCOMPARE(lines.size(), 1 + 1 + 4);
        QVERIFY2(lines[2].startsWith(QStringLiteral("2|М1  150:0;1:1|")), qPrintable(lines[2]));
    }

    // Drawing twice gives the same lines, so each Draw starts from empty output. The added header
    // stays in Totals.
    void drawEmptiesItsInstructionsButKeepsItems()
    {
        TDrawing drawing;
        UseDrawingStyle(drawing);
        drawing.Marks_AddHeader();
        const QStringList first = DrawnLines(drawing);
        QCOMPARE(DrawnLines(drawing), first);
        QCOMPARE(drawing.Totals().size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(InstructionStreamTest)
#include "tst_instructionstream.moc"
