#pragma once

class TMark;
struct TPosition;

// What one change of a document touched, as narrowly as the code that made it
// knows: what derives from the document (its calculation, the views of it)
// may follow only that. A narrow kind promises that nothing outside it was
// changed by hand; what the calculation derives from it may change anywhere.
struct TDocumentChange {
    enum class TKind : unsigned char {
        Whole,          // anything: a document made, read, closed or restored
        Settings,       // a ratio or setting of the calculation
        PositionList,   // positions added, deleted or renamed; marks may have lost mark positions,
                        // or an undo may have read them again in their places
        Position,       // one position's own fields: sizes, section, steel grade, note, real area
        MarkList,       // marks added, deleted or renamed
        Mark,           // one mark's own fields (every mark's, when none is named): count,
                        // weld, rounding, hidden, pseudo-marks, empty rows, sheet properties
        MarkPositions,  // one mark's mark positions: added, deleted, replaced, counts, enumeration
    };

    TKind Kind = TKind::Whole;
    const TPosition *Position = nullptr;  // of Position
    const TMark *Mark = nullptr;          // of Mark and MarkPositions

    static TDocumentChange WholeDocument() { return {}; }
    static TDocumentChange OfSettings() { return {TKind::Settings}; }
    static TDocumentChange OfPositionList() { return {TKind::PositionList}; }
    static TDocumentChange OfPosition(const TPosition *p) { return {TKind::Position, p}; }
    static TDocumentChange OfMarkList() { return {TKind::MarkList}; }
    static TDocumentChange OfMark(const TMark *mark) { return {TKind::Mark, nullptr, mark}; }
    static TDocumentChange OfEveryMark() { return {TKind::Mark}; }
    static TDocumentChange OfMarkPositions(const TMark *mark) { return {TKind::MarkPositions, nullptr, mark}; }
};
