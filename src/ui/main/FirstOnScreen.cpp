#include "ui/main/FirstOnScreen.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the native window for its first exposure; the step runs from the
// event queue, once the window has handled that exposure and painted.
class TFirstExposure final : public QObject {
public:
    TFirstExposure(QWidget *window, std::function<void()> step)
        : QObject(window), FWindow(window), FStep(std::move(step))
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(FWindow, std::move(FStep), Qt::QueuedConnection);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *FWindow;
    std::function<void()> FStep;
};

}  // namespace

void RunWhenFirstOnScreen(QWidget *window, std::function<void()> step)
{
    window->winId();  // the native window that will be exposed
    if (window->windowHandle()->isExposed()) {
        QMetaObject::invokeMethod(window, std::move(step), Qt::QueuedConnection);
        return;
    }
    new TFirstExposure(window, std::move(step));
}
