/*
 * Qt test that checks how sheet export helpers turn parsed records into table rows and
 * tab-separated lines. The first test feeds row lists directly to ListItemsToLines. The second
 * parses a compressed fixture reply through TSheets, checks each list's row builder, then joins
 * the metal rows and runs AddKindSymbols over them.
 */
#include "sheets/SheetsExport.h"
#include "support/SheetsReply.h"

#include <QtTest>

using namespace fixtures;

class TestSheetsExport : public QObject {
    Q_OBJECT

private slots:
    void exportsRowsAsLines_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("no rows") << QList<QStringList>() << QStringList();
        // A non-empty input ends with an extra empty line, while no rows gives no lines at all.
        QTest::newRow("full row") << QList<QStringList>{{"1", "Балка Б1", "12,5", "КМ"}}
                                  << QStringList{"1\tБалка Б1\t12,5\tКМ", ""};
        // Trailing empty columns are dropped, so {"Б","3",""} becomes "Б\t3".
        QTest::newRow("empty last columns") << QList<QStringList>{{"Б", "3", ""}, {"К", "", ""}}
                                            << QStringList{"Б\t3", "К", ""};
        // An inner empty cell still yields two tabs, while the trailing space of the last cell is
        // removed.
        QTest::newRow("inner empty column kept") << QList<QStringList>{{"Б1", "", "Балка "}}
                                                 << QStringList{"Б1\t\tБалка", ""};
    }

    void exportsRowsAsLines()
    {
        QFETCH(QList<QStringList>, rows);
        QTEST(ListItemsToLines(rows), "lines");
    }

    void showsTheRecordTexts()
    {
        TSheets sheets;
        QVERIFY(sheets.GetIncomingData(CompressedReply(SheetsText(
            {SheetsLine({"Б1", "2", "Балка", "1.5", "3", "на монтаж", "Лист 3", "КМ"})},
            {MetalLine("6", "10", "3"), MetalLine("1", "50x5", "2.5")}, {MetizLine("Болт М16", "4", "0.25")}))));
        const Sheets::TDrawing &drawing = *sheets.Drawings().front();
        QCOMPARE(DrawingsListRow(drawing), QStringList({"Лист 3", "Балка Б1", "3", "КМ"}));
        QCOMPARE(SheetsListRow(*sheets.Sheets().front()), QStringList({"Б", "3", ""}));
        // The fixture's "1.5" is expected as "1,5", so row builders write decimals with a comma.
        QCOMPARE(MarkListRow(*drawing.MarksList.front()),
                 QStringList({"Б1", "2", "Балка", "1,5", "3", "Лист 3", "на монтаж"}));
        QCOMPARE(MetizListRow(*sheets.Metizes().front()),
                 QStringList({"Болт М16", "ГОСТ 7798-70", "0,25", "4", "1", "5.8", ""}));

        QList<QStringList> rows;
        for (const auto &metal : sheets.Metals())
            rows << MetalListRow(*metal);
        QStringList lines = ListItemsToLines(rows);
        AddKindSymbols(lines, sheets.Metals());
        // AddKindSymbols prefixes "50x5" with "L" and "10" with "-", and the expected order is the
        // reverse of the fixture order.
        QCOMPARE(lines, QStringList({"L50x5\tГОСТ 8509-93\t2,5\tC245\tГОСТ 27772-88",
                                     "-10\tГОСТ 8509-93\t3\tC245\tГОСТ 27772-88", ""}));
    }
};

QTEST_GUILESS_MAIN(TestSheetsExport)
#include "tst_sheetsexport.moc"
