#include "platform/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

bool windowSystemHasTopmostBand()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

void CenterFormOver(const QWidget *owner, QWidget *form)
{
    if (!owner || !form)
        return;
    const QRect o = owner->frameGeometry();
    const QRect f = form->frameGeometry();
    form->move(o.left() + o.width() / 2 - f.width() / 2, o.top() + o.height() / 2 - f.height() / 2);
}

void SetWindowTopmost(QWidget *window, bool topmost)
{
    if (!window || !windowSystemHasTopmostBand()
        || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Changing the widget's flags would hide and show the window again, and
    // hiding a modal dialog ends it; the native window takes the flag in place.
    const Qt::WindowFlags flags = window->windowFlags() ^ Qt::WindowStaysOnTopHint;
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}
