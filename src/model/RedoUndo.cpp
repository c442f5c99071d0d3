/*
 * The tick source for the undo history, cut to 32 bits.
 */
#include "model/RedoUndo.h"

#include "platform/Clock.h"

quint32 RedoUndoTickCount()
{
    return quint32(platform::clock().tickCount());
}
