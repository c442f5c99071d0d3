/*
 * Holds one copy each of a position, a mark, a section, a steel grade and a note. Each has its own
 * availability flag, which only its Copy call sets and only Clear resets. The Paste calls write
 * the stored value back without looking at that flag. A mark is stored as a separate TMark with
 * fresh copies of its mark positions. A section is stored without the steel grade of its active
 * sub-record, so pasting it carries no steel grade across.
 */
#include "model/CopyPaste.h"

namespace {

// The steel grade of whichever sub-record IsCurved selects; callers assign through the returned
// reference.
TSteel &activeSteel(TProfile &profile)
{
    return profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel;
}

// Everything the two copies carry over, the weld ratio and the mark
// positions aside. The enumeration mark name goes through its writer,
// which clears the enumeration flags the target already holds.
void copyMarkSettings(const TMark &source, TMark &target)
{
    target.Name = source.Name;
    target.SetCount(source.Count());
    target.SetWeldPresence(source.WeldPresence());
    target.SetEmptyMarkPositionsCount(source.EmptyMarkPositionsCount());
    target.SetPseudoMarkCountList(source.PseudoMarkCountList());
    target.SetEnumerationMarkName(source.EnumerationMarkName());
    target.SetEnumerationIsInverse(source.EnumerationIsInverse());
    target.Description = source.Description;
    target.Note = source.Note;
}

// Appends rather than replaces: each source mark position is copy-constructed into a new object
// handed to the target, so the two marks never share one.
void appendMarkPositions(const TMark &source, TMark &target)
{
    for (const auto &markPosition : source.PositionsList())
        target.AddPosition2(std::make_unique<TMarkPosition>(*markPosition));
}

}  // namespace

TCopyPaste::TCopyPaste() = default;

void TCopyPaste::Clear()
{
    FPositionIsAvailable = false;
    FMarkIsAvailable = false;
    FPositionProfileIsAvailable = false;
    FPositionSteelIsAvailable = false;
    FPositionNoteIsAvailable = false;
}

void TCopyPaste::CopyPosition(const TPosition &position)
{
    FPosition = position;
    FPositionIsAvailable = true;
}

void TCopyPaste::PastePosition(TPosition &position) const
{
    position = FPosition;
}

void TCopyPaste::CopyMark(const TMark &mark)
{
    FMark.Clear();
    FMark.Calculate();
    copyMarkSettings(mark, FMark);
    // The stored mark keeps the source's weld ratio; PasteMark puts the destination document's
    // ratio in its place.
    FMark.SetWeldRatio(mark.WeldRatio());
    appendMarkPositions(mark, FMark);
    FMark.SetCount(mark.Count());  // set again once the positions are in
    FMarkIsAvailable = true;
}

void TCopyPaste::PasteMark(TMark &mark, double documentWeldRatio) const
{
    copyMarkSettings(FMark, mark);
    mark.SetWeldRatio(documentWeldRatio);
    appendMarkPositions(FMark, mark);
    mark.Calculate();
}

void TCopyPaste::CopyPositionProfile(const TProfile &profile)
{
    FPositionProperties.Profile = profile;
    activeSteel(FPositionProperties.Profile) = TSteel();
    FPositionProfileIsAvailable = true;
}

void TCopyPaste::PastePositionProfile(TProfile &profile) const
{
    // Read before the assignment below overwrites it. With a curved section stored, the
    // destination keeps its own Curved.Steel even if it was a usual section, while its Usual.Steel
    // takes the stored one.
    const TSteel kept = FPositionProperties.Profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel;
    profile = FPositionProperties.Profile;
    activeSteel(profile) = kept;
}

void TCopyPaste::CopyPositionSteel(const TSteel &steel)
{
    FPositionProperties.Steel = steel;
    FPositionSteelIsAvailable = true;
}

void TCopyPaste::PastePositionSteel(TSteel &steel) const
{
    steel = FPositionProperties.Steel;
}

void TCopyPaste::CopyPositionNote(const QString &note)
{
    FPositionProperties.Note = note;
    FPositionNoteIsAvailable = true;
}

void TCopyPaste::PastePositionNote(QString &note) const
{
    note = FPositionProperties.Note;
}
