/*
 * Checks how TSheets groups a parsed reply: marks into sheets by index and into drawings by
 * drawing number, metal and fastener rows merged on equal keys, plus duplicate-mark reports,
 * drawing titles and weight totals. Each case builds a reply from the fixture lines, feeds it
 * through Parse and compares the lists and totals TSheets exposes. Weights come back as text with
 * a decimal comma, so the expected strings use one even where the input used a dot.
 */
#include "sheets/Sheets.h"
#include "support/MessageRecorder.h"
#include "support/SheetsReply.h"

#include <QtTest>

using namespace fixtures;

namespace {

// Parses a reply of these sections; the test fails on any message box.
bool Parse(TSheets &sheets, const QStringList &marks, const QStringList &metals = {}, const QStringList &metizes = {})
{
    // Created before the parse so that the check on its messages covers whatever the parse
    // reports.
    MessageRecorder recorder;
    return sheets.GetIncomingData(CompressedReply(SheetsText(marks, metals, metizes))) && recorder.messages.isEmpty();
}

// Drawing number texts in the order TSheets keeps its drawings.
QStringList DrawingNumbers(const TSheets &sheets)
{
    QStringList numbers;
    for (const auto &drawing : sheets.Drawings())
        numbers << drawing->NumberSt;
    return numbers;
}

// One text per metal row (kind, profile, steel, weight), so one comparison checks both row order
// and merged weights.
QStringList MetalTexts(const TSheets &sheets)
{
    QStringList rows;
    for (const auto &metal : sheets.Metals())
        rows << metal->TextData.Kind + " " + metal->TextData.ProfileName + " " + metal->TextData.Steel.Name + " "
                    + metal->TextData.Weight;
    return rows;
}

// One text per fastener row as "name GOST weight xcount = total"; an empty GOST leaves two blanks
// in a row, as the expected texts in mergesOnlyEqualKeys show.
QStringList MetizTexts(const TSheets &sheets)
{
    QStringList rows;
    for (const auto &metiz : sheets.Metizes())
        rows << metiz->TextData.Name + " " + metiz->TextData.GOST + " " + metiz->TextData.Weight + " x"
                    + metiz->TextData.Count + " = " + metiz->TextData.CommonWeight;
    return rows;
}

}  // namespace

// Each slot builds its own TSheets, so no state carries over from one case to the next.
class TestSheetsGrouping : public QObject {
    Q_OBJECT

private slots:
    void groupsMarksByIndex()
    {
        TSheets sheets;
        // Marks come out of order and across indexes, including "7" with no letters and "Балка"
        // with no digits.
        QVERIFY(Parse(sheets, {MarkLine("К2", "1", "2.5"), MarkLine("Б10", "1", "1"), MarkLine("Б9", "2", "2"),
                               MarkLine("К1", "2", "1.25"), MarkLine("Балка", "3", "4"), MarkLine("7", "3", "1")}));
        QStringList indexes;
        for (const auto &sheet : sheets.Sheets())
            indexes << sheet->Index + ": " + MarkNames(sheet->MarksList).join(",") + " " + sheet->CommonWeightSt;
        // Sheets come in index order with the empty index first. Inside a sheet marks sort by
        // number, so Б9 precedes Б10. The К total is 2.5 + 1.25 = 3.75, written "3,75"; Б gives 1
        // + 2 = 3.
        QCOMPARE(indexes, QStringList({": 7 1", "Б: Б9,Б10 3", "Балка: Балка 4", "К: К1,К2 3,75"}));

        // GetSheetByIndex matches the index text exactly: the empty index finds the sheet of "7".
        QCOMPARE(sheets.GetSheetByIndex("К"), sheets.Sheets().back().get());
        QCOMPARE(sheets.GetSheetByIndex(""), sheets.Sheets().front().get());
        // A lower-case letter or a trailing blank finds nothing.
        QVERIFY(!sheets.GetSheetByIndex("к"));
        QVERIFY(!sheets.GetSheetByIndex("Б "));
    }

    void reportsDuplicateNames()
    {
        TSheets sheets;
        QVERIFY(Parse(sheets, {MarkLine("Б1", "1"), MarkLine("К1", "2"), MarkLine("Б1", "3"), MarkLine("Б2", "3"),
                               MarkLine("К1", "4"), MarkLine("К1", "5"), MarkLine("к1", "5")}));
        // Б1 in drawings 1 and 3 gives one line. К1 in 2, 4 and 5 gives one line per neighbouring
        // pair, 2 and 4 then 4 and 5, never 2 and 5. к1 differs by case and Б2 is unique, so
        // neither is reported.
        QCOMPARE(sheets.SLCommon(), QStringList({"Марка Б1 встречается в чертежах 1 и 3!",
                                                 "Марка К1 встречается в чертежах 2 и 4!",
                                                 "Марка К1 встречается в чертежах 4 и 5!"}));
    }

    void groupsMarksByDrawing()
    {
        TSheets sheets;
        QVERIFY(Parse(sheets, {MarkLine("Б2", "10", "1.5"), MarkLine("Б1", "9", "2"), MarkLine("К1", "Лист 2", "1"),
                               MarkLine("А1", "10", "1"), MarkLine("Б3", "2", "4"), MarkLine("Б1", "без номера", "0.1")}));
        // Drawings are made in text order, then put in number order.
        QCOMPARE(DrawingNumbers(sheets), QStringList({"без номера", "2", "Лист 2", "9", "10"}));
        // Drawing "10" holds Б2 (1.5) and А1 (1), so its weight is 2.5, and its marks list in
        // index order, А before Б.
        const Sheets::PDrawing ten = sheets.GetDrawingByNumber("10");
        QVERIFY(ten);
        QCOMPARE(ten->Number, 10u);
        QCOMPARE(MarkNames(ten->MarksList), QStringList({"А1", "Б2"}));
        QCOMPARE(ten->WeightSt, QStringLiteral("2,5"));
        QCOMPARE(ten->Note, QStringLiteral("Примечание 10"));
        // The number comes from the digits in the text: "Лист 2" gives 2 and "без номера" gives 0.
        // Lookup goes by text, so "02" finds nothing.
        QCOMPARE(sheets.GetDrawingByNumber("Лист 2")->Number, 2u);
        QCOMPARE(sheets.GetDrawingByNumber("без номера")->Number, 0u);
        QVERIFY(!sheets.GetDrawingByNumber("02"));
        // Sum over all six marks: 1.5 + 2 + 1 + 1 + 4 + 0.1 = 9.6.
        QCOMPARE(sheets.AllDrawingsWeight(), QStringLiteral("9,6"));
    }

    void ordersDrawingMembersByNumber()
    {
        TSheets sheets;
        // All four marks share drawing 1, so the order inside that drawing mixes the К and Б
        // indexes by number: 1, 2, 3, 12.
        QVERIFY(Parse(sheets, {MarkLine("К3", "1"), MarkLine("Б12", "1"), MarkLine("К1", "1"), MarkLine("Б2", "1")}));
        // Members of different indexes with equal numbers keep the index order.
        QCOMPARE(MarkNames(sheets.Drawings().front()->MarksList), QStringList({"К1", "Б2", "К3", "Б12"}));
    }

    // Each row gives mark names with their descriptions, all in drawing 1, and the title expected
    // for that drawing.
    void makesDrawingTitles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QString>("title");

        // Б1, Б2 and Б3 form a run and become Б1-Б3, while Б5 stands alone. Each description group
        // is written as "description marks", and groups are joined with ". ".
        QTest::newRow("worked example") << QStringList{"Б1", "К2", "Б2", "Б5", "К1", "Б3"}
                                        << QStringList{"Балка", "Колонна", "Балка", "Балка", "Колонна", "Балка"}
                                        << "Балка Б1-Б3, Б5. Колонна К1, К2";
        // A run of two is listed as it is; only three or more consecutive numbers make a range.
        QTest::newRow("two in a row") << QStringList{"Б1", "Б2"} << QStringList{"Балка", "Балка"} << "Балка Б1, Б2";
        QTest::newRow("three in a row") << QStringList{"Б3", "Б1", "Б2"} << QStringList(3, "Балка") << "Балка Б1-Б3";
        QTest::newRow("four in a row") << QStringList{"Б1", "Б2", "Б3", "Б4"} << QStringList(4, "Балка")
                                       << "Балка Б1-Б4";
        QTest::newRow("two ranges") << QStringList{"Б1", "Б2", "Б3", "Б7", "Б8", "Б9", "Б10"} << QStringList(7, "Б")
                                    << "Б Б1-Б3, Б7-Б10";
        // Marks sort by index before number, so К2 follows Б3. Б1 and Б3 are not consecutive and
        // stay separate.
        QTest::newRow("indexes apart") << QStringList{"Б1", "К2", "Б3"} << QStringList(3, "Балка")
                                       << "Балка Б1, Б3, К2";
        QTest::newRow("single") << QStringList{"Б1"} << QStringList{"Балка"} << "Балка Б1";
        // An empty description leaves its marks without a leading blank.
        QTest::newRow("empty description") << QStringList{"Б1", "Ф1"} << QStringList{"", "Фасонка"}
                                           << "Б1. Фасонка Ф1";
        // Groups follow the first mark of each description in sorted order: Б1 opens Балка and Б2
        // opens Фасонка, which then also takes Ф1.
        QTest::newRow("descriptions in first order") << QStringList{"Ф1", "Б1", "Б2"}
                                                     << QStringList{"Фасонка", "Балка", "Фасонка"}
                                                     << "Балка Б1. Фасонка Б2, Ф1";
    }

    void makesDrawingTitles()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, descriptions);
        QStringList lines;
        for (qsizetype i = 0; i < names.size(); ++i)
            lines << MarkLine(names.at(i), "1", "1", descriptions.at(i));
        TSheets sheets;
        QVERIFY(Parse(sheets, lines));
        // All marks share drawing "1", so exactly one drawing and one title must result.
        QCOMPARE(sheets.Drawings().size(), size_t(1));
        QTEST(sheets.Drawings().front()->Title, "title");
    }

    void mergesMetalRows()
    {
        TSheets sheets;
        // Rows merge when kind, profile and steel texts are equal, so "1 L50x5 C245" sums 10.5 +
        // 2.25 + 0 = 12.75. Kind "01" and steel C345 keep their own rows, and the row weighing
        // "abc" is dropped.
        QVERIFY(Parse(sheets, {MarkLine("Б1", "1")},
                      {MetalLine("1", "L50x5", "10.5"), MetalLine("6", "-10", "3"), MetalLine("1", "L50x5", "2.25"),
                       MetalLine("1", "L50x5", "1", "C345"), MetalLine("1", "L50x5", "0"), MetalLine("01", "L50x5", "1"),
                       MetalLine("1", "L63x5", "abc"), MetalLine("3", "[20", "7")}));
        QCOMPARE(MetalTexts(sheets), QStringList({"3 [20 C245 7", "01 L50x5 C245 1", "1 L50x5 C245 12,75",
                                                  "1 L50x5 C345 1", "6 -10 C245 3"}));
        // Total of the kept rows: 7 + 1 + 12.75 + 1 + 3 = 24.75.
        QCOMPARE(sheets.AllMetalsWeight(), QStringLiteral("24,75"));
    }

    // A single row with weight 0, or with a weight that does not parse, is dropped and adds
    // nothing to the total. "5,5" fails because a comma is not read as a decimal separator.
    void keepsSingleMetalRows_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("weight 5") << "5" << 1 << "5";
        QTest::newRow("weight 0") << "0" << 0 << "0";
        QTest::newRow("not a number") << "5,5" << 0 << "0";
    }

    void keepsSingleMetalRows()
    {
        QFETCH(QString, weight);
        TSheets sheets;
        QVERIFY(Parse(sheets, {}, {MetalLine("1", "L50x5", weight)}));
        QTEST(int(sheets.Metals().size()), "rows");
        QTEST(sheets.AllMetalsWeight(), "total");
    }

    void sortsMetalRowsInMetalOrder()
    {
        TSheets sheets;
        QVERIFY(Parse(sheets, {},
                      {MetalLine("1", "L50x5", "1"), MetalLine("6", "-8", "1"), MetalLine("1", "L100x8", "1"),
                       MetalLine("13", "Болт", "1"), MetalLine("2", "[20", "1"), MetalLine("1", "L63x5", "1"),
                       MetalLine("3", "][20", "1")}));
        // The order pinned here is neither input order nor plain text order: ][20 and [20 first,
        // then the angles from L100x8 down to L50x5, then the plate -8, and kind 13 last.
        QCOMPARE(MetalTexts(sheets), QStringList({"3 ][20 C245 1", "2 [20 C245 1", "1 L100x8 C245 1",
                                                  "1 L63x5 C245 1", "1 L50x5 C245 1", "6 -8 C245 1",
                                                  "13 Болт C245 1"}));
    }

    // Keys joined without a separator would be equal here; the rows differ.
    void mergesOnlyEqualKeys()
    {
        TSheets sheets;
        QVERIFY(Parse(sheets, {},
                      {MetalLine("1", "0L", "1"), MetalLine("10", "L", "2"), MetalLine("1", "0L", "3")},
                      {MetizLine("Шайба", "1", "10.5", ""), MetizLine("Шайба1", "1", "0.5", ""),
                       MetizLine("Шайба", "2", "10.5", "")}));
        // The two "1 0L" rows merge to 1 + 3 = 4 and the "10 L" row stays apart, for a total of 6.
        QCOMPARE(MetalTexts(sheets), QStringList({"10 L C245 2", "1 0L C245 4"}));
        QCOMPARE(sheets.AllMetalsWeight(), QStringLiteral("6"));
        // The "Шайба" rows merge to count 3 and 3 x 10.5 = 31.5, while "Шайба1" keeps its own row.
        QCOMPARE(MetizTexts(sheets), QStringList({"Шайба  10,5 x3 = 31,5", "Шайба1  0,5 x1 = 0,5"}));
    }

    void mergesFastenerRows()
    {
        TSheets sheets;
        // Fastener rows merge on name, GOST and weight text. The count-0 nut is dropped, but the
        // -1 row is merged: 4 + 3 - 1 = 6, and 6 x 0.25 = 1.5. Weight text "0.250" keeps its own
        // row of 2 x 0.25 = 0.5.
        QVERIFY(Parse(sheets, {},  {},
                      {MetizLine("Болт М16", "4", "0.25"), MetizLine("Гайка М16", "0", "0.03"),
                       MetizLine("Болт М16", "3", "0.25"), MetizLine("Болт М16", "2", "0.250"),
                       MetizLine("Анкер", "1", "1.1"), MetizLine("Болт М16", "-1", "0.25"),
                       MetizLine("Болт М16", "3", "0.25", "ГОСТ 7805-70")}));
        // No sort after the merge: the rows stay in the order of the joined key
        // texts ("0,250" + "5.8" before "0,25" + "5.8").
        QCOMPARE(MetizTexts(sheets), QStringList({"Анкер ГОСТ 7798-70 1,1 x1 = 1,1",
                                                  "Болт М16 ГОСТ 7798-70 0,250 x2 = 0,5",
                                                  "Болт М16 ГОСТ 7798-70 0,25 x6 = 1,5",
                                                  "Болт М16 ГОСТ 7805-70 0,25 x3 = 0,75"}));
        // 1.1 + 0.5 + 1.5 + 0.75 = 3.85.
        QCOMPARE(sheets.AllMetizesWeight(), QStringLiteral("3,85"));
    }

    // Adding two counts of 2147483647 would overflow a 32-bit int; the merged count stays at the
    // maximum instead.
    void keepsMergedCountsInRange()
    {
        TSheets sheets;
        QVERIFY(Parse(sheets, {}, {},
                      {MetizLine("Болт", "2147483647", "1"), MetizLine("Болт", "2147483647", "1")}));
        QCOMPARE(sheets.Metizes().size(), size_t(1));
        QCOMPARE(sheets.Metizes().front()->CalcData.Count, 2147483647);
    }

    // The unmerged Болт row keeps its shorter total text. The Гайка row shares its key with a
    // count-0 row, goes through the merge, and gets its total written with fifteen significant
    // digits: 3 x 0.1234567 = 0.3703701 in full.
    void givesMergedTotalsFifteenDigits()
    {
        TSheets sheets;
        QVERIFY(Parse(sheets, {}, {},
                      {MetizLine("Болт", "3", "0.1234567"), MetizLine("Гайка", "3", "0.1234567"),
                       MetizLine("Гайка", "0", "0.1234567")}));
        QCOMPARE(MetizTexts(sheets), QStringList({"Болт ГОСТ 7798-70 0,1234567 x3 = 0,37037",
                                                  "Гайка ГОСТ 7798-70 0,1234567 x3 = 0,3703701"}));
    }
};

// Builds a main that runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestSheetsGrouping)
#include "tst_sheetsgrouping.moc"
