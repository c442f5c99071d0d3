// The stand-in's DXF drawing made from drawing instructions.

#include "DxfWriter.h"

#include "model/Specification2.h"
#include "output/OutputOptions.h"
#include "platform/AnsiCodePage.h"
#include "support/DocumentFixture.h"

#include <QFile>
#include <QTest>

namespace {

const QByteArray Style = "MyStyle|0|1|0.7|15|0|0|romand.shx|\r\n";

// The whole drawing, gathered from its pieces.
bool Draw(const QByteArray &instructions, QByteArray &dxf, int &badLine)
{
    // The gatherer keeps every piece and never refuses one, so a false result from Draw can only
    // come from a bad instruction, whose line number, counted from 1, is left in badLine.
    const auto gather = [&dxf](QByteArrayView piece) {
        dxf.append(piece);
        return true;
    };
    return InstructionsToDxf(instructions, gather, badLine) == DrawingResult::Drawn;
}

}  // namespace

class TestDxfWriter : public QObject {
    Q_OBJECT

private slots:
    // Every instruction the program writes for a whole document is drawn.
    void programDrawingConverts()
    {
        auto document = fixtures::DrawableDocument();
        QByteArray stream;
        document->DrawSpecification(stream, TOutputOptions());
        QVERIFY(!stream.isEmpty());
        QByteArray dxf;
        int badLine = -1;
        const bool converted = Draw(stream, dxf, badLine);
        // badLine counts from 1, hence the minus one; value() gives an empty array when the index
        // is out of range, as with 0 after a success.
        QVERIFY2(converted, stream.split('\n').value(badLine - 1).constData());
        const QList<QByteArray> lines = stream.split('\n');
        const auto count = [&](const char *prefix) {
            return std::count_if(lines.begin(), lines.end(), [&](const QByteArray &line) { return line.startsWith(prefix); });
        };
        // A line starting "2||" is a text with nothing in it and gives no TEXT entity, so 10 text
        // lines of which 2 are empty should give 8 TEXT entities.
        const auto emptyTexts = count("2||");
        QCOMPARE(dxf.count("  0\r\nTEXT\r\n"), count("2|") - emptyTexts);
        QCOMPARE(dxf.count("  0\r\nCIRCLE\r\n"), count("3|"));
        // A "1|" instruction may come out as either a LINE or a POLYLINE, so only their sum is
        // compared.
        QCOMPARE(dxf.count("  0\r\nLINE\r\n") + dxf.count("  0\r\nPOLYLINE\r\n"), count("1|"));
        QVERIFY(dxf.contains("  1\r\n" + platform::toAnsi(QStringLiteral("верх низ")) + "\r\n"));
    }

    // Every byte of a small drawing with each kind of instruction, a text
    // holding a separator and a control character among them.
    void smallDrawingIsExact()
    {
        // The macro is pasted before the literal, so the reference drawing is read from the source
        // tree.
        QFile expected(QStringLiteral(TESTS_SOURCE_DIR "/service/small_drawing.dxf"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QByteArray dxf;
        int badLine = -1;
        QVERIFY(Draw(Style + "1|0|0:0;1850.5:-0.25\r\n1|5|10:20;30:40\r\n"
                             "2|Mark \x01|1|3.5|0.7|15|0|MyStyle|2|1|0:0;925:-90\r\n3|20|100:-1e-7\r\n",
                     dxf, badLine));
        QCOMPARE(dxf, expected.readAll());
    }

    // A drawing many times the size of its instructions leaves in pieces of
    // bounded size, and stops at the first piece refused.
    void bigDrawingLeavesInPieces()
    {
        QByteArray instructions = Style;
        constexpr int lineCount = 100000;
        for (int i = 0; i < lineCount; ++i)
            instructions += "1|0|" + QByteArray::number(i) + ":0;0:" + QByteArray::number(i) + "\r\n";
        QByteArray dxf;
        qsizetype largest = 0;
        int pieces = 0;
        int badLine = -1;
        const auto gather = [&](QByteArrayView piece) {
            dxf.append(piece);
            largest = qMax(largest, piece.size());
            ++pieces;
            return true;
        };
        QCOMPARE(InstructionsToDxf(instructions, gather, badLine), DrawingResult::Drawn);
        QCOMPARE(badLine, 0);
        QCOMPARE(dxf.count("  0\r\nLINE\r\n"), lineCount);
        QVERIFY(dxf.endsWith("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
        // However long the drawing, no piece handed over reaches 70 KiB, so the output leaves in
        // bounded chunks instead of one whole buffer.
        QVERIFY2(largest < 70 * 1024, QByteArray::number(largest).constData());

        int offered = 0;
        // The third piece is refused; the result must then be Stopped and no fourth piece offered,
        // while pieces > 3 shows the drawing did have more to give.
        const auto refuseThird = [&offered](QByteArrayView) { return ++offered < 3; };
        QCOMPARE(InstructionsToDxf(instructions, refuseThird, badLine), DrawingResult::Stopped);
        QCOMPARE(offered, 3);
        QVERIFY(pieces > 3);
    }

    void textWithSeparatorsKeepsThem()
    {
        QByteArray dxf;
        int badLine = -1;
        // The expected output keeps the '|' inside the text and turns its tab into a space.
        QVERIFY(Draw(Style + "2|a|b\tc|35|0.7|15|90|MyStyle|2|0|0:0;-1850:925\r\n", dxf, badLine));
        QCOMPARE(badLine, 0);
        QVERIFY(dxf.contains("  1\r\na|b c\r\n"));
        QVERIFY(dxf.contains(" 50\r\n90\r\n"));
        QVERIFY(dxf.contains(" 72\r\n0\r\n 11\r\n-1850\r\n 21\r\n925\r\n 31\r\n0\r\n 73\r\n2\r\n"));
        // The extents are the second point moved by the 35 given after the text: -1850 - 35 =
        // -1885 and 925 - 35 = 890.
        QVERIFY(dxf.contains("  9\r\n$EXTMIN\r\n 10\r\n-1885\r\n 20\r\n890\r\n"));
    }

    void styleOnlyGivesAnEmptyDrawing()
    {
        QByteArray dxf;
        int badLine = -1;
        QVERIFY(Draw(Style, dxf, badLine));
        QVERIFY(dxf.contains("  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
        // The font file named in the style goes to group 3, and its empty last field gives an
        // empty group 4.
        QVERIFY(dxf.contains("  3\r\nromand.shx\r\n  4\r\n\r\n"));
    }

    void badLines_data()
    {
        QTest::addColumn<QByteArray>("instructions");
        QTest::addColumn<int>("badLine");
        QTest::newRow("empty") << QByteArray() << 1;
        QTest::newRow("style short") << QByteArray("MyStyle|0|1|0.7\r\n") << 1;
        QTest::newRow("style comma") << QByteArray("MyStyle|0|1|0,7|15|0|0|romand.shx|\r\n") << 1;
        QTest::newRow("unknown kind") << Style + "4|1|0:0\r\n" << 2;
        QTest::newRow("line one point") << Style + "1|5|0:0\r\n" << 2;
        QTest::newRow("line negative width") << Style + "1|-5|0:0;1:1\r\n" << 2;
        QTest::newRow("text short") << Style + "2|x|35|0.7|15|0|MyStyle|2|1\r\n" << 2;
        QTest::newRow("text bad justification") << Style + "2|x|35|0.7|15|0|MyStyle|2|9|0:0;1:1\r\n" << 2;
        QTest::newRow("circle no radius") << Style + "1|5|0:0;1:1\r\n3|0|0:0\r\n" << 3;
        // 1e999 overflows a double and is refused although it is written like a number.
        QTest::newRow("number with exponent junk") << Style + "3|1e999|0:0\r\n" << 2;
        QTest::newRow("empty line") << Style + "\r\n1|5|0:0;1:1\r\n" << 2;
    }

    void badLines()
    {
        QFETCH(QByteArray, instructions);
        QFETCH(int, badLine);
        QByteArray dxf;
        // found starts at 0, so the comparison shows the converter set it; the empty dxf shows
        // nothing is gathered when any line is bad, even after valid ones.
        int found = 0;
        QVERIFY(!Draw(instructions, dxf, found));
        QCOMPARE(found, badLine);
        QVERIFY(dxf.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDxfWriter)
#include "tst_dxfwriter.moc"
