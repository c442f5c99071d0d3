/*
 * Keeps a mark's positions in a vector sorted by name, so that lookups by name can be binary
 * searches, and derives the mark's masses from the positions of its document. Every insertion goes
 * through InsertInOrder and a rename re-sorts, which keeps the order the lookups rely on.
 * Additions, deletions, renames and changes of count or weld presence recalculate at once;
 * AddPosition2 leaves the recalculation to the caller. The index-taking methods count from 1, but
 * GetPositionIndexByName returns an index counting from 0.
 */
#include "model/Mark.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"

#include <algorithm>

namespace {

// The sort, the insertion and the binary searches all use this one comparison, so the list stays
// searchable.
bool NameOrderLess(const std::unique_ptr<TMarkPosition> &a, const std::unique_ptr<TMarkPosition> &b)
{
    return CompareNames(a->Name, b->Name) < 0;
}

}  // namespace

TMark::TMark(double weldRatio)
    : FWeldRatio(weldRatio)
{
}

TMark::~TMark() = default;

void TMark::Clear()
{
    // Only a mark that had positions gets its count, weld settings, empty-row count and
    // pseudo-mark list reset; an empty mark keeps them. Only the pure mass is zeroed here; the
    // other masses keep their values until the next Calculate.
    const bool hadPositions = !FPositionsList.empty();
    FPositionsList.clear();
    FPureWeight = 0;
    if (hadPositions) {
        FCount = 1;
        FWeldPresence = true;
        FWeldRatio = 0.01;
        FEmptyMarkPositionsCount = 1;
        FPseudoMarkCountList.clear();
    }
}

TMark::TPositions::const_iterator TMark::LowerBound(const QString &name) const
{
    // A binary search, so it is valid only while the list is sorted by CompareNames.
    return std::partition_point(FPositionsList.begin(), FPositionsList.end(),
                                [&name](const auto &markPosition) { return CompareNames(markPosition->Name, name) < 0; });
}

void TMark::InsertInOrder(std::unique_ptr<TMarkPosition> markPosition)
{
    // Names that arrive in order, as a load gives them, are appended without a search. Otherwise
    // upper_bound places the new entry after every name that compares equal to it, so equal names
    // keep the order they came in.
    if (FPositionsList.empty() || !NameOrderLess(markPosition, FPositionsList.back())) {
        FPositionsList.push_back(std::move(markPosition));
        return;
    }
    const auto place = std::upper_bound(FPositionsList.begin(), FPositionsList.end(), markPosition, NameOrderLess);
    FPositionsList.insert(place, std::move(markPosition));
}

void TMark::AddPosition(const QString &name)
{
    auto markPosition = std::make_unique<TMarkPosition>();
    markPosition->Name = name;
    markPosition->Count_T = 1;
    InsertInOrder(std::move(markPosition));
    Calculate();
}

void TMark::AddPosition2(std::unique_ptr<TMarkPosition> &&markPosition)
{
    // A null pointer is ignored, and a name already in the list is not checked for.
    if (markPosition)
        InsertInOrder(std::move(markPosition));
}

bool TMark::DeletePosition(int index)
{
    // An index out of range leaves both the list and the masses unchanged.
    if (index < 1 || index > PositionsCount())
        return false;
    FPositionsList.erase(FPositionsList.begin() + (index - 1));
    Calculate();
    return true;
}

template <class PositionAt>
void TMark::CalculateFrom(PositionAt positionAt, const TCalculationOptions &options)
{
    const TRoundingType rounding = options.RoundingType;
    FPureWeight = 0;
    for (size_t i = 0; i < FPositionsList.size(); ++i) {
        TMarkPosition *markPosition = FPositionsList[i].get();
        const TPosition *p = positionAt(i);
        const bool pieceItem = IsPieceItem(p);
        // The two counts are summed in 64 bits before the multiplication. A position missing from
        // the document gives a mass of zero.
        const qint64 pieces = qint64(markPosition->Count_T) + markPosition->Count_N;
        markPosition->CommonWeight = p ? double(pieces) * p->Weight : 0;
        // Partial2 rounds each row to whole units, except piece items and marks forced unrounded.
        if (rounding == TRoundingType::Partial2 && !pieceItem && !FForcedUnrounded)
            markPosition->CommonWeight = RoundValue(markPosition->CommonWeight, 0);
        if (!pieceItem || options.ConsiderMetizInMark)
            FPureWeight += markPosition->CommonWeight;
    }

    // Example with None: a pure mass of 1234.5 and a ratio of 0.01 give a weld mass of 12.345,
    // rounded to tenths 12.3. The mark's mass is then 1246.8, and a count of 3 makes 3740.4 in
    // all.
    const bool tenths = rounding == TRoundingType::None || rounding == TRoundingType::Partial1;
    FWeldWeight = FWeldPresence ? FPureWeight * FWeldRatio : 0;
    FWeldWeight = RoundValue(FWeldWeight, tenths ? -1 : 0);

    FWeight = FPureWeight + FWeldWeight;
    // Partial1 or Partial2 on a forced-unrounded mark keeps the sum as it is; every case other
    // than None rounds it to whole units.
    if (rounding == TRoundingType::None)
        FWeight = RoundValue(FWeight, -1);
    else if (!((rounding == TRoundingType::Partial1 || rounding == TRoundingType::Partial2) && FForcedUnrounded))
        FWeight = RoundValue(FWeight, 0);
    FCommonWeight = FCount * FWeight;
}

void TMark::Calculate()
{
    // With no document every lookup fails, so all the masses come out zero.
    CalculateFrom([this](size_t i) { return FindPosition(FPositionsList[i]->Name); },
                  FDocument ? FDocument->CalculationOptions() : TCalculationOptions());
}

void TMark::Calculate(std::span<TPosition *const> positions, const TCalculationOptions &options)
{
    // The span is indexed by list position, so it must hold at least PositionsCount entries in the
    // list's order.
    CalculateFrom([positions](size_t i) -> const TPosition * { return positions[i]; }, options);
}

const TPosition *TMark::FindPosition(const QString &name) const
{
    return FDocument ? FDocument->FindGlobalPosition(name) : nullptr;
}

bool TMark::IsPositionExist(const QString &name) const
{
    return GetPositionIndexByName(name) >= 0;
}

QString TMark::GetPositionNameByIndex(int index) const
{
    const TMarkPosition *markPosition = GetMarkPosition(index);
    return markPosition ? markPosition->Name : QString();
}

int TMark::GetPositionIndexByName(const QString &name) const
{
    const auto first = LowerBound(name);
    // The match must be exact, and the index returned counts from 0.
    return first != FPositionsList.end() && (*first)->Name == name ? int(first - FPositionsList.begin()) : -1;
}

PMarkPosition TMark::GetMarkPositionbyName(const QString &name) const
{
    const int index = GetPositionIndexByName(name);
    return index >= 0 ? FPositionsList[size_t(index)].get() : nullptr;
}

PMarkPosition TMark::GetMarkPosition(int index) const
{
    return index >= 1 && index <= PositionsCount() ? FPositionsList[size_t(index - 1)].get() : nullptr;
}

int TMark::GetPositionAsMetizCount() const
{
    return int(std::count_if(FPositionsList.begin(), FPositionsList.end(), [this](const auto &markPosition) {
        return IsPieceItem(FindPosition(markPosition->Name));
    }));
}

bool TMark::RenamePosition(const QString &oldName, const QString &newName)
{
    // Renaming to a name already taken fails, and so does renaming to the same name.
    if (FPositionsList.empty() || IsPositionExist(newName))
        return false;
    PMarkPosition markPosition = GetMarkPositionbyName(oldName);
    if (!markPosition)
        return false;
    markPosition->Name = newName;
    // The renamed entry may now be out of place. The stable sort restores the order the binary
    // searches need before the masses are recalculated.
    SortPositions();
    Calculate();
    return true;
}

void TMark::SetCount(quint32 value)
{
    FCount = value;
    Calculate();
}

void TMark::SetWeldPresence(bool value)
{
    FWeldPresence = value;
    Calculate();
}

void TMark::SetEnumerationMarkName(const QString &value)
{
    ResetEnumeration();
    FEnumerationMarkName = value;
}

void TMark::ResetEnumeration()
{
    // With no positions, the enumerated weight and count are left as they are.
    if (FPositionsList.empty())
        return;
    for (const auto &markPosition : FPositionsList)
        markPosition->IsEnumerated = false;
    FEnumerationPositionsWeight = 0;
    FEnumerationPositoinsCount = 0;
}

void TMark::SortPositions()
{
    std::stable_sort(FPositionsList.begin(), FPositionsList.end(), NameOrderLess);
}
