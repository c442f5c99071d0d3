#pragma once

#include "model/Records.h"

#include <compare>
#include <utility>
#include <vector>

// Positions that may repeat each other: equal texts and lengths and widths
// that SameFloat may take for equal. They share a cell or sit in
// neighbouring ones, cells being twice as wide as its tolerance.
struct TDuplicateCell {
    size_t Text = 0;
    qint64 Length = 0;
    qint64 Width = 0;
    auto operator<=>(const TDuplicateCell &other) const = default;
};
TDuplicateCell DuplicateCellOf(const TPosition *p);

struct TPositionCell {
    TDuplicateCell Cell;
    PPosition Position = nullptr;
};

// The cells of the positions of a list in cell order, so that after one
// position changes, comes or goes only those near it are compared again.
// The index is for one list; every position added to it, removed from it
// or renamed is told to it.
class TDuplicateIndex {
public:
    TDuplicateIndex() = default;
    // The cells as MarkDuplicates found them, in cell order.
    explicit TDuplicateIndex(std::vector<TPositionCell> cells) : FCells(std::move(cells)) {}
    // The content of p has changed: HasDuplicate is set again, as
    // MarkDuplicates sets it, on p and on every position that it repeated
    // or now repeats. Gives the positions other than p whose flag changed.
    std::vector<PPosition> Update(PPosition p);
    // The positions removed (in address order; they may be freed: they are
    // not read) have left the list and the added ones have come into it:
    // HasDuplicate is set again around both, and on those added.
    void Change(const std::vector<PPosition> &removed, const std::vector<PPosition> &added);

private:
    // The positions in the nine cells around a cell.
    template <class Visit>
    void ForEachNear(const TDuplicateCell &cell, Visit visit) const;
    bool RepeatsAnother(const TPositionCell &entry) const;
    // Sets HasDuplicate again on the positions near the cell (but the one
    // left out) and gives those whose flag changed.
    std::vector<PPosition> Recheck(const TDuplicateCell &cell, const TPosition *leftOut);
    // p's cell put in its place.
    TPositionCell Insert(PPosition p);

    std::vector<TPositionCell> FCells;
};
