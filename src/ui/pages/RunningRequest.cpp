#include "ui/pages/RunningRequest.h"

#include "model/Logger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QWidget>

#include <exception>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    // Text composed or committed by an input method opens a grid's editor
    // as a typed key does.
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A box or dialog that the request brought up, or a popup of one.
bool InModalWindow(const QWidget *widget)
{
    for (const QWidget *window = widget->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window->isModal())
            return true;
    }
    return false;
}

// Drops user input before any widget sees it. Closing goes through: the main
// window refuses it itself while a request runs.
class TInputRefusal final : public QObject {
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const auto *widget = qobject_cast<const QWidget *>(receiver);
        if (!widget || !IsUserInput(event->type()) || InModalWindow(widget))
            return false;
        // An accepted override keeps the key from firing a shortcut.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
};

}  // namespace

TRunningRequest::TRunningRequest()
    : FInputRefusal(std::make_unique<TInputRefusal>())
{
    RequestRunning = true;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(FInputRefusal.get());
}

TRunningRequest::~TRunningRequest()
{
    RequestRunning = false;
}

void TRunningRequest::RunExchange(const std::function<void()> &exchange)
{
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&exchange, &failure] {
        try {
            exchange();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    bool ended = false;
    QObject::connect(thread.get(), &QThread::finished, &loop, [&loop, &ended] {
        ended = true;
        loop.quit();
    });
    thread->start();
    loop.exec();
    // A stop of the program ends every event loop, this one too, and lets
    // none start again; the exchange still waits on this thread for what it
    // shows, so its events are served here until it has ended.
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}
