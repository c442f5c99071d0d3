/*
 * Tests the list-editing dialog through EditList, which shows the dialog and returns only after it
 * closes: lines when applied, no value when cancelled. Each test first registers, via
 * WhenDialogShown, actions that run while the dialog is up and end it, then calls EditList and
 * checks its result. One form is created once, parented to a shown window, and reused by every
 * test, so each test relies on EditList starting the dialog afresh.
 */
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "support/TypeText.h"
#include "ui/dialogs/TextEditorForm.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

class TextEditorFormTest : public QObject {
    Q_OBJECT

private:
    // Shown before the form is made so that its frame geometry is settled when the centring check
    // reads it.
    QWidget mainWindow;
    TfrmTextEditor *form = nullptr;
    // Fed to most EditList calls; the editor shows them one per line, joined by newlines.
    const QStringList notes{QStringLiteral("вальц."), QStringLiteral("вырез"), QStringLiteral("гнуть")};

    QPlainTextEdit *memo() const { return form->findChild<QPlainTextEdit *>(QStringLiteral("memText")); }
    QPushButton *applyButton() const { return form->findChild<QPushButton *>(QStringLiteral("btApply")); }
    QPushButton *cancelButton() const { return form->findChild<QPushButton *>(QStringLiteral("btCancel")); }

    using Closer = std::function<void(TfrmTextEditor *)>;

    // Focus and the cursor go to the end first, so Return opens a line after the last note rather
    // than splitting one wherever the cursor sits.
    void typeNewLine(const QString &text) const
    {
        memo()->setFocus();
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(memo(), Qt::Key_Return);
        TypeText(memo(), text);
    }

private slots:
    void initTestCase()
    {
        mainWindow.setGeometry(100, 80, 900, 700);
        mainWindow.show();
        form = new TfrmTextEditor(&mainWindow);
    }

    void readableAtTheDefaultSize()
    {
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            cancelButton()->click();
        });
        form->EditList(notes, QStringLiteral("Каждое новое примечание размещайте на отдельной строке"));
    }

    void windowShowsTheLinesAndTheHint()
    {
        WhenDialogShown(form, [&] {
            QCOMPARE(form->size(), QSize(526, 366));
            QCOMPARE(form->windowTitle(), QStringLiteral("Редактирование списка"));
            QVERIFY(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QCOMPARE(memo()->toPlainText(), QStringLiteral("вальц.\nвырез\nгнуть"));
            QCOMPARE(form->findChild<QLabel *>(QStringLiteral("panHint"))->text(), QStringLiteral("Подсказка"));
            QCOMPARE(applyButton()->text(), QStringLiteral("Применить"));
            QCOMPARE(applyButton()->toolTip(), QStringLiteral("Ctrl+Enter"));
            QCOMPARE(cancelButton()->text(), QStringLiteral("Отмена"));
            QCOMPARE(cancelButton()->toolTip(), QStringLiteral("Escape"));
            const QRect o = mainWindow.frameGeometry();
            const QRect f = form->frameGeometry();
            // The form's frame is centred on the window's frame with integer halves: a 900-wide
            // frame at x 100 and a 526-wide form frame give 100 + 450 - 263 = 287.
            QCOMPARE(f.left(), o.left() + o.width() / 2 - f.width() / 2);
            QCOMPARE(f.top(), o.top() + o.height() / 2 - f.height() / 2);
            // Filling is no change: nothing to apply yet.
            QVERIFY(!applyButton()->isEnabled());
            cancelButton()->click();
        });
        // Cancelling returns no value even when nothing was changed.
        QVERIFY(!form->EditList(notes, QStringLiteral("Подсказка")));
    }

    void typedTextGoesBackWhenApplied_data()
    {
        QTest::addColumn<Closer>("close");
        // Each row supplies a closer, so one test body covers both the button and the shortcut.
        QTest::newRow("Применить") << Closer([](TfrmTextEditor *f) {
            f->findChild<QPushButton *>(QStringLiteral("btApply"))->click();
        });
        QTest::newRow("Ctrl+Enter") << Closer([](TfrmTextEditor *f) {
            QTest::keyClick(f->findChild<QPlainTextEdit *>(QStringLiteral("memText")), Qt::Key_Return,
                            Qt::ControlModifier);
        });
    }

    void typedTextGoesBackWhenApplied()
    {
        QFETCH(Closer, close);
        WhenDialogShown(form, [&] {
            typeNewLine(QStringLiteral("скос"));
            QVERIFY(applyButton()->isEnabled());
            close(form);
        });
        const std::optional<QStringList> lines = form->EditList(notes, QStringLiteral("Подсказка"));
        QVERIFY(lines);
        // The typed line comes back after the three untouched notes.
        QCOMPARE(*lines, notes + QStringList{QStringLiteral("скос")});
        QVERIFY(!form->isVisible());
    }

    void cancellingKeepsTheLines_data()
    {
        QTest::addColumn<Closer>("close");
        QTest::newRow("Отмена") << Closer([](TfrmTextEditor *f) {
            f->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
        });
        QTest::newRow("Esc") << Closer([](TfrmTextEditor *f) {
            QTest::keyClick(f->findChild<QPlainTextEdit *>(QStringLiteral("memText")), Qt::Key_Escape);
        });
        // Closing the window counts as cancelling, like the button and Escape.
        QTest::newRow("close box") << Closer([](TfrmTextEditor *f) { f->close(); });
    }

    void cancellingKeepsTheLines()
    {
        QFETCH(Closer, close);
        WhenDialogShown(form, [&] {
            typeNewLine(QStringLiteral("скос"));
            // Typing is a change.
            QVERIFY(applyButton()->isEnabled());
            close(form);
        });
        QVERIFY(!form->EditList(notes, QStringLiteral("Подсказка")));
        QVERIFY(!form->isVisible());
    }

    // The first showing changes and applies; the second must open with Apply disabled again, so a
    // change does not carry over between showings.
    void eachShowingStartsUnchanged()
    {
        WhenDialogShown(form, [&] {
            QTest::keyClicks(memo(), QStringLiteral("x"));
            applyButton()->click();
        });
        // An empty hint is accepted.
        QVERIFY(form->EditList(notes, QString()));

        WhenDialogShown(form, [&] {
            QVERIFY(!applyButton()->isEnabled());
            QTest::keyClick(memo(), Qt::Key_Escape);
        });
        QVERIFY(!form->EditList(notes, QString()));
    }

    void clearedTextGivesNoLines()
    {
        WhenDialogShown(form, [&] {
            memo()->selectAll();
            QTest::keyClick(memo(), Qt::Key_Delete);
            applyButton()->click();
        });
        // Applying an emptied text still yields a value, an empty list, which keeps it distinct
        // from a cancel.
        const std::optional<QStringList> lines = form->EditList(notes, QString());
        QVERIFY(lines);
        QVERIFY(lines->isEmpty());
    }
};

QTEST_MAIN(TextEditorFormTest)
#include "tst_texteditorform.moc"
