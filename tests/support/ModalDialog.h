#pragma once

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// Plays the user's part in a modal dialog: once the dialog opened by the
// next call is shown and active, runs the given steps. A dialog that a
// failed step leaves open is closed so that the test ends.
inline void WhenDialogShown(QDialog *dialog, std::function<void()> steps)
{
    QTimer::singleShot(0, dialog, [dialog, steps] {
        // The window system's activation comes first; the widgets learn of
        // it (and the dialog's activation handler runs) a little later.
        if (!QTest::qWaitForWindowActive(dialog) || !QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); })) {
            dialog->reject();
            QFAIL("the dialog did not become active");
        }
        steps();
        if (QTest::currentTestFailed() && dialog->isVisible())
            dialog->reject();
    });
}
