/*
 * Checks the main window's menus, tool bars, context menus and mark commands against the fixture
 * document. Most slots make a DocumentWindowFixture, select a mark or cell, and call UpdateActions
 * so that enabled states follow the selection. They then arm the answer to whatever dialog or
 * prompt the command opens, trigger the action, and check the document, the recorded warnings and
 * the modified state. The mark dialogs are global pointers that commands show modally. MarkDialogs
 * makes them under the window for one slot, and WhenShownRun fills a dialog and fires one of its
 * named actions once it is up.
 */
#include "model/Settings.h"
#include "model/Specification2.h"
#include "support/DialogAnswers.h"
#include "support/DocumentWindowFixture.h"
#include "support/ExchangeFakes.h"
#include "support/TypeText.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/dialogs/CreateNewMarksForm.h"
#include "ui/dialogs/EnumPositionsEditor.h"
#include "ui/dialogs/HistoryForm.h"
#include "ui/dialogs/MarksPropertiesForm.h"
#include "ui/dialogs/PseudoMarksForm.h"
#include "ui/pages/DrawGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

namespace {

// The items of a menu or a tool bar, "-" for a separator.
QStringList itemTexts(const QList<QAction *> &actions)
{
    // A separator becomes "-", so the expected lists can show where groups break.
    QStringList texts;
    for (const QAction *action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Matches the top-level caption exactly and returns the first match's menu, or nullptr when none
// matches.
QMenu *menu(const TfrmMain &form, const QString &title)
{
    for (QAction *item : form.menuBar()->actions())
        if (item->text() == title)
            return item->menu();
    return nullptr;
}

// A settings file with a single key. Its digits keep it within Latin-1, as
// unroundedShownForPartialRoundings needs.
QString settingsWithRounding(int roundingType)
{
    return QStringLiteral("[Parameters]\r\nRoundingType=%1\r\n").arg(roundingType);
}

// The dialogs of the mark commands, made for one test.
class MarkDialogs {
public:
    explicit MarkDialogs(DocumentWindowFixture &f)
    {
        // Each dialog is parented to the window and freed with it. Two of them also take the
        // document they work on.
        frmCreateFewMarks = new TfrmCreateFewMarks(&f.form);
        frmPseudoMarks = new TfrmPseudoMarks(&f.form);
        frmEnumPositionsEditor = new TfrmEnumPositionsEditor(&f.form, f.form.Specification());
        frmMarksPoperties = new TfrmMarksPoperties(&f.form, f.form.Specification());
        // Its list of descriptions is no part of these tests.
        f.recorder.messages.clear();
    }
    ~MarkDialogs()
    {
        // Declared after the fixture, so this runs first. Only the global pointers are reset here;
        // the dialogs go with their parent.
        frmCreateFewMarks = nullptr;
        frmPseudoMarks = nullptr;
        frmEnumPositionsEditor = nullptr;
        frmMarksPoperties = nullptr;
    }
    MarkDialogs(const MarkDialogs &) = delete;
    MarkDialogs &operator=(const MarkDialogs &) = delete;
};

// Once the dialog is shown, runs the steps and then its named command.
void WhenShownRun(QDialog *dialog, const QString &command, std::function<void()> steps = {})
{
    // Everything is captured by value, since the steps run only when the dialog is shown, after
    // this function has returned.
    WhenDialogShown(dialog, [dialog, command, steps] {
        if (steps)
            steps();
        // The command is found by object name and fired after the steps, so it acts on the
        // filled-in fields.
        dialog->findChild<QAction *>(command)->trigger();
    });
}

}  // namespace

class EditingCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void menuBarInOrder()
    {
        DocumentWindowFixture f;
        // The captions of the field commands come with their rule.
        f.form.UpdateActions();
        QStringList titles;
        for (QAction *item : f.form.menuBar()->actions())
            titles.append(item->text());
        QCOMPARE(titles, QStringList({"Файл", "Правка", "Вид", "Позиции", "Марки", "Спецификация", "Ведомости",
                                      "Справка"}));
        QCOMPARE(itemTexts(menu(f.form, "Файл")->actions()),
                 QStringList({"Новый", "Открыть...", "Сохранить", "Сохранить как...", "Закрыть", "-", "Выход"}));
        QCOMPARE(itemTexts(menu(f.form, "Правка")->actions()),
                 QStringList({"Вернуть", "Отменить", "-", "Вырезать", "Копировать", "Вставить", "-",
                              "Вырезать значение поля \"\" из позиции", "Копировать значение поля \"\" в позиции",
                              "Вставить значение для поля \"\" в позиции"}));
        QCOMPARE(itemTexts(menu(f.form, "Позиции")->actions()),
                 QStringList({"Создать позицию...", "Создать несколько позиций...", "Удалить позицию", "-",
                              "Задать фактическую площадь позиции из листа"}));
        QCOMPARE(itemTexts(menu(f.form, "Марки")->actions()),
                 QStringList({"Создать марки...", "Удалить марку", "-", "Добавить позиции в марку...",
                              "Удалить позицию из марки", "-", "Перечислить позиции в марке...",
                              "Определить примаркировки для марки...", "\"Строки-пустышки\" в марке...",
                              "Пометить как \"скрытая\""}));
        QCOMPARE(itemTexts(menu(f.form, "Спецификация")->actions()),
                 QStringList({"Получить &DXF-файл", "Получить &HTML-таблицы"}));
        QCOMPARE(itemTexts(menu(f.form, "Ведомости")->actions()),
                 QStringList({"Дополнительные свойства марок...", "-", "Получить ведомости из файлов спецификаций..."}));
        QCOMPARE(itemTexts(menu(f.form, "Справка")->actions()),
                 QStringList({"Руководство пользователя...", "Оставить отзыв или предложение...", "Посетить ...", "-",
                              "История изменений...", "О программе..."}));
        // The settings' own commands are in no menu.
        for (QMenu *m : f.form.menuBar()->findChildren<QMenu *>())
            for (QAction *item : m->actions())
                for (QAction *settings : {f.ui.actRounding, f.ui.actMetalSampleTypeChange, f.ui.actWANModeSwitcher,
                                          f.ui.actProxy, f.ui.actRememberPass, f.ui.actForcedUnrounded,
                                          f.ui.actMarkWeldPresense})
                    QVERIFY(item != settings);
    }

    void toolBarsAndShortcuts()
    {
        DocumentWindowFixture f;
        const MainWindowParts &ui = f.ui;
        // The separators at indexes 3, 7 and 10 have no named action, so they are taken from the
        // bar itself.
        QCOMPARE(ui.tbMain->actions(),
                 QList<QAction *>({ui.actNewFile, ui.actOpenFile, ui.actSaveFile, ui.tbMain->actions().at(3),
                                   ui.actCut, ui.actCopy, ui.actPaste, ui.tbMain->actions().at(7), ui.actUndo,
                                   ui.actRedo, ui.tbMain->actions().at(10), ui.actFeedBack, ui.actManual}));
        QCOMPARE(ui.tbMain->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // The main bar shows icons only, so every command on it needs an icon.
        for (QAction *action : ui.tbMain->actions())
            QVERIFY(action->isSeparator() || !action->icon().isNull());
        QCOMPARE(itemTexts(ui.tbMarks->actions()),
                 QStringList({"Создать марки...", "Удалить марку", "-", "Добавить позиции в марку...",
                              "Удалить позицию из марки", "-", "Перечислить позиции в марке...", "-",
                              "Определить примаркировки для марки...", "\"Строки-пустышки\" в марке..."}));
        QCOMPARE(ui.actCut->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}));
        QCOMPARE(ui.actCopy->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
        QCOMPARE(ui.actPaste->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}));
        QCOMPARE(ui.actMarkMarkAsHidden->shortcut(), QKeySequence("Ctrl+H"));
    }

    void gridContextMenus()
    {
        DocumentWindowFixture f;
        QCOMPARE(itemTexts(f.ui.dgMarks->actions()),
                 QStringList({"Создать марки...", "Удалить марку", "-", "Пометить как \"скрытая\"", "-", "Вырезать",
                              "Копировать", "Вставить"}));
        QCOMPARE(itemTexts(f.ui.dgMarkPositions->actions()),
                 QStringList({"Добавить позиции в марку...", "Удалить позицию из марки", "-",
                              "Перечислить позиции в марке...", "-", "Определить примаркировки для марки...",
                              "\"Строки-пустышки\" в марке..."}));
    }

    void markRules_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("marksPage");
        // Enabled: delete mark, add positions, delete position, enumerate,
        // pseudo-marks, empty rows, hide.
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("no document") << false << QString() << true
                                     << QList<bool>({false, false, false, false, false, false, false});
        QTest::newRow("mark with positions") << true << "М1" << true
                                             << QList<bool>({true, true, true, true, true, true, true});
        // A mark without positions cannot delete or enumerate a position; the other mark commands
        // stay enabled.
        QTest::newRow("mark without positions") << true << "А1" << true
                                                << QList<bool>({true, true, false, false, true, true, true});
        // Away from the marks page, only deleting the mark is disabled.
        QTest::newRow("another page shown") << true << "М1" << false
                                            << QList<bool>({false, true, true, true, true, true, true});
    }

    void markRules()
    {
        QFETCH(bool, withDocument);
        QFETCH(QString, mark);
        QFETCH(bool, marksPage);
        QFETCH(QList<bool>, enabled);
        DocumentWindowFixture f(true);
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        if (!withDocument)
            form.CloseFile();
        else
            f.selectMark(mark);
        // The fasteners page stands for "another page".
        ui.pcMain->setCurrentWidget(marksPage ? static_cast<QWidget *>(ui.tsMarks) : ui.tsMetizes);
        form.UpdateActions();
        const QList<QAction *> actions = {ui.actMarkDelete,    ui.actMarkAddPositions, ui.actMarkDeletePosition,
                                          ui.actEnumeration,   ui.actPseudoMarkCount,  ui.actEmptyPositions,
                                          ui.actMarkMarkAsHidden};
        for (int i = 0; i < actions.size(); ++i) {
            QVERIFY2(actions.at(i)->isEnabled() == enabled.at(i), qPrintable(actions.at(i)->text()));
        }
        // Mark properties depend only on a document being open, not on the page or the mark.
        QCOMPARE(ui.actMarksProperties->isEnabled(), withDocument);
        QVERIFY(ui.actAbout->isEnabled());
        QVERIFY(ui.actChangeHistory->isEnabled());
    }

    void addMarks_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QStringList>("warned");
        QTest::addColumn<QStringList>("marks");
        // "1, 5": М1 exists and is warned of, so only М5 is added.
        QTest::newRow("one exists") << "М" << "1, 5" << QStringList({"М1"})
                                    << QStringList({"А1", "Б1", "М1", "М2", "М3", "М4", "М5"});
        QTest::newRow("all exist") << "М" << "2-3" << QStringList({"М2", "М3"})
                                   << QStringList({"А1", "Б1", "М1", "М2", "М3", "М4"});
        // The file keeps names without blanks at their ends: these are the
        // marks that exist.
        QTest::newRow("blank before the prefix") << " М" << "1-3" << QStringList({"М1", "М2", "М3"})
                                                 << QStringList({"А1", "Б1", "М1", "М2", "М3", "М4"});
        QTest::newRow("cancelled") << "М" << QString() << QStringList()
                                   << QStringList({"А1", "Б1", "М1", "М2", "М3", "М4"});
    }

    void addMarks()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, numbers);
        QFETCH(QStringList, warned);
        QFETCH(QStringList, marks);
        DocumentWindowFixture f;
        MarkDialogs dialogs(f);
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        ui.pcMain->setCurrentWidget(ui.tsMetizes);
        // Empty numbering picks Cancel, so "cancelled" needs no extra column.
        WhenShownRun(frmCreateFewMarks, numbers.isEmpty() ? "actCancel" : "actCreateMarks", [prefix, numbers] {
            frmCreateFewMarks->findChild<QLineEdit *>("edMarksPrefix")->setText(prefix);
            frmCreateFewMarks->findChild<QLineEdit *>("edMarksNumeration")->setText(numbers);
        });
        ui.actAddNewMark->trigger();
        QCOMPARE(f.markNames(), marks);
        QStringList warnings;
        // Every recorded message must be a warning; their texts, in order, must name each existing
        // mark once.
        for (const MessageRecorder::Message &message : f.recorder.messages) {
            QCOMPARE(message.kind, MessageKind::Warning);
            warnings.append(message.text);
        }
        QStringList expected;
        for (const QString &name : warned)
            expected.append(QStringLiteral("Марка с именем \"") + name + QStringLiteral("\" уже существует!"));
        QCOMPARE(warnings, expected);
        // Also when every name was in use.
        QCOMPARE(f.state().Modified(), !numbers.isEmpty());
        if (f.state().Modified()) {
            QCOMPARE(ui.pcMain->currentWidget(), ui.tsMarks);
            QCOMPARE(form.focusWidget(), ui.dgMarks);
            // The marks page and grid take the focus on the row of the first warned name, in
            // column 0.
            QCOMPARE(ui.dgMarks->Row(), f.markRow(warned.first()));
            QCOMPARE(ui.dgMarks->Col(), 0);
            // The last mark listed has the document's common weld ratio.
            QCOMPARE(f.mark(marks.last())->WeldRatio(), f.document().CommonWeldRatio());
        } else {
            QCOMPARE(ui.pcMain->currentWidget(), ui.tsMetizes);
        }
    }

    void enumerationAppliedOrCancelled()
    {
        DocumentWindowFixture f;
        MarkDialogs dialogs(f);
        f.selectMark("М1");
        f.form.UpdateActions();
        WhenShownRun(frmEnumPositionsEditor, "actCancel");
        // Cancel leaves the document unmodified; Apply modifies it even with nothing edited in the
        // dialog.
        f.ui.actEnumeration->trigger();
        QVERIFY(!f.state().Modified());
        WhenShownRun(frmEnumPositionsEditor, "actApply");
        f.ui.actEnumeration->trigger();
        QVERIFY(f.state().Modified());
    }

    void pseudoMarks_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("stored");
        QTest::newRow("applied") << 2 << "actApply"
                                 << "1|1";
        // Applying a count of 0 stores an empty list and leaves the document unmodified, as Cancel
        // does.
        QTest::newRow("applied unchanged") << 0 << "actApply" << QString();
        QTest::newRow("cancelled") << 2 << "actCancel" << QString();
    }

    void pseudoMarks()
    {
        QFETCH(int, count);
        QFETCH(QString, command);
        QFETCH(QString, stored);
        DocumentWindowFixture f;
        MarkDialogs dialogs(f);
        f.selectMark("М1");
        f.form.UpdateActions();
        WhenShownRun(frmPseudoMarks, command,
                     [count] { frmPseudoMarks->findChild<QSpinBox *>("sePseudoMarksCount")->setValue(count); });
        f.ui.actPseudoMarkCount->trigger();
        QCOMPARE(f.mark("М1")->PseudoMarkCountList(), stored);
        QCOMPARE(f.state().Modified(), !stored.isEmpty());
        // With pseudo-marks stored, the mark caption says so.
        if (f.state().Modified())
            QCOMPARE(f.ui.panMarkName->text(), QStringLiteral("Mарка М1 c примаркировками"));
    }

    void markPropertiesModifyWhenEdited()
    {
        DocumentWindowFixture f;
        MarkDialogs dialogs(f);
        // Rejecting an untouched dialog changes nothing.
        WhenDialogShown(frmMarksPoperties, [] { frmMarksPoperties->reject(); });
        f.ui.actMarksProperties->trigger();
        QVERIFY(!f.state().Modified());
        WhenDialogShown(frmMarksPoperties, [] {
            // A typed drawing number is stored and marks the document modified, even though the
            // dialog is then rejected.
            TypeText(frmMarksPoperties->findChild<QLineEdit *>("edDrawingNumber"), "КМД-1");
            frmMarksPoperties->reject();
        });
        f.ui.actMarksProperties->trigger();
        QCOMPARE(f.document().DrawingNumber(), QStringLiteral("КМД-1"));
        QVERIFY(f.state().Modified());
    }

    void deleteMark()
    {
        DocumentWindowFixture f;
        f.selectMark("М2");
        f.form.UpdateActions();
        // The clock moves on before the deletion, which then has to be undoable.
        f.clock.advance(1000);
        f.ui.actMarkDelete->trigger();
        QVERIFY(!f.mark("М2"));
        // Six marks minus the deleted one.
        QCOMPARE(f.document().Marks_GetCount(), 5);
        QVERIFY(f.state().Modified());
        f.form.UpdateActions();
        QVERIFY(f.ui.actUndo->isEnabled());
    }

    void addPositionsToMark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<bool>("modified");
        QTest::newRow("two new") << "А1" << QStringList({"2", "7"}) << QStringList({"2", "7"}) << true;
        // Only "2" is new to М1; the result lists it between "1" and "3".
        QTest::newRow("one held already") << "М1" << QStringList({"1", "2"}) << QStringList({"1", "2", "3", "5"})
                                          << true;
        QTest::newRow("all held already") << "М1" << QStringList({"1"}) << QStringList({"1", "3", "5"}) << false;
        // The picker answer matches no position; nothing is added and the document stays
        // unmodified.
        QTest::newRow("cancelled") << "А1" << QStringList({"no such"}) << QStringList() << false;
    }

    void addPositionsToMark()
    {
        QFETCH(QString, mark);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, positions);
        QFETCH(bool, modified);
        DocumentWindowFixture f;
        f.selectMark(mark);
        f.form.UpdateActions();
        AnswerPicker(chosen);
        f.ui.actMarkAddPositions->trigger();
        QStringList names;
        for (int i = 1; i <= f.mark(mark)->PositionsCount(); ++i)
            names.append(f.mark(mark)->GetPositionNameByIndex(i));
        QCOMPARE(names, positions);
        QCOMPARE(f.state().Modified(), modified);
        // A new mark position counts one piece.
        if (modified && mark == "А1") {
            // Count_T 1 and Count_N 0 are the counts of a new mark position.
            QCOMPARE(f.mark(mark)->GetMarkPosition(1)->Count_T, 1);
            QCOMPARE(f.mark(mark)->GetMarkPosition(1)->Count_N, 0);
        }
    }

    void deletePositionFromMark()
    {
        DocumentWindowFixture f;
        f.selectMark("М1");
        // Row 2 of the mark's positions is position "3".
        f.ui.dgMarkPositions->SetCurrentCell(1, 2);
        f.form.UpdateActions();
        f.ui.actMarkDeletePosition->trigger();
        QCOMPARE(f.mark("М1")->PositionsCount(), 2);
        QVERIFY(!f.mark("М1")->IsPositionExist("3"));
        QVERIFY(f.state().Modified());
    }

    void emptyRows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("stored");
        // Within range the answer is kept; 75 is cut to 50; a negative answer keeps the old 3; a
        // non-number stores 0; " 3 " is trimmed and equals the old value.
        QTest::newRow("within") << "7" << false << 7;
        QTest::newRow("above 50") << "75" << false << 50;
        QTest::newRow("negative") << "-1" << false << 3;
        QTest::newRow("no number") << "abc" << false << 0;
        QTest::newRow("the same, blanks around") << " 3 " << false << 3;
        QTest::newRow("cancelled") << QString() << true << 3;
    }

    void emptyRows()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancel);
        QFETCH(int, stored);
        DocumentWindowFixture f;
        f.mark("М1")->SetEmptyMarkPositionsCount(3);
        f.selectMark("М1");
        f.form.UpdateActions();
        QueryShown shown;
        AnswerQuery(answer, cancel, &shown);
        f.ui.actEmptyPositions->trigger();
        // The prompt shows the mark's name in its caption, the current count as its text, and no
        // label.
        QCOMPARE(shown.caption, QStringLiteral("Количество пустых строчек в марке М1"));
        QCOMPARE(shown.initialText, QStringLiteral("3"));
        QCOMPARE(shown.label, QString());
        QCOMPARE(f.mark("М1")->EmptyMarkPositionsCount(), stored);
        // Modified only when the stored count differs from the 3 set above.
        QCOMPARE(f.state().Modified(), stored != 3);
    }

    void hideMarkOnlyRecalculates()
    {
        DocumentWindowFixture f;
        TfrmMain &form = f.form;
        const MainWindowParts &ui = f.ui;
        f.selectMark("М1");
        // Hiding recalculates only: it makes no undo snapshot and does not mark the document
        // modified.
        const int snapshots = f.document().RedoUndo_Count();
        form.UpdateActions();
        QCOMPARE(ui.actMarkMarkAsHidden->text(), QStringLiteral("Пометить как \"скрытая\""));
        f.clock.advance(1000);
        ui.actMarkMarkAsHidden->trigger();
        QVERIFY(f.mark("М1")->IsHidden());
        QVERIFY(!f.state().Modified());
        QCOMPARE(f.document().RedoUndo_Count(), snapshots);
        // Model rows are grid rows minus one, for the header; a hidden mark's name is drawn grey.
        QCOMPARE(ui.dgMarks->model()->index(f.markRow("М1") - 1, 0).data(Qt::ForegroundRole).value<QColor>(),
                 GreyTextColor);
        form.UpdateActions();
        // The command's caption toggles between hiding and unhiding with the mark's state.
        QCOMPARE(ui.actMarkMarkAsHidden->text(), QStringLiteral("Снять метку \"скрытая\""));
        ui.actMarkMarkAsHidden->trigger();
        QVERIFY(!f.mark("М1")->IsHidden());
        QVERIFY(!f.state().Modified());
    }

    void unroundedShownForPartialRoundings_data()
    {
        QTest::addColumn<int>("roundingType");
        QTest::addColumn<bool>("visible");
        // Rounding types 0 and 1 hide the forced-unrounded command; the partial types 2 and 3 show
        // it.
        QTest::newRow("полное") << 0 << false;
        QTest::newRow("отсутствует") << 1 << false;
        QTest::newRow("partial 1") << 2 << true;
        QTest::newRow("partial 2") << 3 << true;
    }

    void unroundedShownForPartialRoundings()
    {
        QFETCH(int, roundingType);
        QFETCH(bool, visible);
        const QByteArray settings = settingsWithRounding(roundingType).toLatin1();
        DocumentWindowFixture f(true, settings.constData());
        f.form.UpdateActions();
        QCOMPARE(f.ui.actForcedUnrounded->isVisible(), visible);
    }

    void markCheckBoxesChangeTheMark()
    {
        // A partial rounding, so that the forced-unrounded command applies.
        DocumentWindowFixture f(true, "[Parameters]\r\nRoundingType=2\r\n");
        const MainWindowParts &ui = f.ui;
        f.selectMark("М1");
        // Selecting the mark sets the check box from its weld presence.
        QVERIFY(ui.actMarkWeldPresense->isChecked());
        QVERIFY(f.mark("М1")->WeldWeight() > 0);
        ui.actMarkWeldPresense->trigger();
        QVERIFY(!f.mark("М1")->WeldPresence());
        // Turning off the weld clears the weld weight at once.
        QCOMPARE(f.mark("М1")->WeldWeight(), 0.0);
        QVERIFY(f.state().Modified());

        ui.actForcedUnrounded->trigger();
        QVERIFY(f.mark("М1")->ForcedUnrounded());
        ui.actForcedUnrounded->trigger();
        QVERIFY(!f.mark("М1")->ForcedUnrounded());
    }

    void helpAddresses_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("address");
        QTest::newRow("manual") << "actManual" << "https://help.example.org/manual";
        QTest::newRow("feedback") << "actFeedBack" << "https://help.example.org/feedback";
        QTest::newRow("site") << "actGoToWeb" << "https://www.example.org/?a=1&b=2";
    }

    void helpAddresses()
    {
        QFETCH(QString, action);
        QFETCH(QString, address);
        DocumentWindowFixture f;
        // The addresses are set after the window is made; UpdateNetModeUI is what applies them to
        // the commands.
        ManualAddress = "https://help.example.org/manual";
        FeedbackAddress = "https://help.example.org/feedback";
        SiteAddress = "https://www.example.org/?a=1&b=2";
        OpenerRecorder opener;
        f.form.UpdateNetModeUI();
        auto *command = f.form.findChild<QAction *>(action);
        QVERIFY(command->isEnabled());
        command->trigger();
        QCOMPARE(opener.calls.size(), 1);
        // The address must be the last argument of the single opener call, and opening it does not
        // modify the document.
        QCOMPARE(opener.calls.first().last(), address);
        QVERIFY(!f.state().Modified());
    }

    void helpCommandWithoutAddressIsDisabled()
    {
        DocumentWindowFixture f;
        ManualAddress = "https://help.example.org/manual";
        // An empty feedback address disables the command but keeps it visible.
        FeedbackAddress.clear();
        f.form.UpdateNetModeUI();
        QVERIFY(f.ui.actManual->isEnabled());
        QVERIFY(!f.ui.actFeedBack->isEnabled());
        QVERIFY(f.ui.actFeedBack->isVisible());
    }

    void siteCaptionShowsTheAddress()
    {
        MainFormFixture f(false);
        SiteAddress = "https://www.example.org/?a=1&b=2";
        // The window is made after SiteAddress is set, because its caption is read when the window
        // is built.
        TfrmMain form;
        const MainWindowParts ui(form);
        // The "&" in the address is doubled to "&&", so Qt shows it as text and not as a mnemonic.
        QCOMPARE(ui.actGoToWeb->text(), QStringLiteral("Посетить https://www.example.org/?a=1&&b=2..."));
        // The third item of the help menu shows that same caption.
        QCOMPARE(itemTexts(menu(form, "Справка")->actions()).at(2), ui.actGoToWeb->text());
    }

    void helpWindowsShownModally()
    {
        DocumentWindowFixture f;
        frmAbout = new TfrmAbout(&f.form);
        frmHistory = new TfrmHistory(&f.form);
        for (QAction *command : {f.ui.actAbout, f.ui.actChangeHistory}) {
            // Each help command must show its dialog modally; accepting it ends the wait.
            QDialog *window = command == f.ui.actAbout ? static_cast<QDialog *>(frmAbout) : frmHistory;
            bool shown = false;
            WhenDialogShown(window, [window, &shown] {
                shown = window->isModal();
                window->accept();
            });
            command->trigger();
            QVERIFY(shown);
        }
        QVERIFY(!f.state().Modified());
        // Only the global pointers are reset; the dialogs are parented to the window.
        frmAbout = nullptr;
        frmHistory = nullptr;
    }
};

QTEST_MAIN(EditingCommandsTest)
#include "tst_editingcommands.moc"
