/*
 * Drives the document window's position commands through their actions and checks the resulting
 * document, grid selection, modified flag and warnings. Each test builds a fixture:
 * PositionsFixture for a fresh document holding the given positions, or DocumentWindowFixture
 * directly. It queues the answer to the next input query with AnswerQuery, triggers the action,
 * then compares what the query showed with what changed. Order matters: the answer must be queued
 * before the trigger. After moving the current cell or page, UpdateActions must run so that the
 * enabled states match.
 */
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "model/XmlValues.h"
#include "support/DialogAnswers.h"
#include "support/DocumentWindowFixture.h"
#include "support/HeldThroughTheFile.h"
#include "support/ModelFixtures.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QTabWidget>
#include <QtTest>

using namespace fixtures;

namespace {

// Reads names by index from 1 through GlobalPositionsCount, so the list follows the document's own
// order; an empty document gives an empty list.
QStringList positionNames(const TSpecification &document)
{
    QStringList names;
    for (int i = 1; i <= document.GlobalPositionsCount(); ++i)
        names.append(document.GetGlobalPosition(i)->Name);
    return names;
}

// Keeps the texts of Warning-kind messages only, in recorded order, so a test can compare the
// whole list and expect an empty list when nothing was warned.
QStringList warnings(const MessageRecorder &recorder)
{
    QStringList texts;
    for (const MessageRecorder::Message &message : recorder.messages) {
        if (message.kind == MessageKind::Warning)
            texts.append(message.text);
    }
    return texts;
}

// A new document with these positions, on the marks page.
class PositionsFixture : public DocumentWindowFixture {
public:
    // The false passed to the base is the same flag deleteNeedsThePositionsPageAndAPosition passes
    // as withPositions; the fold expression then adds each given position in argument order.
    template <class... Positions>
    explicit PositionsFixture(Positions... positions)
        : DocumentWindowFixture(false)
    {
        (AddCalculated(document(), std::move(positions)), ...);
        // Recalculate runs once, after every position is in, so the window shows all of them when
        // the test starts.
        form.Recalculate();
    }
};

}  // namespace

class PositionCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // A padded name is trimmed and added after "1"; a name already in the list leaves the list
    // unchanged and gives the duplicate-name warning; a cancelled query changes nothing and warns
    // nothing.
    void addPosition_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("warning");
        QTest::newRow("blanks trimmed") << " A " << false << QStringList({"1", "A"}) << QString();
        QTest::newRow("name in use") << "1" << false << QStringList({"1"})
                                     << "Позиция с именем \"1\" уже есть в списке позиций!";
        QTest::newRow("cancelled") << QString() << true << QStringList({"1"}) << QString();
    }

    void addPosition()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancel);
        QFETCH(QStringList, names);
        QFETCH(QString, warning);
        // With only "1" present, a successful add yields two names, so Modified is expected
        // exactly when names has size 2.
        PositionsFixture f(MakeUsual("1", 1, 3.77, 1000));
        QueryShown shown;
        // The answer must be queued before the trigger; shown records the query's caption, initial
        // text and label.
        AnswerQuery(answer, cancel, &shown);
        f.ui.actAddNewPosition->trigger();
        QCOMPARE(shown.caption, QStringLiteral("Введите имя для новой позиции"));
        QCOMPARE(shown.initialText, QString());
        QCOMPARE(shown.label, QString());
        // The positions page becomes current whatever the outcome, including refusal and cancel.
        QCOMPARE(f.ui.pcMain->currentWidget(), f.ui.tsPositions);
        QCOMPARE(positionNames(f.document()), names);
        QCOMPARE(warnings(f.recorder), warning.isEmpty() ? QStringList() : QStringList({warning}));
        QCOMPARE(f.state().Modified(), names.size() == 2);
        // On success the new position has no profile and zero length, and focus moves to the grid
        // at row 2, column 1, the new position's row.
        if (f.state().Modified()) {
            const TPosition *p = f.document().FindGlobalPosition("A");
            QCOMPARE(p->Profile.Usual.Name, QString());
            QCOMPARE(p->Length, 0.0);
            QCOMPARE(f.form.focusWidget(), f.ui.dgPositions);
            QCOMPARE(f.ui.dgPositions->Row(), 2);
            QCOMPARE(f.ui.dgPositions->Col(), 1);
        }
    }

    // The document holds 1, 2 and 5. Answering 3 fills the gaps 3 and 4 before adding 6, which is
    // then selected. Answering 100 gives 103 positions. Answering 0, 101 or a non-number is
    // refused with a warning and the count stays at 3.
    void addSeveralPositions_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("selected");
        QTest::newRow("gaps first") << "3" << 6 << "6";
        QTest::newRow("a hundred") << "100" << 103 << "103";
        QTest::newRow("none") << "0" << 3 << QString();
        QTest::newRow("too many") << "101" << 3 << QString();
        QTest::newRow("no number") << "x" << 3 << QString();
    }

    void addSeveralPositions()
    {
        QFETCH(QString, answer);
        QFETCH(int, count);
        QFETCH(QString, selected);
        PositionsFixture f(MakeUsual("1", 1, 3.77, 1000), MakeUsual("2", 1, 3.77, 1000), MakeUsual("5", 1, 3.77, 1000));
        QueryShown shown;
        AnswerQuery(answer, false, &shown);
        f.ui.actAddFewNewPosition->trigger();
        QCOMPARE(shown.caption, QStringLiteral("Задайте количество создаваемых позиций"));
        QCOMPARE(f.document().GlobalPositionsCount(), count);
        // Modified holds exactly for the accepted answers, the rows that name a selected position.
        QCOMPARE(f.state().Modified(), !selected.isEmpty());
        if (selected.isEmpty()) {
            QCOMPARE(warnings(f.recorder), QStringList({"Задано некорректное количество создаваемых позиций!"}));
            return;
        }
        // Only the gap-filling row checks the names; for the others the count and the selection
        // suffice.
        if (count == 6)
            QCOMPARE(positionNames(f.document()), QStringList({"1", "2", "3", "4", "5", "6"}));
        // The current row is the last created name's GlobalPositionIndex plus one, in column 1.
        QCOMPARE(f.ui.dgPositions->Row(), f.document().GlobalPositionIndex(selected) + 1);
        QCOMPARE(f.ui.dgPositions->Col(), 1);
    }

    // The default fixture holds position "1" and marks М1, М2 and М4. Deleting the position also
    // removes it from each of those marks, and the deletion can be undone.
    void deletePositionLeavesTheMarks()
    {
        DocumentWindowFixture f;
        f.ui.pcMain->setCurrentWidget(f.ui.tsPositions);
        // The cell is set before UpdateActions so that the delete action's enabled state reflects
        // the selected position.
        f.ui.dgPositions->SetCurrentCell(1, f.document().GlobalPositionIndex("1") + 1);
        f.form.UpdateActions();
        f.clock.advance(1000);
        f.ui.actDeletePosition->trigger();
        QVERIFY(!f.document().GlobalPositionExists("1"));
        for (const char *mark : {"М1", "М2", "М4"})
            QVERIFY(!f.mark(mark)->IsPositionExist("1"));
        QVERIFY(f.state().Modified());
        QVERIFY(f.ui.actUndo->isEnabled());
    }

    // Delete is enabled only when positions exist and the positions page is current; both add
    // actions stay enabled in every row.
    void deleteNeedsThePositionsPageAndAPosition_data()
    {
        QTest::addColumn<bool>("withPositions");
        QTest::addColumn<bool>("positionsPage");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("page and positions") << true << true << true;
        QTest::newRow("another page") << true << false << false;
        QTest::newRow("no positions") << false << true << false;
    }

    void deleteNeedsThePositionsPageAndAPosition()
    {
        QFETCH(bool, withPositions);
        QFETCH(bool, positionsPage);
        QFETCH(bool, enabled);
        DocumentWindowFixture f(withPositions);
        // The cast gives both branches of the conditional one pointer type.
        f.ui.pcMain->setCurrentWidget(positionsPage ? static_cast<QWidget *>(f.ui.tsPositions) : f.ui.tsMarks);
        f.form.UpdateActions();
        QCOMPARE(f.ui.actDeletePosition->isEnabled(), enabled);
        // Adding needs only an open document.
        QVERIFY(f.ui.actAddNewPosition->isEnabled());
        QVERIFY(f.ui.actAddFewNewPosition->isEnabled());
    }

    // A comma decimal is accepted. A minus sign is dropped. A value equal to the nominal 0.78 is
    // kept. A value of 0.9 exceeds the nominal and is refused with a warning. A cancelled query
    // stores nothing. A stored 0.0 means no real area was set.
    void realArea_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("warned");
        QTest::newRow("comma") << "0,5" << false << 0.5 << false;
        QTest::newRow("sign dropped") << "-0.5" << false << 0.5 << false;
        QTest::newRow("the nominal area") << "0.78" << false << 0.78 << false;
        QTest::newRow("above") << "0.9" << false << 0.0 << true;
        QTest::newRow("cancelled") << QString() << true << 0.0 << false;
    }

    void realArea()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancel);
        QFETCH(double, stored);
        QFETCH(bool, warned);
        // 1300 x 600 mm: the nominal area comes out of a product, not typed.
        PositionsFixture f(MakeUsual("S", 6, 78.5, 1300, 600, "-10"));
        const TPosition *p = f.document().FindGlobalPosition("S");
        f.ui.dgPositions->SetCurrentCell(1, 1);
        f.form.UpdateActions();
        QVERIFY(f.ui.actPosSetRealArea->isEnabled());
        QueryShown shown;
        AnswerQuery(answer, cancel, &shown);
        f.ui.actPosSetRealArea->trigger();
        QCOMPARE(shown.caption, QStringLiteral("Задайте фактическую площадь позиции S"));
        QCOMPARE(shown.initialText, QString());
        QCOMPARE(shown.label, QStringLiteral("Номинальная площадь: 0.78 кв.м"));
        // Compared with a tolerance because the stored value comes from parsed text; in every row
        // it must stay at or below the nominal area.
        QVERIFY(qAbs(p->AreaReal - stored) < 1e-12);
        QVERIFY(p->AreaReal <= p->AreaNominal);
        QCOMPARE(f.state().Modified(), stored > 0);
        QCOMPARE(warnings(f.recorder),
                 warned ? QStringList({"Значение фактической площади не может быть больше значения номинальной площади!"})
                        : QStringList());
        // The text of column 6 gains a trailing '*' exactly when a real area is stored.
        QCOMPARE(PositionCellText(p, 6).endsWith('*'), stored > 0);
        // The output's check finds nothing to refuse.
        QVERIFY(f.document().Check_Positions());
    }

    // A real area answered as the nominal area (as shown, as the file writes
    // it, or to the last digit) leaves a document the output takes, also
    // once the area is read back: after a later step and its undo, and after
    // a save and reopen.
    void realAreaAtTheNominalPassesTheOutputCheckOnceReadBack_data()
    {
        // 1006.3 by 100.1 mm gives a nominal area near 0.10073063. The answers are the six-digit
        // form the label shows, the form the file writes, and a 17-digit form.
        QTest::addColumn<QString>("answer");
        QTest::newRow("the nominal area shown") << "0.100731";
        QTest::newRow("its 15 digits") << "0.10073063";
        QTest::newRow("its 17 digits") << "0.10073062999999999";
    }

    void realAreaAtTheNominalPassesTheOutputCheckOnceReadBack()
    {
        QFETCH(QString, answer);
        PositionsFixture f(MakeUsual("S", 6, 78.5, 1006.3, 100.1, "-10"));
        // The file writes the nominal area rounded up.
        const double nominal = f.document().FindGlobalPosition("S")->AreaNominal;
        // The file value is above the stored double. An area read back from it could therefore
        // exceed the nominal area unless reading copes with that.
        QCOMPARE(FloatToXMLValue(nominal), QStringLiteral("0.10073063"));
        QVERIFY(nominal < 0.10073063);
        f.ui.dgPositions->SetCurrentCell(1, 1);
        f.form.UpdateActions();
        f.clock.advance(1000);
        QueryShown shown;
        AnswerQuery(answer, false, &shown);
        f.ui.actPosSetRealArea->trigger();
        // The six-digit answer 0.100731 is above the nominal double, yet the command accepts it
        // and the output check still passes.
        QCOMPARE(shown.label, QStringLiteral("Номинальная площадь: 0.100731 кв.м"));
        QVERIFY(f.state().Modified());
        QVERIFY(f.document().Check_Positions());
        // Snapshot of what is shown and held. It must come back unchanged after a later edit to
        // 0.05 is undone, and again after saving to area.tvk and reopening.
        const QStringList answered = ShownAndHeld(f);

        f.clock.advance(1000);
        // Queues 0.05 as the answer to the next query only.
        AnswerQuery("0.05");
        f.ui.actPosSetRealArea->trigger();
        f.ui.actUndo->trigger();
        QVERIFY(f.document().Check_Positions());
        QCOMPARE(ShownAndHeld(f), answered);

        QCOMPARE(ShownAndHeldAfterReopening(f, f.documentPath("area.tvk")), answered);
        QVERIFY(f.document().Check_Positions());
        QCOMPARE(warnings(f.recorder), QStringList());
    }

    // The rows are an angle, a sheet and a bent profile; setting a real area is offered only on
    // the sheet in row 2.
    void realAreaOnlyForSheets_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("angle") << 1 << false;
        QTest::newRow("sheet") << 2 << true;
        QTest::newRow("bent") << 3 << false;
    }

    void realAreaOnlyForSheets()
    {
        QFETCH(int, row);
        QFETCH(bool, enabled);
        PositionsFixture f(MakeUsual("1", 1, 3.77, 1000), MakeUsual("2", 6, 78.5, 1000, 200, "-10"),
                            MakeBent("3", 12, 8.5, 1000));
        f.ui.dgPositions->SetCurrentCell(1, row);
        f.form.UpdateActions();
        QCOMPARE(f.ui.actPosSetRealArea->isEnabled(), enabled);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PositionCommandsTest)
#include "tst_positioncommands.moc"
