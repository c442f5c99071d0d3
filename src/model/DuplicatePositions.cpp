/*
 * Finds positions whose content repeats another position under a different name, and sets
 * HasDuplicate on each of them. Every position is given a cell: a hash of the fields compared
 * exactly, plus its length and width cut into narrow steps. MarkDuplicates sorts these cells and
 * compares each position only with those in the same cell or a neighbouring one; the cells it
 * returns, in cell order, seed TDuplicateIndex. The index keeps that order through Insert and
 * Change, so that after an edit only the nine cells around a changed position are looked at again
 * and their flags set anew.
 */
#include "model/DuplicateIndex.h"
#include "model/GlobalPositionsList.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <functional>
#include <vector>

namespace {

bool SameSteel(const TSteel &a, const TSteel &b)
{
    return a.Name == b.Name && a.Info == b.Info;
}

bool SameUsual(const TUsual &a, const TUsual &b)
{
    // Weight goes through SameFloat; names, GOST, steel and kind must match exactly, as TextHash
    // assumes.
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
        // The leading 1 or 0 keeps curved and usual profiles with equal texts in different hashes;
        // the position's own note is hashed too, since SamePositionContent compares it exactly.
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
    // One cell spans 1/500000 of a unit. For example, 1.0000015 gives floor(500000.75) = 500000
    // and 1.0000025 gives 500001, so these two amounts sit in neighbouring cells.
    constexpr double cellsPerUnit = 500000;
    constexpr double limit = 4e18;
    // NaN goes to cell 0, which keeps the cast below defined.
    if (std::isnan(value))
        return 0;
    // Clamping keeps huge or infinite amounts within the range of qint64 before the cast.
    return qint64(std::clamp(std::floor(value * cellsPerUnit), -limit, limit));
}

struct TCellEntry {
    TDuplicateCell Cell;
    PPosition Position = nullptr;
    bool Flagged = false;  // HasDuplicate, kept here to stay in the sorted array
};

}  // namespace

TDuplicateCell DuplicateCellOf(const TPosition *p)
{
    // Cells order by the text hash first, then length, then width; ForEachNear and MarkDuplicates
    // rely on this order.
    return {TextHash(p), Cell(p->Length), Cell(p->Width)};
}

bool SamePositionContent(const TPosition *a, const TPosition *b)
{
    // Two positions with the same name are never taken as repeats, so a position compared with
    // itself never flags itself.
    if (a->Name == b->Name || a->Profile.IsCurved != b->Profile.IsCurved)
        return false;
    if (a->Profile.IsCurved ? !SameCurved(a->Profile.Curved, b->Profile.Curved)
                            : !SameUsual(a->Profile.Usual, b->Profile.Usual))
        return false;
    return SameFloat(a->Length, b->Length) && SameFloat(a->Width, b->Width)
        && SameFloat(a->AreaNominal, b->AreaNominal) && SameFloat(a->AreaReal, b->AreaReal) && a->Note == b->Note;
}

std::vector<TPositionCell> TPositionsList::MarkDuplicates()
{
    const int count = Count();
    // A lone position has nothing to repeat; with no positions the loops below produce an empty
    // index.
    if (count == 1) {
        Get(1)->HasDuplicate = false;
        return {{DuplicateCellOf(Get(1)), Get(1)}};
    }
    // Only positions of the same or neighbouring cells are compared, which
    // keeps large documents from a test of every pair.
    std::vector<TCellEntry> sorted;
    sorted.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        PPosition p = Get(i);
        // The flag starts from the position's current HasDuplicate, and the final loop only ever
        // sets flags.
        sorted.push_back({DuplicateCellOf(p), p, p->HasDuplicate});
    }
    std::sort(sorted.begin(), sorted.end(), [](const TCellEntry &a, const TCellEntry &b) { return a.Cell < b.Cell; });

    // In cell order the candidates of a cell lie in three runs, one for each
    // neighbouring length, and where each run starts only moves forward.
    std::array<size_t, 3> runStart{};
    for (TCellEntry &entry : sorted) {
        const TDuplicateCell &cell = entry.Cell;
        for (size_t row = 0; row < runStart.size(); ++row) {
            // For the cell (h, 10, 20), the three rows cover lengths 9, 10 and 11, each across
            // widths 19 to 21.
            const TDuplicateCell first{cell.Text, cell.Length - 1 + qint64(row), cell.Width - 1};
            const TDuplicateCell last{cell.Text, first.Length, cell.Width + 1};
            size_t &start = runStart[row];
            // Entries are visited in ascending cell order, so each row's first key never decreases
            // and its start can be carried over from the previous entry.
            while (start < sorted.size() && sorted[start].Cell < first)
                ++start;
            // One match is enough: the scan stops once the entry is flagged, and the match flags
            // the other entry too.
            for (size_t other = start; !entry.Flagged && other < sorted.size() && sorted[other].Cell <= last; ++other) {
                if (&sorted[other] != &entry && SamePositionContent(entry.Position, sorted[other].Position)) {
                    entry.Flagged = true;
                    sorted[other].Flagged = true;
                }
            }
        }
    }
    std::vector<TPositionCell> cells;
    cells.reserve(sorted.size());
    for (const TCellEntry &entry : sorted) {
        if (entry.Flagged)
            entry.Position->HasDuplicate = true;
        cells.push_back({entry.Cell, entry.Position});
    }
    // Returned in cell order, as the TDuplicateIndex constructor expects.
    return cells;
}

template <class Visit>
void TDuplicateIndex::ForEachNear(const TDuplicateCell &cell, Visit visit) const
{
    const auto less = [](const TPositionCell &entry, const TDuplicateCell &key) { return entry.Cell < key; };
    // Nine cells: lengths L-1 to L+1, each with a binary search to width W-1 followed by a walk up
    // to W+1 under the same text hash.
    for (qint64 length = cell.Length - 1; length <= cell.Length + 1; ++length) {
        const TDuplicateCell last{cell.Text, length, cell.Width + 1};
        for (auto at = std::lower_bound(FCells.begin(), FCells.end(), TDuplicateCell{cell.Text, length, cell.Width - 1}, less);
             at != FCells.end() && at->Cell <= last; ++at)
            visit(*at);
    }
}

bool TDuplicateIndex::RepeatsAnother(const TPositionCell &entry) const
{
    // MarkDuplicates leaves the only position of a list unflagged.
    if (FCells.size() < 2)
        return false;
    bool repeats = false;
    ForEachNear(entry.Cell, [&](const TPositionCell &other) {
        // The walk still visits every entry, but no more comparisons are made once a match is
        // found.
        repeats = repeats || (other.Position != entry.Position && SamePositionContent(entry.Position, other.Position));
    });
    return repeats;
}

std::vector<PPosition> TDuplicateIndex::Update(PPosition p)
{
    // A linear search by pointer; a position that is not in the index changes no flags.
    const auto at = std::find_if(FCells.begin(), FCells.end(), [p](const TPositionCell &entry) { return entry.Position == p; });
    if (at == FCells.end())
        return {};
    // Those near where p was and where it is now; only p changes its cell.
    const TDuplicateCell was = at->Cell;
    FCells.erase(at);
    // p is reinserted before either recheck, so both see the final index; a position near both the
    // old and the new cell gets the same flag twice and is reported only once.
    const TPositionCell moved = Insert(p);
    std::vector<PPosition> changed = Recheck(was, p);
    for (const PPosition other : Recheck(moved.Cell, p))
        changed.push_back(other);
    // p is set last, because Recheck leaves it out and Update returns only the others.
    p->HasDuplicate = RepeatsAnother(moved);
    return changed;
}

std::vector<PPosition> TDuplicateIndex::Recheck(const TDuplicateCell &cell, const TPosition *leftOut)
{
    std::vector<TPositionCell> near;
    ForEachNear(cell, [&](const TPositionCell &entry) {
        // Positions are gathered first and then judged; leftOut is excluded so the caller can set
        // its flag itself.
        if (entry.Position != leftOut)
            near.push_back(entry);
    });
    std::vector<PPosition> changed;
    for (const TPositionCell &entry : near) {
        const bool repeats = RepeatsAnother(entry);
        if (entry.Position->HasDuplicate != repeats)
            changed.push_back(entry.Position);
        entry.Position->HasDuplicate = repeats;
    }
    return changed;
}

TPositionCell TDuplicateIndex::Insert(PPosition p)
{
    const TPositionCell entry{DuplicateCellOf(p), p};
    // upper_bound puts p after any equal cells and keeps FCells sorted.
    FCells.insert(std::upper_bound(FCells.begin(), FCells.end(), entry,
                                   [](const TPositionCell &a, const TPositionCell &b) { return a.Cell < b.Cell; }),
                  entry);
    return entry;
}

void TDuplicateIndex::Change(const std::vector<PPosition> &removed, const std::vector<PPosition> &added)
{
    const auto less = [](const TPositionCell &a, const TPositionCell &b) { return a.Cell < b.Cell; };
    std::vector<TDuplicateCell> around;
    if (!removed.empty()) {
        const auto gone = [&](const TPositionCell &entry) {
            // binary_search needs removed to be in address order; the cell is read from the entry,
            // so a removed position is never dereferenced.
            if (!std::binary_search(removed.begin(), removed.end(), entry.Position, std::less<const TPosition *>()))
                return false;
            around.push_back(entry.Cell);
            return true;
        };
        // remove_if calls the predicate once per element, so each removed cell is recorded exactly
        // once.
        FCells.erase(std::remove_if(FCells.begin(), FCells.end(), gone), FCells.end());
    }
    const auto middle = qsizetype(FCells.size());
    for (const PPosition p : added) {
        FCells.push_back({DuplicateCellOf(p), p});
        around.push_back(FCells.back().Cell);
    }
    std::stable_sort(FCells.begin() + middle, FCells.end(), less);
    // The new tail is sorted and merged into the sorted prefix, so FCells stays in cell order
    // without sorting all of it again.
    std::inplace_merge(FCells.begin(), FCells.begin() + middle, FCells.end(), less);
    for (const TDuplicateCell &cell : around)
        Recheck(cell, nullptr);
}
