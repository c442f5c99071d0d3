/*
 * Drives the pseudo-mark dialog through EditPseudoMarks, which takes a mark name and a
 * "|"-separated list of counts and returns the edited list, or no value when the dialog is
 * dismissed with Escape. Each test first registers, through WhenDialogShown, the steps to play
 * once the dialog is up, then calls EditPseudoMarks and compares what it returns with Counts. One
 * dialog, parented to a shown main window, is built in initTestCase and reused by every test. The
 * helpers find the dialog's widgets by object name and imitate a user's keys and clicks on them.
 */
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "ui/dialogs/PseudoMarksForm.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <optional>

// The counts given back when applied.
using Counts = std::optional<QString>;

class PseudoMarksFormTest : public QObject {
    Q_OBJECT

private:
    // Shown before the dialog is built, so the dialog has a visible owner to open over.
    QWidget mainWindow;
    // Built once in initTestCase and owned by mainWindow through its Qt parent, so no test deletes
    // it.
    TfrmPseudoMarks *form = nullptr;

    // Looked up by object name on each call; a name the dialog does not have gives null.
    QSpinBox *count() const { return form->findChild<QSpinBox *>("sePseudoMarksCount"); }
    QTableWidget *grid() const { return form->findChild<QTableWidget *>("dgPseudoMarks"); }
    QPushButton *applyButton() const { return form->findChild<QPushButton *>("btApply"); }

    // Flattens the grid into one "name=count" string per row, so a whole table compares in one
    // QCOMPARE; a row named Б1-1 with count 2 gives "Б1-1=2". Every row must have items in both
    // columns.
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < grid()->rowCount(); ++row)
            texts << grid()->item(row, 0)->text() + "=" + grid()->item(row, 1)->text();
        return texts;
    }

    // Reads the item's flags, so it reports whether the cell itself allows editing, not whether an
    // editor is open.
    bool editable(int row, int column) const { return grid()->item(row, column)->flags().testFlag(Qt::ItemIsEditable); }

    // Types into a count cell and leaves it, as a user does.
    void typeCount(int row, const QString &text) const
    {
        // Focus and the current cell must be on the grid for F2 to open the editor in the count
        // column.
        grid()->setFocus();
        grid()->setCurrentCell(row, 1);
        QTest::keyClick(grid(), Qt::Key_F2);
        // The open editor is the cell's index widget; the test fails here if F2 opened none.
        auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->model()->index(row, 1)));
        QVERIFY(editor);
        // Clearing the old text first makes the typed text replace the count instead of being
        // added to it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        // Return commits, and the wait that follows holds until the editor has closed, so the
        // model has the committed text when the caller reads rows.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid()->indexWidget(grid()->model()->index(row, 1)));
    }

    void setCount(int value) const
    {
        count()->setFocus();
        // Selecting the text makes the typed digits replace it; keys arrive one at a time, so 12
        // passes through 1 on its way.
        count()->selectAll();
        QTest::keyClicks(count(), QString::number(value));
    }

    // A count typed and then left with Tab, as a user moves on to the grid.
    void enterCount(int value) const
    {
        setCount(value);
        QTest::keyClick(count(), Qt::Key_Tab);
    }

private slots:
    void initTestCase()
    {
        mainWindow.setGeometry(100, 80, 900, 700);
        mainWindow.show();
        form = new TfrmPseudoMarks(&mainWindow);
    }

    // Eighteen counts fill the grid with rows, and the readability check runs on that full dialog;
    // Escape closes it without applying.
    void readableAtTheDefaultSize()
    {
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        form->EditPseudoMarks(QStringLiteral("КМ-12"), QStringLiteral("2|1|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18"));
    }

    void showsTheCountsAndGivesThemBackUnchanged()
    {
        WhenDialogShown(form, [&] {
            // The dialog opens at its designed size with the count box focused.
            QCOMPARE(form->size(), QSize(331, 396));
            QCOMPARE(form->windowTitle(), QStringLiteral("Примаркировки для марки Б1"));
            QCOMPARE(QApplication::focusWidget(), count());
            QCOMPARE(grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Примаркировки"));
            QCOMPARE(grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Кол-во"));
            // The designed widths, the first wider where its bold caption needs it.
            QCOMPARE(grid()->columnWidth(0), qMax(108, grid()->horizontalHeader()->sectionSizeHint(0)));
            QCOMPARE(grid()->columnWidth(1), 67);
            // The box starts at the number of counts given: "2|1|3" has three, and the rows are
            // named mark-number, Б1-1 to Б1-3.
            QCOMPARE(count()->value(), 3);
            QCOMPARE(rows(), (QStringList{"Б1-1=2", "Б1-2=1", "Б1-3=3"}));
            QCOMPARE(grid()->currentRow(), 0);
            // The name column is read-only and only the count column can be edited.
            QVERIFY(!editable(0, 0));
            QVERIFY(editable(0, 1));
            // Ctrl+Return applies from inside the count box; with nothing changed the result
            // equals the input "2|1|3".
            QTest::keyClick(count(), Qt::Key_Return, Qt::ControlModifier);
        });
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("Б1"), QStringLiteral("2|1|3")), Counts("2|1|3"));
    }

    void hiddenPseudoMarksForgetTheirCounts()
    {
        WhenDialogShown(form, [&] {
            // Stepping down to 2 drops the third row and its count 3; stepping back up adds a
            // fresh row with count 1, so the result ends in "|1", not "|3".
            count()->stepDown();
            QCOMPARE(rows(), (QStringList{"Б1-1=2", "Б1-2=1"}));
            count()->stepUp();
            QCOMPARE(rows(), (QStringList{"Б1-1=2", "Б1-2=1", "Б1-3=1"}));
            applyButton()->click();
        });
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("Б1"), QStringLiteral("2|1|3")), Counts("2|1|1"));
    }

    void typedCountKeepsTheCountsItCovers()
    {
        WhenDialogShown(form, [&] {
            setCount(12);  // passes through "1" while typed
            QTest::keyClick(count(), Qt::Key_Return, Qt::ControlModifier);
        });
        // Four counts given and the box set to 12: the first four keep 2, 5, 3 and 4 although
        // typing passed through 1, and the eight new rows get 1 each, twelve counts in all.
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("Б1"), QStringLiteral("2|5|3|4")),
                 Counts("2|5|3|4|1|1|1|1|1|1|1|1"));
    }

    void noPseudoMarksShowOneEmptyRow()
    {
        WhenDialogShown(form, [&] {
            // With count 0 one row remains with an empty name and count, and its count cell cannot
            // be edited.
            enterCount(0);
            QCOMPARE(rows(), QStringList{"="});
            QVERIFY(!editable(0, 1));
            applyButton()->click();
        });
        // Applied without pseudo-marks: the empty text, not nothing.
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("Б1"), QStringLiteral("2|1")), Counts(QString()));

        WhenDialogShown(form, [&] {
            // An empty list opens with count 0; Escape then gives no value at all, unlike applying
            // with zero pseudo-marks, which gives the empty text.
            QCOMPARE(count()->value(), 0);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("Б1"), QString()), Counts());
    }

    // Each row types into the second of three counts: anything that is not a number of 1 or more
    // is stored as 1, while a valid number is kept as typed, leading zero included.
    void typedCountsBelowOneBecomeOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("negative") << "-2" << "1";
        QTest::newRow("no number") << "x" << "1";
        QTest::newRow("nothing") << "" << "1";
        QTest::newRow("leading zero kept") << "07" << "07";
        QTest::newRow("plain") << "12" << "12";
    }

    void typedCountsBelowOneBecomeOne()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        WhenDialogShown(form, [&] {
            typeCount(1, typed);
            // Row 1 is the second pseudo-mark, М2-2; the first and third counts, 4 and 6, pass
            // through unchanged.
            QCOMPARE(rows().value(1), QStringLiteral("М2-2=") + stored);
            applyButton()->click();
        });
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("М2"), QStringLiteral("4|5|6")), Counts("4|" + stored + "|6"));
    }

    void countStoredWhileTheCellIsStillEdited()
    {
        WhenDialogShown(form, [&] {
            grid()->setFocus();
            grid()->setCurrentCell(0, 1);
            QTest::keyClick(grid(), Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->model()->index(0, 1)));
            QVERIFY(editor);
            // The editor opens holding the cell's current count, 4.
            QCOMPARE(editor->text(), QStringLiteral("4"));
            editor->selectAll();
            QTest::keyClicks(editor, "9");
            // Ctrl+Return applies while the editor is still open with 9 typed; the result must
            // already carry 9.
            QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        });
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("М2"), QStringLiteral("4|5")), Counts("9|5"));
    }

    // Sixty counts given: only the first 50 are shown and kept, so counts 51 to 60 are dropped
    // from the result.
    void countTextIsCutAtFifty()
    {
        QStringList sixty;
        for (int i = 1; i <= 60; ++i)
            sixty << QString::number(i);
        WhenDialogShown(form, [&] {
            QCOMPARE(count()->value(), 50);
            QCOMPARE(grid()->rowCount(), 50);
            QCOMPARE(rows().last(), QStringLiteral("Б1-50=50"));
            count()->stepUp();  // the box itself goes up to 100
            QCOMPARE(count()->value(), 50);
            applyButton()->click();
        });
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("Б1"), sixty.join('|')), Counts(sixty.mid(0, 50).join('|')));
    }

    void countsAreTakenAsTheyStand()
    {
        WhenDialogShown(form, [&] {
            // The loaded text "|x|" gives an empty first count and "x", shown as they stand rather
            // than turned into 1 as a typed count would be.
            QCOMPARE(rows(), (QStringList{"Б1-1=", "Б1-2=x"}));
            applyButton()->click();
        });
        // A trailing "|" adds no pseudo-mark; a leading one adds an empty count.
        QCOMPARE(form->EditPseudoMarks(QStringLiteral("Б1"), QStringLiteral("|x|")), Counts("|x"));
    }
};

// Creates the application and runs each private slot in order.
QTEST_MAIN(PseudoMarksFormTest)
#include "tst_pseudomarksform.moc"
