/*
 * Builds the calculated state of the specification: per-position and per-mark results, mark
 * totals, and two takeoff tables of metal rows and metiz rows. Calculate resets the memo,
 * calculates the positions, records in MarkFirst where each mark's slice of MarkPositions begins,
 * calculates the marks and then runs MakeTakeoff. MakeTakeoff merges each visible mark position
 * into a row by key, using FMetalIndex and FMetizIndex, which map a key to a zero-based row. It
 * also records in the memo which row each mark position went to. The indexes must be rebuilt
 * whenever rows are reordered or MetalSampleByProfile changes.
 */
#include "model/Specification2.h"

#include "model/CalculationMemo.h"
#include "model/Common.h"
#include "model/MetalOrder.h"
#include "model/TakeoffRows.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

using namespace takeoff;

namespace {

// Maps each merge key to its first row.
template <class Rows, class Index, class KeyOf>
void RebuildIndex(const Rows &rows, Index &index, KeyOf keyOf)
{
    index.clear();
    // Rows are scanned in order and a key already present is left alone, so the lowest row wins.
    // For example, keys A, B, A give A→0 and B→1.
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto key = keyOf(*rows[size_t(i)]);
        if (!index.contains(key))
            index.insert(key, i);
    }
}

}  // namespace

// With byProfile, steel is left out of the key, so two metals of one kind and profile that differ
// only in steel name or info merge into one row. Otherwise GOST is left out.
TSpecification::TMetalKey TSpecification::MetalKey(const TMetal &metal, bool byProfile)
{
    if (byProfile)
        return {metal.Kind, metal.ProfileName, metal.GOST, QString()};
    return {metal.Kind, metal.ProfileName, metal.Steel.Name, metal.Steel.Info};
}

TSpecification::TMetizKey TSpecification::MetizKey(const TMetiz &metiz)
{
    return {metiz.Name, metiz.GOST};
}

void TSpecification::RebuildMetalIndex()
{
    const bool byProfile = FCalculationOptions.MetalSampleByProfile;
    // Records which key form the index was built with, so later merges can detect a changed option
    // and rebuild the index before looking up.
    FMetalIndexByProfile = byProfile;
    RebuildIndex(FMetals, FMetalIndex, [byProfile](const TMetal &metal) { return MetalKey(metal, byProfile); });
}

void TSpecification::RebuildMetizIndex()
{
    RebuildIndex(FMetizes, FMetizIndex, MetizKey);
}

void TSpecification::Metal_Clear()
{
    FMetals.clear();
    // Both are cleared together; an index left behind would hold row numbers past the end of the
    // empty table.
    FMetalIndex.clear();
}

void TSpecification::Metiz_Clear()
{
    FMetizes.clear();
    FMetizIndex.clear();
}

void TSpecification::Metal_Add(std::unique_ptr<TMetal> metal)
{
    // A null row is ignored.
    if (metal)
        MergeMetal(std::move(metal));
}

void TSpecification::Metiz_Add(std::unique_ptr<TMetiz> metiz)
{
    if (metiz)
        MergeMetiz(std::move(metiz));
}

int TSpecification::MergeMetal(std::unique_ptr<TMetal> metal)
{
    // Keys built in the other form would never match the indexed ones, so the index is rebuilt
    // first.
    if (FMetalIndexByProfile != FCalculationOptions.MetalSampleByProfile)
        RebuildMetalIndex();
    const TMetalKey key = MetalKey(*metal, FMetalIndexByProfile);
    const auto found = FMetalIndex.constFind(key);
    if (found != FMetalIndex.cend()) {
        // A key already present adds its weight to that row and keeps its index. Merging 10 and
        // then 5 of one key leaves one row weighing 15.
        FMetals[size_t(found.value())]->Weight += metal->Weight;
        return found.value();
    }
    FMetalIndex.insert(key, int(FMetals.size()));
    FMetals.push_back(std::move(metal));
    return int(FMetals.size()) - 1;
}

int TSpecification::MergeMetiz(std::unique_ptr<TMetiz> metiz)
{
    const TMetizKey key = MetizKey(*metiz);
    const auto found = FMetizIndex.constFind(key);
    if (found != FMetizIndex.cend()) {
        // The count and common weight go to the existing row through AddToMetizRow, and the
        // incoming object is discarded.
        AddToMetizRow(*FMetizes[size_t(found.value())], metiz->Count, metiz->CommonWeight);
        return found.value();
    }
    FMetizIndex.insert(key, int(FMetizes.size()));
    FMetizes.push_back(std::move(metiz));
    return int(FMetizes.size()) - 1;
}

// Scans linearly with keys built from the current option, so the result does not depend on the
// index being up to date. The result is a zero-based row, or -1.
int TSpecification::Metal_IsExist(const TMetal &metal) const
{
    const bool byProfile = FCalculationOptions.MetalSampleByProfile;
    const TMetalKey key = MetalKey(metal, byProfile);
    const auto found = std::find_if(FMetals.begin(), FMetals.end(),
                                    [&key, byProfile](const auto &row) { return MetalKey(*row, byProfile) == key; });
    return found != FMetals.end() ? int(found - FMetals.begin()) : -1;
}

int TSpecification::Metiz_IsExist(const TMetiz &metiz) const
{
    const TMetizKey key = MetizKey(metiz);
    const auto found = std::find_if(FMetizes.begin(), FMetizes.end(), [&key](const auto &row) { return MetizKey(*row) == key; });
    return found != FMetizes.end() ? int(found - FMetizes.begin()) : -1;
}

int TSpecification::Metal_GetCount() const
{
    return int(FMetals.size());
}

int TSpecification::Metiz_GetCount() const
{
    return int(FMetizes.size());
}

PMetal TSpecification::Metal_GetMetalByIndex(int index) const
{
    // Index is 1-based: 0 or anything above the count gives nullptr.
    return index >= 1 && index <= Metal_GetCount() ? FMetals[size_t(index - 1)].get() : nullptr;
}

PMetiz TSpecification::Metiz_GetMetizByIndex(int index) const
{
    return index >= 1 && index <= Metiz_GetCount() ? FMetizes[size_t(index - 1)].get() : nullptr;
}

void TSpecification::Metal_Sort()
{
    SortInMetalOrder(
        FMetals, [](const std::unique_ptr<TMetal> &row) -> const QString & { return row->ProfileName; },
        [](const std::unique_ptr<TMetal> &row) { return row->Kind; });
    // Sorting moves rows, so the stored row numbers would point at other rows until the index is
    // rebuilt.
    RebuildMetalIndex();
}

void TSpecification::Metiz_Sort()
{
    std::stable_sort(FMetizes.begin(), FMetizes.end(),
                     [](const auto &a, const auto &b) { return CompareText(a->Name, b->Name) < 0; });
    RebuildMetizIndex();
}

// first is the mark's offset into memo.MarkPositions. rowOfPosition is shared across all marks of
// one MakeTakeoff run, so each position's key is looked up only once.
void TSpecification::AddMarkToTakeoff(const TMark &mark, size_t first, QHash<const TPosition *, int> &rowOfPosition)
{
    if (FMetalIndexByProfile != FCalculationOptions.MetalSampleByProfile)
        RebuildMetalIndex();
    const bool byProfile = FMetalIndexByProfile;
    const quint32 markCount = mark.Count();
    TCalculationMemo &memo = *FMemo;
    for (size_t i = 0; i < mark.PositionsList().size(); ++i) {
        const TMarkPosition *markPosition = mark.PositionsList()[i].get();
        const TPosition *p = memo.MarkPositions[first + i];
        // A mark position whose position was not found contributes nothing, and its memo row
        // entries stay null.
        if (!p)
            continue;
        // A position goes to the same row every time: only its first mark
        // position looks for the row, with a key that borrows its texts.
        const auto known = rowOfPosition.constFind(p);
        // Piece items are counted into metiz rows; every other position adds weight to a metal
        // row.
        if (IsPieceItem(p)) {
            // Pieces are (Count_T + Count_N) times the mark count. For example, T=2, N=1 and a
            // mark count of 4 give 12, and the common weight is 12 × p->Weight.
            const qint64 count = MultipliedCount(qint64(markPosition->Count_T) + markPosition->Count_N, markCount);
            const double commonWeight = double(count) * p->Weight;
            int row = known != rowOfPosition.cend() ? known.value() : -1;
            if (row < 0) {
                TMetiz probe;
                DescribeMetiz(probe, *p, Borrowed);
                // The probe serves only the lookup; a row that is kept is described again with
                // Owned before it is merged.
                row = FMetizIndex.value(MetizKey(probe), -1);
            }
            if (row >= 0) {
                AddToMetizRow(*FMetizes[size_t(row)], count, commonWeight);
            } else {
                auto metiz = std::make_unique<TMetiz>();
                DescribeMetiz(*metiz, *p, Owned);
                metiz->Count = count;
                metiz->CommonWeight = commonWeight;
                // No row has this key yet, so MergeMetiz appends the row and returns its new
                // index.
                row = MergeMetiz(std::move(metiz));
            }
            rowOfPosition.insert(p, row);
            // Kept so the edit step can find and remake exactly the rows this mark position fed.
            memo.MetizRows[first + i] = FMetizes[size_t(row)].get();
            continue;
        }
        // Weight is the mark count times the mark position's common weight, e.g. 3 × 12.5 = 37.5.
        const double weight = markCount * markPosition->CommonWeight;
        int row = known != rowOfPosition.cend() ? known.value() : -1;
        if (row < 0) {
            TMetal probe;
            DescribeMetal(probe, p->Profile, byProfile, Borrowed);
            row = FMetalIndex.value(MetalKey(probe, byProfile), -1);
        }
        if (row >= 0) {
            FMetals[size_t(row)]->Weight += weight;
        } else {
            auto metal = std::make_unique<TMetal>();
            DescribeMetal(*metal, p->Profile, byProfile, Owned);
            metal->Weight = weight;
            row = MergeMetal(std::move(metal));
        }
        rowOfPosition.insert(p, row);
        memo.MetalRows[first + i] = FMetals[size_t(row)].get();
    }
}

void TSpecification::MakeTakeoff()
{
    Metal_Clear();
    Metiz_Clear();
    TCalculationMemo &memo = *FMemo;
    // Entries of hidden marks' mark positions stay null, since those marks are never added.
    memo.MetalRows.assign(memo.MarkPositions.size(), nullptr);
    memo.MetizRows.assign(memo.MarkPositions.size(), nullptr);
    memo.MarkHidden.assign(FMarks.size(), false);
    QHash<const TPosition *, int> rowOfPosition;
    rowOfPosition.reserve(FPositions.Count());
    for (size_t m = 0; m < FMarks.size(); ++m) {
        // The hidden state as of this takeoff; a mark edit compares against it to decide whether
        // the whole takeoff must be rebuilt.
        memo.MarkHidden[m] = FMarks[m]->IsHidden();
        if (!memo.MarkHidden[m])
            AddMarkToTakeoff(*FMarks[m], memo.MarkFirst[m], rowOfPosition);
    }
    // The rows are merged by key as they come; one sort at the end gives the
    // order that sorting after every mark would.
    memo.MetalsMade.clear();
    memo.MetizesMade.clear();
    for (const auto &row : FMetals)
        memo.MetalsMade.push_back(row.get());
    for (const auto &row : FMetizes)
        memo.MetizesMade.push_back(row.get());
    // Each sort also rebuilds its index.
    Metiz_Sort();
    Metal_Sort();
}

void TSpecification::ClearTotals()
{
    FCommonWeight = 0;
    FCommonWeldWeight = 0;
    FCommonMetalWeight = 0;
    FCommonMetizWeight = 0;
    Metal_Clear();
    Metiz_Clear();
}

void TSpecification::SumMarks()
{
    FCommonWeight = 0;
    FCommonWeldWeight = 0;
    for (const auto &mark : FMarks) {
        if (mark->IsHidden())
            continue;
        // Hidden marks are left out. For example, marks of 2 × 100 and 3 × 50 give 350.
        FCommonWeight += double(mark->Count()) * mark->Weight();
        FCommonWeldWeight += double(mark->Count()) * mark->WeldWeight();
    }
}

void TSpecification::SumTakeoff()
{
    FCommonMetalWeight = 0;
    for (const auto &metal : FMetals)
        FCommonMetalWeight += metal->Weight;
    double metizWeight = 0;
    for (const auto &metiz : FMetizes)
        metizWeight += metiz->CommonWeight;
    // The metiz total is rounded with RoundValue(…, -2); the metal total is kept as summed.
    FCommonMetizWeight = RoundValue(metizWeight, -2);
}

std::span<TPosition *const> TSpecification::MarkPositionsOf(size_t mark) const
{
    const TCalculationMemo &memo = *FMemo;
    // Needs the closing MarkFirst entry. With marks of 3 and 2 positions, MarkFirst is {0,3,5} and
    // mark 1's span is [3,5).
    return {memo.MarkPositions.data() + memo.MarkFirst[mark], memo.MarkFirst[mark + 1] - memo.MarkFirst[mark]};
}

void TSpecification::Calculate(const TCalculationOptions &options)
{
    ++FCalculations;
    // A full calculation marks everything as recalculated and as unwritten to the document text.
    FRecalculated.SetWhole();
    FUnwritten.SetWhole();
    FCalculationOptions = options;
    TCalculationMemo &memo = *FMemo;
    // The fresh memo stays invalid until the positions are calculated. With no positions,
    // Calculate returns with cleared totals and an invalid memo, so every edit step falls back
    // here.
    memo = TCalculationMemo();
    ClearTotals();
    if (FPositions.Count() == 0)
        return;
    memo.Positions.reserve(size_t(FPositions.Count()));
    memo.PositionNames.reserve(size_t(FPositions.Count()));
    for (int i = 1; i <= FPositions.Count(); ++i) {
        PPosition p = FPositions.Get(i);
        CalculatePosition(p, options);
        memo.Positions.push_back(p);
        memo.PositionNames.push_back(p->Name);
    }
    memo.Duplicates = TDuplicateIndex(FPositions.MarkDuplicates());
    memo.Valid = true;
    // With no marks, the memo is valid for positions but holds no mark data.
    if (FMarks.empty())
        return;

    // Each mark position's position, looked up once for the whole calculation.
    memo.MarkPositions = MarkPositionsPositions();
    memo.MarkFirst.reserve(FMarks.size() + 1);
    memo.Marks.reserve(FMarks.size());
    memo.MarkNames.reserve(FMarks.size());
    size_t first = 0;
    for (const auto &mark : FMarks) {
        memo.MarkFirst.push_back(first);
        memo.Marks.push_back(mark.get());
        memo.MarkNames.push_back(mark->Name);
        first += size_t(mark->PositionsCount());
    }
    // The closing entry, so mark m's range is always MarkFirst[m] to MarkFirst[m+1].
    memo.MarkFirst.push_back(first);
    for (size_t m = 0; m < FMarks.size(); ++m)
        FMarks[m]->Calculate(MarkPositionsOf(m), options);
    SumMarks();
    MakeTakeoff();
    // Adds one reference per mark position naming the position.
    CountReferences(memo.MarkPositions);
    Marks_ProcessEnumeration();
    SumTakeoff();
}

void TSpecification::CalculateGlobalPositionsReferenceCount()
{
    CountReferences(MarkPositionsPositions());
}

std::vector<TPosition *> TSpecification::MarkPositionsPositions() const
{
    std::vector<TPosition *> positions;
    for (const auto &mark : FMarks) {
        for (const auto &markPosition : mark->PositionsList())
            positions.push_back(FPositions.Find(markPosition->Name));
    }
    return positions;
}

void TSpecification::CountReferences(const std::vector<TPosition *> &positions)
{
    for (TPosition *p : positions) {
        // Null entries are skipped, and the count stops at the quint16 maximum instead of
        // wrapping.
        if (p && p->ReferenceCount < std::numeric_limits<quint16>::max())
            ++p->ReferenceCount;
    }
}

bool TSpecification::UpdateMarksPositionsInfo()
{
    if (MarksAsCalculated())
        return UpdateMarksPositionsInfoAsCalculated();
    bool dropped = false;
    for (const auto &mark : FMarks) {
        // Walks backwards so deleting position i does not shift the positions not yet checked.
        for (int i = mark->PositionsCount(); i >= 1; --i) {
            if (!FPositions.Find(mark->GetPositionNameByIndex(i)))
                dropped = mark->DeletePosition(i) || dropped;
        }
    }
    return dropped;
}
