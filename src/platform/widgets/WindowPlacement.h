#pragma once

class QWidget;

// Places the form so that its centre lies on the owner's centre.
void CenterFormOver(const QWidget *owner, QWidget *form);

// Puts a window into or out of the topmost band.
void SetWindowTopmost(QWidget *window, bool topmost);
