/*
 * Checks that each edit in the document window is calculated once and then reported to the pages
 * exactly once, as a TDocumentChange sent through TDocumentNotifier::Changed. The report must
 * carry the right kind, the edited position or mark, and the right modified state. ChangesFixture
 * opens the fixture window and attaches a QSignalSpy to its notifier; each case clears the spy,
 * performs its edit and unpacks what was recorded. The helpers drive grid cells, line edits and
 * the profile dialog by keys and clicks, as a user would. Further slots check that text set by the
 * program is no edit, that undo and closing report the whole document, and that pages redraw only
 * when notified.
 */
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/DialogAnswers.h"
#include "support/DocumentWindowFixture.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/pages/DocumentNotifier.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// QSignalSpy stores signal arguments as QVariant, so TDocumentChange must be a metatype for
// value<TDocumentChange>() in changes() to work; it is registered in initTestCase.
Q_DECLARE_METATYPE(TDocumentChange)

namespace {

using TKind = TDocumentChange::TKind;

// The in-place editor of that cell, typed into and closed with Enter.
void typeIntoCell(DocumentWindowFixture &f, TDrawGrid *grid, int col, int row, const QString &text)
{
    // F2 opens the cell's editor, and that editor is expected to take the focus as a QLineEdit.
    f.focus(grid);
    grid->SetCurrentCell(col, row);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // On failure, QVERIFY returns from this helper only; the failure is still recorded against the
    // running slot.
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets work posted by committing the cell run before the caller checks counts and
    // notifications.
    QCoreApplication::processEvents();
}

// Replaces the text by typing, so the edit's user-typing signals fire; setText alone is treated as
// no edit (see shownRatiosAreNoEdits).
void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Enter on the steel grade of the position opens its properties; another
// grade is typed and applied.
void applySteel(DocumentWindowFixture &f, const QString &name)
{
    // Column 7 is the steel-grade cell; grid rows are the position index plus one.
    f.focusPositionCell(7, f.document().GlobalPositionIndex(name) + 1);
    // frmProfile is a global pointer that the window uses. It is made fresh for this call and
    // deleted and reset afterwards, so no later case reaches a freed dialog.
    frmProfile = new TfrmProfile(&f.form);
    WhenDialogShown(frmProfile, [] {
        frmProfile->findChild<QLineEdit *>(QStringLiteral("edSteelName"))->setText(QStringLiteral("C345"));
        QTest::mouseClick(frmProfile->findChild<QPushButton *>(QStringLiteral("btApply")), Qt::LeftButton);
    });
    // Return opens the dialog modally; the armed steps set the grade to C345 and press Apply while
    // it is up.
    QTest::keyClick(f.ui.dgPositions, Qt::Key_Return);
    delete frmProfile;
    frmProfile = nullptr;
}

// The positions page with the focus on that cell and the commands' states
// as they are for it.
void selectPositionCell(DocumentWindowFixture &f, int col, const QString &name)
{
    f.focusPositionCell(col, f.document().GlobalPositionIndex(name) + 1);
    // UpdateActions re-evaluates which commands are enabled for the newly focused cell.
    f.form.UpdateActions();
}

// The window with the hand-worked document, and every change its pages were told of.
class ChangesFixture : public DocumentWindowFixture {
public:
    // The notifier is looked up by type among the window's children. The spy is emplaced in the
    // constructor body, once notifier holds that pointer.
    ChangesFixture()
        : notifier(form.findChild<TDocumentNotifier *>())
    {
        spy.emplace(notifier, &TDocumentNotifier::Changed);
    }

    // Each recorded emission's first argument, in emission order.
    QList<TDocumentChange> changes() const
    {
        QList<TDocumentChange> told;
        for (const QList<QVariant> &arguments : std::as_const(*spy))
            told.append(arguments.at(0).value<TDocumentChange>());
        return told;
    }

    TDocumentNotifier *notifier;
    std::optional<QSignalSpy> spy;
};

}  // namespace

class DocumentChangesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<TDocumentChange>(); }

    // Every edit, undo and redo calculates once and tells the pages once
    // what it touched; its subject is the position or mark that was edited.
    void editsTellWhatTheyTouched()
    {
        // before sets up a case and is not counted; edit is the measured step; subject gives the
        // expected position or mark after the edit; modifies is the expected Modified state.
        struct TCase {
            const char *name;
            std::function<void(ChangesFixture &)> edit;
            TKind kind;
            std::function<const void *(ChangesFixture &)> subject;
            bool modifies;
            std::function<void(ChangesFixture &)> before = [](ChangesFixture &) {};
        };
        // Used for kinds that carry no subject. The notification's Mark pointer must then be null.
        const auto none = [](ChangesFixture &) -> const void * { return nullptr; };
        const auto position = [](const char *name) {
            return [name](ChangesFixture &f) -> const void * { return f.document().FindGlobalPosition(name); };
        };
        // The mark position of the fixture that names no position, given its position.
        const auto noMarkPositionGone = [](ChangesFixture &f) {
            f.document().AddGlobalPosition(fixtures::MakeUsual("9", 6, 78.5, 500, 100, "-10"));
            // Runs in before, so this notification is cleared with the spy before the edit.
            f.form.SetModified(TDocumentChange::OfPositionList());
        };
        // Puts position "2" on the clipboard for the paste case.
        const auto copyPosition = [](ChangesFixture &f) {
            selectPositionCell(f, 1, "2");
            f.ui.actCopy->trigger();
        };
        // Copies the column-2 field of position "7" for the pasted-section case.
        const auto copySection = [](ChangesFixture &f) {
            selectPositionCell(f, 2, "7");
            f.ui.actCopyPositionField->trigger();
        };
        // The clock moves on before the deletion that the undo and redo cases act on.
        const auto deletePosition = [](ChangesFixture &f) {
            f.clock.advance(1000);
            selectPositionCell(f, 1, "1");
            f.ui.actDeletePosition->trigger();
        };
        const QList<TCase> cases = {
            {"typed length",
             [](ChangesFixture &f) {
                 f.ui.pcMain->setCurrentWidget(f.ui.tsPositions);
                 // Column 5 is the length.
                 typeIntoCell(f, f.ui.dgPositions, 5, f.document().GlobalPositionIndex("2") + 1, "2500");
             },
             TKind::Position, [](ChangesFixture &f) -> const void * { return f.document().FindGlobalPosition("2"); },
             true},
            {"typed mark count",
             [](ChangesFixture &f) {
                 f.ui.pcMain->setCurrentWidget(f.ui.tsMarks);
                 typeIntoCell(f, f.ui.dgMarks, 1, f.markRow("М3"), "4");
             },
             TKind::Mark, [](ChangesFixture &f) -> const void * { return f.mark("М3"); }, true},
            {"typed mark position count",
             [](ChangesFixture &f) {
                 f.ui.pcMain->setCurrentWidget(f.ui.tsMarks);
                 f.selectMark("М1");
                 // Row 1, column 2: the count of the mark's first position.
                 typeIntoCell(f, f.ui.dgMarkPositions, 2, 1, "7");
             },
             TKind::MarkPositions, [](ChangesFixture &f) -> const void * { return f.mark("М1"); }, true},
            {"hidden mark",
             [](ChangesFixture &f) {
                 f.selectMark("М2");
                 f.ui.actMarkMarkAsHidden->trigger();
             },
             TKind::Mark, [](ChangesFixture &f) -> const void * { return f.mark("М2"); }, false},
            {"added position",
             [](ChangesFixture &f) {
                 // The name prompt's answer is armed before the command opens the prompt.
                 AnswerQuery(QStringLiteral("Н1"));
                 f.ui.actAddNewPosition->trigger();
             },
             TKind::PositionList, none, true},
            {"deleted mark",
             [](ChangesFixture &f) {
                 f.ui.pcMain->setCurrentWidget(f.ui.tsMarks);
                 f.selectMark("М4");
                 // UpdateActions enables deletion for the newly selected mark.
                 f.form.UpdateActions();
                 f.ui.actMarkDelete->trigger();
             },
             TKind::MarkList, none, true},
            {"deleted position",
             [](ChangesFixture &f) {
                 f.ui.pcMain->setCurrentWidget(f.ui.tsPositions);
                 f.ui.dgPositions->SetCurrentCell(1, 1);
                 f.form.UpdateActions();
                 f.ui.actDeletePosition->trigger();
             },
             TKind::PositionList, none, true},
            {"typed ratio",
             [](ChangesFixture &f) { retype(f.ui.edCommonExpenseRatio, "3"); },
             TKind::Settings, none, true},
            {"picked rounding",
             [](ChangesFixture &f) {
                 // setCurrentIndex does not emit activated, which Qt sends only for user choices,
                 // so the signal is emitted here by hand.
                 f.ui.cbRoundingType->setCurrentIndex(1);
                 emit f.ui.cbRoundingType->activated(1);
             },
             TKind::Settings, none, false},
            {"applied properties", [](ChangesFixture &f) { applySteel(f, "2"); }, TKind::Position, position("2"),
             true, noMarkPositionGone},
            // Every applied change lets go of mark positions whose position is gone.
            {"applied properties, a mark position gone", [](ChangesFixture &f) { applySteel(f, "2"); },
             TKind::Whole, none, true},
            {"renamed position",
             [](ChangesFixture &f) {
                 selectPositionCell(f, 1, "1");
                 AnswerQuery(QStringLiteral("1а"));
                 // Enter on the name column opens the rename prompt, which is answered "1а".
                 QTest::keyClick(f.ui.dgPositions, Qt::Key_Return);
             },
             TKind::PositionList, none, true},
            {"cut position",
             [](ChangesFixture &f) {
                 selectPositionCell(f, 1, "1");
                 f.ui.actCut->trigger();
             },
             TKind::PositionList, none, true},
            {"pasted position",
             [](ChangesFixture &f) {
                 // The paste is enabled because before copied position "2".
                 f.form.UpdateActions();
                 f.ui.actPaste->trigger();
             },
             TKind::PositionList, none, true, copyPosition},
            {"pasted section",
             [](ChangesFixture &f) {
                 selectPositionCell(f, 2, "1");
                 f.ui.actPastePositionField->trigger();
             },
             TKind::Position, position("1"), true, copySection},
            {"cut section",
             [](ChangesFixture &f) {
                 selectPositionCell(f, 2, "2");
                 f.ui.actCutPositionField->trigger();
             },
             TKind::Position, position("2"), true},
            {"undone deletion", [](ChangesFixture &f) { f.ui.actUndo->trigger(); }, TKind::Whole, none, true,
             deletePosition},
            {"redone deletion", [](ChangesFixture &f) { f.ui.actRedo->trigger(); }, TKind::Whole, none, true,
             [deletePosition](ChangesFixture &f) {
                 deletePosition(f);
                 f.ui.actUndo->trigger();
             }},
        };
        for (const TCase &change : cases) {
            // A new fixture per case keeps the cases independent of each other.
            ChangesFixture f;
            change.before(f);
            f.clock.advance(1000);
            // Drops the notifications from construction and from before, so only the edit's own
            // are counted.
            f.spy->clear();
            const quint64 calculations = f.document().Calculations();
            change.edit(f);
            // One calculation makes what the pages are told of.
            QVERIFY2(f.document().Calculations() == calculations + 1, change.name);
            const QList<TDocumentChange> told = f.changes();
            QVERIFY2(told.size() == 1, change.name);
            QVERIFY2(told.first().Kind == change.kind, change.name);
            // Only Position changes carry Position; every other kind is compared by its Mark
            // pointer, including MarkPositions.
            const void *subject = change.kind == TKind::Position ? static_cast<const void *>(told.first().Position)
                                                                  : static_cast<const void *>(told.first().Mark);
            QVERIFY2(subject == change.subject(f), change.name);
            // The Modified state per case: hiding a mark and picking a rounding are not
            // modifications.
            QVERIFY2(f.state().Modified() == change.modifies, change.name);
        }
    }

    // What the program shows in a ratio edit is no edit: nothing is stored,
    // modified, snapshotted or told.
    void shownRatiosAreNoEdits()
    {
        ChangesFixture f;
        const int snapshots = f.document().RedoUndo_Count();
        // setText mimics the program showing a value: the stored ratio stays at the fixture's
        // 0.01, and no snapshot or notification follows.
        f.ui.edCommonlWeldRatio->setText(QStringLiteral("7"));
        f.ui.edCommonExpenseRatio->setText(QStringLiteral("7"));
        QCOMPARE(f.document().CommonWeldRatio(), 0.01);
        QVERIFY(!f.state().Modified());
        QCOMPARE(f.document().RedoUndo_Count(), snapshots);
        QCOMPARE(f.changes().size(), 0);
    }

    // Steps of the whole document tell the pages of the whole of it.
    void documentStepsTellOfTheWholeDocument()
    {
        ChangesFixture f;
        // Marked modified first, and the spy is cleared, so only what Undo and CloseFile report is
        // checked. There must be at least one report, and every one must be Whole.
        f.form.SetModified();
        f.spy->clear();
        f.form.Undo();
        f.form.CloseFile();
        const QList<TDocumentChange> told = f.changes();
        QVERIFY(!told.isEmpty());
        for (const TDocumentChange &change : told)
            QVERIFY(change.Kind == TKind::Whole);
    }

    // A change the pages are told of shows on every page, without a refresh
    // of its own.
    void pagesShowWhatTheyAreTold()
    {
        ChangesFixture f;
        const TCalculationOptions options = f.document().CalculationOptions();
        // The model is changed and calculated directly, which bypasses the window; the labels are
        // expected to stay stale until Notify.
        PPosition p = f.document().FindGlobalPosition("1");
        p->Length = 2000;
        CalculatePosition(p, options);
        f.document().Calculate(options);
        const QString total = f.ui.lblSpecWeight1->text();
        f.notifier->Notify(TDocumentChange::OfPosition(p));
        QVERIFY(f.ui.lblSpecWeight1->text() != total);
        // Both the total weight and the fasteners' header are refreshed from the recalculated
        // document by the notification alone.
        QCOMPARE(f.ui.lblSpecWeight1->text(), FloatToStrTotal(f.document().CommonWeight()));
        QCOMPARE(f.ui.panMetizesHeader->text(), QStringLiteral("Всего: ") + FloatToStrTotal(f.document().CommonMetizWeight()));

        const int rows = f.ui.dgPositions->RowCount();
        f.document().AddGlobalPosition(fixtures::MakeUsual("99", 1, 3.77, 1000));
        f.document().Calculate(options);
        // A position added straight to the model adds no grid row until OfPositionList is
        // notified.
        QCOMPARE(f.ui.dgPositions->RowCount(), rows);
        f.notifier->Notify(TDocumentChange::OfPositionList());
        QCOMPARE(f.ui.dgPositions->RowCount(), rows + 1);
    }
};

QTEST_MAIN(DocumentChangesTest)
#include "tst_documentchanges.moc"
