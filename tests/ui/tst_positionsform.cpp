/*
 * Tests the position picker TfrmPositions against one shared document and one form, both created
 * in initTestCase under a shown main window. Each test schedules actions with WhenDialogShown.
 * These actions run while GetPositions shows the dialog and close it, and the test then checks the
 * returned string. Cancel returns an empty string. Single mode returns one name. Multiple mode
 * returns the chosen names in list order, joined by CRLF. The form and document are shared, so
 * every test must leave the dialog closed and the four positions in place.
 */
#include "model/Common.h"
#include "support/DocumentFixture.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/ProfilePictures.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace fixtures;

class PositionsFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TSpecification> document = NewDocument();  // outlives the window and its dialog
    QWidget mainWindow;
    TfrmPositions *form = nullptr;

    // Added out of order; the list keeps them in name order: 1, 2, 3, 10.
    void addPositions()
    {
        AddCalculated(*document, MakeUsual(QStringLiteral("10"), 1, 3.77, 1000));
        AddCalculated(*document, MakeBent(QStringLiteral("2"), ProfileKind::BentOneFlange, 6.0, 500));
        AddCalculated(*document, MakeUsual(QStringLiteral("3"), ProfileKind::Sheet, 78.5, 400, 200, QStringLiteral("-10")));
        AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 3.77, 2000));
    }

    // Looked up by object name on every call; if a name changes, findChild returns null and the
    // tests that use it crash.
    QTableWidget *list() const { return form->findChild<QTableWidget *>(QStringLiteral("lvPositions")); }
    QPushButton *applyButton() const { return form->findChild<QPushButton *>(QStringLiteral("BitBtn1")); }

    // The centre of a row's name cell, in viewport coordinates.
    QPoint rowPoint(int row) const { return list()->visualRect(list()->model()->index(row, 0)).center(); }

    // Clicks go to the viewport because item views receive their mouse events there.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rowPoint(row));
    }

    void doubleClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // As the system delivers it: a press and release, then the double click.
        clickRow(row, modifiers);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, modifiers, rowPoint(row));
    }

private slots:
    // The positions are added before the form is built. The owner is shown at a known geometry so
    // that the centring check in captionRowsAndPlacement has a fixed frame.
    void initTestCase()
    {
        addPositions();
        mainWindow.setGeometry(50, 40, 1000, 800);
        mainWindow.show();
        form = new TfrmPositions(&mainWindow, document.get());
    }

    void windowAndColumns()
    {
        // Fixed default size and column widths of 100, 120 and 80.
        QCOMPARE(form->size(), QSize(443, 491));
        QCOMPARE(applyButton()->text(), QStringLiteral("Принять"));
        QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("Отмена"));
        const QStringList captions{QStringLiteral("Позиции"), QStringLiteral("Профиль"), QStringLiteral("Вес")};
        const QList<int> widths{100, 120, 80};
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(list()->horizontalHeaderItem(column)->text(), captions.at(column));
            QCOMPARE(list()->columnWidth(column), widths.at(column));
        }
    }

    // Each scheduled action ends by closing the dialog with Escape, Enter, Return, Apply or
    // Cancel, since GetPositions returns only once the dialog closes.
    void readableAtTheDefaultSize()
    {
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            QTest::keyClick(list(), Qt::Key_Escape);
        });
        form->GetPositions(QStringLiteral("Б1"), QString(), true);
    }

    // With no current name, the title names only the mark. The rows show name, section and weight
    // in name order. Nothing starts selected, so Apply is disabled.
    void captionRowsAndPlacement()
    {
        WhenDialogShown(form, [&] {
            QCOMPARE(form->windowTitle(), QStringLiteral("Выберите позиции для марки Б1"));
            QCOMPARE(list()->rowCount(), 4);
            const QStringList names{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10")};
            const QStringList sections{QStringLiteral("L50x5"), QStringLiteral("гн.L100x4"), QStringLiteral("-10"),
                                       QStringLiteral("L50x5")};
            for (int row = 0; row < 4; ++row) {
                const TPosition *p = document->GetGlobalPosition(row + 1);
                QCOMPARE(list()->item(row, 0)->text(), names.at(row));
                QCOMPARE(list()->item(row, 1)->text(), sections.at(row));
                QCOMPARE(list()->item(row, 2)->text(), FloatToStrBlank(p->Weight));
            }
            QVERIFY(list()->selectedItems().isEmpty());
            QVERIFY(!applyButton()->isEnabled());
            const QRect o = mainWindow.frameGeometry();
            const QRect f = form->frameGeometry();
            // The dialog is centred on its owner's frame using integer halves, so odd widths round
            // down.
            QCOMPARE(f.left(), o.left() + o.width() / 2 - f.width() / 2);
            QCOMPARE(f.top(), o.top() + o.height() / 2 - f.height() / 2);
            QTest::keyClick(list(), Qt::Key_Escape);
        });
        QCOMPARE(form->GetPositions(QStringLiteral("Б1"), QString(), true), QString());
    }

    void singleModeReturnsOneNameWithoutLineBreak_data()
    {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }

    // With false, the dialog is in single mode and the title names the current position 3; the
    // result has no trailing line break.
    void singleModeReturnsOneNameWithoutLineBreak()
    {
        QFETCH(bool, byDoubleClick);
        WhenDialogShown(form, [&] {
            QCOMPARE(form->windowTitle(), QStringLiteral("Изменение позиции 3 для марки Б1"));
            clickRow(0);
            clickRow(2, Qt::ControlModifier);
            // In single mode a Ctrl+click replaces the selection instead of adding to it.
            QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
            if (byDoubleClick) {
                doubleClickRow(3);
            } else {
                clickRow(3);
                QTest::keyClick(list(), Qt::Key_Return);
            }
        });
        QCOMPARE(form->GetPositions(QStringLiteral("Б1"), QStringLiteral("3"), false), QStringLiteral("10"));
    }

    // Rows are picked in the order 3, 0, 1, yet the result follows list order, with CRLF between
    // names and none after the last.
    void multipleModeReturnsNamesInListOrder()
    {
        WhenDialogShown(form, [&] {
            clickRow(3);
            clickRow(0, Qt::ControlModifier);
            clickRow(1, Qt::ControlModifier);
            QTest::keyClick(list(), Qt::Key_Enter);
        });
        QCOMPARE(form->GetPositions(QStringLiteral("Б2"), QString(), true), QStringLiteral("1\r\n2\r\n10"));
    }

    // A double click while two rows are selected leaves the dialog open, and Cancel then returns
    // an empty string.
    void doubleClickWithSeveralSelectedDoesNotApply()
    {
        WhenDialogShown(form, [&] {
            clickRow(0);
            clickRow(1, Qt::ControlModifier);
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(1));
            QVERIFY(form->isVisible());
            QVERIFY(list()->selectionModel()->selectedRows().size() >= 2);
            form->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
        });
        QCOMPARE(form->GetPositions(QStringLiteral("Б2"), QString(), true), QString());
    }

    // Apply becomes enabled once a row is selected; Escape still returns an empty string.
    void cancelReturnsEmptyEvenWithSelection()
    {
        WhenDialogShown(form, [&] {
            clickRow(2);
            QVERIFY(applyButton()->isEnabled());
            QTest::keyClick(list(), Qt::Key_Escape);
        });
        QCOMPARE(form->GetPositions(QStringLiteral("Б2"), QStringLiteral("1"), false), QString());
    }

    // Ctrl+A selects all four rows; the result lists every name in list order.
    void selectAllTakesEveryRow()
    {
        WhenDialogShown(form, [&] {
            QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(list()->selectionModel()->selectedRows().size(), 4);
            applyButton()->click();
        });
        QCOMPARE(form->GetPositions(QStringLiteral("Б3"), QString(), true), QStringLiteral("1\r\n2\r\n3\r\n10"));
    }

    // The list is rebuilt from the positions present at each call, and no earlier selection
    // carries over.
    void listIsRebuiltFromTheCurrentPositions()
    {
        document->ClearGlobalPositions();
        AddCalculated(*document, MakeUsual(QStringLiteral("7"), 1, 3.77, 100));
        WhenDialogShown(form, [&] {
            QCOMPARE(list()->rowCount(), 1);
            QVERIFY(list()->selectedItems().isEmpty());
            QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(list(), Qt::Key_Return);
        });
        const QString result = form->GetPositions(QStringLiteral("Б4"), QString(), true);
        // The four positions are restored before the comparison, so a failing QCOMPARE, which
        // returns early, still leaves them for the next tests.
        document->ClearGlobalPositions();
        addPositions();
        QCOMPARE(result, QStringLiteral("7"));
    }

    // Row 1, the bent profile, draws its section picture 2 pixels into the cell over the base
    // colour; the test compares 16x16 pixels against a picture painted the same way.
    void bentRowShowsItsSectionPicture()
    {
        WhenDialogShown(form, [&] {
            const QRect cell = list()->visualRect(list()->model()->index(1, 1));
            const QImage shown = list()->viewport()->grab().toImage();
            QImage expected(16, 16, shown.format());
            expected.fill(list()->palette().color(QPalette::Base));
            QPainter painter(&expected);
            painter.drawPixmap(0, 0, ProfilePicture(ProfileKind::BentOneFlange));
            painter.end();
            QCOMPARE(shown.copy(cell.left() + 2, cell.top(), 16, 16), expected);
            QTest::keyClick(list(), Qt::Key_Escape);
        });
        form->GetPositions(QStringLiteral("Б1"), QString(), true);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PositionsFormTest)
#include "tst_positionsform.moc"
