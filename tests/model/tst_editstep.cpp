#include "DocumentGenerator.h"
#include "support/DocumentFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <random>

using namespace fixtures;

namespace {

// Two copies of one document: the edit steps recalculate one, the other is
// calculated whole after every edit. Each edit is made to both.
class TTwins {
public:
    TTwins(int positions, std::uint32_t seed, const TCalculationOptions &options)
        : FRandom(seed), FOptions(options)
    {
        bench::TDocumentGenerator(positions).Fill(*FStepped);
        const QString path = FFolder.filePath(QStringLiteral("twins.tvk"));
        FStepped->SaveToFile(path);
        FStepped->LoadFromFile(path, options);
        FWhole->LoadFromFile(path, options);
    }

    int Random(int below) { return int(FRandom() % std::uint32_t(below)); }

    template <class T>
    const T &Pick(std::initializer_list<T> values)
    {
        return values.begin()[Random(int(values.size()))];
    }

    QString SomePositionName() { return FWhole->GetGlobalPosition(1 + Random(FWhole->GlobalPositionsCount()))->Name; }
    QString SomeMarkName() { return FWhole->Marks_GetMarkByIndex(1 + Random(FWhole->Marks_GetCount()))->Name; }

    // The edit, made to the position of this name in both documents, then
    // the edit step in one and the whole calculation in the other.
    void EditPosition(const QString &name, const std::function<void(TPosition &, TSpecification &)> &edit,
                      const TCalculationOptions &options)
    {
        PPosition stepped = FStepped->FindGlobalPosition(name);
        edit(*stepped, *FStepped);
        edit(*FWhole->FindGlobalPosition(name), *FWhole);
        FStepped->CalculateAfterPositionEdit(stepped, options);
        FWhole->Calculate(options);
    }

    void EditMark(const QString &name, const std::function<void(TMark &, const TSpecification &)> &edit,
                  const TCalculationOptions &options)
    {
        PMark stepped = FStepped->Marks_GetMarkByName(name);
        edit(*stepped, *FStepped);
        edit(*FWhole->Marks_GetMarkByName(name), *FWhole);
        FStepped->CalculateAfterMarkEdit(stepped, options);
        FWhole->Calculate(options);
    }

    // The change, made to both documents, then the step after a change of
    // the positions list in one and the whole calculation in the other.
    void EditList(const std::function<void(TSpecification &)> &change, const TCalculationOptions &options)
    {
        change(*FStepped);
        change(*FWhole);
        FStepped->CalculateAfterListEdit(options);
        FWhole->Calculate(options);
    }

    bool Same() const { return EveryValue(*FStepped) == EveryValue(*FWhole); }
    QStringList Stepped() const { return EveryValue(*FStepped); }
    QStringList Whole() const { return EveryValue(*FWhole); }
    const TCalculationOptions &Options() const { return FOptions; }

private:
    QTemporaryDir FFolder;
    std::mt19937 FRandom;
    TCalculationOptions FOptions;
    std::unique_ptr<TSpecification> FStepped = NewDocument();
    std::unique_ptr<TSpecification> FWhole = NewDocument();
};

// A change of the position's own fields, as the grids and the properties
// dialog make them: lengths, widths, areas, sections, steel, notes, and the
// content of another position (which makes the two repeat each other).
void ChangePosition(TTwins &twins)
{
    const int change = twins.Random(12);
    const QString other = twins.SomePositionName();
    const double length = twins.Pick({double(100 + twins.Random(6000)), 0.1 + 0.2, 0.0, 2.5, 1e-7});
    const double width = twins.Pick({0.0, 300.0, 1000.0});
    const double area = twins.Pick({0.0, 0.05, 0.3, 1.0});
    const quint8 kind = quint8(twins.Pick({1, 2, 4, 6, 13}));
    const double unitWeight = twins.Pick({3.77, 0.131, 78.5, 0.0004});
    const QString section = twins.Pick<QString>({"L50x5", "Болт М16х60", "-10", "Гайка М16"});
    const QString steel = twins.Pick<QString>({"C245", "C345", ""});
    const QString note = twins.Pick<QString>({"", "Отв. ø22", "Гнуть по месту"});
    const bool curved = twins.Random(2) == 0;
    const quint8 bentKind = quint8(twins.Pick({11, 12}));
    const double tiny = twins.Pick({1e-7, 5e-7, 3e-6});
    twins.EditPosition(twins.SomePositionName(), [&](TPosition &p, TSpecification &document) {
        switch (change) {
        case 0: p.Length = length; break;
        case 1: p.Width = width; break;
        case 2: p.AreaReal = area; break;
        case 3:
            p.Profile.Usual.Kind = kind;
            p.Profile.Usual.Weight = unitWeight;
            break;
        case 4: p.Profile.Usual.Name = section; break;
        case 5: p.Profile.Usual.Steel.Name = steel; break;
        case 6: p.Note = note; break;
        case 7:
            p.Profile.IsCurved = curved;
            p.Profile.Curved.Kind = bentKind;
            break;
        case 8: p.Profile.Curved.Steel.Name = steel; break;
        case 9: {
            const QString name = p.Name;
            p = *document.FindGlobalPosition(other);
            p.Name = name;
            break;
        }
        case 10: p.Length += tiny; break;
        case 11: p.Profile.Usual.GOST = steel; break;
        }
    }, twins.Options());
}

// A change of the positions list, as the commands and undo make it: a
// position pasted, deleted or renamed (its mark positions leaving their
// marks), deleted leaving them (as undo of a paste leaves the mark
// positions that took its name), or given a name that mark positions name
// with no position.
void ChangeList(TTwins &twins)
{
    const int change = twins.Random(5);
    const QString chosen = twins.SomePositionName();
    const QString newName = QStringLiteral("Н") + QString::number(twins.Random(1000000));
    const int seed = twins.Random(1000);
    twins.EditList([&](TSpecification &document) {
        const PPosition p = document.FindGlobalPosition(chosen);
        switch (change) {
        case 0: {
            auto copy = std::make_unique<TPosition>(*p);
            while (document.GlobalPositionExists(copy->Name))
                copy->Name.prepend(QLatin1Char('*'));
            document.AddGlobalPosition(std::move(copy));
            break;
        }
        case 1:
        case 3:
            document.DeleteGlobalPosition(document.GlobalPositionIndex(chosen) + 1);
            if (change == 1)
                document.UpdateMarksPositionsInfo();
            break;
        case 2:
            p->Name = newName;
            document.SortGlobalPositions();
            document.UpdateMarksPositionsInfo();
            break;
        case 4: {
            QStringList orphans;
            for (int m = 1; m <= document.Marks_GetCount(); ++m) {
                for (const auto &markPosition : document.Marks_GetMarkByIndex(m)->PositionsList()) {
                    if (!document.GlobalPositionExists(markPosition->Name))
                        orphans << markPosition->Name;
                }
            }
            if (orphans.isEmpty())
                break;
            auto copy = std::make_unique<TPosition>(*p);
            copy->Name = orphans.at(seed % orphans.size());
            document.AddGlobalPosition(std::move(copy));
            break;
        }
        }
    }, twins.Options());
}

// A change of one mark: its count and settings, its mark positions' counts
// and enumeration flags, its enumeration, hiding it.
void ChangeMark(TTwins &twins)
{
    const int change = twins.Random(9);
    const quint32 count = quint32(twins.Random(5));
    const int markPosition = twins.Random(100);
    const int countT = twins.Random(6) - 1;
    const int countN = twins.Random(3);
    const QString source = twins.Random(3) == 0 ? QString() : twins.SomeMarkName();
    twins.EditMark(twins.SomeMarkName(), [&](TMark &mark, const TSpecification &) {
        PMarkPosition chosen = mark.PositionsCount() > 0 ? mark.GetMarkPosition(1 + markPosition % mark.PositionsCount())
                                                         : nullptr;
        switch (change) {
        case 0: mark.SetCount(count); break;
        case 1: mark.SetWeldPresence(!mark.WeldPresence()); break;
        case 2: mark.SetForcedUnrounded(!mark.ForcedUnrounded()); break;
        case 3:
            if (chosen) {
                chosen->Count_T = countT;
                chosen->Count_N = countN;
            }
            break;
        case 4:
            if (chosen)
                chosen->IsEnumerated = !chosen->IsEnumerated;
            break;
        case 5:
            mark.SetEnumerationMarkName(source);
            for (const auto &each : mark.PositionsList())
                each->IsEnumerated = true;
            break;
        case 6: mark.SetEnumerationIsInverse(!mark.EnumerationIsInverse()); break;
        case 7: mark.SetIsHidden(!mark.IsHidden()); break;
        case 8:
            if (chosen)
                std::swap(chosen->Count_T, chosen->Count_N);
            break;
        }
    }, twins.Options());
}

}  // namespace

class EditStepTest : public QObject {
    Q_OBJECT

private slots:
    void editStepsGiveWhatCalculateGives_data();
    void editStepsGiveWhatCalculateGives();
    void otherChangesAreCalculatedWhole_data();
    void otherChangesAreCalculatedWhole();
    void enumeratedFastenerDropsTheSourceAtOnce();
};

void EditStepTest::editStepsGiveWhatCalculateGives_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Random edits of positions, marks and the positions list: after each,
// every value the document derives, and what the enumeration corrects of its stored flags, is the
// same to the last bit as after the whole calculation.
void EditStepTest::editStepsGiveWhatCalculateGives()
{
    QFETCH(unsigned, seed);
    const TCalculationOptions options = VariedOptions(seed);
    TTwins twins(120, seed, options);
    QCOMPARE(twins.Stepped(), twins.Whole());
    for (int edit = 0; edit < 300; ++edit) {
        const int kind = twins.Random(5);
        if (kind < 2)
            ChangePosition(twins);
        else if (kind < 4)
            ChangeMark(twins);
        else
            ChangeList(twins);
        if (!twins.Same()) {
            QCOMPARE(twins.Stepped(), twins.Whole());
            QFAIL(qPrintable(QStringLiteral("edit %1").arg(edit)));
        }
    }
}

void EditStepTest::otherChangesAreCalculatedWhole_data()
{
    using TChange = std::function<void(TTwins &)>;
    QTest::addColumn<TChange>("change");
    // Renamed in place and sorted, as the positions grid renames.
    const auto renamed = [](TTwins &twins) {
        const QString name = QStringLiteral("Н") + QString::number(twins.Random(1000000));
        twins.EditPosition(twins.SomePositionName(), [&name](TPosition &p, TSpecification &document) {
            p.Name = name;
            document.SortGlobalPositions();
        }, twins.Options());
    };
    QTest::newRow("a position renamed") << TChange(renamed);
    QTest::newRow("a mark position added") << TChange([](TTwins &twins) {
        const QString position = twins.SomePositionName();
        twins.EditMark(twins.SomeMarkName(), [&](TMark &mark, const TSpecification &) {
            if (!mark.IsPositionExist(position))
                mark.AddPosition(position);
        }, twins.Options());
    });
    QTest::newRow("a mark position renamed") << TChange([](TTwins &twins) {
        const QString position = twins.SomePositionName();
        twins.EditMark(twins.SomeMarkName(), [&](TMark &mark, const TSpecification &) {
            if (!mark.IsPositionExist(position))
                mark.RenamePosition(mark.GetPositionNameByIndex(1), position);
        }, twins.Options());
    });
    QTest::newRow("a mark renamed") << TChange([](TTwins &twins) {
        twins.EditMark(twins.SomeMarkName(), [](TMark &mark, const TSpecification &) { mark.Name = QStringLiteral("Я1"); },
                       twins.Options());
    });
    QTest::newRow("other options") << TChange([](TTwins &twins) {
        TCalculationOptions options = twins.Options();
        options.RoundingType = TRoundingType::Partial1;
        options.ConsiderMetizInMark = true;
        twins.EditPosition(twins.SomePositionName(), [](TPosition &p, TSpecification &) { p.Length += 10; }, options);
    });
}

// What the edit steps do not cover is calculated whole, however the steps
// are called.
void EditStepTest::otherChangesAreCalculatedWhole()
{
    QFETCH(std::function<void(TTwins &)>, change);
    TTwins twins(100, 11, {});
    for (int i = 0; i < 20; ++i) {
        change(twins);
        QCOMPARE(twins.Stepped(), twins.Whole());
        ChangePosition(twins);
        ChangeMark(twins);
        QCOMPARE(twins.Stepped(), twins.Whole());
    }
}

// A mark that enumerates only a position that an edit makes a fastener,
// which its enumeration drops while fasteners do not count in marks: the
// edit step drops its source too, as the whole calculation does, so that
// nothing is left for a later calculation to change.
void EditStepTest::enumeratedFastenerDropsTheSourceAtOnce()
{
    TCalculationOptions options;
    options.ConsiderMetizInMark = false;
    const auto make = [&options] {
        auto document = NewDocument(options);
        AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 3.77, 1000));
        AddCalculated(*document, MakeUsual(QStringLiteral("2"), 1, 4.81, 2000, 0, QStringLiteral("L63x5")));
        NewMark(*document, QStringLiteral("К1"), 1, {{QStringLiteral("1"), 1, 0, 0, false}, {QStringLiteral("2"), 4, 0, 0, false}});
        PMark mark = NewMark(*document, QStringLiteral("Б1"), 1, {{QStringLiteral("2"), 4, 0, 0, false}});
        mark->SetEnumerationMarkName(QStringLiteral("К1"));
        mark->GetMarkPosition(1)->IsEnumerated = true;
        document->Calculate(options);
        return document;
    };
    auto stepped = make();
    auto whole = make();
    QCOMPARE(stepped->Marks_GetMarkByName(QStringLiteral("Б1"))->EnumerationMarkName(), QStringLiteral("К1"));
    for (TSpecification *document : {stepped.get(), whole.get()}) {
        TUsual &section = document->FindGlobalPosition(QStringLiteral("2"))->Profile.Usual;
        section.Kind = ProfileKind::PieceItem;
        section.Name = QStringLiteral("Болт М16");
        section.Weight = 0.131;
    }
    stepped->CalculateAfterPositionEdit(stepped->FindGlobalPosition(QStringLiteral("2")), options);
    whole->Calculate(options);
    for (TSpecification *document : {stepped.get(), whole.get()}) {
        const TMark *mark = document->Marks_GetMarkByName(QStringLiteral("Б1"));
        QCOMPARE(mark->EnumerationMarkName(), QString());
        QVERIFY(!mark->GetMarkPosition(1)->IsEnumerated);
    }
    QCOMPARE(EveryValue(*stepped), EveryValue(*whole));
}

QTEST_GUILESS_MAIN(EditStepTest)
#include "tst_editstep.moc"
