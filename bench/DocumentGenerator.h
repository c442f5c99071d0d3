#pragma once

#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

// Documents of any size with the mixture users make: every section kind,
// sheets with real areas, bent sections, fasteners, notes, about one
// position in ten repeating another; one mark per five positions with ten
// mark positions each, some with pseudo-marks, some repeating the mark
// before them. The same size always gives the same document.
namespace bench {

struct TSectionSample {
    quint8 Kind;
    const char *Name;
    const char *GOST;
    double Weight;  // per metre, per m² for sheets, per piece for fasteners
};

// Rolled sections, sheets and fasteners of every kind the tables know.
inline constexpr std::array<TSectionSample, 22> SectionSamples{{
    {1, "L50x5", "ГОСТ 8509-93", 3.77},
    {1, "L63x5", "ГОСТ 8509-93", 4.81},
    {1, "L75x6", "ГОСТ 8509-93", 6.89},
    {1, "L100x8", "ГОСТ 8509-93", 12.25},
    {1, "L125x10", "ГОСТ 8509-93", 19.1},
    {2, "16П", "ГОСТ 8240-97", 14.2},
    {2, "20П", "ГОСТ 8240-97", 18.4},
    {3, "20П", "ГОСТ 8240-97", 36.8},
    {4, "Тр.57х3", "ГОСТ 10704-91", 3.99},
    {4, "Тр.108х4", "ГОСТ 10704-91", 10.26},
    {5, "100х4", "ГОСТ 30245-2003", 11.73},
    {6, "-8", "ГОСТ 19903-2015", 62.8},
    {6, "-10", "ГОСТ 19903-2015", 78.5},
    {6, "-20", "ГОСТ 19903-2015", 157.0},
    {7, "20", "ГОСТ 2590-2006", 2.47},
    {8, "20Ш1", "СТО АСЧМ 20-93", 30.6},
    {9, "40х4", "ГОСТ 103-2006", 1.26},
    {10, "16", "ГОСТ 2591-2006", 2.01},
    {13, "Болт М16х60", "ГОСТ 7798-70", 0.131},
    {13, "Гайка М16", "ГОСТ 5915-70", 0.034},
    {13, "Шайба 16", "ГОСТ 11371-78", 0.011},
    {13, "Болт М20х70", "ГОСТ 7798-70", 0.227},
}};

class TDocumentGenerator {
public:
    explicit TDocumentGenerator(int positionCount)
        : FPositionCount(positionCount)
    {
    }

    // Fills the cleared document, calculated with the default options.
    void Fill(TSpecification &document)
    {
        FNames.clear();
        for (int i = 0; i < FPositionCount; ++i)
            AddPosition(document, i);
        const int markCount = FPositionCount >= 5 ? FPositionCount / 5 : 1;
        for (int j = 0; j < markCount; ++j)
            AddMark(document, j);
    }

private:
    int Random(int below) { return int(FRandom() % std::uint32_t(below)); }

    static QString Steel(int choice)
    {
        static const QStringList grades{QStringLiteral("C245"), QStringLiteral("C255"), QStringLiteral("C345")};
        return grades[choice % grades.size()];
    }

    void AddPosition(TSpecification &document, int i)
    {
        // Mostly plain numbers; now and then a variant such as 36а.
        const QString name = i % 37 == 36 ? QString::number(i) + QStringLiteral("а") : QString::number(i + 1);
        auto owned = std::make_unique<TPosition>();
        PPosition p = owned.get();
        ResetPosition(p);
        const TPosition *earlier = i >= 5 ? document.FindGlobalPosition(FNames[size_t(i - 5)]) : nullptr;
        if (i % 10 == 9 && earlier && !IsPieceItem(earlier)) {
            *p = *earlier;  // a repeated part under its own name
        } else if (i % 20 == 16 || i % 20 == 17) {
            FillBent(p, i % 20 == 16 ? ProfileKind::BentOneFlange : ProfileKind::BentTwoFlanges);
        } else {
            FillRolled(p, i);
        }
        p->Name = name;
        if (i % 7 == 3)
            p->Note = i % 14 == 3 ? QStringLiteral("Гнуть по месту") : QStringLiteral("Отв. ø22|Кромки притупить");
        CalculatePosition(p, TCalculationOptions());
        document.AddGlobalPosition(std::move(owned));
        FNames.push_back(name);
    }

    void FillRolled(PPosition p, int i)
    {
        const TSectionSample &sample = SectionSamples[size_t((i * 7 + Random(3)) % int(SectionSamples.size()))];
        TUsual &usual = p->Profile.Usual;
        usual.Kind = sample.Kind;
        usual.Name = QString::fromUtf8(sample.Name);
        usual.GOST = QString::fromUtf8(sample.GOST);
        usual.Weight = sample.Weight;
        if (sample.Kind == ProfileKind::PieceItem) {
            usual.Steel = {QStringLiteral("5.8"), QString()};
            return;
        }
        usual.Steel = {Steel(i), QStringLiteral("ГОСТ 27772-2015")};
        p->Length = 100 + Random(11900);
        if (sample.Kind == ProfileKind::Sheet) {
            p->Width = 100 + 10 * Random(40);
            if (i % 3 == 0)  // an irregular part: a real area below the nominal one
                p->AreaReal = RoundToThousandths(p->Width * p->Length / 1e6 * 0.8);
        }
    }

    void FillBent(PPosition p, quint8 kind)
    {
        p->Profile.IsCurved = true;
        TCurved &curved = p->Profile.Curved;
        curved.Kind = kind;
        curved.Thickness = 4 + 2 * Random(3);
        curved.Height = 100 + 20 * Random(6);
        curved.Width1 = 50 + 10 * Random(4);
        curved.Width2 = kind == ProfileKind::BentTwoFlanges ? curved.Width1 : 0;
        curved.Radius = curved.Thickness * 1.5;
        const double developed = curved.Height + curved.Width1 + curved.Width2;
        const QString size = QString::number(int(curved.Height)) + QLatin1Char('x') + QString::number(int(curved.Width1))
            + QLatin1Char('x') + QString::number(int(curved.Thickness));
        curved.PublicName = (kind == ProfileKind::BentOneFlange ? QStringLiteral("гн.L") : QStringLiteral("гн.[")) + size;
        curved.PrivateName = QLatin1Char('-') + QString::number(int(curved.Thickness));
        curved.GOST = QStringLiteral("ГОСТ 19903-2015");
        curved.Note = QStringLiteral("Развертка ") + QString::number(int(developed));
        curved.Steel = {Steel(kind), QStringLiteral("ГОСТ 27772-2015")};
        curved.Weight = RoundToThousandths(developed * curved.Thickness * 7.85 / 1000);
        p->Length = 500 + Random(6000);
    }

    static double RoundToThousandths(double value) { return double(qRound64(value * 1000)) / 1000; }

    static QString MarkName(int j)
    {
        // Four prefixes of their own: two alike gave two marks one name, and
        // the repeating mark then copied a mark into itself.
        static const QStringList prefixes{QStringLiteral("М"), QStringLiteral("С"), QStringLiteral("Б"),
                                          QStringLiteral("К")};
        return prefixes[j % 4] + QString::number(j / 4 + 1);
    }

    // Ten positions near the mark's own stretch of numbers, as assemblies
    // are numbered; fasteners in greater numbers.
    void AddMark(TSpecification &document, int j)
    {
        document.Marks_Add(MarkName(j));
        PMark mark = document.Marks_GetMarkByName(MarkName(j));
        // Every tenth mark repeats the mark before it: most of it, one in
        // two of those with the count columns swapped (a mirrored mark), or
        // all of it.
        if (j % 10 == 5) {
            const TMark *source = document.Marks_GetMarkByName(MarkName(j - 1));
            const bool whole = j % 20 == 15;
            for (const auto &original : source->PositionsList()) {
                if (mark->PositionsCount() == (whole ? source->PositionsCount() : 7))
                    break;
                auto markPosition = std::make_unique<TMarkPosition>(*original);
                if (!whole)
                    std::swap(markPosition->Count_T, markPosition->Count_N);
                mark->AddPosition2(std::move(markPosition));
            }
            mark->SetEnumerationMarkName(source->Name);
            for (const auto &markPosition : mark->PositionsList())
                markPosition->IsEnumerated = true;
            mark->SetEnumerationIsInverse(whole);
        }
        for (int attempt = 0; mark->PositionsCount() < 10 && attempt < 100; ++attempt) {
            const QString &name = FNames[size_t((j * 5 + attempt * 3 + Random(5)) % FPositionCount)];
            if (mark->IsPositionExist(name))
                continue;
            auto markPosition = std::make_unique<TMarkPosition>();
            markPosition->Name = name;
            const bool pieces = IsPieceItem(document.FindGlobalPosition(name));
            markPosition->Count_T = pieces ? 4 + 4 * Random(5) : 1 + Random(4);
            markPosition->Count_N = pieces ? 0 : Random(3);
            mark->AddPosition2(std::move(markPosition));
        }
        mark->SetCount(quint32(1 + Random(6)));
        mark->SetWeldPresence(j % 15 != 7);
        mark->SetForcedUnrounded(j % 25 == 11);
        if (j % 8 == 2)
            mark->SetPseudoMarkCountList(QStringLiteral("2|1|3"));
        if (j % 6 == 1) {
            mark->Description = QStringLiteral("Стойка рамы по оси ") + QString::number(j % 30 + 1);
            mark->Note = QStringLiteral("Оцинковать");
        }
        mark->Calculate();
    }

    int FPositionCount;
    std::mt19937 FRandom{20260314};
    std::vector<QString> FNames;
};

}  // namespace bench
