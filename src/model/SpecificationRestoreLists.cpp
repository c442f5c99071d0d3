#include "model/Specification2.h"

#include "model/Common.h"
#include "model/DocumentText.h"
#include "model/RecordReading.h"

#include <algorithm>
#include <optional>

// An undo or redo that gives positions back or takes them away, and gives
// marks back their fields, as deleting, pasting and renaming positions
// changed them: the records read take their places in the lists, the kept
// ones stay where they are, and the step after a change of the positions
// list recalculates what they touch.

bool TSpecification::MarksAsReadingLeavesThem() const
{
    return std::none_of(FMarks.begin(), FMarks.end(), [this](const auto &held) {
        return held->IsHidden() || !SameBits(held->WeldRatio(), FCommonWeldRatio);
    });
}

std::optional<TDocumentChange> TSpecification::RestoreListsInPlace(TDocumentRecords &read,
                                                                  const std::vector<int> &positionsReuse,
                                                                  const std::vector<int> &marksReuse,
                                                                  const std::vector<TTextPiece> &positionPieces,
                                                                  const std::vector<TTextPiece> &markPieces)
{
    if (!MarksAsReadingLeavesThem())
        return std::nullopt;
    // The marks are the same ones, in their order: each kept in its place or
    // read again under its name.
    if (marksReuse.size() != FMarks.size())
        return std::nullopt;
    for (size_t m = 0, next = 0; m < marksReuse.size(); ++m) {
        if (marksReuse[m] >= 0 ? marksReuse[m] != int(m) : read.Marks[next++]->Name != FMarks[m]->Name)
            return std::nullopt;
    }
    // The kept positions in their order; the ones read under names that no
    // kept position has, so that each falls into the place reading gives it.
    std::vector<char> kept(size_t(FPositions.Count()), false);
    int last = -1;
    for (const int index : positionsReuse) {
        if (index < 0)
            continue;
        if (index <= last)
            return std::nullopt;
        kept[size_t(index)] = true;
        last = index;
    }
    for (const auto &p : read.Positions) {
        for (int index = FPositions.IndexOf(p->Name); index >= 0 && index < FPositions.Count()
                                                      && FPositions.Get(index + 1)->Name == p->Name;
             ++index) {
            if (kept[size_t(index)])
                return std::nullopt;
        }
    }

    // Each position read falls where its name puts it among the kept ones,
    // which must then be the snapshot's order, as the next snapshot builds
    // on it. A snapshot written while a name in memory was not in the form
    // the file stores (blanks at its ends) may hold another order.
    const TPosition *previous = nullptr;
    bool previousRead = false;
    for (size_t i = 0, next = 0; i < positionsReuse.size(); ++i) {
        const bool isRead = positionsReuse[i] < 0;
        const TPosition *p = isRead ? read.Positions[next++].get() : FPositions.Get(positionsReuse[i] + 1);
        if (previous && (isRead || previousRead) && ComparePositionNames(previous, p) > 0)
            return std::nullopt;
        previous = p;
        previousRead = isRead;
    }

    PositionsListChanged();
    for (int index = FPositions.Count(); index >= 1; --index) {
        if (!kept[size_t(index - 1)])
            FPositions.Delete(index);
    }
    for (size_t i = 0; i < read.Positions.size(); ++i) {
        FDocumentText->RememberReading(*read.Positions[i], positionPieces[i]);
        FPositions.Add(std::move(read.Positions[i]));
    }
    for (size_t m = 0, next = 0; m < marksReuse.size(); ++m) {
        if (marksReuse[m] >= 0)
            continue;
        std::unique_ptr<TMark> &held = FMarks[m];
        held = std::move(read.Marks[next]);
        held->SetDocument(this);
        FDocumentText->RememberReading(*held, markPieces[next++]);
    }
    return TDocumentChange::OfPositionList();
}
