#pragma once

#include "model/Records.h"

#include <QHash>

#include <compare>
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

// The cell of each position of a list, so that after one position changes
// only those near it are compared again. The index is for one list until it
// is built again; positions must not be added, removed or renamed meanwhile.
class TDuplicateIndex {
public:
    // The cells of every position of the list, as MarkDuplicates found them.
    void Build(const std::vector<TPositionCell> &cells);
    bool Holds(const TPosition *p) const { return FCellOf.contains(p); }
    // The content of p has changed: HasDuplicate is set again, as
    // MarkDuplicates sets it, on p and on every position that it repeated
    // or now repeats.
    void Update(PPosition p);

private:
    // The positions in the nine cells around a cell.
    template <class Visit>
    void ForEachNear(const TDuplicateCell &cell, Visit visit) const;
    bool RepeatsAnother(const TPosition *p) const;

    QHash<TDuplicateCell, std::vector<PPosition>> FCells;
    QHash<const TPosition *, TDuplicateCell> FCellOf;
};

size_t qHash(const TDuplicateCell &cell, size_t seed = 0);
