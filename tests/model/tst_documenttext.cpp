/*
 * Checks TDocumentText, which writes a document as text, against the text SaveXmlText makes from
 * the DOM that XML_SaveData fills. The two must match byte for byte, for empty and filled
 * documents and for awkward strings. One writer object is reused across writes, and the texts it
 * keeps must be used again only for records that have not changed. WrittenPositionLength and
 * WrittenMarkLength must give the length of exactly the writer's text of a record, and 0 for any
 * other text, even one that reads as the same values.
 */
#include "model/DocumentText.h"
#include "model/WrittenTextCheck.h"
#include "model/XmlValues.h"
#include "support/DocumentFiles.h"

#include <QtTest>

#include <functional>

using namespace fixtures;

namespace {

// A document whose DOM the test can still read after handing it over.
struct TOpenDocument {
    // The raw pointer is taken before the unique_ptr is moved into the document, which then owns
    // the DOM, so dom is valid only as long as document lives. Clear starts the document empty.
    TOpenDocument()
    {
        auto owned = std::make_unique<pugi::xml_document>();
        dom = owned.get();
        document = std::make_unique<TSpecification>(std::move(owned));
        document->Clear();
    }

    // The text of the DOM that XML_SaveData builds.
    QByteArray DomText()
    {
        // XML_SaveData must run first so that the DOM shows the records as they are at the time of
        // the call.
        document->XML_SaveData();
        return SaveXmlText(*dom);
    }

    pugi::xml_document *dom = nullptr;
    std::unique_ptr<TSpecification> document;
};

// Texts that the XML escapes in every way it knows.
QString Awkward(int i)
{
    // The control character runs from 1 to 31 with i: i = 0 gives 1 and i = 31 gives 1 again.
    // 0xDC00 is a lone low surrogate and 0x7F the delete character; they sit next to a Cyrillic
    // letter and a character outside the Basic Multilingual Plane.
    return QStringLiteral("a<&>\"'\t\n\r") + QChar(ushort(1 + i % 31)) + QStringLiteral("Ж𝄞") + QChar(0xDC00)
        + QChar(0x7F);
}

}  // namespace

class DocumentTextTest : public QObject {
    Q_OBJECT

private slots:

    void emptyDocument();
    void textsOfEveryKind();
    void keptTextFollowsEdits_data();
    void keptTextFollowsEdits();
    void writersTextIsRecognised();
    void otherTextsAreNot_data();
    void otherTextsAreNot();
};

void DocumentTextTest::emptyDocument()
{
    // The same writer is used for both writes, so the second write, after a mark with no positions
    // is added, runs with whatever the writer kept from the first.
    TOpenDocument open;
    TDocumentText text;
    QCOMPARE(text.Write(*open.document).Text(), open.DomText());
    NewMark(*open.document, QStringLiteral("М1"), 1, {});
    QCOMPARE(text.Write(*open.document).Text(), open.DomText());
}

void DocumentTextTest::textsOfEveryKind()
{
    TOpenDocument open;
    FillDocument(*open.document);
    open.document->SetDrawingNote(Awkward(0));
    // Positions are numbered from 1. Each position gets its own awkward texts, with offsets so
    // that the fields differ.
    for (int i = 1; i <= open.document->GlobalPositionsCount(); ++i) {
        PPosition p = open.document->GetGlobalPosition(i);
        p->Note = Awkward(i);
        p->Profile.Usual.Steel.Info = Awkward(i + 7);
        // The curved note has a zero character with more text after it.
        p->Profile.Curved.Note = Awkward(i + 13) + QChar(0) + QStringLiteral("не пишется");
    }
    PMark mark = open.document->Marks_GetMarkByIndex(1);
    // Blanks are added on both sides of the mark name.
    mark->Name = QStringLiteral("  ") + mark->Name + QStringLiteral(" ");
    mark->Description = Awkward(20);
    TDocumentText text;
    QCOMPARE(text.Write(*open.document).Text(), open.DomText());
}

// Each row is one edit to a filled document. The rows touch positions, marks, their sub-records
// and document-wide values such as the drawing number and the ratios.
void DocumentTextTest::keptTextFollowsEdits_data()
{
    using TEdit = std::function<void(TSpecification &)>;
    QTest::addColumn<TEdit>("edit");
    QTest::newRow("length") << TEdit([](TSpecification &d) { d.GetGlobalPosition(2)->Length += 1; });
    QTest::newRow("real area") << TEdit([](TSpecification &d) { d.GetGlobalPosition(2)->AreaReal = 1e-5; });
    QTest::newRow("bent section") << TEdit([](TSpecification &d) { d.GetGlobalPosition(3)->Profile.Curved.Radius = 8; });
    // A field of the sub-record the row calls unused must still reach the text, because the test
    // requires the output to change.
    QTest::newRow("unused sub-record") << TEdit([](TSpecification &d) { d.GetGlobalPosition(1)->Profile.Curved.GOST = "x"; });
    QTest::newRow("steel") << TEdit([](TSpecification &d) { d.GetGlobalPosition(4)->Profile.Usual.Steel.Name = "C345"; });
    QTest::newRow("position renamed") << TEdit([](TSpecification &d) {
        d.GetGlobalPosition(4)->Name = QStringLiteral("40");
        // The sort after the rename may move the position in the list, so kept texts must follow
        // the records and not their places.
        d.SortGlobalPositions();
    });
    QTest::newRow("position deleted") << TEdit([](TSpecification &d) { d.DeleteGlobalPosition(1); });
    QTest::newRow("position added") << TEdit([](TSpecification &d) { AddCalculated(d, MakeUsual("0", 1, 1, 10)); });
    QTest::newRow("all positions deleted") << TEdit([](TSpecification &d) { d.ClearGlobalPositions(); });
    QTest::newRow("mark count") << TEdit([](TSpecification &d) { d.Marks_GetMarkByIndex(1)->SetCount(7); });
    QTest::newRow("mark position count") << TEdit([](TSpecification &d) {
        d.Marks_GetMarkByIndex(1)->GetMarkPosition(1)->Count_N = 9;
    });
    QTest::newRow("enumerated flag") << TEdit([](TSpecification &d) {
        d.Marks_GetMarkByIndex(1)->GetMarkPosition(2)->IsEnumerated = true;
    });
    QTest::newRow("mark position added") << TEdit([](TSpecification &d) {
        d.Marks_GetMarkByIndex(2)->AddPosition(QStringLiteral("1"));
    });
    QTest::newRow("mark renamed") << TEdit([](TSpecification &d) { d.Marks_GetMarkByIndex(2)->Name = "К2"; });
    QTest::newRow("mark note") << TEdit([](TSpecification &d) { d.Marks_GetMarkByIndex(1)->Note = "н"; });
    QTest::newRow("mark deleted") << TEdit([](TSpecification &d) { d.Marks_Delete(1); });
    QTest::newRow("all marks deleted") << TEdit([](TSpecification &d) { d.Marks_Clear(); });
    QTest::newRow("drawing number") << TEdit([](TSpecification &d) { d.SetDrawingNumber("КМД-2"); });
    QTest::newRow("weld ratio") << TEdit([](TSpecification &d) { d.SetCommonWeldRatio(0.02); });
    QTest::newRow("document read anew") << TEdit([](TSpecification &d) {
        // Clear and FillDocument build new records that match the old ones except for one length.
        d.Clear();
        FillDocument(d);
        d.GetGlobalPosition(1)->Length = 1;
    });
    QTest::newRow("heavier ratio") << TEdit([](TSpecification &d) { d.SetHeavierRatio(1.3); });
}

// Each kept text is used again only while its record is as it was.
void DocumentTextTest::keptTextFollowsEdits()
{
    QFETCH(std::function<void(TSpecification &)>, edit);
    TOpenDocument open;
    FillDocument(*open.document);
    TDocumentText text;
    // The first Write fills the writer's kept texts. Comparing both writes with the DOM, and with
    // each other, shows that the edit reached the output instead of a kept text.
    const QByteArray before = text.Write(*open.document).Text();
    QCOMPARE(before, open.DomText());
    edit(*open.document);
    const QByteArray after = text.Write(*open.document).Text();
    QCOMPARE(after, open.DomText());
    QVERIFY(after != before);
}

namespace {

// The writer's text of each position and mark of the document, in list order.
QList<QByteArray> ElementTexts(TOpenDocument &open)
{
    const QByteArray whole = open.DomText();
    QList<QByteArray> elements;
    for (const char *list : {"Positions", "Marks"}) {
        // The list starts after its opening line, whose "\t<" and ">\n" add 4 bytes to the name,
        // so for Positions begin is 13 bytes past the match.
        const qsizetype begin = whole.indexOf(QByteArray("\t<") + list + ">\n") + qsizetype(std::strlen(list)) + 4;
        const qsizetype end = whole.indexOf(QByteArray("\t</") + list + ">\n");
        // split drops the line breaks, so each line gets its '\n' back. A line with two tabs and
        // an opening tag starts a record; deeper lines and closing lines belong to the last
        // record. The empty piece after the final break is skipped.
        for (const QByteArray &line : whole.mid(begin, end - begin).split('\n')) {
            if (line.startsWith("\t\t<") && !line.startsWith("\t\t</"))
                elements.append(line + '\n');
            else if (!line.isEmpty())
                elements.last() += line + '\n';
        }
    }
    return elements;
}

qsizetype WrittenLength(const TSpecification &document, int element, const QByteArray &text)
{
    const int positions = document.GlobalPositionsCount();
    // Elements count the positions first, from 0, and then the marks: with four positions, element
    // 3 is position 4 and element 5 is mark 2.
    return element < positions ? WrittenPositionLength(text, *document.GetGlobalPosition(element + 1))
                               : WrittenMarkLength(text, *document.Marks_GetMarkByIndex(element - positions + 1));
}

}  // namespace

// The writer's text of every record is taken as it is, up to its last line
// break and no further, whatever follows.
void DocumentTextTest::writersTextIsRecognised()
{
    TOpenDocument open;
    FillDocument(*open.document);
    // A mark with no positions adds a record of another shape.
    NewMark(*open.document, QStringLiteral("Пустая"), 1, {});
    // Characters that stand as they are: in a text quotes, in an attribute
    // also ">".
    open.document->GetGlobalPosition(1)->Note = QStringLiteral("Ж𝄞 \"'");
    open.document->GetGlobalPosition(1)->Profile.Usual.Steel.Info = QStringLiteral("a > b '");
    // These values test number formatting: 0.3 has no exact binary form, followed by a
    // fifteen-digit integer, a small area, a long fraction and a number with digits on both sides
    // of the point.
    open.document->GetGlobalPosition(2)->Length = 0.3;
    open.document->GetGlobalPosition(3)->Length = 123456789012345;
    open.document->GetGlobalPosition(4)->AreaReal = 0.0001;
    open.document->GetGlobalPosition(4)->Profile.Curved.Thickness = 0.000123456789012345;
    open.document->GetGlobalPosition(4)->Profile.Curved.Width1 = 98765.4321;
    const QList<QByteArray> elements = ElementTexts(open);
    // There must be one text for each position and each mark, so ElementTexts has split the lists
    // correctly.
    QCOMPARE(elements.size(), open.document->GlobalPositionsCount() + open.document->Marks_GetCount());
    for (int i = 0; i < elements.size(); ++i) {
        QCOMPARE(WrittenLength(*open.document, i, elements[i]), elements[i].size());
        // The start of a following record after the last line break must not make the match
        // longer.
        QCOMPARE(WrittenLength(*open.document, i, elements[i] + "\t\t<Position"), elements[i].size());
    }
}

void DocumentTextTest::otherTextsAreNot_data()
{
    using TEdit = std::function<void(TSpecification &)>;
    // element indexes ElementTexts, from is replaced by to in that text, and edit changes the
    // document after the text is taken.
    QTest::addColumn<int>("element");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<TEdit>("edit");
    const TEdit none = [](TSpecification &) {};
    // In rows whose edit does nothing, the changed text reads as the same number, flag, letter or
    // layout, so a match must hold the exact bytes.
    QTest::newRow("another amount") << 0 << QByteArray("length=\"1250\"") << QByteArray("length=\"1251\"") << none;
    QTest::newRow("a point") << 0 << QByteArray("length=\"1250\"") << QByteArray("length=\"1250.0\"") << none;
    QTest::newRow("a leading zero") << 0 << QByteArray("length=\"1250\"") << QByteArray("length=\"01250\"") << none;
    QTest::newRow("an exponent") << 0 << QByteArray("length=\"1250\"") << QByteArray("length=\"1.25E3\"") << none;
    QTest::newRow("a zero written out") << 0 << QByteArray("width=\"0\"") << QByteArray("width=\"0.0\"") << none;
    QTest::newRow("a trailing zero") << 1 << QByteArray("area_real=\"0.09\"") << QByteArray("area_real=\"0.090\"") << none;
    QTest::newRow("sixteen digits") << 1 << QByteArray("area_real=\"0.09\"") << QByteArray("area_real=\"0.09000000000000001\"") << none;
    QTest::newRow("a plus sign") << 3 << QByteArray("kind=\"13\"") << QByteArray("kind=\"+13\"") << none;
    QTest::newRow("a letter case") << 2 << QByteArray("is_curved=\"True\"") << QByteArray("is_curved=\"true\"") << none;
    QTest::newRow("a blank") << 0 << QByteArray("\" width") << QByteArray("\"  width") << none;
    QTest::newRow("other indenting") << 0 << QByteArray("\t\t\t<Note") << QByteArray("\t\t  <Note") << none;
    QTest::newRow("another order") << 0 << QByteArray("width=\"0\" length=\"1250\"") << QByteArray("length=\"1250\" width=\"0\"") << none;
    QTest::newRow("an escaped letter") << 0 << QByteArray("\"C245\"") << QByteArray("\"&#67;245\"") << none;
    QTest::newRow("a letter in two bytes") << 0 << QByteArray("\"C245\"") << QByteArray("\"\xC1\x83" "245\"") << none;
    QTest::newRow("a cut letter") << 0 << QByteArray("\xD0\x93") << QByteArray("\xD0") << none;
    QTest::newRow("a cut element") << 0 << QByteArray("\t\t</Position>\n") << QByteArray("\t\t</Position>") << none;
    QTest::newRow("an empty element written open") << 4 << QByteArray("/>") << QByteArray("></Mark>") << none;
    QTest::newRow("a note with blanks") << 2 << QByteArray("<Note>") << QByteArray("<Note> ") << none;
    // An empty from leaves the text as written, and only the record changes.
    QTest::newRow("the record changed") << 0 << QByteArray() << QByteArray() << TEdit([](TSpecification &d) {
        d.GetGlobalPosition(1)->Length = 1251;
    });
    // The record and the text both hold "C<245", but the writer would escape the '<', so the text
    // with it left as it is is not the writer's text.
    QTest::newRow("a text the writer escapes") << 0 << QByteArray("\"C245\"") << QByteArray("\"C<245\"") << TEdit([](TSpecification &d) {
        d.GetGlobalPosition(1)->Profile.Usual.Steel.Name = QStringLiteral("C<245");
    });
    // The record and the text both hold " Б1", but the writer trims the name, so a text that keeps
    // the blank is not the writer's text.
    QTest::newRow("a name the writer trims") << 4 << QByteArray("name=\"Б1\"") << QByteArray("name=\" Б1\"") << TEdit([](TSpecification &d) {
        d.Marks_GetMarkByName(QStringLiteral("Б1"))->Name = QStringLiteral(" Б1");
    });
    QTest::newRow("a mark position count") << 4 << QByteArray("count_t=\"8\"") << QByteArray("count_t=\"9\"") << none;
}

// A text that is not exactly the writer's text of the record is not taken
// for it, even where it would read as the same record.
void DocumentTextTest::otherTextsAreNot()
{
    QFETCH(int, element);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(std::function<void(TSpecification &)>, edit);
    TOpenDocument open;
    FillDocument(*open.document);
    // The text is taken before the edit, so it is the writer's text of the unedited record.
    QByteArray text = ElementTexts(open).at(element);
    if (!from.isEmpty()) {
        // This makes sure that from occurs, so every row that names one really changes the text.
        QVERIFY(text.contains(from));
        text.replace(from, to);
    }
    edit(*open.document);
    // A result of 0 means the text is not taken as the record's written text.
    QCOMPARE(WrittenLength(*open.document, element, text), 0);
}

QTEST_GUILESS_MAIN(DocumentTextTest)
#include "tst_documenttext.moc"
