/*
 * Checks two things about the main window: that a shown form carries its fixed caption, and that
 * CenterFormOver puts a dialog's frame at the centre of its owner's frame.
 */
#include "model/Common.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui/main/MainForm.h"

#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void captionIsTheProgramName()
    {
        TfrmMain form;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Тервалин 2.17"));
    }

    void dialogIsCentredOverItsOwner()
    {
        QWidget owner;
        owner.setGeometry(100, 50, 801, 600);
        QWidget dialog;
        dialog.resize(301, 200);
        CenterFormOver(&owner, &dialog);
        const QRect o = owner.frameGeometry();
        const QRect d = dialog.frameGeometry();
        // The odd sizes make the integer halves truncate. When the frame adds nothing to either
        // size, widths 801 and 301 give 400 - 150 = 250, so rounding the other way would fail.
        QCOMPARE(d.left(), o.left() + o.width() / 2 - d.width() / 2);
        QCOMPARE(d.top(), o.top() + o.height() / 2 - d.height() / 2);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
