/*
 * Tests the one-line query dialog through Query, which takes a caption, an initial text and an
 * optional label and returns the applied text, or an empty string when the dialog is cancelled or
 * closed. WhenDialogShown registers the steps to play once the modal dialog is up; the Query call
 * that follows opens it and returns when those steps close it. A single dialog, built in
 * initTestCase and owned by a shown main window, serves every test, so several tests also check
 * the empty edit it leaves for the next Query.
 */
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "ui/dialogs/QueryForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class QueryFormTest : public QObject {
    Q_OBJECT

private:
    // Shown before the dialog is built; the dialog's placement is checked against its frame.
    QWidget mainWindow;
    TfrmQuery *form = nullptr;

    QLineEdit *edit() const { return form->findChild<QLineEdit *>(QStringLiteral("Edit1")); }
    QPushButton *okButton() const { return form->findChild<QPushButton *>(QStringLiteral("btOK")); }

private slots:
    void initTestCase()
    {
        mainWindow.setGeometry(100, 80, 900, 700);
        mainWindow.show();
        // Built once and owned by mainWindow through its Qt parent.
        form = new TfrmQuery(&mainWindow);
    }

    // Runs before any Query call, so these are the designed values: size 302 by 81, OK as the
    // default button so Return applies, and no system menu in the title bar.
    void windowAndButtons()
    {
        QCOMPARE(form->size(), QSize(302, 81));
        QCOMPARE(okButton()->text(), QStringLiteral("Применить"));
        QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("btCancel"))->text(), QStringLiteral("Отмена"));
        QVERIFY(okButton()->isDefault());
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    }

    // Every caption the program asks with is readable in the title bar: the
    // window keeps its designed size where the caption fits and is wider
    // where it does not.
    void readableAtTheDefaultSize_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::newRow("short") << QStringLiteral("Изменение имени марки") << QString();
        QTest::newRow("new position") << QStringLiteral("Введите имя для новой позиции") << QString();
        QTest::newRow("count") << QStringLiteral("Задайте количество создаваемых позиций") << QString();
        QTest::newRow("blank rows") << QStringLiteral("Количество пустых строчек в марке КМ-12") << QString();
        // Only this row sets a label, so the readability check also covers the label's text.
        QTest::newRow("with label") << QStringLiteral("Новая позиция") << QStringLiteral("Введите имя позиции:");
    }

    void readableAtTheDefaultSize()
    {
        QFETCH(QString, caption);
        QFETCH(QString, label);
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            // The title bar's own font is the window system's; a bold one of
            // the program's size, centred between three buttons of the bar's
            // height on either side, is what the common desktops draw.
            QFont titleFont = form->font();
            titleFont.setBold(true);
            const QFontMetrics title(titleFont);
            // The width needed is the caption's bold advance plus three buttons on each side, each
            // as wide as the title font's height plus 4; with a 16-pixel line height that adds 2 *
            // 3 * 20 = 120 pixels. On failure the message shows the actual width.
            QVERIFY2(form->width() >= title.horizontalAdvance(caption) + 2 * 3 * (title.height() + 4),
                     qPrintable(QString::number(form->width())));
            // The window may grow for a long caption but never shrinks below its designed size.
            QVERIFY(form->width() >= 302);
            QVERIFY(form->height() >= 81);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        // The returned text is ignored; only the shown size matters here.
        form->Query(caption, QString(), label);
    }

    void designedSizeWhereTheCaptionFits()
    {
        WhenDialogShown(form, [&] {
            QCOMPARE(form->size(), QSize(302, 81));
            QTest::keyClick(form, Qt::Key_Escape);
        });
        // A short caption fits the designed width, so the size stays exactly 302 by 81.
        form->Query(QStringLiteral("Имя"), QString(), QString());
    }

    void captionLabelAndPlacement_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("with label") << QStringLiteral("Введите имя позиции:");
        QTest::newRow("without label") << QString();
    }

    void captionLabelAndPlacement()
    {
        QFETCH(QString, label);
        WhenDialogShown(form, [&] {
            QCOMPARE(form->windowTitle(), QStringLiteral("Новая позиция"));
            auto *lblText = form->findChild<QLabel *>(QStringLiteral("lblText"));
            // The label shows only when its text is non-empty.
            QCOMPARE(lblText->isVisible(), !label.isEmpty());
            QCOMPARE(lblText->text(), label);
            const QRect o = mainWindow.frameGeometry();
            const QRect f = form->frameGeometry();
            // The dialog is centred on the owner's frame with each half rounded toward zero: an
            // owner frame 900 wide at left 100 and a dialog frame 302 wide give 100 + 450 - 151 =
            // 399.
            QCOMPARE(f.left(), o.left() + o.width() / 2 - f.width() / 2);
            QCOMPARE(f.top(), o.top() + o.height() / 2 - f.height() / 2);
            // The edit has focus on opening, so typing goes straight into it.
            QCOMPARE(QApplication::focusWidget(), edit());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        // Escape returns empty even though the initial text "1" was given.
        QCOMPARE(form->Query(QStringLiteral("Новая позиция"), QStringLiteral("1"), label), QString());
    }

    void emptyInitialTextWaitsForTyping()
    {
        WhenDialogShown(form, [&] {
            // With no initial text OK is disabled, and Return does not close the dialog, which
            // stays visible.
            QVERIFY(!okButton()->isEnabled());
            QTest::keyClick(edit(), Qt::Key_Return);
            QVERIFY(form->isVisible());
            QTest::keyClicks(edit(), QStringLiteral("12"));
            // Any non-empty text enables OK and deleting both digits disables it again; spaces
            // count as text.
            QVERIFY(okButton()->isEnabled());
            QTest::keyClick(edit(), Qt::Key_Backspace);
            QTest::keyClick(edit(), Qt::Key_Backspace);
            QVERIFY(!okButton()->isEnabled());
            QTest::keyClicks(edit(), QStringLiteral(" a "));
            QTest::keyClick(edit(), Qt::Key_Return);
        });
        // The text comes back as typed, its spaces kept.
        QCOMPARE(form->Query(QStringLiteral("Количество"), QString(), QString()), QStringLiteral(" a "));
    }

    void initialTextIsSelectedAndReplacedByTyping()
    {
        WhenDialogShown(form, [&] {
            QCOMPARE(edit()->text(), QStringLiteral("Б12"));
            // The initial text arrives fully selected, so the first typed key replaces it: the
            // result is "B7", not "Б12B7".
            QCOMPARE(edit()->selectedText(), QStringLiteral("Б12"));
            QTest::keyClicks(edit(), QStringLiteral("B7"));
            okButton()->click();
        });
        QCOMPARE(form->Query(QStringLiteral("Переименовать"), QStringLiteral("Б12"), QString()), QStringLiteral("B7"));
    }

    void applyingUnchangedReturnsTheInitialText()
    {
        // The keypad's Enter applies as Return does; the unchanged initial text comes back with
        // its spaces.
        WhenDialogShown(form, [&] { QTest::keyClick(edit(), Qt::Key_Enter); });
        QCOMPARE(form->Query(QStringLiteral("Примечание"), QStringLiteral("  с отв. "), QString()),
                 QStringLiteral("  с отв. "));
    }

    void cancelReturnsEmptyAndTheNextQueryStartsEmpty_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Esc") << false;
        QTest::newRow("Отмена") << true;
    }

    void cancelReturnsEmptyAndTheNextQueryStartsEmpty()
    {
        QFETCH(bool, byButton);
        WhenDialogShown(form, [&] {
            QTest::keyClicks(edit(), QStringLiteral("x"));
            if (byButton)
                form->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
            else
                QTest::keyClick(edit(), Qt::Key_Escape);
        });
        // Cancel returns empty whatever was typed and clears the edit, so the next Query without
        // an initial text opens empty with OK disabled.
        QCOMPARE(form->Query(QStringLiteral("Площадь"), QStringLiteral("0.5"), QString()), QString());
        QVERIFY(edit()->text().isEmpty());

        WhenDialogShown(form, [&] {
            QVERIFY(edit()->text().isEmpty());
            QVERIFY(!okButton()->isEnabled());
            QTest::keyClick(edit(), Qt::Key_Escape);
        });
        QCOMPARE(form->Query(QStringLiteral("Площадь"), QString(), QString()), QString());
    }

    void closingOtherwiseGivesNoText()
    {
        // Closing the window without either button counts as a cancel: an empty result and a
        // cleared edit.
        WhenDialogShown(form, [&] { form->close(); });
        QCOMPARE(form->Query(QStringLiteral("Имя"), QStringLiteral("М1"), QString()), QString());
        QVERIFY(edit()->text().isEmpty());
    }
};

QTEST_MAIN(QueryFormTest)
#include "tst_queryform.moc"
