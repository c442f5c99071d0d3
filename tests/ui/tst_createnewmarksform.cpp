/*
 * Checks the dialog that turns a prefix and a list of numbers and ranges into new mark names, and
 * shows them in a preview list as they are typed. A single dialog is made in initTestCase and
 * reused by every slot, so what one slot leaves behind, such as the prefix, is what the next slot
 * finds. Each slot first arms WhenDialogShown with steps that run while the modal dialog is up. It
 * then calls GetNamesForNewMarks, which returns the names joined by CRLF, or an empty string when
 * the dialog is cancelled. Child widgets are found by object name.
 */
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "support/TypeText.h"
#include "ui/dialogs/CreateNewMarksForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class CreateNewMarksFormTest : public QObject {
    Q_OBJECT

private:
    // Shown before the dialog is made, so the dialog always has a visible parent at a fixed place
    // and size.
    QWidget mainWindow;
    // Parented to mainWindow and so freed with it. Slots run in declaration order and share it:
    // enterInAnEditCreatesNothing relies on the prefix "КН-" left by
    // prefixChangeRebuildsAndStaysForTheNextUse.
    TfrmCreateFewMarks *form = nullptr;

    QLineEdit *prefix() const { return form->findChild<QLineEdit *>("edMarksPrefix"); }
    QLineEdit *numbers() const { return form->findChild<QLineEdit *>("edMarksNumeration"); }
    QLabel *error() const { return form->findChild<QLabel *>("lblError"); }
    QPushButton *createButton() const { return form->findChild<QPushButton *>("btCreateMarks"); }

    // The preview list's texts, read from top to bottom.
    QStringList listed() const
    {
        const auto *list = form->findChild<QListWidget *>("lbMarksList");
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

private slots:
    void initTestCase()
    {
        mainWindow.setGeometry(100, 80, 900, 700);
        mainWindow.show();
        form = new TfrmCreateFewMarks(&mainWindow);
    }

    void readableAtTheDefaultSize()
    {
        // Escape cancels the dialog, so the call below returns once the readability check has run.
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        form->GetNamesForNewMarks();
    }

    void windowOpensEmptyWithTheFocusInThePrefix()
    {
        WhenDialogShown(form, [&] {
            // The default size is only checked here, on the first showing, before any slot could
            // resize the dialog.
            QCOMPARE(form->size(), QSize(471, 323));
            QCOMPARE(form->windowTitle(), QStringLiteral("Создание марок"));
            QCOMPARE(QApplication::focusWidget(), prefix());
            // When there is no error, the label holds a single blank, not an empty string.
            QCOMPARE(error()->text(), QStringLiteral(" "));
            QVERIFY(listed().isEmpty());
            QCOMPARE(createButton()->text(), QStringLiteral("Создать"));
            QVERIFY(!createButton()->isEnabled());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        // A cancelled dialog gives an empty string, not the listed names.
        QCOMPARE(form->GetNamesForNewMarks(), QString());
    }

    // Each row pairs typed numbering (prefix "Б") with the expected names and error text. The one
    // row with no names and no message is the 1000-name range, which is checked apart.
    void namesFromNumbersAndRanges_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        const QString none;
        QTest::newRow("ranges and numbers") << "1-3, 7 9-10" << QStringList{"Б1", "Б2", "Б3", "Б7", "Б9", "Б10"} << none;
        // A single number keeps its text as typed, so "01" gives Б01. Range bounds are turned into
        // numbers, so "02-03" gives Б2 and Б3.
        QTest::newRow("leading zeros kept for numbers only")
            << "01, 02-03" << QStringList{"Б01", "Б2", "Б3"} << none;
        QTest::newRow("duplicates kept") << "3, 3" << QStringList{"Б3", "Б3"} << none;
        QTest::newRow("parts after the second ignored") << "2-4-9" << QStringList{"Б2", "Б3", "Б4"} << none;
        QTest::newRow("double dash") << "1--3" << QStringList{"Б1", "Б2", "Б3"} << none;
        // The leading blank makes an empty first item, which yields the bare prefix "Б" before
        // "Б5".
        QTest::newRow("leading blank gives the prefix alone") << " 5" << QStringList{"Б", "Б5"} << none;
        QTest::newRow("trailing separators") << "4,, " << QStringList{"Б4"} << none;
        QTest::newRow("equal bounds") << "5-5" << QStringList() << "Некорректно заданы границы диапазона!";
        QTest::newRow("falling bounds") << "7-3" << QStringList() << "Некорректно заданы границы диапазона!";
        QTest::newRow("open range") << "4-" << QStringList() << "Некорректно заданы границы диапазона!";
        QTest::newRow("dash first") << "-4" << QStringList() << "Неверный диапазон!";
        QTest::newRow("dash first later") << "1 -3" << QStringList() << "Неверный диапазон!";
        QTest::newRow("other character") << "1;2" << QStringList() << "Недопустимые символы!";
        // "1-1000" is accepted (last row), while a bound of two billion is refused with its own
        // message.
        QTest::newRow("huge range") << "1-2000000000" << QStringList() << "Слишком большой диапазон!";
        QTest::newRow("largest range") << "1-1000" << QStringList() << none;
    }

    void namesFromNumbersAndRanges()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        QString result;
        WhenDialogShown(form, [&] {
            prefix()->setText(QStringLiteral("Б"));
            numbers()->setFocus();
            QTest::keyClicks(numbers(), typed);
            // The largest range is recognised by both its expected names and its message being
            // empty.
            if (names.isEmpty() && message.isEmpty()) {  // the largest range
                QCOMPARE(listed().size(), 1000);
                QCOMPARE(listed().last(), QStringLiteral("Б1000"));
                QTest::keyClick(form, Qt::Key_Escape);
                return;
            }
            QCOMPARE(listed(), names);
            QCOMPARE(error()->text(), message);
            // Create is enabled exactly when at least one name is listed.
            QCOMPARE(createButton()->isEnabled(), !names.isEmpty());
            // Disabled, the command does nothing: only Cancel closes then.
            QTest::keyClick(numbers(), Qt::Key_Return, Qt::ControlModifier);
            // Ctrl+Enter closes the dialog only when Create is enabled; otherwise it is still
            // shown and Escape cancels it.
            if (form->isVisible())
                QTest::keyClick(form, Qt::Key_Escape);
        });
        // The returned names are joined by CRLF. Example: the first row returns
        // "Б1\r\nБ2\r\nБ3\r\nБ7\r\nБ9\r\nБ10".
        result = form->GetNamesForNewMarks();
        if (!names.isEmpty())
            QCOMPARE(result, names.join("\r\n"));
        else
            QCOMPARE(result, QString());
    }

    void prefixChangeRebuildsAndStaysForTheNextUse()
    {
        WhenDialogShown(form, [&] {
            prefix()->selectAll();
            // The whole prefix is selected, so typing replaces it with "К".
            TypeText(prefix(), QStringLiteral("К"));
            numbers()->setFocus();
            QTest::keyClicks(numbers(), "1-2");
            QCOMPARE(listed(), (QStringList{"К1", "К2"}));
            prefix()->setFocus();
            QTest::keyClick(prefix(), Qt::Key_End);
            // Appending to the prefix rebuilds the list at once, with the numbers unchanged: К1
            // becomes КН-1.
            TypeText(prefix(), QStringLiteral("Н-"));
            QCOMPARE(listed(), (QStringList{"КН-1", "КН-2"}));
            createButton()->click();
        });
        QCOMPARE(form->GetNamesForNewMarks(), QStringLiteral("КН-1\r\nКН-2"));

        WhenDialogShown(form, [&] {
            // On the next showing the prefix is kept, while the numbering and the preview are
            // empty.
            QCOMPARE(prefix()->text(), QStringLiteral("КН-"));
            QVERIFY(numbers()->text().isEmpty());
            QVERIFY(listed().isEmpty());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QCOMPARE(form->GetNamesForNewMarks(), QString());
    }

    // Enter belongs to the edits: only Ctrl+Enter or the button creates.
    void enterInAnEditCreatesNothing()
    {
        // The names end up as КН-1 and КН-2 only because the previous slot left "КН-" as the
        // prefix.
        WhenDialogShown(form, [&] {
            numbers()->setFocus();
            QTest::keyClicks(numbers(), "1-2");
            QVERIFY(createButton()->isEnabled());
            // Create is not the default button, so Return in an edit does not press it.
            QVERIFY(!createButton()->isDefault());
            for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(numbers(), Qt::Key(key));
                QVERIFY(form->isVisible());
            }
            // Ctrl+Enter is the way to create from the keyboard, and it closes the dialog.
            QTest::keyClick(numbers(), Qt::Key_Return, Qt::ControlModifier);
        });
        QCOMPARE(form->GetNamesForNewMarks(), QStringLiteral("КН-1\r\nКН-2"));
    }

    // Names are stored without blanks at their ends: each is shown and given so.
    void blanksAreTrimmedOffEachName()
    {
        WhenDialogShown(form, [&] {
            // setText, not typing, is enough for the preview to update.
            prefix()->setText(QStringLiteral(" Н "));
            numbers()->setText(QStringLiteral("1-2 3"));
            QCOMPARE(listed(), (QStringList{"Н 1", "Н 2", "Н 3"}));
            // A prefix of only a blank trims to nothing, so the names are the bare numbers.
            prefix()->setText(QStringLiteral(" "));
            numbers()->setText(QStringLiteral("1 2"));
            QCOMPARE(listed(), (QStringList{"1", "2"}));
            createButton()->click();
        });
        QCOMPARE(form->GetNamesForNewMarks(), QStringLiteral("1\r\n2"));
    }
};

QTEST_MAIN(CreateNewMarksFormTest)
#include "tst_createnewmarksform.moc"
