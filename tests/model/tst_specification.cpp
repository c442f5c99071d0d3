/*
 * Qt Test cases for TSpecification. Each slot builds a fresh document through the fixtures helpers
 * and fills it with the shared fixture or a few hand-made positions and marks. It then runs
 * Calculate with the options that init resets, and compares mark weights, document totals, the
 * metal and Metiz takeoffs and position reference counts. The helpers in the anonymous namespace
 * flatten marks and takeoff rows into strings, so one comparison checks a whole list. Marks, metal
 * and Metiz are read by one-based index from 1 to the count. Several slots calculate twice to show
 * that a second run rebuilds its results instead of adding to them.
 */
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/MessageRecorder.h"
#include "support/DocumentFixture.h"
#include "support/ModelFixtures.h"

#include <QtTest>

#include <memory>

using fixtures::FillFixture;
using fixtures::MakeUsual;
using fixtures::NewDocument;
using fixtures::NewMark;

namespace {

// Lists mark names in the document's stored order, walking the one-based index from 1 up to
// Marks_GetCount inclusive.
QStringList MarkNames(const TSpecification &document)
{
    QStringList names;
    for (int i = 1; i <= document.Marks_GetCount(); ++i)
        names << document.Marks_GetMarkByIndex(i)->Name;
    return names;
}

// Turns the metal takeoff into one space-separated row per entry so a data column can hold the
// whole expected list; rows are joined by a bare newline with none after the last.
QString MetalRows(const TSpecification &document)
{
    QStringList rows;
    for (int i = 1; i <= document.Metal_GetCount(); ++i) {
        const TMetal *m = document.Metal_GetMetalByIndex(i);
        // The first arg fills %1 with Kind, the three-string arg fills %2 to %4, and the last
        // fills %5 with Weight in QString::arg's default number format, so a weight of 8.0 prints
        // as 8, as the expected rows show.
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(m->Kind).arg(m->ProfileName, m->Steel.Name, m->GOST).arg(m->Weight);
    }
    return rows.join(QLatin1Char('\n'));
}

QString MetizRows(const TSpecification &document)
{
    QStringList rows;
    for (int i = 1; i <= document.Metiz_GetCount(); ++i) {
        const TMetiz *m = document.Metiz_GetMetizByIndex(i);
        // Name and steel fill %1 and %2, then Count, Weight, CommonWeight and GOST fill %3 to %6
        // in that order, giving the pipe-separated rows compared in fixtureFasteners.
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(m->Name, m->Steel.Name).arg(m->Count).arg(m->Weight).arg(m->CommonWeight).arg(m->GOST);
    }
    return rows.join(QLatin1Char('\n'));
}

}  // namespace

class SpecificationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, so each one starts with
    // only RoundingType set and all other options at their defaults; type 1 is the row labelled
    // "none" in roundingTypes_data.
    void init() { options = {.RoundingType = TRoundingType(1)}; }  // masses to tenths

    void fixtureMarksAndTotals();
    void fixtureMetalTakeoff_data();
    void fixtureMetalTakeoff();
    void fixtureFasteners();
    void fixtureReferencesAndDuplicates();
    void roundingTypes_data();
    void roundingTypes();
    void emptyDocuments();
    void marksWithoutPositionsList();
    void hiddenMarkCountsOnlyInReferences();
    void fastenerTotalRoundedAfterSumming();
    void multipliedCountsIn64Bits();
    void metalOrder();
    void metalAndFastenerMerging();
    void markOrderAndLookups();
    void weldRatio();
    void clearKeepsFileId();
    void updateMarksPositionsInfo();
    void checkPositions();

private:
    // Slots change fields here before building their document; init restores them so nothing
    // carries over to the next slot.
    TCalculationOptions options;
};

// Common weight is weight times the mark count, for example 39.4 × 2 = 78.8 for М1 and 22.1 × 3 =
// 66.3 for М3. The document totals leave out the hidden М3, so neither its 66.3 nor its weld
// appears in them.
void SpecificationTest::fixtureMarksAndTotals()
{
    auto document = NewDocument(options);
    FillFixture(*document);
    document->Calculate(options);

    QCOMPARE(MarkNames(*document), (QStringList{"А1", "Б1", "М1", "М2", "М3", "М4"}));
    struct Expected { const char *name; double pure, weld, weight, common; };
    const Expected expected[] = {
        {"А1", 0, 0, 0, 0},
        {"Б1", 29.9, 0, 29.9, 29.9},          // no weld; position 9 is missing; fasteners left out
        {"М1", 39.0, 0.4, 39.4, 78.8},
        {"М2", 51.3, 0.5, 51.8, 51.8},
        {"М3", 21.9, 0.2, 22.1, 66.3},        // hidden, still calculated
        {"М4", 39.0, 0.4, 39.4, 39.4},
    };
    for (const Expected &e : expected) {
        const TMark *mark = document->Marks_GetMarkByName(e.name);
        // qFuzzyCompare fails whenever one side is zero, so both sides are shifted by 1, which
        // lets the zero weights of А1 and Б1's weld compare.
        QVERIFY2(qFuzzyCompare(1 + mark->PureWeight(), 1 + e.pure), e.name);
        QVERIFY2(qFuzzyCompare(1 + mark->WeldWeight(), 1 + e.weld), e.name);
        QVERIFY2(qFuzzyCompare(1 + mark->Weight(), 1 + e.weight), e.name);
        QVERIFY2(qFuzzyCompare(1 + mark->CommonWeight(), 1 + e.common), e.name);
    }
    QCOMPARE(document->Marks_GetMarkByName("М1")->GetMarkPositionbyName("5")->CommonWeight, 0.48);
    QCOMPARE(document->CommonWeight(), 29.9 + 78.8 + 51.8 + 39.4);
    QCOMPARE(document->CommonWeldWeight(), 2 * 0.4 + 0.5 + 0.4);
    // Matches the sum of the Metiz rows checked in fixtureFasteners: 0.5 + 0.01 + 2.64 + 0.09 =
    // 3.24.
    QCOMPARE(document->CommonMetizWeight(), 3.24);
}

// Both groupings give the same 198.2 total. The 34.2 L50x5 row by section splits into 30.4 in C245
// and 3.8 in C345 by grade, and the 8.5 of the bent section moves to a "-4" row at the end.
void SpecificationTest::fixtureMetalTakeoff_data()
{
    QTest::addColumn<bool>("byProfile");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<double>("total");
    QTest::newRow("by section")
        << true
        << "12 гн.[160x60x4 C255 ГОСТ 19903-74 8.5\n"
           "4 Тр.57х3 C245 ГОСТ 8509-93 8\n"
           "1 L100x8 C245 ГОСТ 8509-93 12.3\n"
           "1 L63x5 C245 ГОСТ 8509-93 9.6\n"
           "1 L50x5 C245 ГОСТ 8509-93 34.2\n"
           "6 -10 C245 ГОСТ 8509-93 125.6"
        << 198.2;
    // A bent section is listed as the sheet it is bent from; grades are kept apart.
    QTest::newRow("by steel grade")
        << false
        << "4 Тр.57х3 C245 ГОСТ 8509-93 8\n"
           "1 L100x8 C245 ГОСТ 8509-93 12.3\n"
           "1 L63x5 C245 ГОСТ 8509-93 9.6\n"
           "1 L50x5 C245 ГОСТ 8509-93 30.4\n"
           "1 L50x5 C345 ГОСТ 8509-93 3.8\n"
           "6 -10 C245 ГОСТ 8509-93 125.6\n"
           "6 -4 C255 ГОСТ 19903-74 8.5"
        << 198.2;
}

// Calculating a second time must give the same rows, so Calculate empties the takeoff before
// rebuilding it rather than adding to the previous run's rows.
void SpecificationTest::fixtureMetalTakeoff()
{
    QFETCH(bool, byProfile);
    options.MetalSampleByProfile = byProfile;
    auto document = NewDocument(options);
    FillFixture(*document);
    document->Calculate(options);
    QTEST(MetalRows(*document), "rows");
    QFETCH(double, total);
    QVERIFY(qFuzzyCompare(document->CommonMetalWeight(), total));
    document->Calculate(options);
    QTEST(MetalRows(*document), "rows");
}

// Both runs must give identical rows, so ConsiderMetizInMark does not change the fastener takeoff
// of the fixture; each CommonWeight is Count × Weight, such as 22 × 0.12 = 2.64.
void SpecificationTest::fixtureFasteners()
{
    for (const bool considerMetiz : {false, true}) {
        options.ConsiderMetizInMark = considerMetiz;
        auto document = NewDocument(options);
        FillFixture(*document);
        document->Calculate(options);
        // Merged by name and standard: the first row keeps its steel; a-z compare without case.
        QCOMPARE(MetizRows(*document), QStringLiteral("anchor M20|C245|1|0.5|0.5|ГОСТ 8509-93\n"
                                                      "Washer 16|C245|1|0.01|0.01|ГОСТ 8509-93\n"
                                                      "Болт М16|C245|22|0.12|2.64|ГОСТ 8509-93\n"
                                                      "Гайка М16|C245|3|0.03|0.09|ГОСТ 8509-93"));
    }
}

// Position 9 is absent from the list, and 15 is kept with zero references. Only 8 and 15 carry
// HasDuplicate, so the duplicate flag does not depend on use.
void SpecificationTest::fixtureReferencesAndDuplicates()
{
    auto document = NewDocument(options);
    FillFixture(*document);
    document->Calculate(options);
    const QList<QPair<QString, int>> references{{"1", 3}, {"2", 2}, {"3", 3}, {"4", 1}, {"5", 2}, {"6", 1}, {"7", 2},
                                                {"8", 1}, {"10", 1}, {"11", 1}, {"13", 1}, {"14", 1}, {"15", 0}};
    for (const auto &[name, count] : references)
        QVERIFY2(document->FindGlobalPosition(name)->ReferenceCount == count, qPrintable(name));
    for (int i = 1; i <= document->GlobalPositionsCount(); ++i) {
        const TPosition *p = document->GetGlobalPosition(i);
        QVERIFY2(p->HasDuplicate == (p->Name == "8" || p->Name == "15"), qPrintable(p->Name));
    }
    // A second Calculate must leave position 1 at 3, not 6, so reference counts are reset before
    // each recount.
    document->Calculate(options);
    QCOMPARE(document->FindGlobalPosition("1")->ReferenceCount, quint16(3));
}

// Unrounded, the mark weighs 5 × 0.3 = 1.5 and the document 3 × 1.5 = 4.5. Type 0 yields 5.0 per
// mark and 15.0 in all. Types 2 and 3 round the mark's 1.5 to 2.0, giving 6.0, but only type 3
// carries that rounding into the metal takeoff; type 2 leaves it at 4.5.
void SpecificationTest::roundingTypes_data()
{
    QTest::addColumn<int>("rounding");
    QTest::addColumn<double>("markWeight");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("metal");
    // 5 pieces of a 0.3 kg part, three marks.
    QTest::newRow("full") << 0 << 5.0 << 15.0 << 15.0;
    QTest::newRow("none") << 1 << 1.5 << 4.5 << 4.5;
    QTest::newRow("partial 1") << 2 << 2.0 << 6.0 << 4.5;
    QTest::newRow("partial 2") << 3 << 2.0 << 6.0 << 6.0;
}

void SpecificationTest::roundingTypes()
{
    QFETCH(int, rounding);
    options.RoundingType = TRoundingType(rounding);
    auto document = NewDocument(options);
    document->AddGlobalPosition(MakeUsual("1", 1, 0.3, 1000));
    NewMark(*document, "1", 3, {{"1", 5, 0}});
    document->Calculate(options);
    QTEST(document->Marks_GetMarkByIndex(1)->Weight(), "markWeight");
    QTEST(document->CommonWeight(), "total");
    QTEST(document->CommonMetalWeight(), "metal");
    QCOMPARE(document->CommonWeldWeight(), 0.0);
}

// Out-of-range indexes, 1 on an empty metal list and 0 on the Metiz list, return null rather than
// failing, and an empty mark list gives an empty string.
void SpecificationTest::emptyDocuments()
{
    auto document = NewDocument(options);
    document->Calculate(options);
    QCOMPARE(document->CommonWeight(), 0.0);
    QCOMPARE(document->Metal_GetCount(), 0);
    QCOMPARE(document->Metiz_GetCount(), 0);
    QVERIFY(!document->Metal_GetMetalByIndex(1));
    QVERIFY(!document->Metiz_GetMetizByIndex(0));
    QCOMPARE(document->Marks_GetList(), QString());

    // Positions without marks: parts are calculated, nothing else.
    auto owned = MakeUsual("1", 1, 3.0, 1000);
    // The raw pointer is taken before the unique_ptr is moved into the document, so the test can
    // still read the position the document now owns.
    PPosition p = owned.get();
    p->ReferenceCount = 4;
    document->AddGlobalPosition(std::move(owned));
    // Calculate computes the position's own Weight and resets the preset ReferenceCount of 4 to 0
    // because no mark uses it; the document total stays 0 since only marks contribute.
    document->Calculate(options);
    QCOMPARE(p->Weight, 3.0);
    QCOMPARE(p->ReferenceCount, quint16(0));
    QCOMPARE(document->CommonWeight(), 0.0);
}

// Once the global positions are cleared, Calculate yields no totals or metal and does not touch
// the mark, so the mark keeps the weight of 3.0 from before.
void SpecificationTest::marksWithoutPositionsList()
{
    auto document = NewDocument(options);
    fixtures::AddCalculated(*document, MakeUsual("1", 1, 3.0, 1000), options);
    NewMark(*document, "М1", 2, {{"1", 1, 0}});
    QCOMPARE(document->Marks_GetMarkByIndex(1)->Weight(), 3.0);
    document->ClearGlobalPositions();
    document->Calculate(options);
    QCOMPARE(document->CommonWeight(), 0.0);
    QCOMPARE(document->Metal_GetCount(), 0);
    QCOMPARE(document->Marks_GetMarkByIndex(1)->Weight(), 3.0);  // not recalculated
}

// A hidden mark adds nothing to weights, weld, metal or Metiz, yet its own weight is calculated.
// Its position still counts it once, even though the mark's count is 2.
void SpecificationTest::hiddenMarkCountsOnlyInReferences()
{
    auto document = NewDocument(options);
    document->AddGlobalPosition(MakeUsual("1", 1, 3.0, 1000));
    document->AddGlobalPosition(MakeUsual("2", 13, 0.1, 0, 0, "Болт"));
    NewMark(*document, "М1", 2, {{"1", 1, 0}, {"2", 1, 0}})->SetIsHidden(true);
    document->Calculate(options);
    QCOMPARE(document->CommonWeight(), 0.0);
    QCOMPARE(document->CommonWeldWeight(), 0.0);
    QCOMPARE(document->Metal_GetCount(), 0);
    QCOMPARE(document->Metiz_GetCount(), 0);
    QCOMPARE(document->FindGlobalPosition("1")->ReferenceCount, quint16(1));
    QCOMPARE(document->Marks_GetMarkByIndex(1)->Weight(), 3.0);
}

// Each entry weighs 0.004, and the Metiz total is rounded to hundredths. One entry alone gives
// 0.0, while two sum to 0.008 and round to 0.01; rounding each entry first would give 0.0.
void SpecificationTest::fastenerTotalRoundedAfterSumming()
{
    auto document = NewDocument(options);
    document->AddGlobalPosition(MakeUsual("1", 13, 0.004, 0, 0, "Шайба 6"));
    document->AddGlobalPosition(MakeUsual("2", 13, 0.004, 0, 0, "Шайба 8"));
    NewMark(*document, "М1", 1, {{"1", 1, 0}});
    document->Calculate(options);
    QCOMPARE(document->CommonMetizWeight(), 0.0);
    document->Marks_GetMarkByIndex(1)->AddPosition("2");
    document->Calculate(options);
    QCOMPARE(document->Metiz_GetCount(), 2);
    QCOMPARE(document->CommonMetizWeight(), 0.01);
}

// 4294967295 is the largest unsigned 32-bit value, so the expected Metiz count of 6 × 4294967295,
// about 2.6 × 10^10, needs 64 bits. Only М1 uses the 1.0 kg position, so the metal and document
// totals equal one mark count.
void SpecificationTest::multipliedCountsIn64Bits()
{
    auto document = NewDocument(options);
    document->AddGlobalPosition(MakeUsual("1", 13, 0.001, 0, 0, "Заклепка"));
    document->AddGlobalPosition(MakeUsual("2", 1, 1.0, 1000));
    NewMark(*document, "М1", 4294967295u, {{"1", 2, 1}, {"2", 1, 0}});
    NewMark(*document, "М2", 4294967295u, {{"1", 3, 0}});
    document->Calculate(options);
    QCOMPARE(document->Metiz_GetMetizByIndex(1)->Count, qint64(2) * 3 * 4294967295LL);
    QCOMPARE(document->Metal_GetMetalByIndex(1)->Weight, 4294967295.0);
    QCOMPARE(document->CommonWeight(), 4294967295.0 * 1.0);
}

// Metal_Sort groups by kind in a fixed, non-numeric order, as the expected list shows: 3, 8, 2,
// 12, 7, 4, 5, 10, 1, 11, 9, 6, 13, then 0.
void SpecificationTest::metalOrder()
{
    auto document = NewDocument(options);
    const QList<QPair<int, QString>> added{{1, "L50x5"}, {1, "L63x5"}, {6, "-10"}, {1, "L100x8"}, {4, "Тр.57х3"},
                                           {13, "Болт"},  {0, "Прочее"}, {9, "пол.10"}, {11, "гн.L50x4"}, {3, "][10"},
                                           {8, "Т20"},    {2, "[12"},    {12, "гн.[100"}, {7, "кр.20"}, {5, "кв.тр.40"},
                                           {10, "квадр.12"}, {1, "l70x5"}, {1, "L70x6"}};
    for (const auto &[kind, name] : added)
        document->Metal_Add(std::make_unique<TMetal>(TMetal{quint8(kind), name, {}, {}, 1.0}));
    document->Metal_Sort();
    QStringList names;
    for (int i = 1; i <= document->Metal_GetCount(); ++i)
        names << document->Metal_GetMetalByIndex(i)->ProfileName;
    // The lower-case l70x5 breaks the run of L names: each run descends by number.
    QCOMPARE(names, (QStringList{"][10", "Т20", "[12", "гн.[100", "кр.20", "Тр.57х3", "кв.тр.40", "квадр.12", "L100x8",
                                  "L63x5", "L50x5", "l70x5", "L70x6", "гн.L50x4", "пол.10", "-10", "Болт", "Прочее"}));
    // Metal_IsExist returns a zero-based index or -1. L63x5 is tenth in the sorted list, hence 9;
    // the same profile under another kind is not found.
    QCOMPARE(document->Metal_IsExist(TMetal{1, "L63x5", {}, {}, 0}), 9);
    QCOMPARE(document->Metal_IsExist(TMetal{6, "L63x5", {}, {}, 0}), -1);
}

// Grouped by profile, steel is ignored, so C245 and C345 under ГОСТ 1 merge to 3.0 while ГОСТ 2
// stays separate. Grouped by grade, the standard is ignored, and steels must match in both fields:
// {"C245", "b"} opens a second row. The Metiz rows merge by name and standard with Cyrillic case
// kept apart, so "болт" is row index 1, zero-based, and the merged row keeps the first steel and
// note.
void SpecificationTest::metalAndFastenerMerging()
{
    // Rows merge by the grouping of the document's last calculation.
    options.MetalSampleByProfile = true;
    auto document = NewDocument(options);
    const TSteel c245{"C245", "a"};
    const TSteel c345{"C345", "a"};
    document->Metal_Add(std::make_unique<TMetal>(TMetal{1, "L50x5", c245, "ГОСТ 1", 1.0}));
    document->Metal_Add(std::make_unique<TMetal>(TMetal{1, "L50x5", c345, "ГОСТ 1", 2.0}));
    document->Metal_Add(std::make_unique<TMetal>(TMetal{1, "L50x5", c245, "ГОСТ 2", 4.0}));
    QCOMPARE(document->Metal_GetCount(), 2);
    QCOMPARE(document->Metal_GetMetalByIndex(1)->Weight, 3.0);
    QCOMPARE(document->Metal_IsExist(TMetal{1, "L50x5", {}, "ГОСТ 2", 0}), 1);

    options.MetalSampleByProfile = false;
    document->Calculate(options);  // empties the takeoff
    document->Metal_Add(std::make_unique<TMetal>(TMetal{1, "L50x5", c245, "ГОСТ 1", 1.0}));
    document->Metal_Add(std::make_unique<TMetal>(TMetal{1, "L50x5", c245, "ГОСТ 2", 2.0}));
    QCOMPARE(document->Metal_GetCount(), 1);
    QCOMPARE(document->Metal_GetMetalByIndex(1)->Weight, 3.0);
    QCOMPARE(document->Metal_IsExist(TMetal{1, "L50x5", c345, "ГОСТ 9", 0}), -1);
    document->Metal_Add(std::make_unique<TMetal>(TMetal{1, "L50x5", {"C245", "b"}, "ГОСТ 9", 8.0}));
    QCOMPARE(document->Metal_GetCount(), 2);
    document->Metal_Add(std::make_unique<TMetal>(TMetal{1, "L50x5", c245, "ГОСТ 9", 16.0}));
    QCOMPARE(document->Metal_GetMetalByIndex(1)->Weight, 19.0);

    document->Metiz_Add(std::make_unique<TMetiz>(TMetiz{"Болт", "ГОСТ 1", c245, 2, 0.1, 0.2, "первая"}));
    document->Metiz_Add(std::make_unique<TMetiz>(TMetiz{"Болт", "ГОСТ 1", c345, 3, 0.5, 1.5, "вторая"}));
    document->Metiz_Add(std::make_unique<TMetiz>(TMetiz{"болт", "ГОСТ 1", c345, 1, 0.5, 0.5, {}}));
    QCOMPARE(document->Metiz_GetCount(), 2);
    const TMetiz *first = document->Metiz_GetMetizByIndex(1);
    QCOMPARE(first->Count, qint64(5));
    QCOMPARE(first->CommonWeight, 1.7);
    QCOMPARE(first->Weight, 0.1);
    QCOMPARE(first->Steel.Name, QStringLiteral("C245"));
    QCOMPARE(first->Note, QStringLiteral("первая"));
    QCOMPARE(document->Metiz_IsExist(TMetiz{"болт", "ГОСТ 1", {}, 0, 0, 0, {}}), 1);
    QCOMPARE(document->Metiz_IsExist(TMetiz{"Болт", "ГОСТ 2", {}, 0, 0, 0, {}}), -1);
}

// Marks_Add keeps marks in natural order, with Б2 before Б10. Marks_GetMarkByIndex and
// Marks_Delete are one-based and ignore indexes out of range, while Marks_GetMarkIndexByName is
// zero-based, case-sensitive and returns -1 when not found.
void SpecificationTest::markOrderAndLookups()
{
    auto document = NewDocument(options);
    for (const char *name : {"Б10", "Б2", "А1", "Б2а"})
        document->Marks_Add(name);
    QCOMPARE(MarkNames(*document), (QStringList{"А1", "Б2", "Б2а", "Б10"}));
    QCOMPARE(document->Marks_GetMarkIndexByName("Б2а"), 2);
    QCOMPARE(document->Marks_GetMarkIndexByName("б2а"), -1);
    QVERIFY(!document->Marks_GetMarkByIndex(0));
    QVERIFY(!document->Marks_GetMarkByIndex(5));
    QVERIFY(document->Marks_Exist("Б10"));
    QVERIFY(!document->Marks_Exist(""));
    // The empty-named mark sorts first and exists, yet name lookups and Marks_GetList skip it.
    // This is why В1 is found at 1 and why deleting index 1 removes the empty name.
    document->Marks_Add("");
    QVERIFY(document->Marks_Exist(""));
    QCOMPARE(document->Marks_GetMarkIndexByName(""), -1);
    QVERIFY(!document->Marks_GetMarkByName(""));
    QCOMPARE(document->Marks_GetList(), QStringLiteral("А1\r\nБ2\r\nБ2а\r\nБ10"));

    // Renamed in place, a mark is found before and after sorting.
    document->Marks_GetMarkByName("А1")->Name = "В1";
    QCOMPARE(document->Marks_GetMarkIndexByName("В1"), 1);
    document->Marks_Sort();
    QCOMPARE(document->Marks_GetMarkIndexByName("В1"), 4);

    document->Marks_Delete(0);
    document->Marks_Delete(6);
    QCOMPARE(document->Marks_GetCount(), 5);
    document->Marks_Delete(1);
    QCOMPARE(document->Marks_GetCount(), 4);
    QVERIFY(!document->Marks_Exist(""));
    document->Marks_Clear();
    QCOMPARE(document->Marks_GetCount(), 0);
}

// With the default ratio of 0.01, a 100 kg mark has 1.0 of weld. SetCommonWeldRatio sets the ratio
// on existing and later marks at once, but weld weights change only at the next Calculate: 5.0 +
// 10.0 = 15.0.
void SpecificationTest::weldRatio()
{
    auto document = NewDocument(options);
    document->AddGlobalPosition(MakeUsual("1", 1, 100.0, 1000));
    NewMark(*document, "М1", 1, {{"1", 1, 0}});
    NewMark(*document, "М2", 1, {{"1", 2, 0}});
    document->Calculate(options);
    QCOMPARE(document->Marks_GetMarkByIndex(1)->WeldWeight(), 1.0);
    document->SetCommonWeldRatio(0.05);
    QCOMPARE(document->Marks_GetMarkByIndex(2)->WeldRatio(), 0.05);
    QCOMPARE(document->Marks_GetMarkByIndex(1)->WeldWeight(), 1.0);
    document->Calculate(options);
    QCOMPARE(document->Marks_GetMarkByIndex(1)->WeldWeight(), 5.0);
    QCOMPARE(document->CommonWeldWeight(), 15.0);
    document->Marks_Add("М3");
    QCOMPARE(document->Marks_GetMarkByName("М3")->WeldRatio(), 0.05);
}

// Clear empties positions, marks, metal and totals and resets drawing fields and both ratios to
// their defaults, 0.01 and 1.0, but keeps the unique file id.
void SpecificationTest::clearKeepsFileId()
{
    auto document = NewDocument(options);
    document->SetUniqueFileID("0123456789ABCDEF0123456789ABCDEF");
    document->SetDrawingNumber("КМД-1");
    document->SetDrawingNote("примечание");
    document->SetCommonWeldRatio(0.03);
    document->SetHeavierRatio(1.5);
    FillFixture(*document);
    document->Calculate(options);
    document->Clear();
    QCOMPARE(document->GetUniqueFileID(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    QVERIFY(document->DrawingNumber().isEmpty() && document->DrawingNote().isEmpty());
    QCOMPARE(document->CommonWeldRatio(), 0.01);
    QCOMPARE(document->GetHeavierRatio(), 1.0);
    QCOMPARE(document->GlobalPositionsCount(), 0);
    QCOMPARE(document->Marks_GetCount(), 0);
    QCOMPARE(document->Metal_GetCount(), 0);
    QCOMPARE(document->CommonWeight(), 0.0);
}

// UpdateMarksPositionsInfo drops mark references to positions that are not in the list, here the
// deleted "2" and the never-added "3". It returns true only when something changed, and it leaves
// the Calculations counter untouched.
void SpecificationTest::updateMarksPositionsInfo()
{
    auto document = NewDocument(options);
    QVERIFY(!document->UpdateMarksPositionsInfo());
    document->AddGlobalPosition(MakeUsual("1", 1, 3.0, 1000));
    document->AddGlobalPosition(MakeUsual("2", 1, 5.0, 1000));
    NewMark(*document, "М1", 1, {{"1", 1, 0}, {"2", 1, 0}, {"3", 1, 0}});
    NewMark(*document, "М2", 1, {{"2", 2, 0}});
    document->DeleteGlobalPosition(2);
    const quint64 calculations = document->Calculations();
    QVERIFY(document->UpdateMarksPositionsInfo());
    QCOMPARE(document->Calculations(), calculations);
    QCOMPARE(document->Marks_GetMarkByIndex(1)->PositionsCount(), 1);
    QCOMPARE(document->Marks_GetMarkByIndex(1)->GetPositionNameByIndex(1), QStringLiteral("1"));
    QCOMPARE(document->Marks_GetMarkByIndex(2)->PositionsCount(), 0);
    QVERIFY(!document->UpdateMarksPositionsInfo());
    document->Calculate(options);
    QCOMPARE(document->CommonWeight(), 3.0);
}

void SpecificationTest::checkPositions()
{
    // The recorder collects the messages that Check_All emits while it exists, so the test can
    // count them.
    MessageRecorder recorder;
    auto document = NewDocument(options);
    QVERIFY(document->Check_All());
    document->AddGlobalPosition(MakeUsual("1", 6, 78.5, 1000, 200, "-10"));
    document->AddGlobalPosition(MakeUsual("2", 6, 78.5, 1000, 200, "-10"));
    document->AddGlobalPosition(MakeUsual("0", 1, 1.0, 1000));
    PPosition tooBig = document->FindGlobalPosition("2");
    PPosition notSheet = document->FindGlobalPosition("0");
    document->Calculate(options);
    // Raising position 0's AreaReal to 5 still passes, while lowering position 2's to 0.3 fails
    // with exactly one warning that names that position.
    notSheet->AreaReal = 5;
    QVERIFY(document->Check_All());
    tooBig->AreaReal = 0.3;
    QVERIFY(!document->Check_All());
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.at(0).kind, MessageKind::Warning);
    QCOMPARE(recorder.messages.at(0).text, QStringLiteral("Номинальная площадь позиции 2 меньше фактической!"));
}

QTEST_GUILESS_MAIN(SpecificationTest)
#include "tst_specification.moc"
