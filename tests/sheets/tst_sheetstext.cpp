/*
 * Checks the text a document writes for the sheets service and the request built from it. Marks,
 * metal rows and fastener rows are written as TAB-ended fields joined by CRLF, and the three
 * sections are closed by "-" lines. The last case reads the request back through TSheets.
 * SmallDocument builds one calculated document for the cases that need real rows.
 */
#include "model/Specification2.h"
#include "sheets/Sheets.h"
#include "sheets/SheetsRequestText.h"
#include "support/DocumentFixture.h"
#include "support/MessageRecorder.h"
#include "support/SheetsReply.h"

#include <QtTest>

using namespace fixtures;

namespace {

// Marks of whole kilograms without weld, so that every weight is exact.
std::unique_ptr<TSpecification> SmallDocument()
{
    auto document = NewDocument();
    AddCalculated(*document, MakeUsual("1", 1, 2, 1000));                 // 2 kg
    AddCalculated(*document, MakeUsual("2", 6, 78.5, 1000, 200, "-10"));  // 15.7 kg
    AddCalculated(*document, MakeUsual("3", 13, 0.25, 0, 0, "Болт М16"));
    NewMark(*document, "Б0", 1, {});  // weighs nothing
    // Б1 has three pieces, each using two of profile "1" at 2 kg and four of "3", so it weighs 4
    // per piece and 12 in all, and the document writes 3 x 4 = 12 fasteners.
    NewMark(*document, "Б1", 3, {{"1", 2, 0}, {"3", 4, 0}})->SetWeldPresence(false);
    // К1 is hidden, and its description and note carry a TAB and a CRLF.
    PMark hidden = NewMark(*document, "К1", 1, {{"2", 1, 0}});
    hidden->SetWeldPresence(false);
    hidden->SetIsHidden(true);
    hidden->Description = QStringLiteral("Колонна\tстальная");
    hidden->Note = QStringLiteral("первая\r\nвторая");
    document->SetDrawingNumber(QStringLiteral("Лист 3"));
    document->SetDrawingNote(QStringLiteral("КМ"));
    document->Marks_GetMarkByName("Б1")->Description = QStringLiteral("Балка");
    document->Calculate(TCalculationOptions());
    return document;
}

}  // namespace

class TestSheetsText : public QObject {
    Q_OBJECT

private slots:
    // The first mark weighs nothing and is left out without an empty line;
    // the hidden mark is written; TABs and line breaks in texts become blanks.
    void writesTheDocumentRows()
    {
        const auto document = SmallDocument();
        // Б1 weighs 4 per piece, with a total of 3 x 4 = 12; the drawing number and drawing note
        // from the document follow the note field.
        QCOMPARE(document->Sheets_GetMarksList(),
                 QStringLiteral("Б1\t3\tБалка\t4\t12\t\tЛист 3\tКМ\t\r\n"
                                "К1\t1\tКолонна стальная\t16\t16\tпервая  вторая\tЛист 3\tКМ\t"));
        QCOMPARE(document->Sheets_GetMetal(), QStringLiteral("1\tL50x5\tГОСТ 8509-93\t12\tC245\tГОСТ 27772-88\t"));
        QCOMPARE(document->Sheets_GetMetizes(),
                 QStringLiteral("Болт М16\tГОСТ 8509-93\t12\t0.25\tC245\tГОСТ 27772-88\t"));
    }

    void writesNothingForADocumentWithoutWeight()
    {
        auto document = NewDocument();
        NewMark(*document, "Б1", 1, {});
        document->Calculate(TCalculationOptions());
        QVERIFY(document->Sheets_GetMarksList().isEmpty());
        QVERIFY(document->Sheets_GetMetal().isEmpty());
        QVERIFY(document->Sheets_GetMetizes().isEmpty());
    }

    void joinsTheRequestText()
    {
        // Each part gets its own CRLF and each section ends with "-". An empty part becomes an
        // empty line in the first two sections but is left out of the fastener section. The last
        // check shows the request is written one byte per character, not as UTF-8.
        const QByteArray text = SheetsRequestText({"a1\r\na2", ""}, {"", "m"}, {"", "f"});
        QCOMPARE(text, QByteArray("a1\r\na2\r\n\r\n-\r\n\r\nm\r\n-\r\nf\r\n-\r\n"));
        QCOMPARE(SheetsRequestText({}, {}, {}), QByteArray("-\r\n-\r\n-\r\n"));
        QCOMPARE(SheetsRequestText({"Б1\t"}, {}, {}), QByteArray("\xc1\x31\t\r\n-\r\n-\r\n-\r\n"));
    }

    // What the documents write, the parser reads back: the service answers
    // with the same layout.
    void readsBackWhatDocumentsWrite()
    {
        const auto first = SmallDocument();
        auto second = NewDocument();  // no weight: an empty line in the marks and metal sections
        QByteArray body;
        QVERIFY(CompressStream(SheetsRequestText({first->Sheets_GetMarksList(), second->Sheets_GetMarksList()},
                                                 {first->Sheets_GetMetal(), second->Sheets_GetMetal()},
                                                 {first->Sheets_GetMetizes(), second->Sheets_GetMetizes()}),
                               body));
        MessageRecorder recorder;
        TSheets sheets;
        QVERIFY(sheets.GetIncomingData(body));
        QCOMPARE(recorder.messages.size(), 2);  // one per section with an empty line
        QCOMPARE(DrawingTitles(sheets), QStringList({"Лист 3: Балка Б1. Колонна стальная К1"}));
        // Drawings total 12 + 16 = 28, and fasteners 12 x 0.25 = 3.
        QCOMPARE(sheets.AllDrawingsWeight(), QStringLiteral("28"));
        QCOMPARE(sheets.AllMetalsWeight(), QStringLiteral("12"));
        QCOMPARE(sheets.AllMetizesWeight(), QStringLiteral("3"));
        QCOMPARE(sheets.Metizes().front()->TextData.Weight, QStringLiteral("0,25"));
    }

private:
    // Each drawing as "number: title".
    static QStringList DrawingTitles(const TSheets &sheets)
    {
        QStringList titles;
        for (const auto &drawing : sheets.Drawings())
            titles << drawing->NumberSt + ": " + drawing->Title;
        return titles;
    }
};

QTEST_GUILESS_MAIN(TestSheetsText)
#include "tst_sheetstext.moc"
