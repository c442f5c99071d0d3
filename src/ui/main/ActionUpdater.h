#pragma once

#include <QObject>

#include <functional>

// Runs the update rules of a window's actions whenever the application is
// idle, and before each key press, so that a shortcut finds its action's
// state up to date; a disabled action does not run.
class TActionUpdater : public QObject {
    Q_OBJECT

public:
    TActionUpdater(QObject *owner, std::function<void()> updateRules);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> FUpdateRules;
};
