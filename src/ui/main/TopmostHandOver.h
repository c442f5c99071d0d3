#pragma once

#include <QObject>

class QWidget;

// With "always on top" on, the topmost place belongs to the program's active
// window: a dialog, a message box or a window of its own takes it from the
// main window while it is active, so that it never opens behind the main
// window; once the main window or another program is active, the main
// window has the place back.
class TTopmostHandOver : public QObject {
    Q_OBJECT

public:
    explicit TTopmostHandOver(QWidget *mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs once the activation has settled: a window that loses it and the
    // one that gains it report one after the other.
    void Apply();

    QWidget *FMainWindow;
    bool FPending = false;
};
