/*
 * Checks how Calculate fills a mark's enumeration against the mark it names as its source: the
 * text, the count and weight of the repeated positions, whether all of them are selected, and
 * which IsEnumerated flags survive. Most tests load the shared fixture, change a mark, recalculate
 * and read the results back. The last test calls the text and correction methods directly. Options
 * are reset before each test.
 */
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/DocumentFixture.h"

#include <QtTest>

using fixtures::FillFixture;
using fixtures::NewDocument;
using fixtures::NewMark;

namespace {

// Collects the flagged mark positions in the order PositionsList gives them, which the expected
// lists in the tests rely on.
QStringList EnumeratedNames(const TMark &mark)
{
    QStringList names;
    for (const auto &markPosition : mark.PositionsList())
        if (markPosition->IsEnumerated)
            names << markPosition->Name;
    return names;
}

}  // namespace

class EnumerationTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so options changed in one test never reach the next.
    void init() { options = {.RoundingType = TRoundingType(1)}; }  // masses to tenths

    void fixtureTexts_data();
    void fixtureTexts();
    void deletedSourceClearsEnumeration();
    void changedCountsClearFlags();
    void sourceWithoutPositionsStays();
    void everyPositionOfALargerSource();
    void missingPositionKeepsItsFlag();
    void standaloneTextWithoutSource();

private:
    TCalculationOptions options;
};

void EnumerationTest::fixtureTexts_data()
{
    QTest::addColumn<bool>("considerMetiz");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("weight");
    QTest::addColumn<bool>("allSelected");
    QTest::addColumn<QStringList>("flags");
    // Mark М4 repeats every position of М1, two of them with mirrored counts.
    QTest::newRow("piece items left out") << false << true << "Поз. 1, 3 по М1" << 2 << 39.0 << false << QStringList{"1", "3"};
    // With ConsiderMetizInMark on, position 5 joins the enumeration: the count goes from 2 to 3
    // and the weight from 39.0 to 39.48, so position 5 adds 0.48 and every position of М1 is
    // covered.
    QTest::newRow("mirrored") << true << true << "Обратна М1" << 3 << 39.48 << true << QStringList{"1", "3", "5"};
    QTest::newRow("same") << true << false << "Все позиции по М1" << 3 << 39.48 << true << QStringList{"1", "3", "5"};
}

void EnumerationTest::fixtureTexts()
{
    QFETCH(bool, considerMetiz);
    QFETCH(bool, inverse);
    options.ConsiderMetizInMark = considerMetiz;
    auto document = NewDocument(options);
    FillFixture(*document);
    PMark m4 = document->Marks_GetMarkByName("М4");
    m4->SetEnumerationIsInverse(inverse);
    // Inverse is set before Calculate, which builds the text, count, weight and flags checked
    // below.
    document->Calculate(options);

    QTEST(m4->EnumerationText(), "text");
    QTEST(m4->EnumerationPositoinsCount(), "count");
    QTEST(m4->EnumerationPositionsWeight(), "weight");
    QTEST(m4->EnumerationAllSelected(), "allSelected");
    QTEST(EnumeratedNames(*m4), "flags");
    QCOMPARE(m4->EnumerationMarkName(), QStringLiteral("М1"));

    // М2 gives the same text in every row, since only М4's inverse setting varies; М1, the source
    // itself, gets no text and no flags.
    const TMark *m2 = document->Marks_GetMarkByName("М2");
    QCOMPARE(m2->EnumerationText(), QStringLiteral("Поз. 1, 3 по М1"));
    QCOMPARE(m2->EnumerationPositionsWeight(), 39.0);
    QVERIFY(!m2->EnumerationAllSelected());
    const TMark *m1 = document->Marks_GetMarkByName("М1");
    QVERIFY(m1->EnumerationText().isEmpty());
    QCOMPARE(EnumeratedNames(*m1), QStringList());
}

void EnumerationTest::deletedSourceClearsEnumeration()
{
    options.ConsiderMetizInMark = true;  // М4 then repeats every position of М1
    auto document = NewDocument(options);
    FillFixture(*document);
    document->Calculate(options);
    QVERIFY(document->Marks_GetMarkByName("М4")->EnumerationAllSelected());
    // Marks_Delete is given М1's index plus one, matching the one-based by-index calls.
    document->Marks_Delete(document->Marks_GetMarkIndexByName("М1") + 1);
    document->Calculate(options);
    // Both marks that took М1 as their source lose every part of the enumeration once it is gone.
    for (const char *name : {"М2", "М4"}) {
        const TMark *mark = document->Marks_GetMarkByName(name);
        QVERIFY(mark->EnumerationMarkName().isEmpty());
        QVERIFY(mark->EnumerationText().isEmpty());
        QCOMPARE(mark->EnumerationPositoinsCount(), 0);
        QVERIFY(!mark->EnumerationAllSelected());
        QCOMPARE(EnumeratedNames(*mark), QStringList());
    }
}

void EnumerationTest::changedCountsClearFlags()
{
    auto document = NewDocument(options);
    FillFixture(*document);
    PMark m1 = document->Marks_GetMarkByName("М1");
    const TMark *m2 = document->Marks_GetMarkByName("М2");
    // A count in М1 that no longer matches М2's position 1 clears that flag at the next Calculate,
    // while position 3 still matches and keeps its flag.
    m1->GetMarkPositionbyName("1")->Count_T = 3;
    document->Calculate(options);
    QCOMPARE(EnumeratedNames(*m2), QStringList{"3"});
    QCOMPARE(m2->EnumerationText(), QStringLiteral("Поз. 3 по М1"));

    m1->GetMarkPositionbyName("1")->Count_T = 2;  // flags once cleared stay cleared
    // Now position 3 mismatches too; with no flag left, Calculate also drops the source name and
    // the text.
    m1->GetMarkPositionbyName("3")->Count_N = 2;
    document->Calculate(options);
    QCOMPARE(EnumeratedNames(*m2), QStringList());
    QVERIFY(m2->EnumerationMarkName().isEmpty());
    QVERIFY(m2->EnumerationText().isEmpty());
}

void EnumerationTest::sourceWithoutPositionsStays()
{
    auto document = NewDocument(options);
    FillFixture(*document);
    PMark a1 = document->Marks_GetMarkByName("А1");
    // А1 gets a source but no flag is set here; Calculate keeps the name while the text stays
    // empty.
    a1->SetEnumerationMarkName("М1");
    document->Calculate(options);
    QCOMPARE(a1->EnumerationMarkName(), QStringLiteral("М1"));
    QVERIFY(a1->EnumerationText().isEmpty());
}

void EnumerationTest::everyPositionOfALargerSource()
{
    auto document = NewDocument(options);
    FillFixture(*document);
    PMark m5 = NewMark(*document, "М5", 1, {{"1", 2, 0}});
    m5->SetEnumerationMarkName("М1");
    m5->GetMarkPosition(1)->IsEnumerated = true;
    document->Calculate(options);
    QCOMPARE(m5->EnumerationText(), QStringLiteral("Поз. 1 по М1"));
    // М5 flags its single position, but М1 has more, so the text names the position rather than
    // all of them and AllSelected stays false.
    QVERIFY(!m5->EnumerationAllSelected());
}

void EnumerationTest::missingPositionKeepsItsFlag()
{
    auto document = NewDocument(options);
    FillFixture(*document);
    PMark m1 = document->Marks_GetMarkByName("М1");
    m1->AddPosition("99");
    PMark m6 = NewMark(*document, "М6", 1, {{"99", 1, 0}, {"1", 2, 0}});
    m6->SetEnumerationMarkName("М1");
    m6->GetMarkPosition(1)->IsEnumerated = true;
    m6->GetMarkPosition(2)->IsEnumerated = true;
    document->Calculate(options);
    // The flag on 99 is kept, yet only position 1 goes into the text and into the count of 1.
    QCOMPARE(EnumeratedNames(*m6), (QStringList{"1", "99"}));
    QCOMPARE(m6->EnumerationText(), QStringLiteral("Поз. 1 по М1"));
    QCOMPARE(m6->EnumerationPositoinsCount(), 1);
}

void EnumerationTest::standaloneTextWithoutSource()
{
    auto document = NewDocument(options);
    fixtures::AddCalculated(*document, fixtures::MakeUsual("1", 1, 1.0, 1000), options);
    PMark mark = NewMark(*document, "М1", 1, {{"1", 1, 0}});
    mark->SetEnumerationMarkName("Б7");
    mark->GetMarkPosition(1)->IsEnumerated = true;
    // The text is written from the flags even though Б7 names no mark; only
    // Marks_CorrectEnumerationInMark then clears the unknown source.
    document->Marks_GenerateEnumerationTextInMark(mark);
    QCOMPARE(mark->EnumerationText(), QStringLiteral("Поз. 1 по Б7"));
    document->Marks_CorrectEnumerationInMark(mark);
    QVERIFY(mark->EnumerationMarkName().isEmpty());
    // These pass only if both methods take a null mark without failing.
    document->Marks_CorrectEnumerationInMark(nullptr);
    document->Marks_GenerateEnumerationTextInMark(nullptr);
}

QTEST_GUILESS_MAIN(EnumerationTest)
#include "tst_enumeration.moc"
