#include "platform/widgets/WindowPlacement.h"

#include "model/Settings.h"

#include <QGuiApplication>
#include <QWidget>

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
    const bool wasVisible = window->isVisible();
    const QRect geometry = window->geometry();
    const bool showWithoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (wasVisible) {
        window->setGeometry(geometry);
        window->show();
    }
    window->setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
}

void DialogActivated(QWidget *mainWindow, QWidget *dialog)
{
    if (!TopOfAllWindows)
        return;
    SetWindowTopmost(mainWindow, false);
    SetWindowTopmost(dialog, true);
}

void DialogDeactivated(QWidget *mainWindow, QWidget *dialog)
{
    if (!TopOfAllWindows)
        return;
    SetWindowTopmost(dialog, false);
    SetWindowTopmost(mainWindow, true);
}
