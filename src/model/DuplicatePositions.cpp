#include "model/GlobalPositionsList.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool SameSteel(const TSteel &a, const TSteel &b)
{
    return a.Name == b.Name && a.Info == b.Info;
}

bool SameUsual(const TUsual &a, const TUsual &b)
{
    return a.Name == b.Name && a.GOST == b.GOST && SameSteel(a.Steel, b.Steel) && a.Kind == b.Kind
        && SameFloat(a.Weight, b.Weight);
}

bool SameCurved(const TCurved &a, const TCurved &b)
{
    return a.PublicName == b.PublicName && a.PrivateName == b.PrivateName && a.GOST == b.GOST
        && a.Kind == b.Kind && a.IsEqualRegiments == b.IsEqualRegiments && SameSteel(a.Steel, b.Steel)
        && SameFloat(a.Thickness, b.Thickness) && SameFloat(a.Width1, b.Width1)
        && SameFloat(a.Width2, b.Width2) && SameFloat(a.Height, b.Height) && SameFloat(a.Radius, b.Radius)
        && a.Note == b.Note && SameFloat(a.Weight, b.Weight) && SameFloat(a.WeightListMetal, b.WeightListMetal);
}

void AppendField(QString &key, const QString &field)
{
    key += QString::number(field.size());
    key += QLatin1Char(':');
    key += field;
}

// Everything that SamePositionContent compares exactly: only positions with
// equal texts can repeat each other.
QString TextKey(const TPosition *p)
{
    const TProfile &profile = p->Profile;
    QString key;
    if (profile.IsCurved) {
        const TCurved &curved = profile.Curved;
        key = QStringLiteral("c%1.%2.").arg(curved.Kind).arg(int(curved.IsEqualRegiments));
        for (const QString *field : {&curved.PublicName, &curved.PrivateName, &curved.GOST, &curved.Steel.Name,
                                     &curved.Steel.Info, &curved.Note})
            AppendField(key, *field);
    } else {
        const TUsual &usual = profile.Usual;
        key = QStringLiteral("u%1.").arg(usual.Kind);
        for (const QString *field : {&usual.Name, &usual.GOST, &usual.Steel.Name, &usual.Steel.Info})
            AppendField(key, *field);
    }
    AppendField(key, p->Note);
    return key;
}

// Amounts that SameFloat takes for equal fall into the same or a neighbouring cell.
qint64 Cell(double value)
{
    constexpr long double cellsPerUnit = 500000;  // cells of 2e-6
    constexpr long double limit = 4e18L;
    if (std::isnan(value))
        return 0;
    return qint64(std::clamp(std::floor(value * cellsPerUnit), -limit, limit));
}

struct TCellKey {
    int Group = 0;
    qint64 Length = 0;
    qint64 Width = 0;
    bool operator==(const TCellKey &other) const = default;
    friend size_t qHash(const TCellKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.Group, key.Length, key.Width);
    }
};

}  // namespace

bool SamePositionContent(const TPosition *a, const TPosition *b)
{
    if (a->Name == b->Name || a->Profile.IsCurved != b->Profile.IsCurved)
        return false;
    if (a->Profile.IsCurved ? !SameCurved(a->Profile.Curved, b->Profile.Curved)
                            : !SameUsual(a->Profile.Usual, b->Profile.Usual))
        return false;
    return SameFloat(a->Length, b->Length) && SameFloat(a->Width, b->Width)
        && SameFloat(a->AreaNominal, b->AreaNominal) && SameFloat(a->AreaReal, b->AreaReal) && a->Note == b->Note;
}

void MarkDuplicatePositions()
{
    const int count = GlobalPositionsCount();
    if (count == 1) {
        GetGlobalPosition(1)->HasDuplicate = false;
        return;
    }
    // Only positions with equal texts and nearly equal length and width are
    // compared, which keeps large documents from a test of every pair.
    QHash<QString, int> groups;
    QHash<TCellKey, QList<int>> cells;
    std::vector<TCellKey> cellOf(size_t(count) + 1);
    for (int i = 1; i <= count; ++i) {
        const TPosition *p = GetGlobalPosition(i);
        const QString key = TextKey(p);
        const auto known = groups.constFind(key);
        const int group = known != groups.cend() ? known.value() : groups.insert(key, int(groups.size())).value();
        cellOf[size_t(i)] = {group, Cell(p->Length), Cell(p->Width)};
        cells[cellOf[size_t(i)]].append(i);
    }
    for (int i = 1; i <= count; ++i) {
        PPosition p = GetGlobalPosition(i);
        if (p->HasDuplicate)
            continue;
        const TCellKey &cell = cellOf[size_t(i)];
        for (qint64 length = cell.Length - 1; length <= cell.Length + 1 && !p->HasDuplicate; ++length) {
            for (qint64 width = cell.Width - 1; width <= cell.Width + 1 && !p->HasDuplicate; ++width) {
                for (const int j : cells.value({cell.Group, length, width})) {
                    PPosition other = GetGlobalPosition(j);
                    if (j != i && SamePositionContent(p, other)) {
                        p->HasDuplicate = true;
                        other->HasDuplicate = true;
                        break;
                    }
                }
            }
        }
    }
}
