#include "ui/main/TopmostHandOver.h"

#include "model/Settings.h"
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TTopmostHandOver::TTopmostHandOver(QWidget *mainWindow)
    : QObject(mainWindow), FMainWindow(mainWindow)
{
    QApplication::instance()->installEventFilter(this);
}

bool TTopmostHandOver::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow() && !FPending) {
        FPending = true;
        QMetaObject::invokeMethod(this, &TTopmostHandOver::Apply, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TTopmostHandOver::Apply()
{
    FPending = false;
    if (!TopOfAllWindows)
        return;
    QWidget *active = QApplication::activeWindow();
    const bool mainWindowHolds = !active || active == FMainWindow;
    // Out of the band first, so that no two windows hold it at once.
    if (!mainWindowHolds)
        SetWindowTopmost(FMainWindow, false);
    // Hidden windows too: a dialog shown again must not come up in the band.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != FMainWindow)
            SetWindowTopmost(window, window == active);
    }
    if (mainWindowHolds)
        SetWindowTopmost(FMainWindow, true);
}
