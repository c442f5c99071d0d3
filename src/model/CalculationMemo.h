#pragma once

#include "model/DuplicateIndex.h"
#include "model/Records.h"

#include <QString>

#include <vector>

class TMark;

// What the last calculation of a document found, kept for the edit steps
// that recalculate only what one edit touches: each mark as it stood, and
// for each mark position, in mark order, its position and the takeoff row
// it went to.
struct TCalculationMemo {
    bool Valid = false;  // a calculation found positions
    // Positions were added, removed or renamed since: Positions no longer
    // is the list, and only the step after a change of the list applies.
    bool PositionsChanged = false;
    std::vector<PPosition> Positions;  // in list order; one removed since is never read
    std::vector<QString> PositionNames;
    TDuplicateIndex Duplicates;        // where the duplicate test found each position
    std::vector<const TMark *> Marks;
    std::vector<QString> MarkNames;
    std::vector<char> MarkHidden;     // as the takeoff was made
    std::vector<size_t> MarkFirst;    // each mark's first mark position; one more at the end
    std::vector<TPosition *> MarkPositions;  // null where no position has the name
    std::vector<TMetal *> MetalRows;  // null where none
    std::vector<TMetiz *> MetizRows;
    // The rows in the order they were made, which their sorts start from.
    std::vector<TMetal *> MetalsMade;
    std::vector<TMetiz *> MetizesMade;
};
