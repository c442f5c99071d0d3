#pragma once

class QWidget;

// Places the form so that its centre lies on the owner's centre.
void CenterFormOver(const QWidget *owner, QWidget *form);

// The topmost hand-over between the main window and an active dialog while
// "TopOfAllWindows" is on: the dialog takes the main window's place in the
// topmost band and gives it back when deactivated. Windows are neither moved,
// resized nor activated. A no-op where the window system has no such band.
void DialogActivated(QWidget *mainWindow, QWidget *dialog);
void DialogDeactivated(QWidget *mainWindow, QWidget *dialog);

// Puts a window into or out of the topmost band.
void SetWindowTopmost(QWidget *window, bool topmost);
