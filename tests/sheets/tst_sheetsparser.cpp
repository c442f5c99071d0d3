/*
 * Feeds compressed replies to TSheets::GetIncomingData and checks how the reply text is split into
 * its three sections (marks, metal rows, fastener rows), how each line is cut into TAB-ended
 * fields, and how number fields are read. It also pins the behaviour on damaged input. Any section
 * with bad lines raises one warning. A body that yields no lines makes the call return false and
 * clears earlier data. Left-over lines and duplicate reports are collected in SLCommon. The last
 * cases feed random damage and very large replies, to check that the parser neither crashes nor
 * slows down badly.
 */
#include "sheets/Sheets.h"
#include "support/MessageRecorder.h"
#include "support/SheetsReply.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace fixtures;

namespace {

// The exact warning text shown when a line does not split into the expected number of fields;
// WarningCount matches on it.
const QString FieldCountWarning = QStringLiteral("Парсинг входящих данных - Количество текстовых полей отлично от заданного!");

// Counts only warnings with that text, so other messages the recorder holds do not change the
// result.
int WarningCount(const MessageRecorder &recorder)
{
    int count = 0;
    for (const auto &message : recorder.messages) {
        if (message.kind == MessageKind::Warning && message.text == FieldCountWarning)
            ++count;
    }
    return count;
}

// Returns the mark only when the reply gave exactly one sheet holding exactly one mark, otherwise
// null, so a QVERIFY on the result also checks both counts.
Sheets::PMarkSample OnlyMark(const TSheets &sheets)
{
    if (sheets.Sheets().size() != 1 || sheets.Sheets().front()->MarksList.size() != 1)
        return nullptr;
    return sheets.Sheets().front()->MarksList.front();
}

}  // namespace

class TestSheetsParser : public QObject {
    Q_OBJECT

private slots:
    void readsAllThreeSections()
    {
        MessageRecorder recorder;
        TSheets sheets;
        // One line per section: the mark has eight fields, and the metal and fastener lines have
        // six each.
        const QString text = SheetsText(
            {SheetsLine({"КМ12а", "2", "Балка", "12.5", "25", "на монтаж", "Лист 3", "Примечание"})},
            {SheetsLine({"1", "L50x5", "ГОСТ 8509-93", "7.55", "C245", "ГОСТ 27772-88"})},
            {SheetsLine({"Болт М16", "ГОСТ 7798-70", "4", "0.25", "5.8", ""})});
        QVERIFY(sheets.GetIncomingData(CompressedReply(text)));
        QVERIFY(recorder.messages.isEmpty());

        const Sheets::PMarkSample mark = OnlyMark(sheets);
        QVERIFY(mark);
        const Sheets::TMarkSampleTextData &markText = mark->TextData;
        // Text fields are kept as given, except that weights change their dot to a comma: "12.5"
        // reads back as "12,5".
        QCOMPARE(QStringList({markText.Number, markText.Count, markText.Description, markText.Weight,
                              markText.CommonWeight, markText.Note, markText.DrawingNumber, markText.DrawingNote}),
                 QStringList({"КМ12а", "2", "Балка", "12,5", "25", "на монтаж", "Лист 3", "Примечание"}));
        // "КМ12а" splits into the leading letters КМ and the number 12, and the trailing letter is
        // dropped. "Лист 3" gives drawing 3.
        QCOMPARE(mark->CalcData.Index, QStringLiteral("КМ"));
        QCOMPARE(mark->CalcData.Number, 12u);
        QCOMPARE(mark->CalcData.Count, 2u);
        QCOMPARE(mark->CalcData.Weight, 12.5);
        QCOMPARE(mark->CalcData.CommonWeight, 25.0);
        QCOMPARE(mark->CalcData.DrawingNumber, 3u);

        QCOMPARE(sheets.Metals().size(), size_t(1));
        const Sheets::TMetalSample &metal = *sheets.Metals().front();
        QCOMPARE(QStringList({metal.TextData.Kind, metal.TextData.ProfileName, metal.TextData.GOST,
                              metal.TextData.Weight, metal.TextData.Steel.Name, metal.TextData.Steel.Info}),
                 QStringList({"1", "L50x5", "ГОСТ 8509-93", "7,55", "C245", "ГОСТ 27772-88"}));
        QCOMPARE(metal.CalcData.Kind, quint8(1));
        QCOMPARE(metal.CalcData.Weight, 7.55);

        QCOMPARE(sheets.Metizes().size(), size_t(1));
        const Sheets::TMetizSample &metiz = *sheets.Metizes().front();
        // The fastener total is computed, 4 x 0.25 = 1, while the steel field "5.8" is plain text
        // and keeps its dot.
        QCOMPARE(QStringList({metiz.TextData.Name, metiz.TextData.GOST, metiz.TextData.Count, metiz.TextData.Weight,
                              metiz.TextData.CommonWeight, metiz.TextData.Steel.Name, metiz.TextData.Steel.Info}),
                 QStringList({"Болт М16", "ГОСТ 7798-70", "4", "0,25", "1", "5.8", ""}));
        QCOMPARE(metiz.CalcData.Count, 4);
        QCOMPARE(metiz.CalcData.CommonWeight, 1.0);

        QCOMPARE(sheets.AllDrawingsWeight(), QStringLiteral("25"));
        QCOMPARE(sheets.AllMetalsWeight(), QStringLiteral("7,55"));
        QCOMPARE(sheets.AllMetizesWeight(), QStringLiteral("1"));
        QVERIFY(sheets.SLCommon().isEmpty());
    }

    // Each row gives a mark name, weight text and drawing text, then the index, number, weight
    // value, weight text and drawing number expected back.
    void readsNumberFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QString>("index");
        QTest::addColumn<uint>("number");
        QTest::addColumn<double>("weightValue");
        QTest::addColumn<QString>("weightText");
        QTest::addColumn<uint>("drawingNumber");

        QTest::newRow("prefix and number") << "КМ12а" << "12.5" << "Лист 3" << "КМ" << 12u << 12.5 << "12,5" << 3u;
        // A comma weight does not parse and reads as 0.0, but its text is kept unchanged. "12Б"
        // gives an empty index and number 12, and "03" gives drawing 3.
        QTest::newRow("comma is no number") << "Б1" << "12,5" << "1" << "Б" << 1u << 0.0 << "12,5" << 1u;
        QTest::newRow("no digits") << "Балка" << "abc" << "без номера" << "Балка" << 0u << 0.0 << "abc" << 0u;
        QTest::newRow("digits first") << "12Б" << "" << "03" << "" << 12u << 0.0 << "" << 3u;
        // Negative and overflowing weights read as 0.0. Numbers past the int range stop at
        // 2147483647, for both the mark and the drawing.
        QTest::newRow("negative weight") << "Б2" << "-4" << "2" << "Б" << 2u << 0.0 << "-4" << 2u;
        QTest::newRow("huge number") << "Б99999999999" << "1e400" << "99999999999" << "Б" << 2147483647u << 0.0
                                     << "1e400" << 2147483647u;
    }

    void readsNumberFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, weight);
        QFETCH(QString, drawing);
        TSheets sheets;
        // The count is 1 and the weight also serves as the total weight, so only the name, weight
        // and drawing fields vary.
        const QString line = SheetsLine({name, "1", "", weight, weight, "", drawing, ""});
        QVERIFY(sheets.GetIncomingData(CompressedReply(SheetsText({line}))));
        const Sheets::PMarkSample mark = OnlyMark(sheets);
        QVERIFY(mark);
        QTEST(mark->CalcData.Index, "index");
        QTEST(uint(mark->CalcData.Number), "number");
        QTEST(mark->CalcData.Weight, "weightValue");
        QTEST(mark->TextData.Weight, "weightText");
        QTEST(uint(mark->CalcData.DrawingNumber), "drawingNumber");
    }

    void checksFieldCount_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("note");

        // A valid mark line holds exactly eight fields, each closed by a TAB. Text after the
        // eighth TAB is dropped and blanks around a field are trimmed. Seven TABs followed by
        // text, a ninth TAB, an empty line, or a line without TABs are all refused.
        QTest::newRow("eight fields") << "Б1\t1\tБалка\t1\t1\t\t1\t\t" << true << "";
        QTest::newRow("text after the last tab ignored") << "Б1\t1\tБалка\t1\t1\t\t1\t\textra" << true << "";
        QTest::newRow("blanks trimmed") << "Б1\t1\tБалка\t1\t1\t  на месте \t1\t\t" << true << "на месте";
        QTest::newRow("seven tabs and text") << "Б1\t1\tБалка\t1\t1\t\t1\tnote" << false << "";
        QTest::newRow("nine fields") << "Б1\t1\tБалка\t1\t1\t\t1\t\t\t" << false << "";
        QTest::newRow("empty line") << "" << false << "";
        QTest::newRow("no tab") << "Б1" << false << "";
        QTest::newRow("blank") << " " << false << "";
    }

    void checksFieldCount()
    {
        QFETCH(QString, line);
        QFETCH(bool, accepted);
        MessageRecorder recorder;
        TSheets sheets;
        // A good К1 line follows the tested one, so a refused line must cost only itself and raise
        // exactly one message, the field count warning.
        QVERIFY(sheets.GetIncomingData(CompressedReply(SheetsText({line, MarkLine("К1", "1")}))));
        QCOMPARE(WarningCount(recorder), accepted ? 0 : 1);
        QCOMPARE(recorder.messages.size(), accepted ? 0 : 1);
        const QStringList expected = accepted ? QStringList{"Б1", "К1"} : QStringList{"К1"};
        QStringList names;
        for (const auto &sheet : sheets.Sheets())
            names += MarkNames(sheet->MarksList);
        QCOMPARE(names, expected);
        // The note is the sixth field; reading it back shows the trim.
        if (accepted)
            QTEST(sheets.GetSheetByIndex("Б")->MarksList.front()->TextData.Note, "note");
    }

    // A damaged reply may hold any number of bad lines: one box per section.
    void warnsOncePerSectionWithBadLines()
    {
        MessageRecorder recorder;
        TSheets sheets;
        // Six bad lines in all: three among the marks, both metal lines, and one fastener line.
        // The good mark and fastener still come through.
        const QString text = SheetsText({"", "bad", MarkLine("Б1", "1"), "bad\t"}, {"x", "y"},
                                        {MetizLine("Болт", "1", "1"), "z"});
        QVERIFY(sheets.GetIncomingData(CompressedReply(text)));
        QCOMPARE(WarningCount(recorder), 3);
        QCOMPARE(sheets.Sheets().size(), size_t(1));
        QCOMPARE(sheets.Metizes().size(), size_t(1));
    }

    void splitsLinesAtEveryBreak()
    {
        TSheets sheets;
        // A lone CR, a lone LF and a CRLF each end a line, and a line holding only "-" closes a
        // section. The text also ends without a final break.
        const QString text = MarkLine("Б1", "1") + "\r" + MarkLine("Б2", "1") + "\n" + MarkLine("Б3", "1")
                             + "\r\n-\n" + MetalLine("1", "L50x5", "2") + "\r-\r" + MetizLine("Болт", "2", "1")
                             + "\n-";
        QVERIFY(sheets.GetIncomingData(CompressedReply(text)));
        QCOMPARE(MarkNames(sheets.GetSheetByIndex("Б")->MarksList), QStringList({"Б1", "Б2", "Б3"}));
        QCOMPARE(sheets.Metals().size(), size_t(1));
        QCOMPARE(sheets.Metizes().size(), size_t(1));
        QVERIFY(sheets.SLCommon().isEmpty());
    }

    // Each row gives a reply text, the row count expected for each section, and the lines that
    // must land in SLCommon.
    void endsSectionsAtTheEndOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("marks");
        QTest::addColumn<int>("metals");
        QTest::addColumn<int>("metizes");
        QTest::addColumn<QStringList>("leftOver");

        const QString mark = MarkLine("Б1", "1") + "\r\n";
        const QString metal = MetalLine("1", "L50x5", "2") + "\r\n";
        const QString metiz = MetizLine("Болт", "2", "1") + "\r\n";
        QTest::newRow("marks only") << mark << 1 << 0 << 0 << QStringList();
        // A section may run to the end of the text without its closing "-"; sections that never
        // start stay empty.
        QTest::newRow("no metal end") << mark + "-\r\n" + metal << 1 << 1 << 0 << QStringList();
        QTest::newRow("no fastener section") << mark + "-\r\n" + metal + "-\r\n" << 1 << 1 << 0 << QStringList();
        QTest::newRow("no fastener end") << mark + "-\r\n" + metal + "-\r\n" + metiz << 1 << 1 << 1 << QStringList();
        QTest::newRow("empty sections") << QString("-\r\n-\r\n-\r\n") << 0 << 0 << 0 << QStringList();
        // Lines after the third "-" are neither parsed nor warned about; they are kept in SLCommon
        // in order.
        QTest::newRow("lines after the end") << mark + "-\r\n-\r\n-\r\nmore\r\nlines" << 1 << 0 << 0
                                             << QStringList({"more", "lines"});
    }

    void endsSectionsAtTheEndOfTheText()
    {
        QFETCH(QString, text);
        MessageRecorder recorder;
        TSheets sheets;
        QVERIFY(sheets.GetIncomingData(CompressedReply(text)));
        QTEST(int(sheets.Sheets().size()), "marks");
        QTEST(int(sheets.Metals().size()), "metals");
        QTEST(int(sheets.Metizes().size()), "metizes");
        // SLCommon also holds duplicate reports; none arise here, so it shows only left-over
        // lines.
        QTEST(sheets.SLCommon(), "leftOver");
        QVERIFY(recorder.messages.isEmpty());
    }

    // The duplicate report must not be read as fastener lines when the text
    // is cut short after the marks.
    void keepsTheDuplicateReportOutOfShortText()
    {
        MessageRecorder recorder;
        TSheets sheets;
        // Б1 appears in drawings 1 and 3, and the text stops right after the "-" that closes the
        // marks.
        const QString text = MarkLine("Б1", "1") + "\r\n" + MarkLine("Б1", "3") + "\r\n-\r\n";
        QVERIFY(sheets.GetIncomingData(CompressedReply(text)));
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(sheets.Metizes().empty());
        QCOMPARE(sheets.SLCommon(), QStringList({"Марка Б1 встречается в чертежах 1 и 3!"}));
    }

    // Bodies that give no text lines: an empty body, data that is not zlib, compressed empty text,
    // and a compressed body with its last six bytes cut off.
    void refusesBodiesWithoutLines_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("not zlib") << QByteArray("plain text\r\n-\r\n");
        QTest::newRow("inflates to nothing") << CompressedReply(QString());
        QByteArray cut = CompressedReply(SheetsText({MarkLine("Б1", "1")}));
        cut.chop(6);
        QTest::newRow("cut short") << cut;
    }

    void refusesBodiesWithoutLines()
    {
        QFETCH(QByteArray, body);
        MessageRecorder recorder;
        TSheets sheets;
        // A good reply is read first, so the test can see that a refused body clears what was
        // there.
        QVERIFY(sheets.GetIncomingData(CompressedReply(SheetsText({MarkLine("Б1", "1")}, {MetalLine("1", "L", "1")}))));
        // The refusal is a false return with no message box; every list is empty and the totals
        // read "0".
        QVERIFY(!sheets.GetIncomingData(body));
        QVERIFY(sheets.Sheets().empty());
        QVERIFY(sheets.Drawings().empty());
        QVERIFY(sheets.Metals().empty());
        QCOMPARE(sheets.AllMetalsWeight(), QStringLiteral("0"));
        QCOMPARE(sheets.AllDrawingsWeight(), QStringLiteral("0"));
        QVERIFY(recorder.messages.isEmpty());
    }

    void aNewReplyReplacesTheOld()
    {
        TSheets sheets;
        QVERIFY(sheets.GetIncomingData(CompressedReply(
            SheetsText({MarkLine("Б1", "1"), MarkLine("Б1", "2")}, {MetalLine("1", "L", "1")}, {MetizLine("Б", "1", "1")}))));
        // Б1 in drawings 1 and 2 puts one duplicate report in SLCommon, which the next reply must
        // clear.
        QCOMPARE(sheets.SLCommon().size(), 1);
        // The second reply holds only marks; the metals, fasteners, reports and totals from the
        // first must all be gone.
        QVERIFY(sheets.GetIncomingData(CompressedReply(SheetsText({MarkLine("К1", "7")}))));
        QCOMPARE(sheets.Sheets().size(), size_t(1));
        QCOMPARE(sheets.Sheets().front()->Index, QStringLiteral("К"));
        QCOMPARE(sheets.Drawings().size(), size_t(1));
        QVERIFY(sheets.Metals().empty());
        QVERIFY(sheets.Metizes().empty());
        QVERIFY(sheets.SLCommon().isEmpty());
        QCOMPARE(sheets.AllMetizesWeight(), QStringLiteral("0"));
    }

    void readsTheAnsiCodePage()
    {
        TSheets sheets;
        QByteArray body;
        // The bytes are compressed as they stand rather than built from a QString, so the expected
        // index and title show how the reader decodes single-byte text.
        QVERIFY(CompressStream(QByteArray("\xc1\x31\t1\t\xc1\xe0\xeb\xea\xe0\t1\t1\t\t1\t\t\r\n-\r\n"), body));
        QVERIFY(sheets.GetIncomingData(body));
        QVERIFY(sheets.GetSheetByIndex(QStringLiteral("Б")));
        QCOMPARE(sheets.Drawings().front()->Title, QStringLiteral("Балка Б1"));
    }

    // Replies are outside input: damaged bodies and texts must neither crash
    // nor hang the parser.
    void survivesDamagedReplies()
    {
        MessageRecorder recorder;
        TSheets sheets;
        // A fixed seed makes every round repeatable when a failure must be traced.
        QRandomGenerator random(20240611);
        const QStringList pieces{"\t", "-", "\r\n", "\r", "\n", "Б1", "12.5", "К", "0", "99999999999", " ", "Лист 2",
                                 "\t\t\t\t\t\t\t\t", "-\r\n"};
        for (int round = 0; round < 300; ++round) {
            QString text;
            // Random texts of 1 to 79 pieces mix separators, digits, huge numbers and full TAB
            // rows. The return values are ignored, because only a crash or a hang counts as
            // failure.
            const int count = int(random.bounded(1, 80));
            for (int i = 0; i < count; ++i)
                text += pieces.at(random.bounded(int(pieces.size())));
            sheets.GetIncomingData(CompressedReply(text));

            QByteArray body = CompressedReply(SheetsText({MarkLine("Б1", "1"), MarkLine("Б2", "1")},
                                                         {MetalLine("1", "L50x5", "2")}, {MetizLine("Болт", "1", "1")}));
            // One byte of a valid compressed body is set to a random value, damaging either the
            // zlib stream or the text inside it.
            body[int(random.bounded(int(body.size())))] = char(random.bounded(256));
            sheets.GetIncomingData(body);
        }
        // Reaching this line is the pass condition.
        QVERIFY(true);
    }

    // Large replies are read in near-linear time: all marks of one drawing
    // with their own descriptions, long ranges, many fields and many bad lines.
    void readsLargeRepliesQuickly()
    {
        MessageRecorder recorder;
        constexpr int count = 60000;
        QStringList marks;
        QStringList metals;
        QStringList metizes;
        // Marks Б1..Б60000 all sit in drawing 1 with weight 1. Odd marks get their own description
        // and even ones share "Описание 0", so the title has 30001 description groups. Profiles
        // and fastener names repeat every 100, so merging leaves 100 rows each. Each fastener line
        // is followed by a line of 50 TABs, giving 60000 bad lines but only one warning.
        for (int i = 1; i <= count; ++i) {
            marks << MarkLine(QStringLiteral("Б%1").arg(i), "1", "1", QStringLiteral("Описание %1").arg(i % 2 ? i : 0));
            metals << MetalLine("1", QStringLiteral("L%1").arg(i % 100), "1");
            metizes << MetizLine(QStringLiteral("Болт %1").arg(i % 100), "1", "1");
            metizes << QString(50, QLatin1Char('\t'));
        }
        QElapsedTimer timer;
        timer.start();
        TSheets sheets;
        QVERIFY(sheets.GetIncomingData(CompressedReply(SheetsText(marks, metals, metizes))));
        QCOMPARE(sheets.Drawings().size(), size_t(1));
        QCOMPARE(sheets.Metals().size(), size_t(100));
        QCOMPARE(sheets.Metizes().size(), size_t(100));
        QCOMPARE(sheets.AllDrawingsWeight(), QStringLiteral("60000"));
        QCOMPARE(WarningCount(recorder), 1);
        // Twenty seconds bounds the whole read; the elapsed time is printed on failure.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }
};

// Builds a main that runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestSheetsParser)
#include "tst_sheetsparser.moc"
