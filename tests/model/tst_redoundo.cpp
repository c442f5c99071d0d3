/*
 * Exercises TRedoUndo<QByteArray>, a snapshot history with a current index and a count of kept
 * steps. Each test moves a FixedClock forward by hand, in milliseconds. A SaveData less than 200
 * ms into the current step merges into that step. Two saves are exempt: the first one and the
 * first one after Clear. Undo and Redo stop at both ends without touching the text, and a save
 * after Undo drops the steps that could be redone.
 */
#include "model/RedoUndo.h"
#include "support/FixedClock.h"

#include <QtTest>

class RedoUndoTest : public QObject {
    Q_OBJECT

private slots:
    void firstRequestAlwaysCounts_data();
    void firstRequestAlwaysCounts();
    void throttle_data();
    void throttle();
    void quickEditsMergeWithoutLoss();
    void newEditAfterUndoDropsTheRedoBranch();
    void quickEditAfterUndoIsKept();
    void clearedHistoryTakesTheNextSnapshot();
    void tickCounterWraps();
    void undoAndRedoAtTheEnds();
};

void RedoUndoTest::firstRequestAlwaysCounts_data()
{
    QTest::addColumn<quint64>("delay");
    QTest::newRow("at once") << quint64(0);
    QTest::newRow("after 10 ms") << quint64(10);
    // The creation time is stored 50 s ahead, so this alone would look too soon.
    QTest::newRow("after 50.1 s") << quint64(50100);
}

void RedoUndoTest::firstRequestAlwaysCounts()
{
    QFETCH(quint64, delay);
    FixedClock clock;
    TRedoUndo<QByteArray> history;
    QCOMPARE(history.CurrentIndex(), 0);
    QCOMPARE(history.GetCounter(), 0);
    // Each row moves the clock before the first save; whatever the delay, the empty history takes
    // that save as step 1.
    clock.advance(delay);
    history.SaveData("A");
    QCOMPARE(history.GetCounter(), 1);
    QCOMPARE(history.CurrentIndex(), 1);
}

void RedoUndoTest::throttle_data()
{
    QTest::addColumn<quint64>("gap");
    QTest::addColumn<int>("count");
    // The boundary is 200 ms. At 199 ms the second save still merges into step 1, and at 200 ms it
    // opens step 2. IsNeedSaveData agrees with SaveData in every row.
    QTest::newRow("150 ms") << quint64(150) << 1;
    QTest::newRow("199 ms") << quint64(199) << 1;
    QTest::newRow("200 ms") << quint64(200) << 2;
    QTest::newRow("250 ms") << quint64(250) << 2;
}

void RedoUndoTest::throttle()
{
    QFETCH(quint64, gap);
    QFETCH(int, count);
    FixedClock clock;
    TRedoUndo<QByteArray> history;
    history.SaveData("A");
    QVERIFY(!history.IsNeedSaveData());
    clock.advance(gap);
    QCOMPARE(history.IsNeedSaveData(), count == 2);
    history.SaveData("B");
    QCOMPARE(history.GetCounter(), count);
    QCOMPARE(history.CurrentIndex(), count);
}

void RedoUndoTest::quickEditsMergeWithoutLoss()
{
    FixedClock clock;
    TRedoUndo<QByteArray> history;
    history.SaveData("opened");
    // Timeline: "opened" is at 0 and edit 1 at 1000 opens step 2. Edits 2 and 3 land 150 and 180
    // ms into that step and merge into it, so Redo gives edit 3.
    clock.advance(1000);
    history.SaveData("edit 1");
    clock.advance(150);
    history.SaveData("edit 2");  // merges into the step of edit 1
    clock.advance(30);
    history.SaveData("edit 3");  // still within 200 ms of the step's start
    QCOMPARE(history.GetCounter(), 2);

    QByteArray text;
    history.Undo(text);
    QCOMPARE(text, QByteArray("opened"));
    history.Redo(text);
    QCOMPARE(text, QByteArray("edit 3"));

    // At 1380, 380 ms after step 2 began, edit 4 opens step 3.
    clock.advance(200);
    history.SaveData("edit 4");
    QCOMPARE(history.GetCounter(), 3);
}

void RedoUndoTest::newEditAfterUndoDropsTheRedoBranch()
{
    FixedClock clock;
    TRedoUndo<QByteArray> history;
    for (const char *state : {"1", "2", "3", "4"}) {
        history.SaveData(state);
        clock.advance(300);
    }
    QByteArray text;
    history.Undo(text);
    history.Undo(text);
    QCOMPARE(history.CurrentIndex(), 2);
    QCOMPARE(text, QByteArray("2"));
    // Saving at index 2 cuts steps 3 and 4 and appends the new state, so the counter falls from 4
    // to 3.
    history.SaveData("new 3");
    QCOMPARE(history.GetCounter(), 3);
    QCOMPARE(history.CurrentIndex(), 3);
    history.Redo(text);
    QCOMPARE(text, QByteArray("2"));  // nothing to redo: unchanged
    history.Undo(text);
    QCOMPARE(text, QByteArray("2"));
    history.Redo(text);
    QCOMPARE(text, QByteArray("new 3"));
}

void RedoUndoTest::quickEditAfterUndoIsKept()
{
    FixedClock clock;
    TRedoUndo<QByteArray> history;
    history.SaveData("1");
    clock.advance(300);
    history.SaveData("2");
    clock.advance(50);
    QByteArray text;
    history.Undo(text);
    // Within 200 ms of the newest snapshot, but that one is not the current
    // state: the edit starts a new branch instead of overwriting state 2.
    history.SaveData("1b");
    // "1b" takes the place of step 2 rather than adding a third step, so Undo reaches "1" and Redo
    // comes back to "1b".
    QCOMPARE(history.GetCounter(), 2);
    history.Undo(text);
    QCOMPARE(text, QByteArray("1"));
    history.Redo(text);
    QCOMPARE(text, QByteArray("1b"));
}

void RedoUndoTest::clearedHistoryTakesTheNextSnapshot()
{
    FixedClock clock;
    TRedoUndo<QByteArray> history;
    history.SaveData("edited");
    clock.advance(20);
    history.Clear();
    QCOMPARE(history.GetCounter(), 0);
    QCOMPARE(history.CurrentIndex(), 0);
    QVERIFY(!history.IsNeedSaveData());  // the time of the last snapshot stays
    // SaveData records here although IsNeedSaveData is false: an emptied history takes its next
    // snapshot as step 1, as a fresh one does.
    history.SaveData("saved");
    QCOMPARE(history.GetCounter(), 1);
    QCOMPARE(history.CurrentIndex(), 1);
}

void RedoUndoTest::tickCounterWraps()
{
    FixedClock clock;
    // The clock starts 101 ms short of 2^32. After 150 ms the history sees 150 ms elapsed, not a
    // wrapped gap. After 250 ms the throttle lets step 2 in.
    clock.ticks = 0xFFFFFFFFull - 100;
    TRedoUndo<QByteArray> history;
    history.SaveData("A");
    clock.advance(150);  // crosses 2^32
    QVERIFY(!history.IsNeedSaveData());
    clock.advance(100);
    QVERIFY(history.IsNeedSaveData());
    history.SaveData("B");
    QCOMPARE(history.GetCounter(), 2);
}

void RedoUndoTest::undoAndRedoAtTheEnds()
{
    FixedClock clock;
    TRedoUndo<QByteArray> history;
    QByteArray text("kept");
    history.Undo(text);
    history.Redo(text);
    QCOMPARE(text, QByteArray("kept"));
    QCOMPARE(history.CurrentIndex(), 0);

    history.AddData("only");
    // With a single step, Undo stays at index 1 and leaves the text alone, so the first snapshot
    // cannot be undone.
    history.Undo(text);
    QCOMPARE(history.CurrentIndex(), 1);
    QCOMPARE(text, QByteArray("kept"));
}

QTEST_GUILESS_MAIN(RedoUndoTest)
#include "tst_redoundo.moc"
