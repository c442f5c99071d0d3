#include "model/Specification2.h"

#include "model/CalculationMemo.h"
#include "model/Common.h"
#include "model/TakeoffRows.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <span>
#include <utility>

// The step after a change of the positions list: what Calculate would give
// after positions were added, removed or renamed and marks lost mark
// positions or were read again, recalculating only the positions and marks
// the change touched. Every sum is summed again from the start in list
// order, as in the edit steps, so that it comes out to the last bit.

using namespace takeoff;

namespace {

template <class Row>
bool Holds(const std::vector<Row *> &sorted, const Row *row)
{
    return std::binary_search(sorted.begin(), sorted.end(), row, std::less<const Row *>());
}

// The rows of the list that are in order, in that order; the others go.
template <class Row>
void KeepRowsInOrder(std::vector<std::unique_ptr<Row>> &rows, const std::vector<Row *> &order)
{
    QHash<const Row *, size_t> at;
    at.reserve(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        at.insert(rows[i].get(), i);
    std::vector<std::unique_ptr<Row>> kept;
    kept.reserve(order.size());
    for (Row *row : order)
        kept.push_back(std::move(rows[at.value(row)]));
    rows = std::move(kept);
}

}  // namespace

TSpecification::TPositionsDiff TSpecification::PositionsDiff() const
{
    // Both lists are in name order: a record that is not at the same place
    // under the same name in both is one that went or came.
    const TCalculationMemo &memo = *FMemo;
    TPositionsDiff diff;
    size_t i = 0;
    int j = 1;
    while (i < memo.Positions.size() || j <= FPositions.Count()) {
        const PPosition now = FPositions.Get(j);
        if (i < memo.Positions.size() && now && memo.Positions[i] == now && memo.PositionNames[i] == now->Name) {
            ++i;
            ++j;
            continue;
        }
        const int order = !now ? -1 : i == memo.Positions.size() ? 1 : CompareNames(memo.PositionNames[i], now->Name);
        if (order <= 0)
            diff.Removed.push_back(memo.Positions[i++]);
        if (order >= 0) {
            diff.Added.push_back(now);
            ++j;
        }
    }
    std::sort(diff.Removed.begin(), diff.Removed.end(), std::less<const TPosition *>());
    return diff;
}

bool TSpecification::MarksAsCalculated() const
{
    const TCalculationMemo &memo = *FMemo;
    if (!memo.Valid || memo.Marks.size() != FMarks.size())
        return false;
    for (size_t m = 0; m < FMarks.size(); ++m) {
        if (memo.Marks[m] != FMarks[m].get() || memo.MarkNames[m] != FMarks[m]->Name
            || size_t(FMarks[m]->PositionsCount()) != memo.MarkFirst[m + 1] - memo.MarkFirst[m])
            return false;
    }
    return true;
}

bool TSpecification::UpdateMarksPositionsInfoAsCalculated()
{
    // The mark positions whose position the last calculation found, and
    // still in the list under the same name, keep it; only the others are
    // looked up.
    const TCalculationMemo &memo = *FMemo;
    const std::vector<PPosition> removed = PositionsDiff().Removed;
    bool dropped = false;
    for (size_t m = 0; m < FMarks.size(); ++m) {
        TMark &mark = *FMarks[m];
        for (int i = mark.PositionsCount(); i >= 1; --i) {
            const TPosition *found = memo.MarkPositions[memo.MarkFirst[m] + size_t(i - 1)];
            if (found && !Holds(removed, found))
                continue;
            if (!FPositions.Find(mark.GetPositionNameByIndex(i)))
                dropped = mark.DeletePosition(i) || dropped;
        }
    }
    return dropped;
}

bool TSpecification::ListStepApplies(const TCalculationOptions &options) const
{
    const TCalculationMemo &memo = *FMemo;
    if (!memo.Valid || FPositions.Count() == 0 || memo.Marks.size() != FMarks.size() || !SameOptions(options))
        return false;
    // The marks are the ones calculated, or ones read again in their place.
    for (size_t m = 0; m < FMarks.size(); ++m) {
        if (memo.MarkNames[m] != FMarks[m]->Name)
            return false;
    }
    return true;
}

void TSpecification::CalculateAfterListEdit(const TCalculationOptions &options)
{
    if (!ListStepApplies(options)) {
        Calculate(options);
        return;
    }
    ++FCalculations;
    TCalculationMemo &memo = *FMemo;
    const TPositionsDiff diff = PositionsDiff();

    // The positions: the new ones calculated, the duplicates found again
    // around those that went and came.
    for (const PPosition p : diff.Added)
        CalculatePosition(p, options);
    memo.Duplicates.Change(diff.Removed, diff.Added);
    memo.Positions.clear();
    memo.PositionNames.clear();
    for (int i = 1; i <= FPositions.Count(); ++i) {
        memo.Positions.push_back(FPositions.Get(i));
        memo.PositionNames.push_back(FPositions.Get(i)->Name);
    }
    memo.PositionsChanged = false;

    // The marks that changed: read again, with other mark positions, with
    // one whose position went, or with one whose name a new position took.
    std::vector<char> changed(FMarks.size(), false);
    std::vector<size_t> first;
    std::vector<TPosition *> positions;
    std::vector<TMetal *> metalRows;
    std::vector<TMetiz *> metizRows;
    first.reserve(FMarks.size() + 1);
    positions.reserve(memo.MarkPositions.size());
    metalRows.reserve(memo.MarkPositions.size());
    metizRows.reserve(memo.MarkPositions.size());
    for (size_t m = 0; m < FMarks.size(); ++m) {
        TMark &mark = *FMarks[m];
        const size_t oldFirst = memo.MarkFirst[m];
        const size_t oldEnd = memo.MarkFirst[m + 1];
        bool differs = memo.Marks[m] != &mark || size_t(mark.PositionsCount()) != oldEnd - oldFirst
                       || bool(memo.MarkHidden[m]) != mark.IsHidden();
        for (size_t k = oldFirst; !differs && k < oldEnd; ++k) {
            const TPosition *p = memo.MarkPositions[k];
            differs = p ? Holds(diff.Removed, p) : FPositions.Find(mark.PositionsList()[k - oldFirst]->Name) != nullptr;
        }
        first.push_back(positions.size());
        if (!differs) {
            positions.insert(positions.end(), memo.MarkPositions.begin() + qsizetype(oldFirst),
                             memo.MarkPositions.begin() + qsizetype(oldEnd));
            metalRows.insert(metalRows.end(), memo.MetalRows.begin() + qsizetype(oldFirst),
                             memo.MetalRows.begin() + qsizetype(oldEnd));
            metizRows.insert(metizRows.end(), memo.MetizRows.begin() + qsizetype(oldFirst),
                             memo.MetizRows.begin() + qsizetype(oldEnd));
            continue;
        }
        changed[m] = true;
        for (const auto &markPosition : mark.PositionsList())
            positions.push_back(FPositions.Find(markPosition->Name));
        metalRows.resize(positions.size(), nullptr);
        metizRows.resize(positions.size(), nullptr);
    }
    first.push_back(positions.size());
    memo.MarkFirst = std::move(first);
    memo.MarkPositions = std::move(positions);
    memo.MetalRows = std::move(metalRows);
    memo.MetizRows = std::move(metizRows);

    TCalculationReach step = TCalculationReach::Nothing();
    for (size_t m = 0; m < FMarks.size(); ++m) {
        memo.Marks[m] = FMarks[m].get();
        memo.MarkHidden[m] = FMarks[m]->IsHidden();
        if (changed[m])
            FMarks[m]->Calculate(MarkPositionsOf(m), options);
    }
    SumMarks();
    RebuildTakeoff(changed);

    for (int i = 1; i <= FPositions.Count(); ++i)
        FPositions.Get(i)->ReferenceCount = 0;
    CountReferences(memo.MarkPositions);

    // The enumeration of the changed marks and of those that enumerate
    // their positions.
    QSet<QString> changedNames;
    for (size_t m = 0; m < FMarks.size(); ++m) {
        if (changed[m])
            changedNames.insert(FMarks[m]->Name);
    }
    std::vector<char> touched = changed;
    for (size_t m = 0; m < FMarks.size() && !changedNames.isEmpty(); ++m) {
        const QString &source = FMarks[m]->EnumerationMarkName();
        touched[m] = touched[m] || (!source.isEmpty() && changedNames.contains(source));
    }
    ProcessEnumerationAfterEdit(touched, step);
    SumTakeoff();

    // A calculation sets the stored sizes that a new position's section has
    // no use for.
    for (const PPosition p : diff.Added)
        step.Positions.push_back(FPositions.IndexOf(p->Name) + 1);
    Reached(step);
    // The rows of the lists have moved.
    FRecalculated.SetWhole();
}

void TSpecification::RebuildTakeoff(const std::vector<char> &changed)
{
    TCalculationMemo &memo = *FMemo;
    if (FMetalIndexByProfile != FCalculationOptions.MetalSampleByProfile)
        RebuildMetalIndex();
    const bool byProfile = FMetalIndexByProfile;

    // The rows of the changed marks' mark positions, by their keys; a key
    // no row has makes a new row.
    for (size_t m = 0; m < FMarks.size(); ++m) {
        if (!changed[m] || FMarks[m]->IsHidden())
            continue;
        for (size_t k = memo.MarkFirst[m]; k < memo.MarkFirst[m + 1]; ++k) {
            const TPosition *p = memo.MarkPositions[k];
            if (!p)
                continue;
            if (IsPieceItem(p)) {
                TMetiz probe;
                DescribeMetiz(probe, *p, Borrowed);
                int row = FMetizIndex.value(MetizKey(probe), -1);
                if (row < 0) {
                    auto metiz = std::make_unique<TMetiz>();
                    DescribeMetiz(*metiz, *p, Owned);
                    row = MergeMetiz(std::move(metiz));
                }
                memo.MetizRows[k] = FMetizes[size_t(row)].get();
                continue;
            }
            TMetal probe;
            DescribeMetal(probe, p->Profile, byProfile, Borrowed);
            int row = FMetalIndex.value(MetalKey(probe, byProfile), -1);
            if (row < 0) {
                auto metal = std::make_unique<TMetal>();
                DescribeMetal(*metal, p->Profile, byProfile, Owned);
                row = MergeMetal(std::move(metal));
            }
            memo.MetalRows[k] = FMetals[size_t(row)].get();
        }
    }

    // Every row made again from its mark positions in mark order, as the
    // calculation makes it: described by the first, summed from there.
    QHash<const void *, bool> made;
    made.reserve(qsizetype(FMetals.size() + FMetizes.size()));
    std::vector<TMetal *> metalsMade;
    std::vector<TMetiz *> metizesMade;
    for (size_t m = 0; m < FMarks.size(); ++m) {
        const TMark &mark = *FMarks[m];
        if (mark.IsHidden())
            continue;
        const quint32 markCount = mark.Count();
        for (size_t k = memo.MarkFirst[m]; k < memo.MarkFirst[m + 1]; ++k) {
            const TMarkPosition &markPosition = *mark.PositionsList()[k - memo.MarkFirst[m]];
            const TPosition *p = memo.MarkPositions[k];
            if (TMetiz *row = memo.MetizRows[k]) {
                const qint64 count = MultipliedCount(qint64(markPosition.Count_T) + markPosition.Count_N, markCount);
                const double commonWeight = double(count) * p->Weight;
                bool &seen = made[row];
                if (seen) {
                    AddToMetizRow(*row, count, commonWeight);
                    continue;
                }
                seen = true;
                DescribeMetiz(*row, *p, Owned);
                row->Count = count;
                row->CommonWeight = commonWeight;
                metizesMade.push_back(row);
            } else if (TMetal *row = memo.MetalRows[k]) {
                const double weight = markCount * markPosition.CommonWeight;
                bool &seen = made[row];
                if (seen) {
                    row->Weight += weight;
                    continue;
                }
                seen = true;
                DescribeMetal(*row, p->Profile, byProfile, Owned);
                row->Weight = weight;
                metalsMade.push_back(row);
            }
        }
    }

    // Rows left without a mark position go; the order is the calculation's
    // unless the rows were made in another order.
    if (metalsMade != memo.MetalsMade) {
        KeepRowsInOrder(FMetals, metalsMade);
        memo.MetalsMade = std::move(metalsMade);
        Metal_Sort();
    }
    if (metizesMade != memo.MetizesMade) {
        KeepRowsInOrder(FMetizes, metizesMade);
        memo.MetizesMade = std::move(metizesMade);
        Metiz_Sort();
    }
}
