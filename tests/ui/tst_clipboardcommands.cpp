/*
 * Tests the clipboard commands of the document window. Marks are copied, cut and pasted in
 * dgMarks, whole positions in dgPositions, and single position fields through their own actions.
 * Each test builds a new DocumentWindowFixture, which opens a document with six marks unless told
 * otherwise and gives access to the grids, actions, document and modified state. Copy, cut and
 * paste are enabled by the focused grid, whether the document has marks and what the clipboard
 * holds; UpdateActions recomputes them. The tests advance the fixture clock between successive
 * pastes. Repeated pastes of one item add a leading "*" each time.
 */
#include "model/CopyPaste.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/DocumentWindowFixture.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QTabWidget>
#include <QtTest>

class ClipboardCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void focusedGridTag()
    {
        DocumentWindowFixture f;
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        f.focus(ui.dgMarks);
        // Results seen here: 1003 with dgMarks focused and 0 with dgMarkPositions focused.
        QCOMPARE(FocusedGridTag(ui.pcMain, f.state().FileOpened()), 1003);
        ui.dgMarkPositions->setFocus();
        QCOMPARE(FocusedGridTag(ui.pcMain, f.state().FileOpened()), 0);
        ui.pcMain->setEnabled(false);
        // A disabled page control gives -1 whatever has focus.
        QCOMPARE(FocusedGridTag(ui.pcMain, f.state().FileOpened()), -1);
        // Enabled again, so the -1 after CloseFile comes from the closed file alone.
        ui.pcMain->setEnabled(true);
        form.CloseFile();
        QCOMPARE(FocusedGridTag(ui.pcMain, f.state().FileOpened()), -1);
    }

    void copyAndPasteMarks()
    {
        DocumentWindowFixture f;
        const MainWindowParts &ui = f.ui;
        f.selectMark("М1");
        f.focus(ui.dgMarks);
        QTest::keyClick(ui.dgMarks, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(f.document().CopyPaste()->MarkIsAvailable());
        // Copying alone does not mark the document modified.
        QVERIFY(!f.state().Modified());

        QTest::keyClick(ui.dgMarks, Qt::Key_V, Qt::ControlModifier);
        f.clock.advance(1000);
        // Ctrl+V and Shift+Insert both paste, so six marks become eight: "*М1" from the first
        // paste and "**М1" from the second.
        QTest::keyClick(ui.dgMarks, Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY(f.state().Modified());
        QCOMPARE(f.document().Marks_GetCount(), 8);
        const TMark *copy = f.mark("**М1");
        QVERIFY(copy);
        QCOMPARE(copy->PositionsCount(), 3);
        QCOMPARE(copy->Count(), 2u);
        QVERIFY(f.mark("*М1"));
        // The selection moves to the last pasted copy, in the first column.
        QCOMPARE(ui.dgMarks->Row(), f.markRow("**М1"));
        QCOMPARE(ui.dgMarks->Col(), 0);
    }

    void cutMarkAndPasteItBack()
    {
        DocumentWindowFixture f;
        const MainWindowParts &ui = f.ui;
        f.selectMark("М1");
        f.focus(ui.dgMarks);
        QTest::keyClick(ui.dgMarks, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!f.mark("М1"));
        QVERIFY(f.state().Modified());
        QTest::keyClick(ui.dgMarks, Qt::Key_V, Qt::ControlModifier);
        // Pasting back after the cut gives the name "М1" itself, not a starred copy, with its
        // three positions.
        QVERIFY(f.mark("М1"));
        QCOMPARE(f.mark("М1")->PositionsCount(), 3);
        QCOMPARE(ui.dgMarks->Row(), f.markRow("М1"));
    }

    void pastedMarkKeepsNamesOfMissingPositions()
    {
        DocumentWindowFixture f;
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        f.selectMark("М1");
        f.focus(ui.dgMarks);
        QTest::keyClick(ui.dgMarks, Qt::Key_C, Qt::ControlModifier);
        // The clipboard outlives the document.
        form.CloseFile();
        // The copied mark is pasted into a new, empty document.
        form.NewFile();
        f.focus(ui.dgMarks);
        QTest::keyClick(ui.dgMarks, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.document().Marks_GetCount(), 1);
        QCOMPARE(f.document().Marks_GetMarkByIndex(1)->Name, QStringLiteral("М1"));
        // The pasted mark's positions are listed in the grid even though the new document has none
        // of them.
        QCOMPARE(ui.dgMarkPositions->RowCount(), 4);
        QCOMPARE(ui.dgMarkPositions->model()->index(0, 1).data().toString(), QString());
    }

    void clipboardRules_data()
    {
        // Copy and cut need dgMarks focused and a document with marks; paste needs dgMarks focused
        // and a stored mark.
        QTest::addColumn<bool>("marksGrid");
        QTest::addColumn<bool>("withMarks");
        QTest::addColumn<bool>("markStored");
        QTest::addColumn<bool>("copyEnabled");
        QTest::addColumn<bool>("pasteEnabled");
        QTest::newRow("marks grid") << true << true << true << true << true;
        QTest::newRow("nothing stored") << true << true << false << true << false;
        QTest::newRow("no marks") << true << false << true << false << true;
        QTest::newRow("another control") << false << true << true << false << false;
    }

    void clipboardRules()
    {
        QFETCH(bool, marksGrid);
        QFETCH(bool, withMarks);
        QFETCH(bool, markStored);
        QFETCH(bool, copyEnabled);
        QFETCH(bool, pasteEnabled);
        DocumentWindowFixture f(withMarks);
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        if (markStored) {
            TMark mark(0.01);
            mark.Name = "К1";
            f.document().CopyPaste()->CopyMark(mark);
        }
        f.focus(marksGrid ? ui.dgMarks : ui.dgMarkPositions);
        // Enablement is recomputed only here, from the focus and the clipboard set up above.
        form.UpdateActions();
        QCOMPARE(ui.actCopy->isEnabled(), copyEnabled);
        QCOMPARE(ui.actCut->isEnabled(), copyEnabled);
        QCOMPARE(ui.actPaste->isEnabled(), pasteEnabled);
    }

    void disabledCommandDoesNotRunFromItsShortcut()
    {
        DocumentWindowFixture f;
        const MainWindowParts &ui = f.ui;
        f.focus(ui.dgMarks);
        // As the rule left it before the clipboard was emptied.
        ui.actPaste->setEnabled(true);
        // With the clipboard empty, the shortcut re-evaluates the rule first: paste is disabled
        // and the document keeps its six marks, unmodified.
        QTest::keyClick(ui.dgMarks, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!ui.actPaste->isEnabled());
        QCOMPARE(f.document().Marks_GetCount(), 6);
        QVERIFY(!f.state().Modified());
    }

    void copyAndPastePositions()
    {
        DocumentWindowFixture f;
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        // Grid rows are position index + 1, so this is the row of position "7" in column 1.
        f.focusPositionCell(1, f.document().GlobalPositionIndex("7") + 1);
        // Ctrl+Insert copies, like Ctrl+C in the marks grid.
        QTest::keyClick(ui.dgPositions, Qt::Key_Insert, Qt::ControlModifier);
        QVERIFY(f.document().CopyPaste()->PositionIsAvailable());
        QVERIFY(!f.state().Modified());
        for (int i = 0; i < 2; ++i) {
            f.clock.advance(1000);
            QTest::keyClick(ui.dgPositions, Qt::Key_V, Qt::ControlModifier);
        }
        QVERIFY(f.state().Modified());
        const TPosition *copy = f.document().FindGlobalPosition("**7");
        QVERIFY(copy);
        QVERIFY(f.document().FindGlobalPosition("*7"));
        // The second copy keeps the section and length of "7".
        QCOMPARE(copy->Profile.Usual.Name, QStringLiteral("L100x8"));
        QCOMPARE(copy->Length, 1000.0);
        // The selection moves to the last copy's row, in the same column, and focus stays in the
        // grid.
        QCOMPARE(ui.dgPositions->Row(), f.document().GlobalPositionIndex("**7") + 1);
        QCOMPARE(ui.dgPositions->Col(), 1);
        QCOMPARE(form.focusWidget(), ui.dgPositions);
    }

    void cutPositionAndPasteItBack()
    {
        DocumentWindowFixture f;
        const MainWindowParts &ui = f.ui;
        f.focusPositionCell(1, f.document().GlobalPositionIndex("1") + 1);
        QTest::keyClick(ui.dgPositions, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!f.document().GlobalPositionExists("1"));
        // Cutting a position also removes it from the marks that held it.
        QVERIFY(!f.mark("М1")->IsPositionExist("1"));
        QVERIFY(f.state().Modified());
        QTest::keyClick(ui.dgPositions, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f.document().GlobalPositionExists("1"));
        // Marks keep what the cut took from them.
        for (const char *mark : {"М1", "М2", "М4"})
            QVERIFY(!f.mark(mark)->IsPositionExist("1"));
    }

    void storedMarkPastesOnlyIntoTheMarksGrid()
    {
        DocumentWindowFixture f;
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        f.selectMark("М1");
        f.focus(ui.dgMarks);
        ui.actCopy->trigger();
        form.UpdateActions();
        QVERIFY(ui.actPaste->isEnabled());
        f.focusPositionCell(1, 1);
        form.UpdateActions();
        // With the positions grid focused, a stored mark no longer enables paste, while copy is
        // enabled there.
        QVERIFY(!ui.actPaste->isEnabled());
        QVERIFY(ui.actCopy->isEnabled());
    }

    void fieldCommandsFollowTheColumn_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("enabled");
        // Columns 2 and 3 share one field; columns 6 and 1 have no field, so their action texts
        // quote an empty name and the commands stay disabled.
        QTest::newRow("section") << 2 << "Профиль" << true;
        QTest::newRow("standard") << 3 << "Профиль" << true;
        QTest::newRow("steel") << 7 << "Сталь" << true;
        QTest::newRow("note") << 8 << "Примечание" << true;
        QTest::newRow("mass") << 6 << "" << false;
        QTest::newRow("name") << 1 << "" << false;
    }

    void fieldCommandsFollowTheColumn()
    {
        QFETCH(int, col);
        QFETCH(QString, field);
        QFETCH(bool, enabled);
        DocumentWindowFixture f;
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        f.focusPositionCell(col, 1);
        form.UpdateActions();
        // Each field action text puts the field name in double quotes; the paste tooltip repeats
        // its text.
        const QString quoted = "\"" + field + "\"";
        QCOMPARE(ui.actCutPositionField->text(), "Вырезать значение поля " + quoted + " из позиции");
        QCOMPARE(ui.actCopyPositionField->text(), "Копировать значение поля " + quoted + " в позиции");
        QCOMPARE(ui.actPastePositionField->text(), "Вставить значение для поля " + quoted + " в позиции");
        QCOMPARE(ui.actPastePositionField->toolTip(), ui.actPastePositionField->text());
        QCOMPARE(ui.actCopyPositionField->isEnabled(), enabled);
        QCOMPARE(ui.actCutPositionField->isEnabled(), enabled);
        QVERIFY(!ui.actPastePositionField->isEnabled());
        // Once the field is stored, it pastes into the same column.
        ui.actCopyPositionField->trigger();
        form.UpdateActions();
        // After copying, paste follows the same column rule, and copying leaves the document
        // unmodified.
        QCOMPARE(ui.actPastePositionField->isEnabled(), enabled);
        QVERIFY(!f.state().Modified());
    }

    void cutNoteAndPasteIntoAnother()
    {
        DocumentWindowFixture f;
        const MainWindowParts &ui = f.ui;
        f.document().GetGlobalPosition(1)->Note = "верх|низ";
        f.focusPositionCell(8, 1);
        // Ctrl+Shift+X cuts the current field; the note with "|" comes back unchanged after
        // pasting.
        QTest::keyClick(ui.dgPositions, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.document().GetGlobalPosition(1)->Note, QString());
        QVERIFY(f.state().Modified());
        f.document().GetGlobalPosition(2)->Note = "старое";
        ui.dgPositions->SetCurrentCell(8, 2);
        QTest::keyClick(ui.dgPositions, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.document().GetGlobalPosition(2)->Note, QStringLiteral("верх|низ"));
    }

    void cutSectionAndPasteItBack()
    {
        DocumentWindowFixture f;
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        const int row = f.document().GlobalPositionIndex("2") + 1;
        // The mass text is taken before the cut so it can be compared after pasting.
        const QString mass = PositionCellText(f.document().FindGlobalPosition("2"), 6);
        f.focusPositionCell(2, row);
        form.UpdateActions();
        ui.actCutPositionField->trigger();
        const TPosition *p = f.document().FindGlobalPosition("2");
        // Cutting the section clears section, standard, mass and steel columns together, with the
        // steel name and weight.
        for (int col : {2, 3, 6, 7})
            QCOMPARE(PositionCellText(p, col), QString());
        QCOMPARE(p->Profile.Usual.Steel.Name, QString());
        QCOMPARE(p->Weight, 0.0);
        QVERIFY(f.state().Modified());
        form.UpdateActions();
        ui.actPastePositionField->trigger();
        // Pasting restores section, standard and the same mass, while the steel column stays
        // empty.
        QCOMPARE(PositionCellText(p, 2), QStringLiteral("L63x5"));
        QCOMPARE(PositionCellText(p, 3), QStringLiteral("ГОСТ 8509-93"));
        QCOMPARE(PositionCellText(p, 6), mass);
        QCOMPARE(PositionCellText(p, 7), QString());
    }

    void fieldShortcutsFromTheMarksGrid()
    {
        DocumentWindowFixture f;
        const MainWindowParts &ui = f.ui;
        f.document().GetGlobalPosition(1)->Note = "верх";
        f.document().GetGlobalPosition(2)->Note = "низ";
        ui.dgPositions->SetCurrentCell(8, 1);
        f.focus(ui.dgMarks);
        // The field shortcuts also work with dgMarks focused and act on dgPositions' current cell,
        // so this stores the note of row 1.
        QTest::keyClick(ui.dgMarks, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.document().CopyPaste()->PositionNoteIsAvailable());
        ui.dgPositions->SetCurrentCell(8, 2);
        QTest::keyClick(ui.dgMarks, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.document().GetGlobalPosition(2)->Note, QStringLiteral("низ"));
        // The Ctrl+Shift+V from dgMarks leaves row 2's note as it was and the document unmodified.
        QVERIFY(!f.state().Modified());
    }
};

QTEST_MAIN(ClipboardCommandsTest)
#include "tst_clipboardcommands.moc"
