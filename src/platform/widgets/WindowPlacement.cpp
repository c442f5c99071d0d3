#include "platform/widgets/WindowPlacement.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A window manager answers within milliseconds; a busy one may take longer.
constexpr int ActivationWaitMs = 2000;

// Ends the loop once the watched window is the active one.
class TActivationWait final : public QObject {
public:
    TActivationWait(QWidget *window, QEventLoop *loop)
        : FWindow(window), FLoop(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWindow && event->type() == QEvent::ActivationChange && FWindow->isActiveWindow())
            FLoop->quit();
        return false;
    }

private:
    QWidget *FWindow;
    QEventLoop *FLoop;
};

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

int WidthWithinScreen(const QWidget *window)
{
    return window->screen()->availableGeometry().width() - (window->frameGeometry().width() - window->width());
}

void KeepFormOnScreen(QWidget *form)
{
    const QRect area = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    // The left and top edges stay in view where the form is larger than the area.
    const int left = qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width()));
    const int top = qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        form->move(left, top);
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

void ActivateWindowNow(QWidget *window)
{
    window->raise();
    window->activateWindow();
    if (window->isActiveWindow())
        return;
    QEventLoop loop;
    const TActivationWait wait(window, &loop);
    QTimer::singleShot(ActivationWaitMs, &loop, &QEventLoop::quit);
    // What the user types meanwhile waits for the window that is to have it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
