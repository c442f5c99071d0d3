/*
 * Exercises a document's global position list and the free helpers around positions. Each test
 * starts from a fresh document made in init, and positions come from the fixtures and are read
 * back by 1-based index or by name. The list tests show that additions, single or in bulk, keep
 * the list ordered by CompareNames, with equal names in addition order. They also show that
 * deletion, renaming and re-sorting keep lookups in step. The rest covers notes, display names,
 * kind symbols, resetting a position and duplicate marking within a small tolerance.
 */
#include "model/GlobalPositionsList.h"
#include "support/DocumentFixture.h"

#include <QtTest>

#include <memory>
#include <random>
#include <vector>

using fixtures::MakeBent;
using fixtures::MakeUsual;

namespace {

// Reads the names through the 1-based accessor, from 1 up to the count, so they come out in stored
// order.
QStringList CurrentNames(const TSpecification &document)
{
    QStringList names;
    for (int i = 1; i <= document.GlobalPositionsCount(); ++i)
        names << document.GetGlobalPosition(i)->Name;
    return names;
}

// Each name gets an angle of 3 kg/m and 1000 mm, so only the names tell the positions apart.
void AddNamed(TSpecification &document, const QStringList &names)
{
    for (const QString &name : names)
        document.AddGlobalPosition(MakeUsual(name, 1, 3.0, 1000));
}

}  // namespace

class PositionsListTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each starts with an empty document;
    // assigning the unique_ptr destroys the previous one.
    void init() { document = fixtures::NewDocument(); }

    void nameOrder_data();
    void nameOrder();
    void hugeNumbersKeepATotalOrder();
    void lookups();
    void deleteKeepsOrderAndIndex();
    void renameThenSort();
    void sameNameKeepsAdditionOrder();
    void bulkAdditionEqualsSingleAdditions();
    void documentsHaveListsOfTheirOwn();
    void notes_data();
    void notes();
    void displayNames_data();
    void displayNames();
    void kindSymbols();
    void resetPosition();
    void duplicates();
    void duplicatesOfBentSections();
    void duplicateAmountsWithinTolerance_data();
    void duplicateAmountsWithinTolerance();
    void duplicatesAgreeWithEveryPair();

private:
    std::unique_ptr<TSpecification> document;
};

// A name starting with digits sorts by that number, ahead of names with a letter prefix. Prefixed
// names sort by prefix, then by number, then by trailing letters, so А2 comes before А10 and 1
// before 1а. A leading zero sorts first (01 before 1), Latin comes before Cyrillic and capitals
// before small letters.
void PositionsListTest::nameOrder_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("digits first, then prefixes")
        << QStringList{"10", "2", "1а", "1", "Б1", "А10", "А2"} << QStringList{"1", "1а", "2", "10", "А2", "А10", "Б1"};
    QTest::newRow("number before whole name") << QStringList{"Б10", "Б2", "1", "А1"} << QStringList{"1", "А1", "Б2", "Б10"};
    QTest::newRow("leading zero") << QStringList{"1", "01", "2"} << QStringList{"01", "1", "2"};
    QTest::newRow("letters after the number") << QStringList{"1б", "1а", "1"} << QStringList{"1", "1а", "1б"};
    QTest::newRow("Latin before Cyrillic, case counts")
        << QStringList{"б1", "Б1", "a1", "A1"} << QStringList{"A1", "a1", "Б1", "б1"};
    QTest::newRow("shorter prefix first") << QStringList{"AB1", "A2"} << QStringList{"A2", "AB1"};
    QTest::newRow("no digits") << QStringList{"Б", "А", "АА"} << QStringList{"А", "АА", "Б"};
}

// Added in shuffled order, the names must already be ordered, so adding inserts in place.
// GlobalPositionIndex gives 0-based places while GetGlobalPosition takes 1-based ones, and a later
// sort leaves the order unchanged.
void PositionsListTest::nameOrder()
{
    QFETCH(QStringList, added);
    AddNamed(*document, added);
    QTEST(CurrentNames(*document), "ordered");
    for (int i = 0; i < added.size(); ++i)
        QCOMPARE(document->GlobalPositionIndex(CurrentNames(*document).at(i)), i);
    document->SortGlobalPositions();
    QTEST(CurrentNames(*document), "ordered");
}

// The numbers exceed a 32-bit int, and П5 coming first shows they are compared as numbers rather
// than text. Each neighbour pair must compare below zero, and a name compared with itself gives 0.
void PositionsListTest::hugeNumbersKeepATotalOrder()
{
    AddNamed(*document, {"П99999999999", "П3000000000", "П2147483647", "П5", "П2147483648"});
    const QStringList names = CurrentNames(*document);
    QCOMPARE(names.first(), QStringLiteral("П5"));
    for (int i = 0; i + 1 < names.size(); ++i)
        QVERIFY(CompareNames(names.at(i), names.at(i + 1)) < 0);
    QCOMPARE(CompareNames(names.at(1), names.at(1)), 0);
}

// Indices 0 and count + 1 fall outside the 1-based range and return null. An empty name finds
// nothing and has index -1.
void PositionsListTest::lookups()
{
    AddNamed(*document, {"2", "1", "3"});
    QCOMPARE(document->GlobalPositionsCount(), 3);
    QVERIFY(!document->GetGlobalPosition(0));
    QVERIFY(!document->GetGlobalPosition(4));
    QCOMPARE(document->GetGlobalPosition(1)->Name, QStringLiteral("1"));
    QCOMPARE(document->FindGlobalPosition(QStringLiteral("3")), document->GetGlobalPosition(3));
    QVERIFY(!document->FindGlobalPosition(QStringLiteral("4")));
    QVERIFY(!document->FindGlobalPosition(QString()));
    QCOMPARE(document->GlobalPositionIndex(QStringLiteral("2")), 1);
    QCOMPARE(document->GlobalPositionIndex(QStringLiteral("4")), -1);
    QCOMPARE(document->GlobalPositionIndex(QString()), -1);
    QVERIFY(!document->GlobalPositionExists(QString()));
    QVERIFY(!document->GlobalPositionExists(QStringLiteral("a1")));

    // A record with an empty name exists, yet the name lookups ignore it.
    AddNamed(*document, {QString()});
    // The empty-named record counts as existing for GlobalPositionExists, and it sorts ahead of 1,
    // 2 and 3 to index 1.
    QVERIFY(document->GlobalPositionExists(QString()));
    QVERIFY(!document->FindGlobalPosition(QString()));
    QCOMPARE(document->GlobalPositionIndex(QString()), -1);
    QCOMPARE(document->GetGlobalPosition(1)->Name, QString());
}

// Deleting at 0 or at count + 1 does nothing. Deleting index 2 removes the name 2, and the index
// of 3 shifts to 1.
void PositionsListTest::deleteKeepsOrderAndIndex()
{
    AddNamed(*document, {"1", "2", "3"});
    document->DeleteGlobalPosition(0);
    document->DeleteGlobalPosition(4);
    QCOMPARE(document->GlobalPositionsCount(), 3);
    document->DeleteGlobalPosition(2);
    QCOMPARE(CurrentNames(*document), (QStringList{"1", "3"}));
    QVERIFY(!document->GlobalPositionExists(QStringLiteral("2")));
    QCOMPARE(document->GlobalPositionIndex(QStringLiteral("3")), 1);
    document->ClearGlobalPositions();
    QCOMPARE(document->GlobalPositionsCount(), 0);
    QVERIFY(!document->FindGlobalPosition(QStringLiteral("1")));
}

// Assigning Name changes only that field, so SortGlobalPositions is called to move 4 last. After
// that, name lookups follow the new name.
void PositionsListTest::renameThenSort()
{
    AddNamed(*document, {"1", "2", "3"});
    document->GetGlobalPosition(1)->Name = QStringLiteral("4");
    document->SortGlobalPositions();
    QCOMPARE(CurrentNames(*document), (QStringList{"2", "3", "4"}));
    QVERIFY(!document->FindGlobalPosition(QStringLiteral("1")));
    QCOMPARE(document->FindGlobalPosition(QStringLiteral("4")), document->GetGlobalPosition(3));
    QCOMPARE(document->GlobalPositionIndex(QStringLiteral("4")), 2);
}

void PositionsListTest::sameNameKeepsAdditionOrder()
{
    // Only a damaged file holds two positions of one name: the first read stays first.
    document->AddGlobalPosition(MakeUsual(QStringLiteral("5"), 1, 1.0, 100));
    // Name 1 ends up at index 1, and the three records named 5 follow it in addition order, told
    // apart by lengths 100, 200 and 300. Lookups return the first one, and once it is deleted the
    // 200 one is found.
    document->AddGlobalPosition(MakeUsual(QStringLiteral("1"), 1, 1.0, 100));
    document->AddGlobalPosition(MakeUsual(QStringLiteral("5"), 1, 1.0, 200));
    document->AddGlobalPosition(MakeUsual(QStringLiteral("5"), 1, 1.0, 300));
    document->SortGlobalPositions();
    QCOMPARE(document->GetGlobalPosition(2)->Length, 100.0);
    QCOMPARE(document->GetGlobalPosition(3)->Length, 200.0);
    QCOMPARE(document->GetGlobalPosition(4)->Length, 300.0);
    QCOMPARE(document->FindGlobalPosition(QStringLiteral("5"))->Length, 100.0);
    QCOMPARE(document->GlobalPositionIndex(QStringLiteral("5")), 1);
    document->DeleteGlobalPosition(2);
    QCOMPARE(document->FindGlobalPosition(QStringLiteral("5"))->Length, 200.0);
}

// Lengths 10 + i and 100 + i tag each record. Comparing names, lengths in list order and the first
// length found per name therefore checks that AddGlobalPositions places records, repeats included,
// where single additions put them.
void PositionsListTest::bulkAdditionEqualsSingleAdditions()
{
    // Unordered, with repeated names, onto a list that already holds some.
    const QStringList before{QStringLiteral("5"), QStringLiteral("12")};
    const QStringList added{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("A1"), QStringLiteral("12"),
                            QStringLiteral("1"), QStringLiteral("5")};
    const auto lengths = [this] {
        QList<double> values;
        for (int i = 1; i <= document->GlobalPositionsCount(); ++i)
            values << document->GetGlobalPosition(i)->Length;
        return values;
    };
    const auto firstLengths = [this, &added] {
        QList<double> values;
        for (const QString &name : added)
            values << document->FindGlobalPosition(name)->Length;
        return values;
    };
    for (int i = 0; i < before.size(); ++i)
        document->AddGlobalPosition(MakeUsual(before[i], 1, 1.0, 10 + i));
    for (int i = 0; i < added.size(); ++i)
        document->AddGlobalPosition(MakeUsual(added[i], 1, 1.0, 100 + i));
    const QStringList singleNames = CurrentNames(*document);
    const QList<double> singleLengths = lengths();
    const QList<double> singleFirst = firstLengths();

    document = fixtures::NewDocument();
    for (int i = 0; i < before.size(); ++i)
        document->AddGlobalPosition(MakeUsual(before[i], 1, 1.0, 10 + i));
    std::vector<std::unique_ptr<TPosition>> bulk;
    for (int i = 0; i < added.size(); ++i)
        bulk.emplace_back(MakeUsual(added[i], 1, 1.0, 100 + i));
    // The unique_ptrs in the vector are moved, handing every bulk position to the document.
    document->AddGlobalPositions(std::move(bulk));
    QCOMPARE(CurrentNames(*document), singleNames);
    QCOMPARE(lengths(), singleLengths);
    QCOMPARE(firstLengths(), singleFirst);
}

// A second document starts empty, and names added to either are not found in the other.
void PositionsListTest::documentsHaveListsOfTheirOwn()
{
    AddNamed(*document, {"1"});
    const auto other = fixtures::NewDocument();
    QCOMPARE(other->GlobalPositionsCount(), 0);
    AddNamed(*other, {"7", "8"});
    QVERIFY(!other->FindGlobalPosition(QStringLiteral("1")));
    QVERIFY(other->FindGlobalPosition(QStringLiteral("7")));
    QCOMPARE(CurrentNames(*document), QStringList{"1"});
    QVERIFY(!document->FindGlobalPosition(QStringLiteral("7")));
}

// The stored form trims outer blanks and control characters and turns each CR LF pair into a bar;
// a lone LF is kept. The shown form turns each bar back into CR LF, so a bar the user typed also
// shows as a line break.
void PositionsListTest::notes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two lines, outer blanks") << "  Гнуть\r\nпо месту  " << "Гнуть|по месту" << "Гнуть\r\nпо месту";
    QTest::newRow("lone line feed stays") << "а\nб" << "а\nб" << "а\nб";
    QTest::newRow("typed bar becomes a break") << "а|б" << "а|б" << "а\r\nб";
    QTest::newRow("control characters trimmed") << "\t\r\nа\r\n" << "а" << "а";
    QTest::newRow("empty") << "" << "" << "";
}

void PositionsListTest::notes()
{
    QFETCH(QString, typed);
    TPosition p;
    SetPositionNote(&p, typed);
    QTEST(p.Note, "stored");
    QTEST(GetPositionNote(&p), "shown");
}

// For a sheet the width goes before the section, so -10 with width 300 gives 300x-10, and a
// fractional width keeps its decimals. A Риф. section gets the width after the dot, drops the
// blank and keeps any trailing text. A ПВ section keeps its name and gets x and the width
// appended. Other kinds show the section unchanged.
void PositionsListTest::displayNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sheet") << 6 << "-10" << 300.0 << "300x-10";
    QTest::newRow("sheet, fractional width") << 6 << "-10" << 12.5 << "12.5x-10";
    QTest::newRow("checker plate") << 6 << "Риф. 5" << 300.0 << "Риф.300x5";
    QTest::newRow("checker plate with its pattern") << 6 << "Риф. 4 ромб" << 300.0 << "Риф.300x4 ромб";
    QTest::newRow("expanded metal") << 6 << "ПВ 506" << 300.0 << "ПВ 506x300";
    QTest::newRow("angle") << 1 << "L50x5" << 300.0 << "L50x5";
    QTest::newRow("piece item") << 13 << "Болт М20" << 0.0 << "Болт М20";
}

void PositionsListTest::displayNames()
{
    QFETCH(int, kind);
    QFETCH(QString, section);
    QFETCH(double, width);
    std::unique_ptr<TPosition> p(MakeUsual(QStringLiteral("1"), quint8(kind), 1.0, 1000, width, section));
    QTEST(GetProfileDisplayName(p.get()), "shown");

    // A bent position given the same standard sub-record still reports its curved name, kind 12
    // and steel C255. The standard position reports C245, as the fixtures set up.
    std::unique_ptr<TPosition> bent(MakeBent(QStringLiteral("2"), 12, 1.0, 1000, QStringLiteral("гн.[100x50x4")));
    bent->Profile.Usual = p->Profile.Usual;
    QCOMPARE(GetProfileDisplayName(bent.get()), QStringLiteral("гн.[100x50x4"));
    QCOMPARE(GetProfileKind(bent.get()), quint8(12));
    QCOMPARE(GetSteelName(bent.get()), QStringLiteral("C255"));
    QCOMPARE(GetProfileKind(p.get()), quint8(kind));
    QCOMPARE(GetSteelName(p.get()), QStringLiteral("C245"));
    QCOMPARE(IsPieceItem(p.get()), kind == 13);
    QVERIFY(!IsPieceItem(bent.get()));
}

// Kinds 0 to 13 each have a symbol, with 0 and 13 empty. Kinds 14 and 255 give an empty string
// too, and a null position is not a piece item.
void PositionsListTest::kindSymbols()
{
    const QStringList symbols{"", "L", "[", "][", "тр.", "кв.тр.", "-", "кр.", "Т", "пол.", "квадр.", "гн.L", "гн.[", ""};
    for (int kind = 0; kind < symbols.size(); ++kind)
        QCOMPARE(GetProfileKindSymbol(quint8(kind)), symbols.at(kind));
    QCOMPARE(GetProfileKindSymbol(14), QString());
    QCOMPARE(GetProfileKindSymbol(255), QString());
    QVERIFY(!IsPieceItem(nullptr));
}

// Only Name survives the reset. The bent flag, length, real area, note, duplicate flag and
// reference count clear, and the curved sub-record returns to equal regiments, 7.85 and kind 0.
void PositionsListTest::resetPosition()
{
    std::unique_ptr<TPosition> p(MakeBent(QStringLiteral("К5"), 12, 4.0, 700));
    p->Note = QStringLiteral("x");
    p->AreaReal = 2;
    p->HasDuplicate = true;
    p->ReferenceCount = 3;
    ResetPosition(p.get());
    QCOMPARE(p->Name, QStringLiteral("К5"));
    QVERIFY(!p->Profile.IsCurved);
    QVERIFY(p->Profile.Curved.IsEqualRegiments);
    QCOMPARE(p->Profile.Curved.WeightListMetal, 7.85);
    QCOMPARE(p->Profile.Curved.Kind, quint8(0));
    QVERIFY(p->Profile.Curved.PublicName.isEmpty() && p->Profile.Curved.Steel.Name.isEmpty());
    QCOMPARE(p->Length, 0.0);
    QCOMPARE(p->AreaReal, 0.0);
    QVERIFY(p->Note.isEmpty() && !p->HasDuplicate && p->ReferenceCount == 0);
}

void PositionsListTest::duplicates()
{
    const auto AddCalculated = [this](std::unique_ptr<TPosition> p) {
        return fixtures::AddCalculated(*document, std::move(p));
    };
    // A lone position is not marked, and a flag set on it by hand is expected to be cleared by the
    // next marking.
    PPosition a = AddCalculated(MakeUsual(QStringLiteral("1"), 1, 3.0, 1000));
    document->MarkDuplicatePositions();
    QVERIFY(!a->HasDuplicate);
    a->HasDuplicate = true;
    document->MarkDuplicatePositions();
    QVERIFY2(!a->HasDuplicate, "a single position is never a duplicate");

    PPosition b = AddCalculated(MakeUsual(QStringLiteral("2"), 1, 3.0, 1000));
    PPosition c = AddCalculated(MakeUsual(QStringLiteral("3"), 1, 3.0, 1000));
    c->Note = QStringLiteral("Гнуть");
    PPosition d = AddCalculated(MakeUsual(QStringLiteral("4"), 1, 3.0, 1000));
    d->Note = QStringLiteral("гнуть");
    PPosition e = AddCalculated(MakeUsual(QStringLiteral("5"), 1, 3.0, 1001));
    PPosition f = AddCalculated(MakeUsual(QStringLiteral("6"), 6, 78.5, 1000, 200, QStringLiteral("-10")));
    PPosition g = AddCalculated(MakeUsual(QStringLiteral("7"), 6, 78.5, 1000, 200, QStringLiteral("-10")));
    PPosition h = AddCalculated(MakeUsual(QStringLiteral("8"), 6, 78.5, 1000, 300, QStringLiteral("-10")));
    PPosition i = AddCalculated(MakeUsual(QStringLiteral("9"), 6, 78.5, 1000, 200, QStringLiteral("-10")));
    i->AreaReal = 0.15;
    // Recalculating every position resets HasDuplicate before the marking below.
    for (int n = 1; n <= document->GlobalPositionsCount(); ++n)
        CalculatePosition(document->GetGlobalPosition(n), TCalculationOptions());
    document->MarkDuplicatePositions();
    // a and b match. c and d differ from them and from each other by note, so notes compare case
    // by case. e differs by 1 mm of length, h by width and i by its real area.
    QVERIFY(a->HasDuplicate && b->HasDuplicate);
    QVERIFY(!c->HasDuplicate && !d->HasDuplicate);
    QVERIFY(!e->HasDuplicate);
    QVERIFY(f->HasDuplicate && g->HasDuplicate);
    QVERIFY(!h->HasDuplicate && !i->HasDuplicate);

    QVERIFY(SamePositionContent(a, b));
    // A position never matches itself, and a different steel Info alone breaks a match.
    QVERIFY(!SamePositionContent(a, a));
    b->Profile.Usual.Steel.Info = QStringLiteral("другая");
    QVERIFY(!SamePositionContent(a, b));
}

void PositionsListTest::duplicatesOfBentSections()
{
    std::unique_ptr<TPosition> a(MakeBent(QStringLiteral("1"), 12, 4.0, 700));
    std::unique_ptr<TPosition> b(MakeBent(QStringLiteral("2"), 12, 4.0, 700));
    b->Profile.Usual.Name = QStringLiteral("unused");
    QVERIFY2(SamePositionContent(a.get(), b.get()), "the unused standard sub-record is not compared");
    // The curved radius and the curved note both take part in the comparison.
    b->Profile.Curved.Radius = 6;
    QVERIFY(!SamePositionContent(a.get(), b.get()));
    b->Profile.Curved.Radius = 0;
    b->Profile.Curved.Note = QStringLiteral("L=150");
    QVERIFY(!SamePositionContent(a.get(), b.get()));
    // A standard position carrying the same curved sub-record still differs from the bent one.
    std::unique_ptr<TPosition> c(MakeUsual(QStringLiteral("3"), 1, 4.0, 700));
    c->Profile.Curved = a->Profile.Curved;
    QVERIFY(!SamePositionContent(a.get(), c.get()));
}

// Amounts match when they lie less than a millionth apart: 5e-7 and 9e-7 apart match, while 1.1e-6
// and 2e-6 apart do not. 1.9e-6 and 2.1e-6 match although they lie either side of 2e-6.
void PositionsListTest::duplicateAmountsWithinTolerance_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << 1000.0 << 1000.0 << true;
    QTest::newRow("half a millionth apart") << 1000.0 << 1000.0000005 << true;
    QTest::newRow("two millionths apart") << 1000.0 << 1000.000002 << false;
    QTest::newRow("across a cell boundary") << 0.0000019 << 0.0000021 << true;
    QTest::newRow("tiny apart") << 0.0 << 0.0000009 << true;
    QTest::newRow("a millionth apart") << 0.0 << 0.0000011 << false;
}

void PositionsListTest::duplicateAmountsWithinTolerance()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(bool, same);
    // Round 0 puts the amounts into Length and round 1 into AreaReal. The list is cleared first,
    // so each round holds only its two positions.
    for (int round = 0; round < 2; ++round) {
        document->ClearGlobalPositions();
        auto ownedA = MakeUsual(QStringLiteral("1"), 1, 3.0, 1000);
        auto ownedB = MakeUsual(QStringLiteral("2"), 1, 3.0, 1000);
        // The raw pointers are taken before ownership moves into the document, and they are used
        // only within the round, while the document holds the records.
        PPosition a = ownedA.get();
        PPosition b = ownedB.get();
        // Once as lengths, once as real areas.
        (round == 0 ? a->Length : a->AreaReal) = first;
        (round == 0 ? b->Length : b->AreaReal) = second;
        document->AddGlobalPosition(std::move(ownedA));
        document->AddGlobalPosition(std::move(ownedB));
        QCOMPARE(SamePositionContent(a, b), same);
        document->MarkDuplicatePositions();
        QCOMPARE(a->HasDuplicate, same);
        QCOMPARE(b->HasDuplicate, same);
    }
}

// Many positions of few sections whose lengths and widths crowd around the
// tolerance: the flags must be those of testing every pair.
void PositionsListTest::duplicatesAgreeWithEveryPair()
{
    // A fixed seed gives the same sample on every run, because the std::mt19937 sequence is fixed
    // by the standard.
    std::mt19937 random(7);
    const auto pick = [&random](int below) { return int(random() % unsigned(below)); };
    for (int i = 1; i <= 400; ++i) {
        const bool sheet = pick(2) == 0;
        // Lengths take 1000 to 1149 plus 0 to 5 steps of 4e-7. Records one or two steps apart
        // (4e-7, 8e-7) match, three steps (1.2e-6) do not, and both ends may still match a middle
        // one. Sheet widths vary the same way around 200 and 201.
        auto p = MakeUsual(QString::number(i), sheet ? 6 : 1, 3.0, 1000 + pick(150) + pick(6) * 4e-7, 0,
                           pick(2) ? QStringLiteral("L50x5") : QStringLiteral("-10"));
        if (sheet)
            p->Width = 200 + pick(2) + pick(6) * 4e-7;
        if (pick(10) == 0)
            p->HasDuplicate = true;  // a stale flag stays
        document->AddGlobalPosition(std::move(p));
    }
    // The expectation tests every pair directly, with a starting flag counting as already
    // repeated. j also meets i, which adds nothing since a position never matches itself.
    std::vector<bool> expected;
    for (int i = 1; i <= document->GlobalPositionsCount(); ++i) {
        bool repeated = document->GetGlobalPosition(i)->HasDuplicate;
        for (int j = 1; j <= document->GlobalPositionsCount() && !repeated; ++j)
            repeated = SamePositionContent(document->GetGlobalPosition(i), document->GetGlobalPosition(j));
        expected.push_back(repeated);
    }
    document->MarkDuplicatePositions();
    int repeated = 0;
    for (int i = 1; i <= document->GlobalPositionsCount(); ++i) {
        QCOMPARE(document->GetGlobalPosition(i)->HasDuplicate, bool(expected[size_t(i - 1)]));
        repeated += expected[size_t(i - 1)];
    }
    // These bounds make sure the seed yields a mix, so the comparison above checks both outcomes.
    QVERIFY2(repeated > 40 && repeated < 360, "the sample holds both repeated and single positions");
}

QTEST_GUILESS_MAIN(PositionsListTest)
#include "tst_positionslist.moc"
