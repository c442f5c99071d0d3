#pragma once

#include <functional>

class QWidget;

// Runs the step once, as soon as the shown window is first on the screen:
// mapped, placed by the window manager and painted. A box the step brings
// up then centres on the window and stacks above it; from the window's
// show event it would come up before the window exists on the screen.
void RunWhenFirstOnScreen(QWidget *window, std::function<void()> step);
