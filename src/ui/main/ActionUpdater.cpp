#include "ui/main/ActionUpdater.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

TActionUpdater::TActionUpdater(QObject *owner, std::function<void()> updateRules)
    : QObject(owner), FUpdateRules(std::move(updateRules))
{
    // The loop is about to wait for events: the application is idle.
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { FUpdateRules(); });
    // Every key press asks the focused control first whether it keeps the
    // key; the shortcuts are looked up after that.
    QCoreApplication::instance()->installEventFilter(this);
}

bool TActionUpdater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride)
        FUpdateRules();
    return QObject::eventFilter(watched, event);
}
