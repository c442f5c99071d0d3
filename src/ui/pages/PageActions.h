#pragma once

#include <QKeySequence>
#include <QString>

#include <initializer_list>

class QAction;
class QObject;
class QWidget;

// An action with its name (by which tests and the service mode find it),
// caption, hint and shortcut, added to the owner.
QAction *makeAction(QWidget *owner, const char *name, const QString &caption, const QString &hint,
                    const QKeySequence &shortcut = QKeySequence());
// A separator item of a menu, a tool bar or a context menu.
QAction *makeSeparator(QObject *owner);
// The items in order into a menu, a tool bar or a context menu; nullptr
// stands for a separator.
void addItems(QWidget *owner, std::initializer_list<QAction *> items);
// A caption that is the hint too.
void setCaption(QAction *action, const QString &caption);
