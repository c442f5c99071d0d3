/*
 * Tests the about dialog: its caption, label, button and read-only text are compared in both
 * service modes and must not differ between them. Further tests check that the dialog is readable
 * at its default size and that OK accepts a box centred on the screen.
 */
#include "model/Settings.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "ui/dialogs/AboutForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class AboutFormTest : public QObject {
    Q_OBJECT

private slots:
    // Each row sets WANMode before the dialog is built, so the same expected texts are checked in
    // both modes.
    void textsAreTheSameInBothServiceModes_data()
    {
        QTest::addColumn<bool>("internetMode");
        QTest::newRow("Интернет") << true;
        QTest::newRow("завод") << false;
    }

    void textsAreTheSameInBothServiceModes()
    {
        QFETCH(bool, internetMode);
        ResetSettings();
        WANMode = internetMode;
        // Built without a parent and never shown, since only texts are compared.
        TfrmAbout form(nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Тервалин 2.17"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("OK"));
        auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        QVERIFY(memo->isReadOnly());
        // Eight lines: blank lines at 1, 3 and 5 separate a free first line, the version line and
        // the source note from two numbered items.
        const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 8);
        QVERIFY(!lines.at(0).isEmpty());
        QCOMPARE(lines.at(1), QString());
        QCOMPARE(lines.at(2), QStringLiteral("Версия 2.17 (март 2021 г.) "));
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QStringLiteral("Каталог металлопроката собран из открытых источников."));
        QCOMPARE(lines.at(5), QString());
        QVERIFY(lines.at(6).startsWith(QStringLiteral("1. ")));
        QVERIFY(lines.at(6).contains(QStringLiteral("Тервалин 2.17")));
        QVERIFY(lines.at(7).startsWith(QStringLiteral("2. ")));
    }

    void readableAtTheDefaultSize()
    {
        QWidget mainWindow;
        mainWindow.show();
        TfrmAbout form(&mainWindow);
        WhenDialogShown(&form, [&] {
            QVERIFY_READABLE(&form);
            form.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        });
        form.exec();
    }

    // A small window at the corner has a centre far from the screen's, so the check below tells
    // centring on the screen from centring on the parent.
    void okClosesTheBoxCentredOnTheScreen()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(0, 0, 300, 200);
        mainWindow.show();
        TfrmAbout form(&mainWindow);
        WhenDialogShown(&form, [&] {
            const QRect s = form.screen()->geometry();
            const QRect f = form.frameGeometry();
            // Integer halves: a screen 1920 wide at left 0 and a frame 400 wide give 0 + 960 - 200
            // = 760.
            QCOMPARE(f.left(), s.left() + s.width() / 2 - f.width() / 2);
            QCOMPARE(f.top(), s.top() + s.height() / 2 - f.height() / 2);
            form.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AboutFormTest)
#include "tst_aboutform.moc"
