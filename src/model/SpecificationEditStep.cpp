/*
 * Recalculates after a single edit without a full Calculate, as long as the memo left by the last
 * Calculate still matches the document and options. CalculateAfter dispatches by the kind of
 * change. Each step falls back to Calculate when EditStepApplies fails or the edit changed which
 * positions a mark names. Otherwise it recalculates only the edited position or mark, remakes the
 * takeoff rows that memo.MetalRows or memo.MetizRows tie to the affected mark positions, reruns
 * enumeration for the touched marks and sums the totals again. The 1-based numbers of everything
 * it touched are collected in a TCalculationReach, which Reached adds to FRecalculated and
 * FUnwritten.
 */
#include "model/Specification2.h"

#include "model/CalculationMemo.h"
#include "model/Common.h"
#include "model/TakeoffRows.h"

#include <algorithm>
#include <utility>

// Every value these steps recalculate is computed as Calculate computes it,
// from the same values in the same order: sums are summed again from the
// start rather than corrected, so that they come out to the last bit.

using namespace takeoff;

bool TSpecification::SameOptions(const TCalculationOptions &options) const
{
    const TCalculationOptions &last = FCalculationOptions;
    // Any difference in these options forces a full calculation; the expense ratio is compared
    // through SameBits rather than with ==.
    return options.RoundingType == last.RoundingType && options.ConsiderMetizInMark == last.ConsiderMetizInMark
        && options.MetalSampleByProfile == last.MetalSampleByProfile && SameBits(options.ExpenseRatio, last.ExpenseRatio);
}

bool TSpecification::EditStepApplies(const TCalculationOptions &options) const
{
    const TCalculationMemo &memo = *FMemo;
    // The memo's arrays are indexed by position and by mark, so any change in count, the
    // positions-changed flag or the options makes them unusable.
    if (!memo.Valid || memo.PositionsChanged || int(memo.Positions.size()) != FPositions.Count()
        || memo.Marks.size() != FMarks.size() || !SameOptions(options))
        return false;
    for (size_t m = 0; m < FMarks.size(); ++m) {
        // Marks must be the same objects in the same order, since MarkFirst and the row arrays are
        // indexed by mark.
        if (memo.Marks[m] != FMarks[m].get())
            return false;
    }
    return true;
}

// Rebuilds the row from scratch in the order MakeTakeoff used: marks in order, then their mark
// positions. The first contribution re-describes the row and sets its weight, and later ones add
// to it. If no mark position points at the row, it is left unchanged.
void TSpecification::RemakeRow(TMetal *row)
{
    const TCalculationMemo &memo = *FMemo;
    const bool byProfile = FCalculationOptions.MetalSampleByProfile;
    bool first = true;
    for (size_t m = 0; m < FMarks.size(); ++m) {
        const TMark &mark = *FMarks[m];
        for (size_t k = memo.MarkFirst[m]; k < memo.MarkFirst[m + 1]; ++k) {
            if (memo.MetalRows[k] != row)
                continue;
            // The same product as in AddMarkToTakeoff: mark count × the mark position's common
            // weight.
            const double weight = mark.Count() * mark.PositionsList()[k - memo.MarkFirst[m]]->CommonWeight;
            if (first) {
                DescribeMetal(*row, memo.MarkPositions[k]->Profile, byProfile, Owned);
                row->Weight = weight;
                first = false;
            } else {
                row->Weight += weight;
            }
        }
    }
}

void TSpecification::RemakeRow(TMetiz *row)
{
    const TCalculationMemo &memo = *FMemo;
    bool first = true;
    for (size_t m = 0; m < FMarks.size(); ++m) {
        const TMark &mark = *FMarks[m];
        for (size_t k = memo.MarkFirst[m]; k < memo.MarkFirst[m + 1]; ++k) {
            if (memo.MetizRows[k] != row)
                continue;
            const TMarkPosition &markPosition = *mark.PositionsList()[k - memo.MarkFirst[m]];
            const TPosition &p = *memo.MarkPositions[k];
            // The same count formula as in AddMarkToTakeoff, so the sums come out identical.
            const qint64 count = MultipliedCount(qint64(markPosition.Count_T) + markPosition.Count_N, mark.Count());
            const double commonWeight = double(count) * p.Weight;
            if (first) {
                DescribeMetiz(*row, p, Owned);
                row->Count = count;
                row->CommonWeight = commonWeight;
                first = false;
            } else {
                AddToMetizRow(*row, count, commonWeight);
            }
        }
    }
}

// The first pass checks that every edited mark position still has its row's key and still has its
// piece-or-metal kind. If any does not, the whole takeoff is rebuilt and reach is marked as whole.
// Otherwise each affected row is remade once, and its 1-based number in the sorted table is
// reported.
void TSpecification::RemakeRows(const std::vector<size_t> &markPositions, TCalculationReach &reach)
{
    const TCalculationMemo &memo = *FMemo;
    const bool byProfile = FCalculationOptions.MetalSampleByProfile;
    std::vector<TMetal *> metals;
    std::vector<TMetiz *> metizes;
    for (const size_t k : markPositions) {
        const TPosition *p = memo.MarkPositions[k];
        // A row is found by its key: a position whose key changed belongs
        // to another row, which may come before others or be new.
        bool belongs = true;
        // Mark positions of hidden marks, or of positions that were not found, have neither row;
        // belongs stays true and they are skipped.
        if (TMetal *row = memo.MetalRows[k]) {
            TMetal probe;
            DescribeMetal(probe, p->Profile, byProfile, Borrowed);
            // A position that has become a piece item no longer belongs to a metal row even if its
            // key matches.
            belongs = !IsPieceItem(p) && MetalKey(probe, byProfile) == MetalKey(*row, byProfile);
            if (std::find(metals.begin(), metals.end(), row) == metals.end())
                metals.push_back(row);
        } else if (TMetiz *row = memo.MetizRows[k]) {
            TMetiz probe;
            DescribeMetiz(probe, *p, Borrowed);
            belongs = IsPieceItem(p) && MetizKey(probe) == MetizKey(*row);
            if (std::find(metizes.begin(), metizes.end(), row) == metizes.end())
                metizes.push_back(row);
        }
        if (!belongs) {
            MakeTakeoff();
            reach.WholeTakeoff = true;
            return;
        }
    }
    // The row's 1-based place in the current sorted table, so a row at index 2 reports 3.
    const auto number = [](const auto &rows, const auto *row) {
        return int(std::find_if(rows.begin(), rows.end(), [row](const auto &held) { return held.get() == row; })
                   - rows.begin()) + 1;
    };
    for (TMetal *row : metals) {
        RemakeRow(row);
        reach.MetalRows.push_back(number(FMetals, row));
    }
    for (TMetiz *row : metizes) {
        RemakeRow(row);
        reach.MetizRows.push_back(number(FMetizes, row));
    }
}

void TSpecification::ProcessEnumerationAfterEdit(const std::vector<char> &touched, TCalculationReach &reach)
{
    for (size_t m = 0; m < FMarks.size(); ++m) {
        if (touched[m]) {
            ProcessEnumerationIn(FMarks[m].get());
            // Touched marks are reported with 1-based numbers.
            reach.Marks.push_back(int(m) + 1);
        }
    }
}

int TSpecification::CalculatedIndex(const TPosition *p) const
{
    const TCalculationMemo &memo = *FMemo;
    const int index = FPositions.IndexOf(p->Name);
    // The index counts only if the same object with the same name sits there as at Calculate; a
    // renamed or replaced position gives -1.
    return index >= 0 && memo.Positions[size_t(index)] == p && memo.PositionNames[size_t(index)] == p->Name ? index : -1;
}

void TSpecification::Reached(const TCalculationReach &step)
{
    FRecalculated.Add(step);
    FUnwritten.Add(step);
}

void TSpecification::CalculateAfterPositionEdit(const TPosition *edited, const TCalculationOptions &options)
{
    // A null position or an inapplicable memo sends the edit to a full calculation.
    const int index = edited && EditStepApplies(options) ? CalculatedIndex(edited) : -1;
    if (index < 0) {
        Calculate(options);
        return;
    }
    ++FCalculations;
    TCalculationMemo &memo = *FMemo;
    const PPosition p = memo.Positions[size_t(index)];
    TCalculationReach step = TCalculationReach::Nothing();
    CalculatePosition(p, options);
    step.Positions.push_back(index + 1);
    // Positions whose duplicate state changed because of this edit are reported as well, with
    // 1-based numbers.
    for (const TPosition *changed : memo.Duplicates.Update(p))
        step.Positions.push_back(FPositions.IndexOf(changed) + 1);

    // The marks that name the position, and where.
    std::vector<size_t> markPositions;
    std::vector<char> touched(FMarks.size(), false);
    for (size_t m = 0; m < FMarks.size(); ++m) {
        for (size_t k = memo.MarkFirst[m]; k < memo.MarkFirst[m + 1]; ++k) {
            // Mark positions are matched by the pointer recorded at Calculate; they are collected
            // in mark order.
            if (memo.MarkPositions[k] != p)
                continue;
            markPositions.push_back(k);
            touched[m] = true;
        }
        if (touched[m]) {
            // Only marks that name the edited position are recalculated.
            FMarks[m]->Calculate(MarkPositionsOf(m), options);
            step.Marks.push_back(int(m) + 1);
        }
    }
    // The marks name the same positions: the position's references are
    // counted as before.
    CountReferences(std::vector<TPosition *>(markPositions.size(), p));
    SumMarks();
    RemakeRows(markPositions, step);
    // A mark's enumeration reads its own mark positions' weights and
    // positions, and the names and counts of its source's.
    ProcessEnumerationAfterEdit(touched, step);
    SumTakeoff();
    Reached(step);
}

void TSpecification::CalculateAfterMarkEdit(const TMark *edited, const TCalculationOptions &options)
{
    // The edited mark is matched by identity.
    const auto found = std::find_if(FMarks.begin(), FMarks.end(), [edited](const auto &held) { return held.get() == edited; });
    if (found == FMarks.end() || !EditStepApplies(options)) {
        Calculate(options);
        return;
    }
    const PMark mark = found->get();
    const size_t m = size_t(found - FMarks.begin());
    TCalculationMemo &memo = *FMemo;
    const std::span<TPosition *const> positions = MarkPositionsOf(m);
    // The memo's rows and ranges were laid out for the mark's name and position list. If either
    // differs, the full calculation is the only way to rebuild them.
    bool samePositions = mark->Name == memo.MarkNames[m] && size_t(mark->PositionsCount()) == positions.size();
    for (size_t i = 0; samePositions && i < positions.size(); ++i)
        samePositions = FPositions.Find(mark->PositionsList()[i]->Name) == positions[i];
    if (!samePositions) {
        Calculate(options);
        return;
    }

    ++FCalculations;
    TCalculationReach step = TCalculationReach::Nothing();
    mark->Calculate(positions, options);
    step.Marks.push_back(int(m) + 1);
    SumMarks();
    // A change in the hidden state adds or removes all of the mark's contributions, so rows may
    // appear or vanish and the whole takeoff is rebuilt. MakeTakeoff also records the new state.
    if (bool(memo.MarkHidden[m]) != mark->IsHidden()) {
        MakeTakeoff();
        step.WholeTakeoff = true;
    } else if (!mark->IsHidden()) {
        std::vector<size_t> markPositions(positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            markPositions[i] = memo.MarkFirst[m] + i;
        RemakeRows(markPositions, step);
    }
    // The mark's own enumeration, and that of the marks that enumerate its
    // positions, which compares their counts with its.
    std::vector<char> touched(FMarks.size(), false);
    for (size_t other = 0; other < FMarks.size(); ++other)
        touched[other] = other == m || FMarks[other]->EnumerationMarkName() == mark->Name;
    ProcessEnumerationAfterEdit(touched, step);
    SumTakeoff();
    Reached(step);
}

void TSpecification::CalculateAfter(const TDocumentChange &change, const TCalculationOptions &options)
{
    using TKind = TDocumentChange::TKind;
    // A Position change without a position, like any other kind, falls through to a full
    // calculation.
    if (change.Kind == TKind::Position && change.Position)
        CalculateAfterPositionEdit(change.Position, options);
    else if (change.Kind == TKind::PositionList)
        CalculateAfterListEdit(options);
    else if ((change.Kind == TKind::Mark || change.Kind == TKind::MarkPositions) && change.Mark)
        CalculateAfterMarkEdit(change.Mark, options);
    else
        Calculate(options);
}
