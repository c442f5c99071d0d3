#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/DialogAnswers.h"
#include "support/DocumentWindowFixture.h"
#include "ui/pages/DocumentNotifier.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(TDocumentChange)

namespace {

using TKind = TDocumentChange::TKind;

// The in-place editor of that cell, typed into and closed with Enter.
void typeIntoCell(DocumentWindowFixture &f, TDrawGrid *grid, int col, int row, const QString &text)
{
    f.focus(grid);
    grid->SetCurrentCell(col, row);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The window with the hand-worked document, and every change its pages were told of.
class ChangesFixture : public DocumentWindowFixture {
public:
    ChangesFixture()
        : notifier(form.findChild<TDocumentNotifier *>())
    {
        spy.emplace(notifier, &TDocumentNotifier::Changed);
    }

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

    // Every edit tells the pages once what it touched; its subject is the
    // position or mark that was edited.
    void editsTellWhatTheyTouched()
    {
        struct TCase {
            const char *name;
            std::function<void(ChangesFixture &)> edit;
            TKind kind;
            std::function<const void *(ChangesFixture &)> subject;
            bool modifies;
        };
        const auto none = [](ChangesFixture &) -> const void * { return nullptr; };
        const QList<TCase> cases = {
            {"typed length",
             [](ChangesFixture &f) {
                 f.ui.pcMain->setCurrentWidget(f.ui.tsPositions);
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
                 AnswerQuery(QStringLiteral("Н1"));
                 f.ui.actAddNewPosition->trigger();
             },
             TKind::PositionList, none, true},
            {"deleted mark",
             [](ChangesFixture &f) {
                 f.ui.pcMain->setCurrentWidget(f.ui.tsMarks);
                 f.selectMark("М4");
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
                 f.ui.cbRoundingType->setCurrentIndex(1);
                 emit f.ui.cbRoundingType->activated(1);
             },
             TKind::Settings, none, false},
        };
        for (const TCase &change : cases) {
            ChangesFixture f;
            f.clock.advance(1000);
            change.edit(f);
            const QList<TDocumentChange> told = f.changes();
            QVERIFY2(told.size() == 1, change.name);
            QVERIFY2(told.first().Kind == change.kind, change.name);
            const void *subject = change.kind == TKind::Position ? static_cast<const void *>(told.first().Position)
                                                                  : static_cast<const void *>(told.first().Mark);
            QVERIFY2(subject == change.subject(f), change.name);
            QVERIFY2(f.state().Modified() == change.modifies, change.name);
        }
    }

    // What the program shows in a ratio edit is no edit: nothing is stored,
    // modified, snapshotted or told.
    void shownRatiosAreNoEdits()
    {
        ChangesFixture f;
        const int snapshots = f.document().RedoUndo_Count();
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
        PPosition p = f.document().FindGlobalPosition("1");
        p->Length = 2000;
        CalculatePosition(p, options);
        f.document().Calculate(options);
        const QString total = f.ui.lblSpecWeight1->text();
        f.notifier->Notify(TDocumentChange::OfPosition(p));
        QVERIFY(f.ui.lblSpecWeight1->text() != total);
        QCOMPARE(f.ui.lblSpecWeight1->text(), FloatToStrTotal(f.document().CommonWeight()));
        QCOMPARE(f.ui.panMetizesHeader->text(), QStringLiteral("Всего: ") + FloatToStrTotal(f.document().CommonMetizWeight()));

        const int rows = f.ui.dgPositions->RowCount();
        f.document().AddGlobalPosition(fixtures::MakeUsual("99", 1, 3.77, 1000));
        f.document().Calculate(options);
        QCOMPARE(f.ui.dgPositions->RowCount(), rows);
        f.notifier->Notify(TDocumentChange::OfPositionList());
        QCOMPARE(f.ui.dgPositions->RowCount(), rows + 1);
    }
};

QTEST_MAIN(DocumentChangesTest)
#include "tst_documentchanges.moc"
