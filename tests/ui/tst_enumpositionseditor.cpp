/*
 * Drives the position enumeration dialog against a document rebuilt before every test: mark А1 and
 * four others, one of which, В1, already lists its positions by А1. Each test queues its clicks
 * with WhenDialogShown and then calls EditEnumeration, whose result tells whether Apply closed the
 * dialog; the checks after that call read what the mark kept. Widgets are found by object name,
 * rows of the mark's own list are ticked directly, and sources are picked through the combo box
 * popup.
 */
#include "support/DocumentFixture.h"
#include "support/MessageRecorder.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "ui/dialogs/EnumPositionsEditor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace fixtures;

// One dialog serves every test; only the document under it is rebuilt.
class EnumPositionsEditorTest : public QObject {
    Q_OBJECT

private:
    // Shown parent window at a fixed geometry, so the dialog opens over a visible window.
    QWidget mainWindow;
    std::unique_ptr<TSpecification> document = NewDocument();
    // Created once in initTestCase with mainWindow as parent, and reused by every test.
    TfrmEnumPositionsEditor *form = nullptr;
    // Reassigned in init after each Clear, so it always refers to the current test's А1.
    PMark mark = nullptr;  // А1: 1 (т. 2), 2 (т. 1, н. 1)

    template <class T>
    T *child(const QString &name) const
    {
        // Null when no child has that object name; callers dereference it at once.
        return form->findChild<T *>(name);
    }
    QComboBox *sources() const { return child<QComboBox>("cbMarkNames"); }
    QTreeWidget *own() const { return child<QTreeWidget>("lvMarkPosition"); }
    QString preview() const { return child<QLineEdit>("edEnumText")->text(); }
    QCheckBox *inverse() const { return child<QCheckBox>("chbInverseMark"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(QLatin1String(name)); }

    // Each row as "name|second|third", e.g. "1|2|" for a position counted 2 with an empty third
    // column.
    static QStringList rows(const QTreeWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            texts << row->text(0) + "|" + row->text(1) + "|" + row->text(2);
        }
        return texts;
    }

    // Column 0 holds the check box; the preview follows it at once, as the tests read right after
    // ticking.
    void tick(int row, bool ticked) const
    {
        own()->topLevelItem(row)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }

    // Picks a source from the drop-down list, as a user does.
    void chooseSource(const QString &name) const
    {
        const int target = sources()->findText(name);
        // A failed check returns only from this helper; the calling test still stops at its next
        // check.
        QVERIFY(target >= 0);
        // Going through the popup makes the combo box emit activated, which setCurrentIndex alone
        // does not.
        sources()->showPopup();
        QAbstractItemView *view = sources()->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QPoint point = view->visualRect(view->model()->index(target, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        // Waits until the popup has closed, so the pick is handled before the next check runs.
        QTRY_VERIFY(!view->window()->isVisible());
    }

    // In PositionsList order, which for А1 is positions 1 then 2.
    QList<bool> enumeratedFlags() const
    {
        QList<bool> flags;
        for (const auto &markPosition : mark->PositionsList())
            flags << markPosition->IsEnumerated;
        return flags;
    }

private slots:
    void initTestCase()
    {
        mainWindow.setGeometry(100, 80, 900, 700);
        mainWindow.show();
        form = new TfrmEnumPositionsEditor(&mainWindow, document.get());
    }

    void init()
    {
        document->Clear();
        // Б1 shares 1 with swapped counts and 2 with equal ones; its 3 is absent from А1.
        mark = NewMark(*document, QStringLiteral("А1"), 1, {{"1", 2, 0}, {"2", 1, 1}});
        mark->SetEnumerationIsInverse(false);
        NewMark(*document, QStringLiteral("Б1"), 1, {{"1", 0, 2}, {"2", 1, 1}, {"3", 1, 0}});
        // Б2 has exactly А1's positions and counts, so all may be ticked.
        NewMark(*document, QStringLiteral("Б2"), 1, {{"1", 2, 0}, {"2", 1, 1}});
        // В1 already lists by А1, which makes it a source the dialog refuses for А1.
        NewMark(*document, QStringLiteral("В1"), 1, {{"1", 2, 0}})->SetEnumerationMarkName(QStringLiteral("А1"));
        // Г1's position 1 counts 5 and 0, neither equal to nor a swap of А1's 2 and 0, so nothing
        // is common.
        NewMark(*document, QStringLiteral("Г1"), 1, {{"1", 5, 0}, {"7", 1, 0}});
    }

    void readableAtTheDefaultSize()
    {
        // Queued before EditEnumeration, which shows the dialog and returns only once it is
        // closed.
        WhenDialogShown(form, [&] {
            chooseSource(QStringLiteral("Б1"));
            // Checked after picking Б1, so both lists and the preview hold text.
            QVERIFY_READABLE(form);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        form->EditEnumeration(mark);
    }

    void opensWithoutSourceAndCancelLeavesTheMark()
    {
        WhenDialogShown(form, [&] {
            QCOMPARE(form->size(), QSize(594, 467));
            QCOMPARE(form->windowTitle(), QStringLiteral("Перечисление позиций для марки А1"));
            QCOMPARE(child<QLineEdit>("edMarkName")->text(), QStringLiteral("А1"));
            QStringList entries;
            for (int i = 0; i < sources()->count(); ++i)
                entries << sources()->itemText(i);
            // Every other mark of the document, the edited А1 left out.
            QCOMPARE(entries, (QStringList{"Б1", "Б2", "В1", "Г1"}));
            QCOMPARE(sources()->currentIndex(), -1);
            QCOMPARE(own()->topLevelItemCount(), 0);
            QVERIFY(preview().isEmpty());
            QVERIFY(!inverse()->isVisible());
            QVERIFY(!button("btCheckAll")->isEnabled());
            QVERIFY(!button("btResetAll")->isEnabled());
            QVERIFY(!button("btClear")->isEnabled());
            // Apply works without a source; it then clears the mark's enumeration.
            QVERIFY(button("btApply")->isEnabled());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QVERIFY(!form->EditEnumeration(mark));
        QVERIFY(mark->EnumerationMarkName().isEmpty());
    }

    void someCommonPositionsAreListedByName()
    {
        WhenDialogShown(form, [&] {
            chooseSource(QStringLiteral("Б1"));
            // Equal and swapped counts are both common; 3 is the source's only.
            QCOMPARE(rows(own()), (QStringList{"1|2|", "2|1|1"}));
            // The source's own counts, with zero shown as an empty cell.
            QCOMPARE(rows(child<QTreeWidget>("lvEnumMarkPosition")), (QStringList{"1||2", "2|1|1"}));
            QVERIFY(preview().isEmpty());
            tick(0, true);
            QCOMPARE(preview(), QStringLiteral("Поз. 1 по Б1"));
            tick(1, true);
            QCOMPARE(preview(), QStringLiteral("Поз. 1, 2 по Б1"));
            QVERIFY(!inverse()->isVisible());
            button("btApply")->click();
        });
        QVERIFY(form->EditEnumeration(mark));
        QCOMPARE(mark->EnumerationMarkName(), QStringLiteral("Б1"));
        QCOMPARE(enumeratedFlags(), (QList<bool>{true, true}));
    }

    void allPositionsOfBothMarksMayBeMirrored()
    {
        WhenDialogShown(form, [&] {
            chooseSource(QStringLiteral("Б2"));
            tick(0, true);
            QVERIFY(!inverse()->isVisible());
            tick(1, true);
            QCOMPARE(preview(), QStringLiteral("Все позиции по Б2"));
            // Shown only while every position of both marks is ticked; Б2 has exactly А1's two.
            QVERIFY(inverse()->isVisible());
            inverse()->click();
            QCOMPARE(preview(), QStringLiteral("Обратна Б2"));
            tick(1, false);
            QCOMPARE(preview(), QStringLiteral("Поз. 1 по Б2"));
            // Unticking one position hides the option again, yet the click made before stays set
            // and is stored.
            QVERIFY(!inverse()->isVisible());
            tick(1, true);
            button("btApply")->click();
        });
        QVERIFY(form->EditEnumeration(mark));
        QCOMPARE(mark->EnumerationMarkName(), QStringLiteral("Б2"));
        QVERIFY(mark->EnumerationIsInverse());
        QCOMPARE(enumeratedFlags(), (QList<bool>{true, true}));
    }

    void markThatListsByThisOneIsRefused()
    {
        MessageRecorder recorder;
        WhenDialogShown(form, [&] {
            chooseSource(QStringLiteral("Б1"));
            QCOMPARE(own()->topLevelItemCount(), 2);
            chooseSource(QStringLiteral("В1"));
            QCOMPARE(recorder.messages.size(), 1);
            // The refusal drops the source picked before, back to the state of a dialog with none.
            QCOMPARE(sources()->currentIndex(), -1);
            QCOMPARE(own()->topLevelItemCount(), 0);
            QCOMPARE(child<QTreeWidget>("lvEnumMarkPosition")->topLevelItemCount(), 0);
            QVERIFY(preview().isEmpty());
            QVERIFY(!button("btClear")->isEnabled());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QVERIFY(!form->EditEnumeration(mark));
        QCOMPARE(recorder.messages[0].kind, MessageKind::Warning);
        QCOMPARE(recorder.messages[0].text,
                 QStringLiteral("Перечислять позиции для марки А1 по марке В1 нельзя!\r\n\r\n"
                                "M") + QStringLiteral("арка В1 уже имеет позиции, перечисленные по марке А1."));
        // The second sentence opens with a Latin capital, and its place is checked so the text
        // keeps that character.
        QCOMPARE(recorder.messages[0].text.indexOf(QLatin1Char('M')), 56);
    }

    void bulkTicksAndClearingLeaveACancelledMarkAlone()
    {
        mark->SetEnumerationMarkName(QStringLiteral("Б1"));
        mark->GetMarkPositionbyName("1")->IsEnumerated = true;
        WhenDialogShown(form, [&] {
            // An enumeration already set is read in when the dialog opens.
            QCOMPARE(sources()->currentText(), QStringLiteral("Б1"));
            QCOMPARE(preview(), QStringLiteral("Поз. 1 по Б1"));
            button("btCheckAll")->click();
            QCOMPARE(preview(), QStringLiteral("Поз. 1, 2 по Б1"));
            button("btResetAll")->click();
            QCOMPARE(own()->topLevelItem(0)->checkState(0), Qt::Unchecked);
            QCOMPARE(own()->topLevelItem(1)->checkState(0), Qt::Unchecked);
            QVERIFY(preview().isEmpty());
            QVERIFY(button("btClear")->isEnabled());
            button("btClear")->click();
            QCOMPARE(own()->topLevelItemCount(), 0);
            QVERIFY(!button("btClear")->isEnabled());
            QVERIFY(!button("btCheckAll")->isEnabled());
            button("btCancel")->click();
        });
        // Cancel keeps the source and the flags the mark had before, whatever the dialog showed.
        QVERIFY(!form->EditEnumeration(mark));
        QCOMPARE(mark->EnumerationMarkName(), QStringLiteral("Б1"));
        QCOMPARE(enumeratedFlags(), (QList<bool>{true, false}));
    }

    void applyWithoutSourceClearsTheEnumeration()
    {
        mark->SetEnumerationMarkName(QStringLiteral("Б2"));
        mark->GetMarkPositionbyName("2")->IsEnumerated = true;
        WhenDialogShown(form, [&] {
            button("btClear")->click();
            button("btApply")->click();
        });
        QVERIFY(form->EditEnumeration(mark));
        QVERIFY(mark->EnumerationMarkName().isEmpty());
        QCOMPARE(enumeratedFlags(), (QList<bool>{false, false}));
    }

    void sourceWithoutCommonPositionsIsStoredWithNothingEnumerated()
    {
        mark->GetMarkPositionbyName("1")->IsEnumerated = true;
        WhenDialogShown(form, [&] {
            chooseSource(QStringLiteral("Г1"));
            QCOMPARE(own()->topLevelItemCount(), 0);
            // A chosen source enables Clear even with no common positions to list.
            QVERIFY(button("btClear")->isEnabled());
            button("btApply")->click();
        });
        // The source is stored though no position is common, and flags set before are cleared.
        QVERIFY(form->EditEnumeration(mark));
        QCOMPARE(mark->EnumerationMarkName(), QStringLiteral("Г1"));
        QVERIFY(!mark->EnumerationIsInverse());
        QCOMPARE(enumeratedFlags(), (QList<bool>{false, false}));
    }
};

QTEST_MAIN(EnumPositionsEditorTest)
#include "tst_enumpositionseditor.moc"
