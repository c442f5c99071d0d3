/*
 * Checks the document's undo history: each RedoUndo_SaveCopyOfData records the current data as a
 * step, and Undo and Redo move the current index and load that step back. A save made after an
 * undo drops the steps ahead of it, two saves close together merge into one step, and Clear
 * empties everything. Each test makes its changes and then saves, with FixedClock.advance setting
 * the gap between saves.
 */
#include "support/DocumentFiles.h"
#include "support/FixedClock.h"

#include <QtTest>

using namespace fixtures;

class DocumentUndoTest : public QObject {
    Q_OBJECT

private slots:

    void editsUndoneAndRedone();
    void quickEditsAreOneStep();
    void undoRestoresOnlyWhatTheFileStores();
    void outsideTheRangeNothingHappens();
    void firstSnapshotAfterAQuickSave();
};

void DocumentUndoTest::editsUndoneAndRedone()
{
    FixedClock clock;
    auto document = NewDocument();
    // The snapshot of the opened state counts as step 1, so after three more saves Count and
    // CurrentIndex are both 4.
    document->RedoUndo_SaveCopyOfData();  // after opening
    for (const char *number : {"2", "3", "4"}) {
        // Each save comes 300 ms after the last, which keeps it a separate step; compare the 150
        // ms gap in quickEditsAreOneStep.
        clock.advance(300);
        document->SetDrawingNumber(QString::fromLatin1(number));
        AddCalculated(*document, MakeUsual(QString::fromLatin1(number), 1, 1, 1000));
        document->RedoUndo_SaveCopyOfData();
    }
    QCOMPARE(document->RedoUndo_Count(), 4);
    QCOMPARE(document->RedoUndo_CurrentIndex(), 4);

    document->RedoUndo_Undo();
    document->RedoUndo_Undo();
    // Two undos from index 4 land on step 2, the state after the first edit: drawing number "2"
    // and one position.
    QCOMPARE(document->RedoUndo_CurrentIndex(), 2);
    QCOMPARE(document->DrawingNumber(), QStringLiteral("2"));
    QCOMPARE(document->GlobalPositionsCount(), 1);

    document->RedoUndo_Redo();
    QCOMPARE(document->DrawingNumber(), QStringLiteral("3"));
    QCOMPARE(document->GlobalPositionsCount(), 2);
    document->RedoUndo_Undo();

    clock.advance(300);
    document->SetDrawingNumber(QStringLiteral("new"));
    // Saving at index 2 drops steps 3 and 4 and appends the new one, so Count and CurrentIndex
    // both become 3.
    document->RedoUndo_SaveCopyOfData();
    QCOMPARE(document->RedoUndo_Count(), 3);
    QCOMPARE(document->RedoUndo_CurrentIndex(), 3);
    document->RedoUndo_Undo();
    document->RedoUndo_Redo();
    QCOMPARE(document->DrawingNumber(), QStringLiteral("new"));
}

void DocumentUndoTest::quickEditsAreOneStep()
{
    FixedClock clock;
    auto document = NewDocument();
    document->RedoUndo_SaveCopyOfData();
    clock.advance(1000);
    AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 1, 1000));
    document->RedoUndo_SaveCopyOfData();
    // Only 150 ms after the previous save, this save replaces the last step instead of adding one,
    // hence Count 2 and a redo that brings back both the position and the mark.
    clock.advance(150);
    NewMark(*document, QStringLiteral("М1"), 1, {{QStringLiteral("1"), 1, 0, 0, false}});
    document->RedoUndo_SaveCopyOfData();
    QCOMPARE(document->RedoUndo_Count(), 2);

    document->RedoUndo_Undo();
    QCOMPARE(document->GlobalPositionsCount(), 0);
    QCOMPARE(document->Marks_GetCount(), 0);
    document->RedoUndo_Redo();
    QCOMPARE(document->GlobalPositionsCount(), 1);
    QCOMPARE(document->Marks_GetCount(), 1);  // the second edit was not lost
}

void DocumentUndoTest::undoRestoresOnlyWhatTheFileStores()
{
    FixedClock clock;
    auto document = NewDocument();
    FillDocument(*document);
    const QStringList stored = StoredFields(*document);
    document->RedoUndo_SaveCopyOfData();
    clock.advance(300);
    // The hidden flag changes along with a stored field, so the two snapshots differ; after both
    // undo and redo the flag reads back as false.
    document->Marks_GetMarkByIndex(1)->SetIsHidden(true);
    document->SetDrawingNote(QStringLiteral("changed"));
    document->RedoUndo_SaveCopyOfData();

    document->RedoUndo_Undo();
    QCOMPARE(StoredFields(*document), stored);
    QVERIFY(!document->Marks_GetMarkByIndex(1)->IsHidden());
    document->RedoUndo_Redo();
    QCOMPARE(document->DrawingNote(), QStringLiteral("changed"));
    QVERIFY(!document->Marks_GetMarkByIndex(1)->IsHidden());  // hiding is not stored
}

void DocumentUndoTest::outsideTheRangeNothingHappens()
{
    FixedClock clock;
    auto document = NewDocument();
    document->SetDrawingNumber(QStringLiteral("kept"));
    // With no snapshot yet, Undo and Redo leave the unsaved number in place.
    document->RedoUndo_Undo();
    document->RedoUndo_Redo();
    QCOMPARE(document->DrawingNumber(), QStringLiteral("kept"));

    document->RedoUndo_SaveCopyOfData();
    document->SetDrawingNumber(QStringLiteral("unsaved"));
    // At the only step there is nothing to go back to, so the edit made after the save survives
    // and the index stays 1.
    document->RedoUndo_Undo();
    document->RedoUndo_Redo();
    QCOMPARE(document->DrawingNumber(), QStringLiteral("unsaved"));
    QCOMPARE(document->RedoUndo_CurrentIndex(), 1);

    document->RedoUndo_Clear();
    QCOMPARE(document->RedoUndo_Count(), 0);
    QCOMPARE(document->RedoUndo_CurrentIndex(), 0);
}

void DocumentUndoTest::firstSnapshotAfterAQuickSave()
{
    // An edit, then a save within 200 ms: the history is emptied and must
    // still start again from the saved state.
    FixedClock clock;
    auto document = NewDocument();
    document->RedoUndo_SaveCopyOfData();
    clock.advance(1000);
    document->SetDrawingNumber(QStringLiteral("1"));
    document->RedoUndo_SaveCopyOfData();
    clock.advance(50);
    // Clear comes only 50 ms after a save, yet the next save must still add a step to the emptied
    // history rather than merge.
    document->RedoUndo_Clear();
    document->RedoUndo_SaveCopyOfData();
    QCOMPARE(document->RedoUndo_Count(), 1);
    QCOMPARE(document->RedoUndo_CurrentIndex(), 1);
}

QTEST_GUILESS_MAIN(DocumentUndoTest)
#include "tst_documentundo.moc"
