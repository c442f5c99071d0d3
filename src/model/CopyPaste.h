#pragma once

#include "model/Mark.h"
#include "model/Records.h"

#include <QString>

// The internal clipboard: one position, one mark, one section, one steel
// grade and one note. It outlives documents, so a copy made in one document
// can be pasted into the next. The system clipboard is not used.
class TCopyPaste {
public:
    TCopyPaste();
    TCopyPaste(const TCopyPaste &) = delete;
    TCopyPaste &operator=(const TCopyPaste &) = delete;

    // Forgets what is available; the stored data stay.
    void Clear();

    void CopyPosition(const TPosition &position);
    // The stored record, name included.
    void PastePosition(TPosition &position) const;

    // The mark with copies of its mark positions; not its hidden state, its
    // "Не округлять вес" state or anything the enumeration computes.
    void CopyMark(const TMark &mark);
    // Fills the mark from the stored one and appends copies of the stored
    // mark positions to those it has. It takes the weld ratio of the document
    // it goes into: the file keeps only the document's ratio.
    void PasteMark(TMark &mark, double documentWeldRatio) const;

    // Stored without the steel grade of its active sub-record.
    void CopyPositionProfile(const TProfile &profile);
    // The stored section; the destination keeps its steel grade of the
    // sub-record kind that becomes active.
    void PastePositionProfile(TProfile &profile) const;
    void CopyPositionSteel(const TSteel &steel);
    void PastePositionSteel(TSteel &steel) const;
    // The note in its stored form, "|" for line breaks.
    void CopyPositionNote(const QString &note);
    void PastePositionNote(QString &note) const;

    bool PositionIsAvailable() const { return FPositionIsAvailable; }
    bool MarkIsAvailable() const { return FMarkIsAvailable; }
    const TPositionProperties &PositionProperties() const { return FPositionProperties; }
    bool PositionProfileIsAvailable() const { return FPositionProfileIsAvailable; }
    bool PositionSteelIsAvailable() const { return FPositionSteelIsAvailable; }
    bool PositionNoteIsAvailable() const { return FPositionNoteIsAvailable; }

private:
    TPosition FPosition;
    TMark FMark{0};
    bool FPositionIsAvailable = false;
    bool FMarkIsAvailable = false;
    TPositionProperties FPositionProperties;
    bool FPositionProfileIsAvailable = false;
    bool FPositionSteelIsAvailable = false;
    bool FPositionNoteIsAvailable = false;
};
