#pragma once

#include <algorithm>
#include <vector>

// What the calculations of a document have changed since some moment: either
// anything (a whole calculation, a change of the lists), or the records and
// takeoff rows that edit steps recalculated. Records and rows by their
// numbers in their lists, from 1, in no order; the totals always count as
// changed.
struct TCalculationReach {
    bool Whole = true;
    bool WholeTakeoff = false;  // the takeoff rows were made again, their number and order with them
    std::vector<int> Positions;
    std::vector<int> Marks;
    std::vector<int> MetalRows;
    std::vector<int> MetizRows;

    static TCalculationReach Nothing()
    {
        TCalculationReach reach;
        reach.Whole = false;
        return reach;
    }

    void SetWhole() { *this = TCalculationReach(); }

    void Add(const TCalculationReach &other)
    {
        if (Whole)
            return;
        if (other.Whole) {
            SetWhole();
            return;
        }
        WholeTakeoff = WholeTakeoff || other.WholeTakeoff;
        Positions.insert(Positions.end(), other.Positions.begin(), other.Positions.end());
        Marks.insert(Marks.end(), other.Marks.begin(), other.Marks.end());
        MetalRows.insert(MetalRows.end(), other.MetalRows.begin(), other.MetalRows.end());
        MetizRows.insert(MetizRows.end(), other.MetizRows.begin(), other.MetizRows.end());
    }

    bool HasMark(int number) const
    {
        return Whole || std::find(Marks.begin(), Marks.end(), number) != Marks.end();
    }
};
