#pragma once

#include "output/DrawingData.h"

// Translation of the geometry entries; widths, heights, rotations and circle
// radii never move.

inline void OffsetLine(TLineEntry &line, double dx, double dy)
{
    line[0] += dx;
    line[1] += dy;
    line[2] += dx;
    line[3] += dy;
}

inline void OffsetCaption(TCaptionEntry &caption, double dx, double dy)
{
    caption[0] += dx;
    caption[1] += dy;
}

template <class Lines>
void OffsetLines(Lines &lines, double dx, double dy)
{
    for (TLineEntry &line : lines)
        OffsetLine(line, dx, dy);
}

template <class Captions>
void OffsetCaptions(Captions &captions, double dx, double dy)
{
    for (TCaptionEntry &caption : captions)
        OffsetCaption(caption, dx, dy);
}

// Moves the used primitives of a picture of the given kind.
void OffsetPicture(TProfilePictureInfo &picture, int kind, double dx, double dy);
