#pragma once

#include <QPixmap>
#include <QtGlobal>

// The 16 x 16 picture of a section kind (ProfileKind); kind 0 and unknown
// kinds give a null pixmap.
QPixmap ProfilePicture(quint8 kind);
