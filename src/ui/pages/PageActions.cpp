/*
 * Helpers for building page commands: named actions with a caption, a hint and a shortcut,
 * separators, and filling a menu or tool bar in order.
 */
#include "ui/pages/PageActions.h"

#include <QAction>
#include <QWidget>

QAction *makeAction(QWidget *owner, const char *name, const QString &caption, const QString &hint,
                    const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    // Adding the action to its owner also lets the shortcut work within the owner's window.
    owner->addAction(action);
    return action;
}

QAction *makeSeparator(QObject *owner)
{
    auto *separator = new QAction(owner);
    separator->setSeparator(true);
    return separator;
}

void addItems(QWidget *owner, std::initializer_list<QAction *> items)
{
    for (QAction *item : items)
        owner->addAction(item ? item : makeSeparator(owner));
}

void setCaption(QAction *action, const QString &caption)
{
    action->setText(caption);
    action->setToolTip(caption);
    action->setStatusTip(caption);
}
