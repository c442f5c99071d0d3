#include "model/DocumentText.h"
#include "model/XmlValues.h"
#include "support/DocumentFiles.h"

#include <QtTest>

#include <functional>

using namespace fixtures;

namespace {

// A document whose DOM the test can still read after handing it over.
struct TOpenDocument {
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
        document->XML_SaveData();
        return SaveXmlText(*dom);
    }

    pugi::xml_document *dom = nullptr;
    std::unique_ptr<TSpecification> document;
};

// Texts that the XML escapes in every way it knows.
QString Awkward(int i)
{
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
};

void DocumentTextTest::emptyDocument()
{
    TOpenDocument open;
    TDocumentText text;
    QCOMPARE(text.Write(*open.document), open.DomText());
    NewMark(*open.document, QStringLiteral("М1"), 1, {});
    QCOMPARE(text.Write(*open.document), open.DomText());
}

void DocumentTextTest::textsOfEveryKind()
{
    TOpenDocument open;
    FillDocument(*open.document);
    open.document->SetDrawingNote(Awkward(0));
    for (int i = 1; i <= open.document->GlobalPositionsCount(); ++i) {
        PPosition p = open.document->GetGlobalPosition(i);
        p->Note = Awkward(i);
        p->Profile.Usual.Steel.Info = Awkward(i + 7);
        p->Profile.Curved.Note = Awkward(i + 13) + QChar(0) + QStringLiteral("не пишется");
    }
    PMark mark = open.document->Marks_GetMarkByIndex(1);
    mark->Name = QStringLiteral("  ") + mark->Name + QStringLiteral(" ");
    mark->Description = Awkward(20);
    TDocumentText text;
    QCOMPARE(text.Write(*open.document), open.DomText());
}

void DocumentTextTest::keptTextFollowsEdits_data()
{
    using TEdit = std::function<void(TSpecification &)>;
    QTest::addColumn<TEdit>("edit");
    QTest::newRow("length") << TEdit([](TSpecification &d) { d.GetGlobalPosition(2)->Length += 1; });
    QTest::newRow("real area") << TEdit([](TSpecification &d) { d.GetGlobalPosition(2)->AreaReal = 1e-5; });
    QTest::newRow("bent section") << TEdit([](TSpecification &d) { d.GetGlobalPosition(3)->Profile.Curved.Radius = 8; });
    QTest::newRow("unused sub-record") << TEdit([](TSpecification &d) { d.GetGlobalPosition(1)->Profile.Curved.GOST = "x"; });
    QTest::newRow("steel") << TEdit([](TSpecification &d) { d.GetGlobalPosition(4)->Profile.Usual.Steel.Name = "C345"; });
    QTest::newRow("position renamed") << TEdit([](TSpecification &d) {
        d.GetGlobalPosition(4)->Name = QStringLiteral("40");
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
    const QByteArray before = text.Write(*open.document);
    QCOMPARE(before, open.DomText());
    edit(*open.document);
    const QByteArray after = text.Write(*open.document);
    QCOMPARE(after, open.DomText());
    QVERIFY(after != before);
}

QTEST_GUILESS_MAIN(DocumentTextTest)
#include "tst_documenttext.moc"
