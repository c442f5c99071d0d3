#pragma once

class QWidget;

// Places the form so that its centre lies on the owner's centre.
void CenterFormOver(const QWidget *owner, QWidget *form);

// The widest the window may be within its screen's free area, its frame
// left out.
int WidthWithinScreen(const QWidget *window);

// Moves the form, where it reaches past its screen's free area, back into it
// as far as it fits.
void KeepFormOnScreen(QWidget *form);

// Puts a window into or out of the topmost band.
void SetWindowTopmost(QWidget *window, bool topmost);

// Raises the shown window and makes it the active one. The window system
// does that in its own time: this returns once it has, or after a while when
// it does not (another program may keep the focus), so that a box shown next
// finds the window active and belongs to it.
void ActivateWindowNow(QWidget *window);
