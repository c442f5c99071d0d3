/*
 * Checks TMark, a mark that holds named positions with their T and N counts, plus a count, a weld
 * ratio and enumeration settings. The helpers build positions and hand marks to a TSpecification
 * through Marks_Add2. A held mark weighs its positions using that document's calculated positions
 * and rounding options; a mark with no document finds nothing and weighs zero. The tests cover
 * defaults, rounding types 0 to 3 with forced unrounding and weld, counts near INT_MAX,
 * name-ordered positions, index bases, renaming, enumeration reset and Clear.
 */
#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "support/DocumentFixture.h"

#include <QtTest>

#include <climits>

using fixtures::AddCalculated;
using fixtures::MakeUsual;
using fixtures::MarkPositionNames;

namespace {

// Builds a position with the given T and N counts; the fourth field is left at 0.
std::unique_ptr<TMarkPosition> NewMarkPosition(const QString &name, int countT, int countN, bool enumerated = false)
{
    return std::make_unique<TMarkPosition>(TMarkPosition{name, countT, countN, 0, enumerated});
}

// A mark that the document holds, and so calculates from its positions.
TMark &DocumentMark(TSpecification &document, double weldRatio)
{
    // The reference is taken before the move, because the unique_ptr is empty afterwards. From
    // then on the document owns the mark, so the reference is valid only as long as the document
    // lives.
    auto mark = std::make_unique<TMark>(weldRatio);
    TMark &held = *mark;
    document.Marks_Add2(std::move(mark));
    return held;
}

}  // namespace

class MarkTest : public QObject {
    Q_OBJECT

private slots:
    void creation();
    void rounding_data();
    void rounding();
    void wholeKilogramRowsUnderTypeThree_data();
    void wholeKilogramRowsUnderTypeThree();
    void countsAndMissingPositions();
    void positionsOfTheMarksOwnDocument();
    void positionsInNameOrder();
    void indexesAndNames();
    void rename();
    void enumerationReset();
    void clear();
};

void MarkTest::creation()
{
    // A new mark has count 1, weld on and EmptyMarkPositionsCount 1. With no positions it weighs 0
    // both before and after Calculate.
    TMark mark(0.02);
    QCOMPARE(mark.Count(), 1u);
    QCOMPARE(mark.WeldRatio(), 0.02);
    QVERIFY(mark.WeldPresence());
    QCOMPARE(mark.EmptyMarkPositionsCount(), 1);
    QVERIFY(mark.EnumerationIsInverse());
    QVERIFY(!mark.EnumerationAllSelected() && !mark.IsHidden() && !mark.ForcedUnrounded());
    QVERIFY(mark.Name.isEmpty() && mark.PseudoMarkCountList().isEmpty() && mark.EnumerationMarkName().isEmpty());
    QCOMPARE(mark.Weight(), 0.0);
    mark.Calculate();
    QCOMPARE(mark.Weight(), 0.0);
    QCOMPARE(mark.CommonWeight(), 0.0);
}

void MarkTest::rounding_data()
{
    QTest::addColumn<int>("rounding");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("considerMetiz");
    QTest::addColumn<bool>("weld");
    QTest::addColumn<double>("pure");
    QTest::addColumn<double>("weldWeight");
    QTest::addColumn<double>("weight");

    // 1 + 1 pieces of a 6 kg part and one 4 g piece item, weld ratio 0.01.
    QTest::newRow("type 0") << 0 << false << true << true << 12.004 << 0.0 << 12.0;
    // Type 0 drops the weld, and the 12.004 total shows as 12.0 whether forced or not.
    QTest::newRow("type 0, forced") << 0 << true << true << true << 12.004 << 0.0 << 12.0;
    // Type 1: the weld of 0.01 × 12.004 is expected as 0.1, and the weight as 12.1.
    QTest::newRow("type 1") << 1 << false << true << true << 12.004 << 0.1 << 12.1;
    QTest::newRow("type 1, forced") << 1 << true << true << true << 12.004 << 0.1 << 12.1;
    QTest::newRow("type 2") << 2 << false << true << true << 12.004 << 0.1 << 12.0;
    // Type 2 keeps the weld of 0.1 in both rows, but only the forced row adds it to the unrounded
    // 12.004, giving 12.104.
    QTest::newRow("type 2, forced") << 2 << true << true << true << 12.004 << 0.1 << 12.104;
    QTest::newRow("type 3") << 3 << false << true << true << 12.004 << 0.0 << 12.0;
    QTest::newRow("type 3, forced") << 3 << true << true << true << 12.004 << 0.0 << 12.004;
    // With piece items left out, the 4 g item is not in the pure weight, which becomes exactly
    // 12.0.
    QTest::newRow("piece items left out") << 2 << true << false << true << 12.0 << 0.1 << 12.1;
    // With weld off, the weld weight is 0 and 12.004 rounds to 12.0 under type 1.
    QTest::newRow("no weld") << 1 << false << true << false << 12.004 << 0.0 << 12.0;
}

void MarkTest::rounding()
{
    QFETCH(int, rounding);
    QFETCH(bool, forced);
    QFETCH(bool, considerMetiz);
    QFETCH(bool, weld);
    // The same options go to AddCalculated, so each position is calculated the way its document
    // would calculate it.
    const TCalculationOptions options{.RoundingType = TRoundingType(rounding), .ConsiderMetizInMark = considerMetiz};
    const auto document = fixtures::NewDocument(options);
    AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 6.0, 1000), options);
    AddCalculated(*document, MakeUsual(QStringLiteral("Б1"), 13, 0.004, 0, 0, QStringLiteral("Болт М16")), options);

    TMark &mark = DocumentMark(*document, 0.01);
    mark.SetForcedUnrounded(forced);
    mark.AddPosition2(NewMarkPosition(QStringLiteral("1"), 1, 1));
    mark.AddPosition2(NewMarkPosition(QStringLiteral("Б1"), 1, 0));
    mark.SetWeldPresence(weld);
    // Calculate is not called here: the checks below expect the weights to be current after the
    // setters.
    mark.SetCount(3);

    QCOMPARE(mark.GetMarkPositionbyName(QStringLiteral("Б1"))->CommonWeight, 0.004);
    QTEST(mark.PureWeight(), "pure");
    QTEST(mark.WeldWeight(), "weldWeight");
    QTEST(mark.Weight(), "weight");
    QFETCH(double, weight);
    // CommonWeight is the per-mark weight times the count set above, which is 3.
    QCOMPARE(mark.CommonWeight(), 3 * weight);
    QCOMPARE(mark.GetPositionAsMetizCount(), 1);
}

void MarkTest::wholeKilogramRowsUnderTypeThree_data()
{
    QTest::addColumn<bool>("forced");
    QTest::addColumn<double>("row");
    QTest::addColumn<double>("weight");
    QTest::newRow("rounded") << false << 2.0 << 2.0;
    QTest::newRow("forced unrounded") << true << 1.5 << 1.5;
}

void MarkTest::wholeKilogramRowsUnderTypeThree()
{
    const TCalculationOptions options{.RoundingType = TRoundingType(3), .ConsiderMetizInMark = false};
    const auto document = fixtures::NewDocument(options);
    // Position 1 totals 3 × 0.5 = 1.5 and is expected as 2.0 under type 3 unless forced. Position
    // 2 totals 5 × 0.3 = 1.5 and stays 1.5 either way. With piece items left out, the mark weight
    // equals position 1's row.
    AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 0.5, 1000), options);
    AddCalculated(*document, MakeUsual(QStringLiteral("2"), 13, 0.3, 0), options);
    QFETCH(bool, forced);
    TMark &mark = DocumentMark(*document, 0.01);
    mark.SetForcedUnrounded(forced);
    mark.AddPosition2(NewMarkPosition(QStringLiteral("1"), 3, 0));
    mark.AddPosition2(NewMarkPosition(QStringLiteral("2"), 5, 0));
    mark.Calculate();
    QTEST(mark.GetMarkPosition(1)->CommonWeight, "row");
    QCOMPARE(mark.GetMarkPosition(2)->CommonWeight, 1.5);  // piece items are never rounded
    QTEST(mark.Weight(), "weight");
}

void MarkTest::countsAndMissingPositions()
{
    const TCalculationOptions options{.RoundingType = TRoundingType(1)};
    const auto document = fixtures::NewDocument(options);
    AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 2.0, 1000), options);
    TMark &mark = DocumentMark(*document, 0);
    // The counts add to 2 × 2147483647 = 4294967294 without int overflow, so the row is 2.0 ×
    // 4294967294.
    mark.AddPosition2(NewMarkPosition(QStringLiteral("1"), INT_MAX, INT_MAX));
    // This name is not in the document, so its row weighs 0 and is not counted as a piece item.
    mark.AddPosition2(NewMarkPosition(QStringLiteral("нет"), 5, 5));
    mark.Calculate();
    QCOMPARE(mark.GetMarkPosition(1)->CommonWeight, 2.0 * 4294967294.0);
    QCOMPARE(mark.GetMarkPosition(2)->CommonWeight, 0.0);
    QCOMPARE(mark.GetPositionAsMetizCount(), 0);
    // A count of 0 zeroes only CommonWeight; the per-mark Weight stays positive.
    mark.SetCount(0);
    QCOMPARE(mark.CommonWeight(), 0.0);
    QVERIFY(mark.Weight() > 0);
}

void MarkTest::positionsOfTheMarksOwnDocument()
{
    // Two documents with a position of the same name, each with its own
    // options: each mark weighs its own document's position.
    const auto tenths = fixtures::NewDocument({.RoundingType = TRoundingType(1)});
    const auto whole = fixtures::NewDocument();
    AddCalculated(*tenths, MakeUsual(QStringLiteral("1"), 1, 2.34, 1000), tenths->CalculationOptions());
    AddCalculated(*whole, MakeUsual(QStringLiteral("1"), 1, 5.0, 1000));
    TMark &first = DocumentMark(*tenths, 0);
    TMark &second = DocumentMark(*whole, 0);
    TMark alone(0);
    // The same position, two pieces, is added to each mark. The expected weights are 4.6 from the
    // tenths document's 2.34, not 4.68, and 10.0 from the whole document's 5.0.
    for (TMark *mark : {&first, &second, &alone}) {
        mark->AddPosition2(NewMarkPosition(QStringLiteral("1"), 2, 0));
        mark->SetCount(1);
    }
    QCOMPARE(first.Weight(), 4.6);
    QCOMPARE(second.Weight(), 10.0);
    QCOMPARE(alone.Weight(), 0.0);  // no document, no positions
}

void MarkTest::positionsInNameOrder()
{
    TMark mark(0.01);
    // AddPosition inserts in name order, not arrival order. Numeric runs compare by value, so "2"
    // precedes "10", a letter suffix follows its number, and a letter-prefixed name comes last.
    // Its defaults are T count 1 and N count 0.
    for (const char *name : {"10", "Б1", "2", "1а", "1"})
        mark.AddPosition(QString::fromUtf8(name));
    QCOMPARE(MarkPositionNames(mark), (QStringList{"1", "1а", "2", "10", "Б1"}));
    QCOMPARE(mark.GetMarkPosition(1)->Count_T, 1);
    QCOMPARE(mark.GetMarkPosition(1)->Count_N, 0);
    // Positions are indexed from 1, so index 3 removes "2".
    QVERIFY(mark.DeletePosition(3));
    QCOMPARE(MarkPositionNames(mark), (QStringList{"1", "1а", "10", "Б1"}));
    // AddPosition2 keeps the same order, placing "3" between "1а" and "10".
    mark.AddPosition2(NewMarkPosition(QStringLiteral("3"), 1, 0));
    QCOMPARE(MarkPositionNames(mark), (QStringList{"1", "1а", "3", "10", "Б1"}));
}

void MarkTest::indexesAndNames()
{
    TMark mark(0.01);
    mark.AddPosition(QStringLiteral("2"));
    mark.AddPosition(QStringLiteral("1"));
    // Only 1 to PositionsCount are valid: 0 and 3 are rejected here, and the getters return null.
    QVERIFY(!mark.DeletePosition(0));
    QVERIFY(!mark.DeletePosition(3));
    QVERIFY(!mark.GetMarkPosition(0));
    QVERIFY(!mark.GetMarkPosition(3));
    QCOMPARE(mark.GetPositionNameByIndex(2), QStringLiteral("2"));
    QCOMPARE(mark.GetPositionNameByIndex(3), QString());
    // GetPositionIndexByName counts from 0 while the other accessors count from 1: "2" is at 1
    // here, yet GetPositionNameByIndex needs 2 to return it. A missing name gives -1.
    QCOMPARE(mark.GetPositionIndexByName(QStringLiteral("2")), 1);
    QCOMPARE(mark.GetPositionIndexByName(QStringLiteral("3")), -1);
    QVERIFY(mark.IsPositionExist(QStringLiteral("1")));
    QVERIFY(!mark.IsPositionExist(QStringLiteral("а1")));
    QCOMPARE(mark.GetMarkPositionbyName(QStringLiteral("1")), mark.GetMarkPosition(1));
    QVERIFY(!mark.GetMarkPositionbyName(QString()));
}

void MarkTest::rename()
{
    const auto document = fixtures::NewDocument();
    AddCalculated(*document, MakeUsual(QStringLiteral("5"), 1, 4.0, 1000));
    TMark &mark = DocumentMark(*document, 0);
    // Renaming fails when the mark has no positions, when the new name is already taken, and when
    // the old name is absent.
    QVERIFY(!mark.RenamePosition(QStringLiteral("1"), QStringLiteral("5")));
    mark.AddPosition2(NewMarkPosition(QStringLiteral("1"), 2, 1));
    mark.AddPosition2(NewMarkPosition(QStringLiteral("3"), 1, 0));
    QVERIFY(!mark.RenamePosition(QStringLiteral("1"), QStringLiteral("3")));
    QCOMPARE(MarkPositionNames(mark), (QStringList{"1", "3"}));
    QVERIFY(!mark.RenamePosition(QStringLiteral("7"), QStringLiteral("8")));
    // A successful rename re-sorts, so "5" moves after "3", and keeps the counts of 2 T and 1 N.
    // The weight then comes from the document's "5": 4.0 × 3 = 12.0.
    QVERIFY(mark.RenamePosition(QStringLiteral("1"), QStringLiteral("5")));
    QCOMPARE(MarkPositionNames(mark), (QStringList{"3", "5"}));
    QCOMPARE(mark.GetMarkPosition(2)->Count_T, 2);
    QCOMPARE(mark.Weight(), 12.0);
}

void MarkTest::enumerationReset()
{
    TMark mark(0.01);
    mark.SetEnumerationPositionsWeight(5);
    mark.SetEnumerationMarkName(QStringLiteral("Б1"));
    // Setting the enumeration mark name resets only when positions exist. Here the weight of 5
    // survives.
    QCOMPARE(mark.EnumerationPositionsWeight(), 5.0);  // nothing to reset without positions
    mark.AddPosition2(NewMarkPosition(QStringLiteral("1"), 1, 0, true));
    mark.AddPosition2(NewMarkPosition(QStringLiteral("2"), 1, 0, true));
    mark.SetEnumerationPositoinsCount(2);
    mark.SetEnumerationText(QStringLiteral("Поз. 1, 2 по Б1"));
    // With positions, it clears every IsEnumerated flag and zeroes the enumeration weight and
    // count, but keeps the text.
    mark.SetEnumerationMarkName(QStringLiteral("Б1"));
    QCOMPARE(mark.EnumerationMarkName(), QStringLiteral("Б1"));
    QVERIFY(!mark.GetMarkPosition(1)->IsEnumerated && !mark.GetMarkPosition(2)->IsEnumerated);
    QCOMPARE(mark.EnumerationPositionsWeight(), 0.0);
    QCOMPARE(mark.EnumerationPositoinsCount(), 0);
    QCOMPARE(mark.EnumerationText(), QStringLiteral("Поз. 1, 2 по Б1"));
}

void MarkTest::clear()
{
    TMark empty(0.05);
    empty.SetCount(4);
    // Clear on a mark with no positions changes nothing, so the count of 4 and the ratio of 0.05
    // remain.
    empty.Clear();
    QCOMPARE(empty.Count(), 4u);
    QCOMPARE(empty.WeldRatio(), 0.05);

    TMark mark(0.05);
    mark.AddPosition(QStringLiteral("1"));
    mark.SetCount(4);
    mark.SetWeldPresence(false);
    mark.SetEmptyMarkPositionsCount(3);
    mark.SetPseudoMarkCountList(QStringLiteral("2|1|3"));
    // With positions, Clear restores defaults: count 1, weld on and EmptyMarkPositionsCount 1. The
    // ratio becomes 0.01, not the 0.05 the mark was built with.
    mark.Clear();
    QCOMPARE(mark.PositionsCount(), 0);
    QCOMPARE(mark.Count(), 1u);
    QVERIFY(mark.WeldPresence());
    QCOMPARE(mark.WeldRatio(), 0.01);
    QCOMPARE(mark.EmptyMarkPositionsCount(), 1);
    QVERIFY(mark.PseudoMarkCountList().isEmpty());
}

QTEST_GUILESS_MAIN(MarkTest)
#include "tst_mark.moc"
