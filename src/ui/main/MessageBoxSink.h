#pragma once

class QWidget;

// Makes the message and question functions show modal message boxes owned
// by the given window (none before the main window exists).
void InstallMessageBoxSink(QWidget *owner);
