/*
 * Checks that TCopyPaste carries positions, marks, profiles, steels and notes from one object to
 * another: each test copies from a source, pastes into a fresh or pre-filled target and compares
 * fields. The mark tests share a helper that copies a mark with every setting moved off its
 * default. This shows which settings travel with the paste and which are reset, such as hiding,
 * forced unrounding and the weld ratio. The profile test runs once per row of rolled and bent
 * combinations, and the last test checks what Clear leaves behind.
 */
#include "model/CopyPaste.h"
#include "model/GlobalPositionsList.h"
#include "support/DocumentFixture.h"

#include <QtTest>

using fixtures::AddCalculated;
using fixtures::MakeBent;
using fixtures::MakeUsual;
using fixtures::MarkPositionNames;

namespace {

// Copies a mark whose stored settings are all away from their defaults,
// with its positions 1 (10 kg) and 2 (5 kg) of the document; the mark
// itself is gone after.
void CopyFilledMark(TSpecification &document, TCopyPaste &clipboard)
{
    // Positions named "1" and "2" go into the document before the mark is made, so the mark's
    // positions refer to document positions that can be weighed.
    AddCalculated(document, MakeUsual(QStringLiteral("1"), 1, 10, 1000));
    AddCalculated(document, MakeUsual(QStringLiteral("2"), 1, 5, 1000));
    TMark mark(0.05);
    mark.Name = QStringLiteral("Б1");
    mark.SetCount(3);
    mark.SetWeldPresence(true);
    mark.SetWeldRatio(0.05);
    mark.SetEmptyMarkPositionsCount(4);
    mark.SetPseudoMarkCountList(QStringLiteral("2|1|3"));
    mark.SetEnumerationMarkName(QStringLiteral("Б2"));
    mark.SetEnumerationIsInverse(false);
    mark.Description = QStringLiteral("Балка");
    mark.Note = QStringLiteral("примечание");
    mark.SetIsHidden(true);
    mark.SetForcedUnrounded(true);
    // The fields read, from the assertions below, as name, Count_T, Count_N, an unchecked value
    // and IsEnumerated. Position "2" is added before "1" on purpose, since the pasted mark lists
    // them as "1", "2".
    mark.AddPosition2(std::make_unique<TMarkPosition>(TMarkPosition{QStringLiteral("2"), 1, 1, 0, true}));
    mark.AddPosition2(std::make_unique<TMarkPosition>(TMarkPosition{QStringLiteral("1"), 2, 0, 0, false}));
    mark.Calculate();
    clipboard.CopyMark(mark);
}

}  // namespace

// Each private slot is one test, and QtTest runs them in declaration order; a slot ending in _data
// supplies the rows for the slot of the same name.
class CopyPasteTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty();
    void position();
    void mark();
    void markIntoAMarkWithPositions();
    void profile_data();
    void profile();
    void steelAndNote();
    void clearKeepsTheData();
};

void CopyPasteTest::startsEmpty()
{
    // A fresh clipboard reports nothing available for any of its five kinds.
    TCopyPaste clipboard;
    QVERIFY(!clipboard.PositionIsAvailable());
    QVERIFY(!clipboard.MarkIsAvailable());
    QVERIFY(!clipboard.PositionProfileIsAvailable());
    QVERIFY(!clipboard.PositionSteelIsAvailable());
    QVERIFY(!clipboard.PositionNoteIsAvailable());
}

void CopyPasteTest::position()
{
    TCopyPaste clipboard;
    // The arguments go in as name, kind, weight per metre, length, width and section name: the
    // paste below expects width 200 and section "-10". Steel C245 comes from the fixture.
    std::unique_ptr<TPosition> source(MakeUsual(QStringLiteral("12"), ProfileKind::Sheet, 78.5, 500, 200, QStringLiteral("-10")));
    source->Note = QStringLiteral("строка 1|строка 2");
    source->AreaReal = 0.09;
    // The weight is calculated before copying, so comparing pasted.Weight checks a computed value
    // and not two untouched defaults.
    CalculatePosition(source.get(), TCalculationOptions());
    clipboard.CopyPosition(*source);
    QVERIFY(clipboard.PositionIsAvailable());
    // The source is renamed after the copy; the pasted name is still "12", so the clipboard holds
    // its own copy and does not point at the source.
    source->Name = QStringLiteral("changed later");

    TPosition pasted;
    clipboard.PastePosition(pasted);
    QCOMPARE(pasted.Name, QStringLiteral("12"));
    QCOMPARE(pasted.Note, source->Note);
    QCOMPARE(pasted.Width, 200.0);
    QCOMPARE(pasted.AreaReal, 0.09);
    QCOMPARE(pasted.Weight, source->Weight);
    QCOMPARE(pasted.Profile.Usual.Name, QStringLiteral("-10"));
    QCOMPARE(pasted.Profile.Usual.Steel.Name, QStringLiteral("C245"));
}

void CopyPasteTest::mark()
{
    const auto document = fixtures::NewDocument();
    TCopyPaste clipboard;
    CopyFilledMark(*document, clipboard);
    QVERIFY(clipboard.MarkIsAvailable());

    // Into a mark of the document, which weighs the document's positions.
    auto target = std::make_unique<TMark>(0);
    // The reference is taken before the move, because afterwards the unique_ptr is empty while the
    // mark lives on, owned by the document.
    TMark &pasted = *target;
    document->Marks_Add2(std::move(target));
    // The target was built with ratio 0; the second argument, 0.02, becomes its weld ratio instead
    // of the copied 0.05.
    clipboard.PasteMark(pasted, 0.02);
    QCOMPARE(pasted.Name, QStringLiteral("Б1"));
    QCOMPARE(pasted.Count(), 3u);
    QVERIFY(pasted.WeldPresence());
    QCOMPARE(pasted.EmptyMarkPositionsCount(), 4);
    QCOMPARE(pasted.PseudoMarkCountList(), QStringLiteral("2|1|3"));
    QCOMPARE(pasted.EnumerationMarkName(), QStringLiteral("Б2"));
    QVERIFY(!pasted.EnumerationIsInverse());
    QCOMPARE(pasted.Description, QStringLiteral("Балка"));
    QCOMPARE(pasted.Note, QStringLiteral("примечание"));
    // Hidden and forced-unrounded were both set on the source but come back false: the paste
    // resets them.
    QVERIFY(!pasted.IsHidden());
    QVERIFY(!pasted.ForcedUnrounded());
    QCOMPARE(MarkPositionNames(pasted), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    // The positions are now in name order, and each keeps its own enumeration flag and counts: "2"
    // keeps Count_N 1 from its copy.
    QVERIFY(!pasted.GetMarkPosition(1)->IsEnumerated);
    QVERIFY(pasted.GetMarkPosition(2)->IsEnumerated);
    QCOMPARE(pasted.GetMarkPosition(2)->Count_N, 1);

    // The weld ratio of the target document, not 0.05 of the source:
    // pure 2 × 10 + 2 × 5 = 30 kg, weld 0.6 → 1 kg, one mark 31 kg.
    QCOMPARE(pasted.WeldRatio(), 0.02);
    QCOMPARE(pasted.WeldWeight(), 1.0);
    QCOMPARE(pasted.Weight(), 31.0);
    // 93 = one mark's 31 kg × count 3.
    QCOMPARE(pasted.CommonWeight(), 93.0);
}

void CopyPasteTest::markIntoAMarkWithPositions()
{
    const auto document = fixtures::NewDocument();
    TCopyPaste clipboard;
    CopyFilledMark(*document, clipboard);

    // The target already holds "10" and "1" (Count_T 7), both enumerated, and has its own ratio
    // 0.01.
    TMark target(0.01);
    target.AddPosition2(std::make_unique<TMarkPosition>(TMarkPosition{QStringLiteral("10"), 1, 0, 0, true}));
    target.AddPosition2(std::make_unique<TMarkPosition>(TMarkPosition{QStringLiteral("1"), 7, 0, 0, true}));
    clipboard.PasteMark(target, 0.01);
    // Kept and cleared by the new enumeration mark name, then the copies
    // appended in name order.
    QCOMPARE(MarkPositionNames(target), QStringList({"1", "1", "2", "10"}));
    // The first "1" is the target's own, with count 7, ahead of the copied "1". "10" sorts after
    // "2", so the order is not plain character order.
    QCOMPARE(target.GetMarkPosition(1)->Count_T, 7);
    QVERIFY(!target.GetMarkPosition(1)->IsEnumerated);
    QVERIFY(target.GetMarkPosition(3)->IsEnumerated);
    // "10" was enumerated before the paste and is not after it; the copied "2" keeps its flag.
    QVERIFY(!target.GetMarkPosition(4)->IsEnumerated);
}

void CopyPasteTest::profile_data()
{
    QTest::addColumn<bool>("storedCurved");
    QTest::addColumn<bool>("targetCurved");
    QTest::addColumn<QString>("steel");
    // The active sub-record of the result keeps the target's steel of that kind.
    QTest::newRow("rolled onto rolled") << false << false << "C255 rolled";
    // Each row gives the kind stored on the clipboard, the kind the target had, and the steel name
    // expected on the result's active sub-record.
    QTest::newRow("rolled onto bent") << false << true << "C255 rolled";
    QTest::newRow("bent onto bent") << true << true << "C345 bent";
    QTest::newRow("bent onto rolled") << true << false << "C345 bent";
}

void CopyPasteTest::profile()
{
    QFETCH(bool, storedCurved);
    QFETCH(bool, targetCurved);
    QFETCH(QString, steel);

    // Kind 11 is used for the bent case; the rolled case uses kind 1 with 3.77 per metre.
    std::unique_ptr<TPosition> source(storedCurved ? MakeBent(QStringLiteral("1"), 11, 3.5, 1000)
                                                   : MakeUsual(QStringLiteral("1"), 1, 3.77, 1000));
    TCopyPaste clipboard;
    clipboard.CopyPositionProfile(source->Profile);
    QVERIFY(clipboard.PositionProfileIsAvailable());
    const TProfile &stored = clipboard.PositionProperties().Profile;
    // The profile held by the clipboard has no steel name on its active sub-record, so pasting a
    // profile never brings a steel along.
    QVERIFY((storedCurved ? stored.Curved.Steel.Name : stored.Usual.Steel.Name).isEmpty());

    TProfile target;
    target.IsCurved = targetCurved;
    // Both sub-records of the target are pre-filled so the test can see which ones the paste
    // overwrites and which steel survives.
    target.Usual.Name = QStringLiteral("old");
    target.Usual.Steel.Name = QStringLiteral("C255 rolled");
    target.Curved.Steel.Name = QStringLiteral("C345 bent");
    clipboard.PastePositionProfile(target);
    // IsCurved follows the copied profile, whatever the target had.
    QCOMPARE(target.IsCurved, storedCurved);
    QCOMPARE(target.Usual.Name, source->Profile.Usual.Name);
    QCOMPARE(target.Curved.PublicName, source->Profile.Curved.PublicName);
    QCOMPARE(storedCurved ? target.Curved.Steel.Name : target.Usual.Steel.Name, steel);
}

void CopyPasteTest::steelAndNote()
{
    TCopyPaste clipboard;
    // A TSteel is built as name, then info.
    clipboard.CopyPositionSteel({QStringLiteral("C255"), QStringLiteral("ГОСТ 27772-88")});
    clipboard.CopyPositionNote(QStringLiteral("а|б"));
    QVERIFY(clipboard.PositionSteelIsAvailable());
    QVERIFY(clipboard.PositionNoteIsAvailable());
    // Each kind has its own flag: copying a steel and a note does not make a profile available.
    QVERIFY(!clipboard.PositionProfileIsAvailable());

    TSteel steel;
    clipboard.PastePositionSteel(steel);
    QCOMPARE(steel.Name, QStringLiteral("C255"));
    QCOMPARE(steel.Info, QStringLiteral("ГОСТ 27772-88"));
    QString note;
    clipboard.PastePositionNote(note);
    QCOMPARE(note, QStringLiteral("а|б"));
}

void CopyPasteTest::clearKeepsTheData()
{
    TCopyPaste clipboard;
    TPosition position;
    position.Name = QStringLiteral("7");
    clipboard.CopyPosition(position);
    TMark mark(0.01);
    clipboard.CopyMark(mark);
    clipboard.CopyPositionProfile(position.Profile);
    clipboard.CopyPositionSteel(TSteel());
    clipboard.CopyPositionNote(QStringLiteral("n"));
    // Clear turns off all five availability flags.
    clipboard.Clear();
    QVERIFY(!clipboard.PositionIsAvailable() && !clipboard.MarkIsAvailable());
    QVERIFY(!clipboard.PositionProfileIsAvailable() && !clipboard.PositionSteelIsAvailable()
            && !clipboard.PositionNoteIsAvailable());
    TPosition pasted;
    // PastePosition still gives the position named "7" after Clear, so Clear drops only the flags
    // and the paste itself does not check them.
    clipboard.PastePosition(pasted);
    QCOMPARE(pasted.Name, QStringLiteral("7"));
}

QTEST_GUILESS_MAIN(CopyPasteTest)
#include "tst_copypaste.moc"
