/*
 * Drives the marks page of the main window with keys and mouse clicks, and compares what the
 * grids, labels and totals show against the hand-worked document. MarksPageFixture builds the
 * window, with or without the document and with settings chosen per test. The helpers below read
 * grid cells by grid row, where row 0 is the header. A test usually changes the document through
 * the fixture, selects a mark, and then checks texts, colours, the Modified state and undo. Dialog
 * answers are set with AnswerQuery or AnswerPicker before the key or click that opens the dialog,
 * and the fixture's recorder collects the messages shown.
 */
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/DialogAnswers.h"
#include "support/DocumentWindowFixture.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest>

namespace {

// The marks page of the window with the hand-worked document, its weights
// to 0.1 kg as the document has them.
class MarksPageFixture : public DocumentWindowFixture {
public:
    // The document flag is passed on as it is. The metal grouping only reaches the window through
    // the settings text built below.
    explicit MarksPageFixture(bool withDocument = true, bool metalByProfile = true)
        : DocumentWindowFixture(withDocument, settingsText(metalByProfile))
    {
    }

    // The window reads its settings from the file, so the settings a test
    // chose go there.
    static const char *settingsText(bool metalByProfile)
    {
        // The returned pointer must outlive this call, so the text lives in a function-level
        // static. Each call overwrites it, so a pointer from an earlier call then sees the newer
        // text.
        static QByteArray text;
        // For metalByProfile false this gives "[Parameters]", then "MetalSampleByProfile=0", then
        // "RoundingType=1", each line ending in CRLF.
        text = QByteArrayLiteral("[Parameters]\r\nMetalSampleByProfile=") + (metalByProfile ? "1" : "0")
               + "\r\nRoundingType=1\r\n";
        return text.constData();
    }

    // The in-place editor that is open (a closed one lingers until deleted).
    static QLineEdit *openEditor(const TDrawGrid *grid)
    {
        // findChildren also returns editors that were closed but not yet deleted, so only a
        // visible one counts. The result is null when no editor is open.
        for (QLineEdit *editor : grid->findChildren<QLineEdit *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // Types the text into the current cell as a user does, and ends with Enter.
    static void typeIntoCell(TDrawGrid *grid, const QString &text)
    {
        // The first character goes to the grid itself, which opens the in-place editor, and the
        // rest goes into that editor. The text must not be empty, because at(0) needs a character.
        QTest::keyClick(grid, text.at(0).toLatin1());
        QLineEdit *editor = openEditor(grid);
        // QVERIFY returns only from this helper. On failure, the calling test records the failure
        // and carries on with its next line.
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text back once the events have run.
        QCoreApplication::processEvents();
    }
};

// Grid row 1 is the first data row and maps to model row 0. The header takes grid row 0, which is
// why an empty grid reports RowCount 2: the header plus one blank row.
QString cellText(const TDrawGrid *grid, int col, int row)
{
    return grid->model()->index(row - 1, col).data().toString();
}

QColor cellColor(const TDrawGrid *grid, int col, int row)
{
    // Reads the text colour from Qt::ForegroundRole. When the model gives no colour, the result is
    // an invalid QColor, which matches neither grey nor black.
    return grid->model()->index(row - 1, col).data(Qt::ForegroundRole).value<QColor>();
}

QString headerText(const TDrawGrid *grid, int col)
{
    return grid->model()->headerData(col, Qt::Horizontal).toString();
}

// firstCol lets callers skip column 0, which holds the row numbers in the positions grid.
QStringList rowTexts(const TDrawGrid *grid, int row, int firstCol = 0)
{
    QStringList texts;
    for (int col = firstCol; col < grid->model()->columnCount(); ++col)
        texts << cellText(grid, col, row);
    return texts;
}

// Finds a check box on the mark panel by its caption. It returns null when none matches, and
// callers dereference the result directly.
QCheckBox *checkBox(const MainWindowParts &ui, const QString &caption)
{
    for (QCheckBox *box : ui.panMark->findChildren<QCheckBox *>())
        if (box->text() == caption)
            return box;
    return nullptr;
}

// The point is in viewport coordinates, which is where QTest mouse clicks on the grid are sent.
QPoint cellCentre(const TDrawGrid *grid, int col, int row)
{
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

}  // namespace

class MarksGridsTest : public QObject {
    Q_OBJECT

private slots:
    // With no document, every grid keeps a single blank row under its header and every total reads
    // 0. Typing '5' on the count column opens no editor, so the document stays unmodified.
    void emptyDocumentShowsHeadersAndZeros()
    {
        MarksPageFixture page(false);
        const MainWindowParts &ui = page.ui;
        QCOMPARE(ui.dgMarks->RowCount(), 2);
        QCOMPARE(rowTexts(ui.dgMarks, 1), QStringList({"", "", "", ""}));
        QCOMPARE(ui.panMarkName->text(), QStringLiteral("Mарка "));
        QCOMPARE(ui.lblMarkWeight->text(), QStringLiteral("0"));
        QCOMPARE(ui.lblMarkWeldWeight->text(), QStringLiteral("0"));
        QVERIFY(ui.panEnumText->isHidden());
        QCOMPARE(ui.dgMarkPositions->RowCount(), 2);
        QCOMPARE(cellText(ui.dgMarkPositions, 0, 1), QString());
        QCOMPARE(ui.dgMetal->RowCount(), 2);
        for (QLabel *total : {ui.lblSpecWeight1, ui.lblSpecWeldWeight, ui.lblSpecWeight2, ui.lblSpecWeightMetiz})
            QCOMPARE(total->text(), QStringLiteral("0"));
        QCOMPARE(ui.panMetizesHeader->text(), QStringLiteral("Всего: 0"));
        QCOMPARE(ui.lvMetizes->model()->rowCount(), 0);
        // Nothing can be edited in place.
        QTest::keyClick(ui.dgMarks, Qt::Key_Right);
        QCOMPARE(ui.dgMarks->Col(), 1);
        QTest::keyClick(ui.dgMarks, '5');
        QVERIFY(!ui.dgMarks->EditorMode());
        QVERIFY(!page.state().Modified());
    }

    // Several position captions hold CRLF line breaks. Column 0 of the positions grid, the
    // numbering column, has an empty caption.
    void headerCaptions()
    {
        MarksPageFixture page(false);
        const MainWindowParts &ui = page.ui;
        QStringList marks;
        for (int col = 0; col < 4; ++col)
            marks << headerText(ui.dgMarks, col);
        QCOMPARE(marks, QStringList({"Марка", "Кол-во", "Вес, шт.", "Вес, общ."}));
        QStringList positions;
        for (int col = 0; col < 12; ++col)
            positions << headerText(ui.dgMarkPositions, col);
        QCOMPARE(positions, QStringList({"", "Поз.", "Кол-во,\r\nт.", "Кол-во,\r\nн.", "Профиль", "ГОСТ", "Ширина",
                                         "Длина", "Вес,\r\nшт.", "Вес,\r\n общ.", "Металл", "Примечание"}));
        QStringList fasteners;
        for (int col = 0; col < ui.lvMetizes->model()->columnCount(); ++col)
            fasteners << ui.lvMetizes->model()->headerData(col, Qt::Horizontal).toString();
        QCOMPARE(fasteners,
                 QStringList({"Наименование", "ГОСТ", "Кол-во", "Вес, шт.", "Вес, всего", "Примечание"}));
    }

    // RowCount 7 is the header plus six marks. Each total weight is the unit weight times the
    // count, for example 39.4 × 2 = 78.8 for М1, and А1 shows blanks instead of weights.
    void marksGridAndTotalsShowTheDocument()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        QCOMPARE(ui.dgMarks->RowCount(), 7);
        const QList<QStringList> expected = {
            {"А1", "5", "", ""},
            {"Б1", "1", "29.9", "29.9"},
            {"М1", "2", "39.4", "78.8"},
            {"М2", "1", "51.8", "51.8"},
            {"М3", "3", "22.1", "66.3"},
            {"М4", "1", "39.4", "39.4"},
        };
        for (int row = 1; row <= expected.size(); ++row)
            QCOMPARE(rowTexts(ui.dgMarks, row), expected[row - 1]);
        // The hidden mark is listed in grey.
        for (int row = 1; row <= 6; ++row)
            QCOMPARE(cellColor(ui.dgMarks, 0, row), row == 5 ? GreyTextColor : QColor(Qt::black));
        // The expected figures sum only the marks that are not grey: 29.9 + 78.8 + 51.8 + 39.4 =
        // 199.9. Row 5 (66.3) is left out. The next figures agree with 199.9 - 1.7 = 198.2.
        QCOMPARE(ui.lblSpecWeight1->text(), QStringLiteral("199.9"));
        QCOMPARE(ui.lblSpecWeldWeight->text(), QStringLiteral("1.7"));
        QCOMPARE(ui.lblSpecWeight2->text(), QStringLiteral("198.2"));
        QCOMPARE(ui.lblSpecWeightMetiz->text(), QStringLiteral("3.24"));
    }

    void metalGridFollowsTheGrouping_data()
    {
        QTest::addColumn<bool>("byProfile");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("lastRow");
        // The settings flag picks both the caption of column 1 and the order of the rows, so the
        // first and last rows differ between the two groupings.
        QTest::newRow("by steel grade") << false << "Сталь" << QStringList({"Тр.57х3", "C245", "8"})
                                        << QStringList({"-4", "C255", "8.5"});
        QTest::newRow("by section") << true << "ГОСТ или ТУ" << QStringList({"гн.[160x60x4", "ГОСТ 19903-74", "8.5"})
                                    << QStringList({"-10", "ГОСТ 8509-93", "125.6"});
    }

    void metalGridFollowsTheGrouping()
    {
        QFETCH(bool, byProfile);
        MarksPageFixture page(true, byProfile);
        const TDrawGrid *grid = page.ui.dgMetal;
        QTEST(headerText(grid, 1), "caption");
        // The grid has one row per metal entry, plus the header.
        QCOMPARE(grid->RowCount(), page.document().Metal_GetCount() + 1);
        QTEST(rowTexts(grid, 1), "firstRow");
        QTEST(rowTexts(grid, grid->RowCount() - 1), "lastRow");
    }

    void fastenerList()
    {
        MarksPageFixture page;
        // The note is set on fastener index 1 but shows on list item 0, so the list order differs
        // from the stored order. The direct change shows only after RefreshAll, and the "|" in the
        // note is shown as ", ".
        page.form.Specification()->Metiz_GetMetizByIndex(1)->Note = QStringLiteral("с шайбой|оцинк.");
        page.form.RefreshAll();
        const QAbstractItemModel *list = page.ui.lvMetizes->model();
        QCOMPARE(page.ui.panMetizesHeader->text(), QStringLiteral("Всего: 3.24"));
        QCOMPARE(list->rowCount(), 4);
        const auto itemTexts = [list](int index) {
            QStringList texts;
            for (int col = 0; col < list->columnCount(); ++col)
                texts << list->index(index, col).data().toString();
            return texts;
        };
        QCOMPARE(itemTexts(0),
                 QStringList({"anchor M20", "ГОСТ 8509-93", "1", "0.5", "0.5", "с шайбой, оцинк."}));
        // The expected figures agree with 22 × 0.12 = 2.64.
        QCOMPARE(itemTexts(2), QStringList({"Болт М16", "ГОСТ 8509-93", "22", "0.12", "2.64", ""}));
    }

    void markPanelShowsTheSelectedMark()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        page.selectMark(QStringLiteral("М2"));
        QCOMPARE(ui.panMarkName->text(), QStringLiteral("Mарка М2"));
        QCOMPARE(ui.lblMarkWeight->text(), QStringLiteral("51.8"));
        QCOMPARE(ui.lblMarkWeldWeight->text(), QStringLiteral("0.5"));
        QVERIFY(ui.actMarkWeldPresense->isChecked());
        QVERIFY(!ui.panEnumText->isHidden());
        // The enumeration panel is shown only for a mark with enumeration text. Б1 below has none,
        // and the panel is hidden for it.
        QCOMPARE(ui.panEnumText->text(), QStringLiteral("Поз. 1, 3 по М1"));
        QCOMPARE(ui.dgMarkPositions->RowCount(), 6);
        QStringList names;
        for (int row = 1; row <= 5; ++row)
            names << cellText(ui.dgMarkPositions, 0, row) + ":" + cellText(ui.dgMarkPositions, 1, row);
        // Column 0 holds the running row number and column 1 holds the position name, so the
        // fourth row is number 4 but position 6.
        QCOMPARE(names, QStringList({"1:1", "2:3", "3:4", "4:6", "5:10"}));
        // The enumerated positions 1 and 3 are grey.
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(cellColor(ui.dgMarkPositions, 1, row), row <= 2 ? GreyTextColor : QColor(Qt::black));

        page.selectMark(QStringLiteral("Б1"));
        QCOMPARE(ui.lblMarkWeldWeight->text(), QStringLiteral("0"));
        QVERIFY(!ui.actMarkWeldPresense->isChecked());
        QVERIFY(!checkBox(ui, QStringLiteral("На сварку:"))->isChecked());
        QVERIFY(ui.panEnumText->isHidden());

        // Changes made straight to the mark show only when the mark is selected again below.
        page.mark(QStringLiteral("М1"))->SetPseudoMarkCountList(QStringLiteral("2|3"));
        page.mark(QStringLiteral("М1"))->SetForcedUnrounded(true);
        page.selectMark(QStringLiteral("М1"));
        QCOMPARE(ui.panMarkName->text(), QStringLiteral("Mарка М1 c примаркировками"));
        QVERIFY(ui.actForcedUnrounded->isChecked());
        QVERIFY(checkBox(ui, QStringLiteral("Не округлять вес"))->isChecked());
        ui.actForcedUnrounded->setVisible(false);
        // The check box follows the visibility of its action. Hiding actForcedUnrounded hides "Не
        // округлять вес" too.
        QVERIFY(checkBox(ui, QStringLiteral("Не округлять вес"))->isHidden());
        page.selectMark(QStringLiteral("А1"));
        QVERIFY(!ui.actForcedUnrounded->isChecked());
        // A mark without positions: a blank row without a number.
        QCOMPARE(ui.dgMarkPositions->RowCount(), 2);
        // A mark without positions still gets one blank row, with all 12 cells empty, the number
        // cell included.
        QCOMPARE(rowTexts(ui.dgMarkPositions, 1), QStringList(12, QString()));
    }

    void markPositionsColumns()
    {
        MarksPageFixture page;
        PPosition sheet = page.document().FindGlobalPosition(QStringLiteral("3"));
        PPosition bent = page.document().FindGlobalPosition(QStringLiteral("4"));
        bent->Note = QStringLiteral("a|b");
        bent->Profile.Curved.Note = QStringLiteral("X");
        // Direct edits to global positions reach the grid only after Recalculate.
        page.form.Recalculate();
        page.selectMark(QStringLiteral("М2"));
        const TDrawGrid *grid = page.ui.dgMarkPositions;
        // Row 2 is position 3 with counts 1 and 1, so its total weight is 15.7 × 2 = 31.4.
        QCOMPARE(rowTexts(grid, 2, 1), QStringList({"3", "1", "1", "-10", "ГОСТ 8509-93", "200", "1000", "15.7",
                                                    "31.4", "C245", ""}));
        // A zero н. count is shown blank. The curved-profile note comes first, followed by the
        // item note, with its "|" turned into ", ".
        QCOMPARE(rowTexts(grid, 3, 1), QStringList({"4", "1", "", "гн.[160x60x4", "ГОСТ 19903-74", "", "1000", "8.5",
                                                    "8.5", "C255", "X, a, b"}));
        bent->Note.clear();
        sheet->AreaReal = 0.1;
        page.form.Recalculate();
        QCOMPARE(cellText(grid, 11, 3), QStringLiteral("X"));
        // Once AreaReal is set on the sheet, its unit weight in column 8 gets a trailing '*'.
        QVERIFY(cellText(grid, 8, 2).endsWith('*'));
    }

    void missingPositionShowsOnlyItsRow()
    {
        MarksPageFixture page;
        page.selectMark(QStringLiteral("Б1"));
        // Б1 holds 2, 7, 8, 9, 11, 13, 14; position 9 does not exist.
        const TDrawGrid *grid = page.ui.dgMarkPositions;
        // The missing position 9 still takes a row, row 4. That row shows only its running number,
        // 4, in column 0, and the next row carries on with position 11.
        QCOMPARE(cellText(grid, 1, 3), QStringLiteral("8"));
        QCOMPARE(cellText(grid, 0, 4), QStringLiteral("4"));
        QCOMPARE(rowTexts(grid, 4, 1), QStringList(11, QString()));
        QCOMPARE(cellText(grid, 1, 5), QStringLiteral("11"));
    }

    // The mark panel refreshes only when the current row of the marks grid changes. Moving across
    // columns within a row leaves it as it was.
    void panelFollowsRowChangesOnly()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        page.selectMark(QStringLiteral("М1"));
        ui.dgMarks->setFocus();
        // A change the panel has not been told of shows only at the next change of row.
        page.mark(QStringLiteral("М1"))->SetEnumerationText(QStringLiteral("marker"));
        QTest::keyClick(ui.dgMarks, Qt::Key_Right);
        QCOMPARE(ui.dgMarks->Col(), 1);
        QVERIFY(ui.panEnumText->text().isEmpty());
        QTest::keyClick(ui.dgMarks, Qt::Key_Down);
        QCOMPARE(ui.panMarkName->text(), QStringLiteral("Mарка М2"));
        QTest::mouseClick(ui.dgMarks->viewport(), Qt::LeftButton, Qt::NoModifier,
                          cellCentre(ui.dgMarks, 0, page.markRow(QStringLiteral("М1"))));
        QCOMPARE(ui.dgMarks->Row(), page.markRow(QStringLiteral("М1")));
        QCOMPARE(ui.panMarkName->text(), QStringLiteral("Mарка М1"));
        QCOMPARE(ui.panEnumText->text(), QStringLiteral("marker"));
        // The refresh has taken the row change: moving within the row refreshes nothing.
        page.mark(QStringLiteral("М1"))->SetEnumerationText(QStringLiteral("later"));
        QTest::keyClick(ui.dgMarks, Qt::Key_Right);
        QCOMPARE(ui.panEnumText->text(), QStringLiteral("marker"));
    }

    // Typed counts are truncated towards zero and stored without their sign. A comma is read as a
    // decimal separator, text that is not a number gives 0 (shown blank), and values too large
    // clamp to 4294967295.
    void typedMarkCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "7" << 7u << "7";
        QTest::newRow("fraction truncated") << "2.9" << 2u << "2";
        QTest::newRow("negative") << "-3" << 3u << "3";
        QTest::newRow("no number") << "x" << 0u << "";
        QTest::newRow("decimal comma truncated") << "3,5" << 3u << "3";
        QTest::newRow("beyond a count") << "1e20" << 4294967295u << "4294967295";
    }

    void typedMarkCount()
    {
        QFETCH(QString, typed);
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        const int row = page.markRow(QStringLiteral("М1"));
        ui.dgMarks->SetCurrentCell(1, row);
        // The clock is advanced before typing, as in every test here that expects an undo step.
        page.clock.advance(1000);
        MarksPageFixture::typeIntoCell(ui.dgMarks, typed);
        QTEST(page.mark(QStringLiteral("М1"))->Count(), "count");
        QTEST(cellText(ui.dgMarks, 1, row), "shown");
        // The editor opens again on the count as stored.
        QTest::keyClick(ui.dgMarks, Qt::Key_F2);
        QLineEdit *editor = MarksPageFixture::openEditor(ui.dgMarks);
        QVERIFY(editor);
        QTEST(editor->text(), "shown");
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(page.state().Modified());
        QVERIFY(ui.actUndo->isEnabled());
        // The current row stays on М1 after the edit, even though the document was changed.
        QCOMPARE(ui.dgMarks->Row(), row);
    }

    void markCountEditingRecalculates()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        ui.dgMarks->SetCurrentCell(1, page.markRow(QStringLiteral("М2")));
        // The editor starts with the count.
        QTest::keyClick(ui.dgMarks, Qt::Key_F2);
        QLineEdit *editor = MarksPageFixture::openEditor(ui.dgMarks);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1"));
        // Unchanged text is no edit.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!ui.dgMarks->EditorMode());
        QVERIFY(!page.state().Modified());
        MarksPageFixture::typeIntoCell(ui.dgMarks, QStringLiteral("3"));
        // A count of 3 gives a total weight of 51.8 × 3 = 155.4. The specification total becomes
        // 199.9 - 51.8 + 155.4 = 303.5.
        QCOMPARE(cellText(ui.dgMarks, 3, page.markRow(QStringLiteral("М2"))), QStringLiteral("155.4"));
        QCOMPARE(ui.lblSpecWeight1->text(), QStringLiteral("303.5"));
    }

    // The name column (0) and the unit-weight column (2) of the marks grid ignore typed keys.
    // Right still moves the current cell across them.
    void namesAndWeightsAreNotTyped()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        ui.dgMarks->SetCurrentCell(0, 1);
        QTest::keyClick(ui.dgMarks, '5');
        QTest::keyClick(ui.dgMarks, Qt::Key_Right);
        QTest::keyClick(ui.dgMarks, Qt::Key_Right);
        QCOMPARE(ui.dgMarks->Col(), 2);
        QTest::keyClick(ui.dgMarks, '5');
        QVERIFY(!ui.dgMarks->EditorMode());
        QVERIFY(!page.state().Modified());
    }

    void typedMarkPositionCounts_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("countT");
        QTest::addColumn<int>("countN");
        QTest::newRow("т. whole") << 2 << "5" << 5 << 0;
        QTest::newRow("т. keeps its sign") << 2 << "-2" << -2 << 0;
        QTest::newRow("т. no number") << 2 << "x" << 0 << 0;
        // "1.5" is no integer, so the н. count stays 0 and the т. count keeps its original 2.
        QTest::newRow("н. fraction is no integer") << 3 << "1.5" << 2 << 0;
        QTest::newRow("н. whole") << 3 << "4" << 2 << 4;
    }

    void typedMarkPositionCounts()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        page.selectMark(QStringLiteral("М1"));
        // М1: 1 (2, 0), 3 (1, 1), 5 (4, 0).
        ui.dgMarkPositions->SetCurrentCell(col, 1);
        page.clock.advance(1000);
        MarksPageFixture::typeIntoCell(ui.dgMarkPositions, typed);
        const TMarkPosition *markPosition = page.mark(QStringLiteral("М1"))->GetMarkPositionbyName(QStringLiteral("1"));
        QTEST(markPosition->Count_T, "countT");
        QTEST(markPosition->Count_N, "countN");
        QVERIFY(page.state().Modified());
        QVERIFY(ui.actUndo->isEnabled());
        QCOMPARE(ui.dgMarkPositions->Row(), 1);
        // The weights follow at once: 3.8 kg a piece.
        QCOMPARE(cellText(ui.dgMarkPositions, 9, 1), FloatToStrBlank(3.8 * (markPosition->Count_T + markPosition->Count_N)));
    }

    void onlyNameCountsAndSectionCanBeSelected()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        page.selectMark(QStringLiteral("М1"));
        TDrawGrid *grid = ui.dgMarkPositions;
        grid->SetCurrentCell(2, 2);
        // A click on any of these columns leaves the current cell at column 2, row 2.
        for (int col : {0, 6, 8, 9, 11}) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, col, 1));
            QCOMPARE(grid->Col(), 2);
            QCOMPARE(grid->Row(), 2);
        }
        // The count cell stays editable.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->EditorMode());
        QTest::keyClick(MarksPageFixture::openEditor(grid), Qt::Key_Escape);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, 4, 3));
        QCOMPARE(grid->Col(), 4);
        QCOMPARE(grid->Row(), 3);
        // The section column (4) can be selected but not edited, and Right does not move the cell
        // off it.
        QTest::keyClick(grid, '7');
        QVERIFY(!grid->EditorMode());
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->Col(), 4);
    }

    void renameMark_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("warning");
        const QStringList unchanged{"А1", "Б1", "М1", "М2", "М3", "М4"};
        // The answer is trimmed before use, and the list is re-sorted so Б0 comes before Б1. The
        // name check is case-sensitive, so "м1" is a new name that sorts last.
        QTest::newRow("new name, re-sorted") << " Б0 " << false << QStringList({"А1", "Б0", "Б1", "М2", "М3", "М4"})
                                             << "Б0" << "";
        QTest::newRow("name in use") << "М2" << false << unchanged << "М1"
                                     << "Марка с именем \"М2\" уже есть в списке!";
        QTest::newRow("other letter case is another name")
            << "м1" << false << QStringList({"А1", "Б1", "М2", "М3", "М4", "м1"}) << "м1" << "";
        QTest::newRow("same name") << "М1" << false << unchanged << "М1" << "";
        // Blank input and the current name both leave everything as it was, and no warning is
        // shown.
        QTest::newRow("blanks only") << "  " << false << unchanged << "М1" << "";
        QTest::newRow("cancelled") << "М9" << true << unchanged << "М1" << "";
    }

    void renameMark()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cancel);
        QFETCH(QString, current);
        QFETCH(QString, warning);
        MarksPageFixture page;
        TfrmMain &form = page.form;
        const MainWindowParts &ui = page.ui;
        page.selectMark(QStringLiteral("М1"));
        page.clock.advance(1000);
        AnswerQuery(answer, cancel);
        // Return on the marks grid opens the rename query. The answer must already be set, because
        // the query is answered as it opens.
        QTest::keyClick(ui.dgMarks, Qt::Key_Return);
        QCOMPARE(frmQuery->windowTitle(), QStringLiteral("Изменение имени марки"));
        QTEST(page.markNames(), "names");
        QCOMPARE(form.Specification()->Marks_GetMarkByIndex(ui.dgMarks->Row())->Name, current);
        QCOMPARE(ui.panMarkName->text(), QStringLiteral("Mарка ") + current);
        QCOMPARE(page.recorder.messages.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty())
            QCOMPARE(page.recorder.messages.first().text, warning);
        // Modified is set only when the list of names actually changed.
        QCOMPARE(page.state().Modified(), page.markNames() != QStringList({"А1", "Б1", "М1", "М2", "М3", "М4"}));
    }

    void doubleClickOnNameRenames()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        AnswerQuery(QStringLiteral("М9"));
        const QPoint centre = cellCentre(ui.dgMarks, 0, page.markRow(QStringLiteral("А1")));
        // A double-click on the name cell runs the same rename as Return.
        QTest::mouseDClick(ui.dgMarks->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QVERIFY(page.mark(QStringLiteral("М9")));
        QCOMPARE(ui.dgMarks->Row(), page.markRow(QStringLiteral("М9")));
        QVERIFY(page.state().Modified());
    }

    void replaceMarkPosition_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QString>("warning");
        const QStringList unchanged{"1", "3", "5"};
        // Position 8 replaces position 1 and the list is re-sorted. Choosing a position the mark
        // already holds, including position 1 itself, gives a warning and changes nothing.
        QTest::newRow("free position") << "8" << QStringList({"3", "5", "8"}) << "";
        QTest::newRow("held by the mark") << "3" << unchanged << "Выбранная позиция 3 уже есть в марке М1!";
        QTest::newRow("the same position") << "1" << unchanged << "Выбранная позиция 1 уже есть в марке М1!";
        // An empty choice stands for cancelling the picker.
        QTest::newRow("cancelled") << "" << unchanged << "";
    }

    void replaceMarkPosition()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, warning);
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        page.selectMark(QStringLiteral("М1"));
        ui.dgMarkPositions->SetCurrentCell(1, 1);
        page.clock.advance(1000);
        AnswerPicker({chosen});
        // F2 on the name column opens the position picker, where on a count column it opens the
        // in-place editor.
        QTest::keyClick(ui.dgMarkPositions, Qt::Key_F2);
        QCOMPARE(frmPositions->windowTitle(), QStringLiteral("Изменение позиции 1 для марки М1"));
        const TMark *mark = page.mark(QStringLiteral("М1"));
        QTEST(fixtures::MarkPositionNames(*mark), "positions");
        QCOMPARE(page.recorder.messages.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty())
            QCOMPARE(page.recorder.messages.first().text, warning);
        QCOMPARE(page.state().Modified(), chosen == QStringLiteral("8"));
        if (page.state().Modified()) {
            // The counts go with the new position, whose row becomes current.
            QCOMPARE(ui.dgMarkPositions->Row(), 3);
            // The new position keeps the counts of the one it replaced: 2 for т. and a blank for
            // н.
            QCOMPARE(rowTexts(ui.dgMarkPositions, 3, 1).mid(0, 3), QStringList({"8", "2", ""}));
        }
    }

    void insertAndDeleteRunTheCommands()
    {
        MarksPageFixture page;
        const MainWindowParts &ui = page.ui;
        QSignalSpy addMark(ui.actAddNewMark, &QAction::triggered);
        QSignalSpy deleteMark(ui.actMarkDelete, &QAction::triggered);
        QSignalSpy addPositions(ui.actMarkAddPositions, &QAction::triggered);
        QSignalSpy deletePosition(ui.actMarkDeletePosition, &QAction::triggered);
        // Only which keys run the commands is looked at here; what the
        // commands do is tested with them.
        for (QAction *command : {ui.actAddNewMark, ui.actMarkDelete, ui.actMarkAddPositions,
                                 ui.actMarkDeletePosition})
            QObject::disconnect(command, &QAction::triggered, ui.tsMarks, nullptr);
        page.selectMark(QStringLiteral("М1"));
        QTest::keyClick(ui.dgMarks, Qt::Key_Insert);
        QTest::keyClick(ui.dgMarks, Qt::Key_Delete);
        QTest::keyClick(ui.dgMarks, Qt::Key_Delete, Qt::AltModifier);
        // Deleting a mark needs the marks page shown.
        ui.pcMain->setCurrentWidget(ui.tsPositions);
        QTest::keyClick(ui.dgMarks, Qt::Key_Delete);
        ui.pcMain->setCurrentWidget(ui.tsMarks);
        // Of the three Delete presses on the marks grid, only one runs the command.
        QCOMPARE(addMark.count(), 1);
        QCOMPARE(deleteMark.count(), 1);

        ui.dgMarkPositions->SetCurrentCell(2, 1);
        QTest::keyClick(ui.dgMarkPositions, Qt::Key_Insert);
        QTest::keyClick(ui.dgMarkPositions, Qt::Key_Delete);
        // Of the three keys on the positions grid, only one Delete runs the delete command.
        QTest::keyClick(ui.dgMarkPositions, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(addPositions.count(), 1);
        QCOMPARE(deletePosition.count(), 1);
        // Neither key opens the editor of a count cell.
        QVERIFY(!ui.dgMarkPositions->EditorMode());
        QVERIFY(!page.state().Modified());
    }

    void marksGridTagAndHiddenStandardColumn()
    {
        MarksPageFixture page;
        QCOMPARE(page.ui.dgMarks->Tag, 1003);
        // Column 5, the standard, is hidden by width 0, although its text can still be read from
        // the model, as markPositionsColumns does.
        QCOMPARE(page.ui.dgMarkPositions->columnWidth(5), 0);
    }
};

QTEST_MAIN(MarksGridsTest)
#include "tst_marksgrids.moc"
