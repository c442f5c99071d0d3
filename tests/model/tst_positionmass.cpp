/*
 * Checks how CalculatePosition derives a position's geometry and mass from its section kind, unit
 * weight, length, width and real area, under a given rounding type and expense ratio. Each
 * data-driven pair builds a position with the MakeUsual or MakeBent fixture and sets the inputs
 * the fixture leaves out. It then runs one calculation and compares Length, Width, AreaNominal,
 * TrueWeight and Weight with the row. A third test fills derived fields with stale values and
 * shows that the calculation resets them.
 */
#include "model/GlobalPositionsList.h"
#include "support/ModelFixtures.h"

#include <QtTest>

#include <memory>

using fixtures::MakeBent;
using fixtures::MakeUsual;

class PositionMassTest : public QObject {
    Q_OBJECT

private slots:
    void standardSections_data();
    void standardSections();
    void bentSections_data();
    void bentSections();
    void derivedFieldsAreReset();
};

void PositionMassTest::standardSections_data()
{
    // Kind 6 takes unitWeight per square metre and kind 13 per piece; the other kinds shown take
    // it per metre. The columns ending in After hold the expected Length and Width after the
    // calculation.
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("unitWeight");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("areaReal");
    QTest::addColumn<double>("expense");
    QTest::addColumn<int>("rounding");
    QTest::addColumn<double>("lengthAfter");
    QTest::addColumn<double>("widthAfter");
    QTest::addColumn<double>("areaNominal");
    QTest::addColumn<double>("trueWeight");
    QTest::addColumn<double>("weight");

    // A 2000 by 1000 mm sheet gives AreaNominal 2.0 m², and 78.5 × 2.0 = 157 kg. Rounding types 0
    // and 1 agree because the value is whole.
    QTest::newRow("sheet, type 0") << 6 << 78.5 << 2000.0 << 1000.0 << 0.0 << 0.0 << 0 << 2000.0 << 1000.0 << 2.0 << 157.0 << 157.0;
    QTest::newRow("sheet, type 1") << 6 << 78.5 << 2000.0 << 1000.0 << 0.0 << 0.0 << 1 << 2000.0 << 1000.0 << 2.0 << 157.0 << 157.0;
    // A real area below the nominal one replaces it: 78.5 × 1.5 = 117.75 kg, shown as 117.8 with
    // type 1 and 118 with type 0.
    QTest::newRow("sheet, real area") << 6 << 78.5 << 2000.0 << 1000.0 << 1.5 << 0.0 << 1 << 2000.0 << 1000.0 << 2.0 << 117.75 << 117.8;
    QTest::newRow("sheet, real area type 0") << 6 << 78.5 << 2000.0 << 1000.0 << 1.5 << 0.0 << 0 << 2000.0 << 1000.0 << 2.0 << 117.75 << 118.0;
    // A real area above the nominal one is ignored, as is one as small as 1e-7, and the nominal
    // 2.0 m² is used.
    QTest::newRow("sheet, real area above nominal") << 6 << 78.5 << 2000.0 << 1000.0 << 2.5 << 0.0 << 1 << 2000.0 << 1000.0 << 2.0 << 157.0 << 157.0;
    QTest::newRow("sheet, negligible real area") << 6 << 78.5 << 2000.0 << 1000.0 << 1e-7 << 0.0 << 1 << 2000.0 << 1000.0 << 2.0 << 157.0 << 157.0;
    // 3.05 kg/m over 0.16 m gives 0.488 kg. Type 0 lifts it to a whole 1 kg, while types 1 to 3
    // round it to 0.5.
    QTest::newRow("angle, type 0") << 1 << 3.05 << 160.0 << 0.0 << 0.0 << 0.0 << 0 << 160.0 << 0.0 << 0.0 << 0.488 << 1.0;
    QTest::newRow("angle, type 1") << 1 << 3.05 << 160.0 << 0.0 << 0.0 << 0.0 << 1 << 160.0 << 0.0 << 0.0 << 0.488 << 0.5;
    QTest::newRow("angle, type 2") << 1 << 3.05 << 160.0 << 0.0 << 0.0 << 0.0 << 2 << 160.0 << 0.0 << 0.0 << 0.488 << 0.5;
    QTest::newRow("angle, type 3") << 1 << 3.05 << 160.0 << 0.0 << 0.0 << 0.0 << 3 << 160.0 << 0.0 << 0.0 << 0.488 << 0.5;
    // Type 0 rounds halves to even, so 2.5 gives 2 and 1.5 gives 2. Yet the 0.5 and 0.49 kg rows
    // give 1 kg rather than 0, while 5e-7 kg and zero give 0.
    QTest::newRow("2.5 kg rounds to even") << 1 << 2.5 << 1000.0 << 0.0 << 0.0 << 0.0 << 0 << 1000.0 << 0.0 << 0.0 << 2.5 << 2.0;
    QTest::newRow("1.5 kg rounds to even") << 1 << 1.5 << 1000.0 << 0.0 << 0.0 << 0.0 << 0 << 1000.0 << 0.0 << 0.0 << 1.5 << 2.0;
    QTest::newRow("half a kilogram is 1 kg") << 1 << 0.5 << 1000.0 << 0.0 << 0.0 << 0.0 << 0 << 1000.0 << 0.0 << 0.0 << 0.5 << 1.0;
    QTest::newRow("0.49 kg is 1 kg") << 1 << 0.49 << 1000.0 << 0.0 << 0.0 << 0.0 << 0 << 1000.0 << 0.0 << 0.0 << 0.49 << 1.0;
    QTest::newRow("negligible weight, type 0") << 1 << 0.0005 << 1.0 << 0.0 << 0.0 << 0.0 << 0 << 1.0 << 0.0 << 0.0 << 5e-7 << 0.0;
    QTest::newRow("0.05 kg, type 1") << 1 << 0.05 << 1000.0 << 0.0 << 0.0 << 0.0 << 1 << 1000.0 << 0.0 << 0.0 << 0.05 << 0.1;
    QTest::newRow("0.05 kg, type 3") << 1 << 0.05 << 1000.0 << 0.0 << 0.0 << 0.0 << 3 << 1000.0 << 0.0 << 0.0 << 0.05 << 0.1;
    // Type 2 sends 0.25 kg to 0.2, whereas types 1 and 3 send 0.05 kg to 0.1.
    QTest::newRow("0.25 kg, type 2") << 1 << 0.25 << 1000.0 << 0.0 << 0.0 << 0.0 << 2 << 1000.0 << 0.0 << 0.0 << 0.25 << 0.2;
    QTest::newRow("zero, type 0") << 1 << 0.0 << 1000.0 << 0.0 << 0.0 << 0.0 << 0 << 1000.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("zero, type 1") << 1 << 0.0 << 1000.0 << 0.0 << 0.0 << 0.0 << 1 << 1000.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // ExpenseRatio scales the true weight: 10 × 1.02 = 10.2 kg. On the sheet, 157 × 1.02 = 160.14
    // kg, shown as 160.1.
    QTest::newRow("expense ratio") << 1 << 10.0 << 1000.0 << 0.0 << 0.0 << 0.02 << 1 << 1000.0 << 0.0 << 0.0 << 10.2 << 10.2;
    QTest::newRow("expense ratio on a sheet") << 6 << 78.5 << 2000.0 << 1000.0 << 0.0 << 0.02 << 1 << 2000.0 << 1000.0 << 2.0 << 160.14 << 160.1;
    // For a tube (kind 4) the given width of 300 is cleared and no nominal area is set.
    QTest::newRow("width of a tube dropped") << 4 << 5.0 << 1000.0 << 300.0 << 0.0 << 0.0 << 1 << 1000.0 << 0.0 << 0.0 << 5.0 << 5.0;
    // A piece item keeps its unit weight as true weight, with no expense added, and its length is
    // cleared. Its weight goes to thousandths whatever the rounding type: 0.0004 and even 0 become
    // 0.001, 0.0025 becomes 0.003 and 1.2345 becomes 1.234.
    QTest::newRow("piece item") << 13 << 0.0004 << 500.0 << 0.0 << 0.0 << 0.02 << 0 << 0.0 << 0.0 << 0.0 << 0.0004 << 0.001;
    QTest::newRow("piece item of no weight") << 13 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1 << 0.0 << 0.0 << 0.0 << 0.0 << 0.001;
    QTest::newRow("piece item, nearest gram") << 13 << 0.0025 << 0.0 << 0.0 << 0.0 << 0.0 << 1 << 0.0 << 0.0 << 0.0 << 0.0025 << 0.003;
    QTest::newRow("piece item, no expense") << 13 << 1.2345 << 0.0 << 0.0 << 0.0 << 0.5 << 0 << 0.0 << 0.0 << 0.0 << 1.2345 << 1.234;
}

void PositionMassTest::standardSections()
{
    QFETCH(int, kind);
    QFETCH(double, unitWeight);
    QFETCH(double, length);
    QFETCH(double, width);
    QFETCH(double, areaReal);
    QFETCH(double, expense);
    QFETCH(int, rounding);
    // Designated initializers set only the two options the rows vary; the int column is cast
    // straight to TRoundingType.
    const TCalculationOptions options{.RoundingType = TRoundingType(rounding), .ExpenseRatio = expense};

    std::unique_ptr<TPosition> p(MakeUsual(QStringLiteral("1"), quint8(kind), unitWeight, length, width));
    p->AreaReal = areaReal;
    CalculatePosition(p.get(), options);

    QTEST(p->Length, "lengthAfter");
    QTEST(p->Width, "widthAfter");
    QTEST(p->AreaNominal, "areaNominal");
    QFETCH(double, trueWeight);
    // Products such as 3.05 × 0.16 are not exact in binary floating point, so the true weight is
    // checked within 1e-12, printing 17 digits on failure.
    QVERIFY2(qAbs(p->TrueWeight - trueWeight) < 1e-12, qPrintable(QString::number(p->TrueWeight, 'g', 17)));
    QTEST(p->Weight, "weight");
}

void PositionMassTest::bentSections_data()
{
    QTest::addColumn<int>("curvedKind");
    QTest::addColumn<int>("usualKind");
    QTest::addColumn<double>("expense");
    QTest::addColumn<int>("rounding");
    QTest::addColumn<double>("trueWeight");
    QTest::addColumn<double>("weight");

    // 2.5 kg/m, 1200 mm.
    QTest::newRow("two flanges, type 1") << 12 << 0 << 0.0 << 1 << 3.0 << 3.0;
    // 2.5 kg/m over 1.2 m gives 3.0 kg, and × 1.5 for the expense gives 4.5. Type 0 rounds that
    // half to even, giving 4.
    QTest::newRow("one flange, expense") << 11 << 0 << 0.5 << 0 << 4.5 << 4.0;
    // The standard sub-record once held a piece item; the bent section keeps its length.
    QTest::newRow("stale piece-item kind") << 12 << 13 << 0.0 << 1 << 3.0 << 3.0;
    // Neither a stale piece-item kind nor a stale sheet kind in the standard sub-record changes
    // the bent section's length or mass.
    QTest::newRow("stale sheet kind") << 11 << 6 << 0.0 << 3 << 3.0 << 3.0;
}

void PositionMassTest::bentSections()
{
    QFETCH(int, curvedKind);
    QFETCH(int, usualKind);
    QFETCH(double, expense);
    QFETCH(int, rounding);
    const TCalculationOptions options{.RoundingType = TRoundingType(rounding), .ExpenseRatio = expense};

    std::unique_ptr<TPosition> p(MakeBent(QStringLiteral("1"), quint8(curvedKind), 2.5, 1200));
    // Stale standard sub-record values, a kind and a unit weight of 99; the expected 3.0 kg shows
    // they are not used for a bent section.
    p->Profile.Usual.Kind = quint8(usualKind);
    p->Profile.Usual.Weight = 99;
    // The width of 300 is expected to be cleared. Width1 stays, while Width2 is cleared only for
    // the one-flange kind 11.
    p->Width = 300;
    p->Profile.Curved.Width1 = 40;
    p->Profile.Curved.Width2 = 50;
    CalculatePosition(p.get(), options);

    QCOMPARE(p->Length, 1200.0);
    QCOMPARE(p->Width, 0.0);
    QCOMPARE(p->Profile.Curved.Width2, curvedKind == 11 ? 0.0 : 50.0);
    QCOMPARE(p->Profile.Curved.Width1, 40.0);
    QFETCH(double, trueWeight);
    QVERIFY(qAbs(p->TrueWeight - trueWeight) < 1e-12);
    QTEST(p->Weight, "weight");
}

void PositionMassTest::derivedFieldsAreReset()
{
    // An angle of 3 kg/m and 1000 mm, so the default options give 3.0 kg; the stale values set
    // below must come back reset.
    std::unique_ptr<TPosition> p(MakeUsual(QStringLiteral("1"), 1, 3.0, 1000));
    p->ReferenceCount = 7;
    p->HasDuplicate = true;
    p->AreaNominal = 0.5;  // of the sheet it was: an angle has no area, as when it is read
    CalculatePosition(p.get(), TCalculationOptions());
    QCOMPARE(p->ReferenceCount, quint16(0));
    QVERIFY(!p->HasDuplicate);
    QCOMPARE(p->AreaNominal, 0.0);
    QCOMPARE(p->Weight, 3.0);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(PositionMassTest)
#include "tst_positionmass.moc"
