#include "model/GlobalPositionsList.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <compare>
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

// A hash of everything that SamePositionContent compares exactly: only
// positions with equal texts can repeat each other.
size_t TextHash(const TPosition *p)
{
    const TProfile &profile = p->Profile;
    if (profile.IsCurved) {
        const TCurved &c = profile.Curved;
        return qHashMulti(1, c.PublicName, c.PrivateName, c.GOST, c.Kind, c.IsEqualRegiments, c.Steel.Name,
                          c.Steel.Info, c.Note, p->Note);
    }
    const TUsual &u = profile.Usual;
    return qHashMulti(0, u.Name, u.GOST, u.Steel.Name, u.Steel.Info, u.Kind, p->Note);
}

// Amounts that SameFloat takes for equal fall into the same or a neighbouring
// cell: cells are twice as wide as its tolerance.
qint64 Cell(double value)
{
    constexpr double cellsPerUnit = 500000;
    constexpr double limit = 4e18;
    if (std::isnan(value))
        return 0;
    return qint64(std::clamp(std::floor(value * cellsPerUnit), -limit, limit));
}

// Positions with equal texts and nearly equal length and width share a cell
// or sit in neighbouring ones.
struct TCell {
    size_t Text = 0;
    qint64 Length = 0;
    qint64 Width = 0;
    auto operator<=>(const TCell &other) const = default;
};

struct TCellEntry {
    TCell Cell;
    int Index = 0;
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
    // Only positions of the same or neighbouring cells are compared, which
    // keeps large documents from a test of every pair.
    std::vector<TCellEntry> entries;
    entries.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        const TPosition *p = GetGlobalPosition(i);
        entries.push_back({{TextHash(p), Cell(p->Length), Cell(p->Width)}, i});
    }
    std::vector<TCellEntry> sorted = entries;
    const auto byCell = [](const TCellEntry &a, const TCellEntry &b) { return a.Cell < b.Cell; };
    std::sort(sorted.begin(), sorted.end(), byCell);

    for (const TCellEntry &entry : entries) {
        PPosition p = GetGlobalPosition(entry.Index);
        for (qint64 length = entry.Cell.Length - 1; length <= entry.Cell.Length + 1 && !p->HasDuplicate; ++length) {
            for (qint64 width = entry.Cell.Width - 1; width <= entry.Cell.Width + 1 && !p->HasDuplicate; ++width) {
                const TCellEntry neighbour{{entry.Cell.Text, length, width}, 0};
                const auto [begin, end] = std::equal_range(sorted.begin(), sorted.end(), neighbour, byCell);
                for (auto other = begin; other != end; ++other) {
                    PPosition candidate = GetGlobalPosition(other->Index);
                    if (other->Index != entry.Index && SamePositionContent(p, candidate)) {
                        p->HasDuplicate = true;
                        candidate->HasDuplicate = true;
                        break;
                    }
                }
            }
        }
    }
}
