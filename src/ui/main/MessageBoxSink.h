#pragma once

class QWidget;

// Makes the message and question functions show modal message boxes owned
// by the given window (none before the main window exists).
void InstallMessageBoxSink(QWidget *owner);

// The window a box belongs to, so that the box comes up above it and the
// window is active again once the box closes: the modal dialog that is open,
// if any, otherwise the program's active window, otherwise the main window.
QWidget *MessageBoxOwner(QWidget *mainWindow);
