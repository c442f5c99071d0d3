#pragma once

#include <QSize>

class QWidget;

// The main window's own options: translucency and the outer size that the
// settings file keeps.

// Opacity from 0 (invisible) to 255 (opaque; translucency off).
void SetWindowAlpha(QWidget *window, int alpha);

// The size of the window with its frame.
QSize WindowOuterSize(const QWidget *window);

// Gives the window this size with its frame. A frame that the window system
// makes only once the window is shown is taken off when it becomes known,
// so that the size kept does not grow by the frame at every start.
void SetWindowOuterSize(QWidget *window, const QSize &outerSize);
