/*
 * Drives the positions page's grid through a real main window to check its layout, the texts and
 * colours it paints, which cells can be edited, and how typed, pasted and dialog-entered values
 * reach the document. GridFixture opens a new document on the positions page, adds positions
 * through the document and recalculates, then selects cells, sends keys and grabs pictures of the
 * grid's viewport. Most tests are data-driven: each *_data slot fills a table and its twin slot
 * runs once for each row. The dialog tests build the properties dialog or rely on the query dialog
 * parented to the form, answer it from WhenDialogShown, and then send the key that opens it. Grid
 * row 0 is the header, so the position at document index i sits in grid row i + 1.
 */
#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "model/Specification2.h"
#include "support/DocumentFiles.h"
#include "support/DocumentFixture.h"
#include "support/HeldThroughTheFile.h"
#include "support/MainFormFixture.h"
#include "support/ModalDialog.h"
#include "support/ModelFixtures.h"
#include "support/TypeText.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/main/MainForm.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace fixtures;

namespace {

// Light red painted behind the mass and steel cells of a position that has none, whichever row is
// current.
const QColor EmptyCellColor(0xFF, 0xCC, 0xCC);
// Light grey painted behind the other cells of the current row; cells outside it show the
// palette's Base colour.
const QColor CurrentRowGrey(0xF1, 0xF1, 0xF1);

// A new document on the positions page, with the query window the grid asks names with.
class GridFixture {
public:
    // Without a settings file the grid keeps its designed column widths.
    explicit GridFixture(const char *paramsText = "")
        : f(true, paramsText)
    {
        // The query dialog is parented to the form, so Qt deletes it with the form; rename tests
        // answer this dialog through the global frmQuery.
        frmQuery = new TfrmQuery(&f.form);
        f.form.NewFile();
        f.ui.pcMain->setCurrentWidget(f.ui.tsPositions);
        f.form.activateWindow();
        // Tests that type keys first check this flag, since key clicks reach the grid only while
        // the window is active.
        active = QTest::qWaitForWindowActive(&f.form);
        grid = f.ui.dgPositions;
    }
    // The form and its child dialog are destroyed after this body runs, so the global pointer is
    // cleared rather than left pointing at a deleted dialog.
    ~GridFixture() { frmQuery = nullptr; }

    // Positions shown as after loading: calculated and redrawn, the document unmodified.
    template <class... Positions>
    void add(Positions... positions)
    {
        (document().AddGlobalPosition(std::move(positions)), ...);
        // Recalculating after the additions fills in masses, references and repetitions before any
        // test reads the cells.
        f.form.Recalculate();
    }

    TSpecification &document() const { return *f.form.Specification(); }
    // Adds one because grid row 0 is the header; for the sample positions, name "9" at index 7
    // sits in row 8.
    int rowOf(const QString &name) const { return document().GlobalPositionIndex(name) + 1; }
    QString text(const QString &name, int col) const
    {
        // Reads the text through the same cell-text function the grid paints with, so no picture
        // is needed to check a value.
        return PositionCellText(document().FindGlobalPosition(name), col);
    }

    void select(int col, int row)
    {
        // The grid takes the focus first, so the keys sent afterwards go to it; column is set
        // before row.
        grid->setFocus();
        grid->SetCol(col);
        grid->SetRow(row);
    }

    // grab() renders the viewport anew, so this shows what the grid would paint now, not what the
    // screen holds.
    QImage picture() const { return grid->viewport()->grab().toImage(); }
    // The grid's part of what the window shows now, as it was last painted.
    QImage shownPicture() const
    {
        // The viewport's origin is mapped into the top-level window, because grabWindow takes
        // coordinates in that window.
        const QPoint origin = grid->viewport()->mapTo(&f.form, QPoint(0, 0));
        const QSize size = grid->viewport()->size();
        return f.form.screen()
            ->grabWindow(f.form.winId(), origin.x(), origin.y(), size.width(), size.height())
            .toImage();
    }
    // Grid rows count the header but model rows do not, so grid row 1 is model row 0.
    QRect cell(int col, int row) const { return grid->visualRect(grid->model()->index(row - 1, col)); }
    // A point inside the cell that no text reaches.
    QColor background(const QImage &image, int col, int row) const
    {
        // The pixel one step in from the cell's top-left corner lies inside the cell's fill, clear
        // of the grid lines and the text.
        return image.pixelColor(cell(col, row).topLeft() + QPoint(1, 1));
    }

    // The name in the row is painted in the red of a repeated position.
    bool redName(const QImage &image, int row) const
    {
        // Every pixel of the name cell is scanned, since the text's place and width depend on the
        // name and the font.
        const QRect rect = cell(NameCol, row);
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as red only when it is strongly red and weak in green and blue,
                // so antialiased black text and the grey current-row fill do not pass.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    }

    // Types or pastes into the in-place editor that F2 opens and confirms with Enter.
    void typeIntoCell(int col, int row, const QString &typed, bool pasted = false)
    {
        // Selecting moves the focus to the grid, so F2 reaches it and opens the in-place editor on
        // that cell.
        select(col, row);
        QTest::keyClick(grid, Qt::Key_F2);
        // The editor that F2 opens takes the focus, so the focus widget is the QLineEdit to type
        // into.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            PasteKeys(editor);
        } else {
            QTest::keyClicks(editor, typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // What the window shows and holds comes back after a length typed into
    // the position and its undo, and after a save and reopen.
    void verifyHeldThroughTheFile(const QString &name)
    {
        // Takes what the window shows and holds before the later edit, so the undo and the reopen
        // can be compared with it.
        const QStringList held = ShownAndHeld(f);
        f.clock.advance(1000);
        typeIntoCell(5, rowOf(name), "2000");
        // Waits for the in-place editor to close, since it hands its text back only once the key
        // has been handled.
        QTRY_VERIFY(!grid->EditorMode());
        f.ui.actUndo->trigger();
        // The undo drops only the 2000 typed here, so everything must match the state from before
        // it.
        QCOMPARE(ShownAndHeld(f), held);
        // The document is saved under a new name and opened again; the shown values must read back
        // exactly as they were.
        QCOMPARE(ShownAndHeldAfterReopening(f, f.documentPath("typed.tvk")), held);
    }

    MainFormFixture f;
    TDrawGrid *grid = nullptr;
    bool active = false;
};

// Builds a bent position of kind 12 on a "гн.[160x60x4" section, giving the section and the
// position their own notes so the notes column can join them.
std::unique_ptr<TPosition> Bent(const QString &name, const QString &sectionNote, const QString &note)
{
    auto p = MakeBent(name, 12, 8.5, 1000, QStringLiteral("гн.[160x60x4"));
    p->Profile.Curved.Note = sectionNote;
    p->Note = note;
    return p;
}

// A sheet of the given width; a non-zero areaReal makes the mass come from that area instead of
// the width, and the grid then adds a star.
std::unique_ptr<TPosition> Sheet(const QString &name, double width, double areaReal)
{
    auto p = MakeUsual(name, 6, 78.5, 1000, width, QStringLiteral("-10"));
    // For sheet "2": 78.5 × 0.5 = 39.25, shown as "39*"; sheet "3" keeps 0 and counts 78.5 × 0.6 ×
    // 1 = 47.1, shown as "47".
    p->AreaReal = areaReal;
    return p;
}

// Angles, sheets, bent sections, a piece item and a part without steel or mass.
void AddSamplePositions(GridFixture &g)
{
    // Position "9" gets no mass per metre and an empty steel, so its mass and steel cells stay
    // blank.
    auto bare = MakeUsual("9", 1, 0, 1000);
    bare->Profile.Usual.Steel = TSteel();
    g.add(MakeUsual("1", 1, 3.77, 1000), Sheet("2", 1000, 0.5), Sheet("3", 600, 0), Bent("4", "X", "a|b"),
           Bent("5", "X", ""), Bent("6", "", "a"), MakeUsual("7", 13, 0.12, 0, 0, "Болт М16"), std::move(bare));
}

// Weights rounded to tenths, where a length a hair off shows.
const char TenthsRounding[] = "[Parameters]\nRoundingType=1\n";

// An angle of 1 kg/m, a sheet and a bent channel, ten angles in a mark.
void AddMarkedPositions(GridFixture &g)
{
    // Three positions that a mark uses, so a later weight change shows in the marks and in the
    // totals as well.
    g.add(MakeUsual("1", 1, 1, 1000), Sheet("2", 500, 0), MakeBent("3", 12, 8.5, 1000));
    // Ten of "1" and one each of "2" and "3" go into mark "М1".
    NewMark(g.document(), "М1", 1, {{"1", 10, 0}, {"2", 1, 0}, {"3", 1, 0}});
    g.f.form.Recalculate();
}

}  // namespace

class PositionsGridTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the designed layout: ten columns, their widths and captions, the header row's height,
    // and the grid taking the focus again when its page comes back.
    void gridLayout()
    {
        GridFixture g(nullptr);
        QCOMPARE(g.grid->ColCount(), 10);
        QCOMPARE(g.grid->Tag, 1001);
        const QList<int> widths = {26, 84, 125, 126, 58, 57, 68, 86, 98, 59};
        QStringList captions;
        for (int col = 0; col < 10; ++col) {
            QCOMPARE(g.grid->columnWidth(col), widths[col]);
            captions << PositionsGridCaption(col);
        }
        QCOMPARE(captions, QStringList({"", "Поз.", "Профиль", "ГОСТ", "Ширина", "Длина", "Масса", "Сталь",
                                        "Примечание", "Ссылок"}));
        // Row 0 is the header row; its height is part of the designed layout.
        QCOMPARE(g.grid->rowHeight(0), 18);

        // The focus is moved to the tab widget on another page, so the later check shows that the
        // grid takes it back when its page is shown again.
        g.f.ui.pcMain->setCurrentWidget(g.f.ui.tsMarks);
        g.f.ui.pcMain->setFocus();
        g.f.ui.pcMain->setCurrentWidget(g.f.ui.tsPositions);
        QVERIFY(g.grid->hasFocus());
    }

    void settingsGiveTheColumnWidths()
    {
        // Settings give the widths of columns 0 and 8; column 9 is checked too, though the
        // settings name no width for it.
        GridFixture g("[GUI]\nPositionColWidth0=30\nPositionColWidth8=200\n");
        QCOMPARE(g.grid->columnWidth(0), 30);
        QCOMPARE(g.grid->columnWidth(8), 200);
        QCOMPARE(g.grid->columnWidth(9), 60);
    }

    void rowsFollowTheDocument()
    {
        GridFixture g;
        // An empty document still shows the header and one blank row, hence 2.
        QCOMPARE(g.grid->RowCount(), 2);
        AddSamplePositions(g);
        QCOMPARE(g.grid->RowCount(), 9);
        QCOMPARE(g.text("1", 1), QStringLiteral("1"));
        // Eight sample positions take rows 1 to 8, and "9" is the last of them.
        QCOMPARE(g.rowOf("9"), 8);

        // The last row is made current before its position is deleted, so the check below shows
        // where the current row goes.
        g.select(5, 8);
        g.document().DeleteGlobalPosition(8);
        g.f.form.RefreshAll();
        QCOMPARE(g.grid->RowCount(), 8);
        // After the refresh the grid has one row fewer, and the current row moves up to the new
        // last row, 7.
        QCOMPARE(g.grid->Row(), 7);

        g.f.form.CloseFile();
        // Closing the file leaves only the header and the blank row.
        QCOMPARE(g.grid->RowCount(), 2);
    }

    void shownTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("shown");
        // Each row names a sample position, a column and the exact text the grid shows in that
        // cell.
        QTest::newRow("angle section") << "1" << 2 << "L50x5";
        QTest::newRow("angle standard") << "1" << 3 << "ГОСТ 8509-93";
        QTest::newRow("angle has no width") << "1" << 4 << "";
        QTest::newRow("angle length") << "1" << 5 << "1000";
        // 3.77 kg/m × 1 m = 3.77, shown rounded as "4".
        QTest::newRow("angle mass") << "1" << 6 << "4";
        QTest::newRow("angle steel") << "1" << 7 << "C245";
        QTest::newRow("used nowhere") << "1" << 9 << "";
        QTest::newRow("sheet width") << "2" << 4 << "1000";
        QTest::newRow("sheet with real area") << "2" << 6 << "39*";
        QTest::newRow("sheet without real area") << "3" << 6 << "47";
        QTest::newRow("bent section") << "4" << 2 << "гн.[160x60x4";
        QTest::newRow("bent standard") << "4" << 3 << "ГОСТ 19903-74";
        QTest::newRow("bent steel") << "4" << 7 << "C255";
        // The section note "X" comes first, then the position note "a|b" split at the bar, all
        // joined with ", ".
        QTest::newRow("bent notes") << "4" << 8 << "X, a, b";
        QTest::newRow("bent note alone") << "5" << 8 << "X";
        QTest::newRow("bent without own note") << "6" << 8 << "a";
        // The piece item's mass is shown with its decimals, 0.12, while the angle's 3.77 is
        // rounded to "4".
        QTest::newRow("piece item mass") << "7" << 6 << "0.12";
        QTest::newRow("piece item has no length") << "7" << 5 << "";
        QTest::newRow("no mass") << "9" << 6 << "";
        QTest::newRow("no steel") << "9" << 7 << "";
    }

    void shownTexts()
    {
        QFETCH(QString, name);
        QFETCH(int, col);
        QFETCH(QString, shown);
        GridFixture g;
        AddSamplePositions(g);
        // A new fixture for each row, so the cells of one row do not depend on another.
        QCOMPARE(g.text(name, col), shown);
    }

    void referencesCountTheMarks()
    {
        GridFixture g;
        AddSamplePositions(g);
        TSpecification *document = g.f.form.Specification();
        // Two marks that each use position "1" once, so its references cell must count 2.
        for (const char *mark : {"М1", "М2"}) {
            document->Marks_Add(mark);
            document->Marks_GetMarkByName(mark)->AddPosition("1");
        }
        g.f.form.Recalculate();
        QCOMPARE(g.text("1", 9), QStringLiteral("2"));
    }

    void emptyMassAndSteelShowLightRed()
    {
        GridFixture g;
        AddSamplePositions(g);
        const int bare = g.rowOf("9");
        const int angle = g.rowOf("1");
        const QColor window = g.grid->palette().color(QPalette::Base);
        // The current row is first the bare position, then the angle, so each case shows that the
        // light red wins over the current row's grey.
        for (int current : {bare, angle}) {
            g.select(1, current);
            const QImage image = g.picture();
            QCOMPARE(g.background(image, 6, bare), EmptyCellColor);
            QCOMPARE(g.background(image, 7, bare), EmptyCellColor);
            // The angle's mass is filled, so only being the current row changes its background.
            QCOMPARE(g.background(image, 6, angle), current == angle ? CurrentRowGrey : window);
            // The notes cell of the bare row holds nothing, yet it is not painted light red: only
            // mass and steel are.
            QCOMPARE(g.background(image, 8, bare), current == bare ? CurrentRowGrey : window);
        }
        // A mass of a star alone is shown, so it is not empty.
        const QImage image = g.picture();
        QCOMPARE(g.background(image, 6, g.rowOf("2")), window);
    }

    void repeatedContentShowsNamesInRed()
    {
        GridFixture g;
        // "1" and "2" share the same section, mass per metre and length, so both repeat; "3"
        // differs in mass per metre.
        g.add(MakeUsual("1", 1, 3.77, 1000), MakeUsual("2", 1, 3.77, 1000), MakeUsual("3", 1, 4.81, 1000));
        g.select(5, 1);
        const QImage image = g.picture();
        QVERIFY(g.redName(image, 1));
        QVERIFY(g.redName(image, 2));
        QVERIFY(!g.redName(image, 3));
    }

    // A file of another program may hold names that are equal once trimmed,
    // as the file is read: an edit that ends a repetition repaints the row of
    // the position that repeated, not the first row of its name.
    void editEndingARepetitionRepaintsTheRowOfThePositionItself()
    {
        GridFixture g;
        QVERIFY(g.active);
        // A document is built apart from the form and saved, so its file can be changed before the
        // form opens it.
        auto written = NewDocument();
        written->AddGlobalPosition(MakeUsual("10", 1, 3.77, 500));
        written->AddGlobalPosition(MakeUsual("11", 1, 3.77, 1000));
        written->AddGlobalPosition(MakeUsual("12", 1, 3.77, 1000));
        const QString path = g.f.documentPath(QStringLiteral("foreign.tvk"));
        QVERIFY(written->SaveToFile(path));
        QByteArray text = InflatedFile(path);
        QVERIFY(text.contains("name=\"11\""));
        // Renames "11" to " 10" in the stored text, so the file holds a name that equals "10" only
        // once trimmed.
        QVERIFY(WriteCompressed(path, text.replace("name=\"11\"", "name=\" 10\"")));
        QVERIFY(g.f.form.OpenDocument(path));
        // On reading, the name is trimmed to "10"; GetGlobalPosition counts from 1 like the grid's
        // rows, so this is the second "10" in row 2.
        QCOMPARE(g.document().GetGlobalPosition(2)->Name, QStringLiteral("10"));
        g.f.ui.pcMain->setCurrentWidget(g.f.ui.tsPositions);
        // The steel cell of "12" in row 3 is made current, so the cut below clears that position's
        // steel.
        g.select(SteelCol, 3);
        // Brings the form's actions up to date for the new current cell before the shortcut is
        // pressed.
        g.f.form.UpdateActions();
        // The second "10" and "12" have equal section, mass per metre and length, so both names
        // show red; the first "10" is 500 long and differs.
        QTRY_VERIFY(g.redName(g.shownPicture(), 2));
        QVERIFY(g.redName(g.shownPicture(), 3));

        // The steel grade of 12 cut: 12 and the second 10 no longer repeat
        // each other. The grid keeps the focus, and paints what it is told.
        QTest::keyClick(g.grid, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        // The cut removes the steel, so the cell reads empty and 12 differs from the second 10.
        QVERIFY(g.text("12", SteelCol).isEmpty());
        // The duplicate flag belongs to the position in row 2, not to the first position named
        // "10".
        QVERIFY(!g.document().GetGlobalPosition(2)->HasDuplicate);
        // What the grid has painted once it painted the edit, not a picture
        // painted anew.
        QTRY_VERIFY(!g.redName(g.shownPicture(), 3));
        QVERIFY(!g.redName(g.shownPicture(), 2));
    }

    void withoutPositionsNothingIsShownOrEdited()
    {
        GridFixture g;
        // Spies on the add and delete commands and the query dialog, to prove that none of the
        // keys below started them.
        QSignalSpy added(g.f.ui.actAddNewPosition, &QAction::triggered);
        QSignalSpy deleted(g.f.ui.actDeletePosition, &QAction::triggered);
        QSignalSpy asked(frmQuery, &QDialog::finished);
        // The name, width and length columns are tried, since each of them can be edited once a
        // position exists.
        for (int col : {1, 4, 5}) {
            g.select(col, 1);
            QVERIFY(!g.grid->Editing());
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_F2, Qt::Key_Insert, Qt::Key_Delete})
                QTest::keyClick(g.grid, key);
            // The editor must not open, whichever key was pressed.
            QVERIFY(!g.grid->EditorMode());
        }
        QCOMPARE(added.count(), 0);
        QCOMPARE(deleted.count(), 0);
        QCOMPARE(asked.count(), 0);
        // Nothing may mark the document as modified.
        QVERIFY(!g.f.state().Modified());

        // The fixed cell of the empty row carries no number.
        const QImage image = g.picture();
        // The fixed first cell of the blank row; if every pixel across its middle matches its
        // top-left corner, no digit was painted there.
        const QRect rowNumber = g.cell(0, 1);
        const QColor face = image.pixelColor(rowNumber.topLeft());
        for (int x = rowNumber.left(); x <= rowNumber.right(); ++x)
            QCOMPARE(image.pixelColor(x, rowNumber.center().y()), face);
    }

    void editableCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("editable");
        // Only a sheet's width can be typed; an angle or a bent section takes its width from the
        // section.
        QTest::newRow("sheet width") << "2" << 4 << true;
        QTest::newRow("angle width") << "1" << 4 << false;
        QTest::newRow("bent width") << "4" << 4 << false;
        QTest::newRow("angle length") << "1" << 5 << true;
        QTest::newRow("bent length") << "4" << 5 << true;
        // The piece item, kind 13, has no length to edit.
        QTest::newRow("piece item length") << "7" << 5 << false;
        QTest::newRow("name") << "1" << 1 << false;
        QTest::newRow("section") << "1" << 2 << false;
        QTest::newRow("mass") << "1" << 6 << false;
        QTest::newRow("references") << "1" << 9 << false;
    }

    void editableCells()
    {
        QFETCH(QString, name);
        QFETCH(int, col);
        QFETCH(bool, editable);
        GridFixture g;
        AddSamplePositions(g);
        g.select(col, g.rowOf(name));
        QCOMPARE(g.grid->Editing(), editable);
        // Opens the editor through QAbstractItemView::edit, past the grid's key handling, so
        // EditorMode shows whether the grid itself lets the cell be edited.
        static_cast<QAbstractItemView *>(g.grid)->edit(g.grid->currentIndex());
        QCOMPARE(g.grid->EditorMode(), editable);
    }

    void bentPositionWithPieceItemLeftoverKeepsItsLength()
    {
        GridFixture g;
        auto p = MakeBent("1", 12, 8.5, 1000);
        // The kind 13 that the sample's piece item has is put into the Usual sub-record of a bent
        // position; the length stays editable.
        p->Profile.Usual.Kind = 13;
        g.add(std::move(p));
        g.select(5, 1);
        QVERIFY(g.grid->Editing());
    }

    void typedLengthsAndWidths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("mass");
        // 3.77 kg/m × 2 m = 7.54, shown as "8".
        QTest::newRow("length") << "1" << 5 << "2000" << "2000" << "8";
        // The sign is dropped: 250 mm gives 3.77 × 0.25 = 0.94, shown as "1".
        QTest::newRow("negative length") << "1" << 5 << "-250" << "250" << "1";
        // Text that is no number leaves the length and the mass blank, yet the edit still counts
        // as a change.
        QTest::newRow("no number") << "1" << 5 << "abc" << "" << "";
        QTest::newRow("decimal comma") << "1" << 5 << "2400,5" << "2400.5" << "9";
        // Sheet "3" at 500 mm: 78.5 × 0.5 × 1 = 39.25, shown as "39".
        QTest::newRow("sheet width") << "3" << 4 << "500" << "500" << "39";
    }

    void typedLengthsAndWidths()
    {
        QFETCH(QString, name);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, mass);
        GridFixture g;
        QVERIFY(g.active);
        AddSamplePositions(g);
        g.f.clock.advance(1000);
        // The undo count is taken before the edit, so the last check can show that one edit adds
        // exactly one undo step.
        const int undoSteps = g.f.form.Specification()->RedoUndo_Count();
        g.typeIntoCell(col, g.rowOf(name), typed);
        // The editor hands its text back once the key has been handled.
        QTRY_VERIFY(!g.grid->EditorMode());
        QCOMPARE(g.text(name, col), shown);
        QCOMPARE(g.text(name, 6), mass);
        QVERIFY(g.f.state().Modified());
        // One typed value is one step, so a single undo reverts it.
        QCOMPARE(g.f.form.Specification()->RedoUndo_Count(), undoSteps + 1);
    }

    // However a decimal comma reaches the cell's editor, the editor shows the
    // point at once and the cell stores the number the user meant.
    void decimalCommaInTheEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("mass");
        // 3.77 × 2.4005 = 9.05, shown as "9".
        QTest::newRow("length typed") << "1" << 5 << "typed" << "2400,5" << "2400.5" << 2400.5 << "9";
        // Sheet "3" at 250.5 mm: 78.5 × 0.2505 = 19.66, shown as "20".
        QTest::newRow("sheet width typed") << "3" << 4 << "typed" << "250,5" << "250.5" << 250.5 << "20";
        // A comma typed on the grid opens the editor with it as the first character; the rest is
        // then typed into the editor.
        QTest::newRow("comma opens the editor") << "1" << 5 << "first key" << ",5" << ".5" << 0.5 << "1";
        QTest::newRow("length pasted") << "1" << 5 << "pasted" << "2400,5" << "2400.5" << 2400.5 << "9";
        QTest::newRow("sheet width pasted") << "3" << 4 << "pasted" << "250,5" << "250.5" << 250.5 << "20";
    }

    void decimalCommaInTheEditor()
    {
        QFETCH(QString, name);
        QFETCH(int, col);
        QFETCH(QString, how);
        QFETCH(QString, text);
        GridFixture g;
        QVERIFY(g.active);
        AddSamplePositions(g);
        g.select(col, g.rowOf(name));
        // The first character goes to the grid itself and is taken off the text, so only the rest
        // is typed into the editor that it opened.
        if (how == QLatin1String("first key")) {
            QTest::keyClicks(g.grid, text.left(1));
            text.remove(0, 1);
        } else {
            QTest::keyClick(g.grid, Qt::Key_F2);
        }
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        if (how == QLatin1String("pasted")) {
            QGuiApplication::clipboard()->setText(text);
            PasteKeys(editor);
        } else {
            QTest::keyClicks(editor, text);
        }
        // QTEST compares the editor's text with the "edited" column, so the comma must already
        // have turned into a point.
        QTEST(editor->text(), "edited");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!g.grid->EditorMode());
        const TPosition *p = g.document().FindGlobalPosition(name);
        // Column 4 is the width and column 5 the length, so the stored field is chosen by the
        // column edited.
        QTEST(col == 4 ? p->Width : p->Length, "stored");
        QTEST(g.text(name, 6), "mass");
        QVERIFY(g.f.state().Modified());
    }

    // A number typed or pasted with more digits than the file keeps, or at
    // the ends of its range, is stored as the file reads it back: what the
    // grids show after the edit stays through an undo of a later step and
    // through a save and reopen.
    void typedAmountsHoldThroughTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");
        // Shows 1350: the weight must not be 1.3 at first and 1.4 once reopened.
        QTest::newRow("length of 17 digits") << "1" << 5 << "1349.9999999999998" << false;
        QTest::newRow("the same pasted") << "1" << 5 << "1349.9999999999998" << true;
        QTest::newRow("sheet width of 17 digits") << "2" << 4 << "1000.0000000000001" << false;
        QTest::newRow("just above the lower limit") << "1" << 5 << "0.0000010000000000000002" << false;
        QTest::newRow("the largest double") << "1" << 5 << "1.7976931348623157e308" << true;
        QTest::newRow("tiny in exponent form") << "2" << 5 << "1.2345678901234567e-5" << true;
    }

    void typedAmountsHoldThroughTheFile()
    {
        QFETCH(QString, name);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        // Weights are rounded to tenths, so a stored length that differs by a hair from what is
        // read back would change a shown weight.
        GridFixture g(TenthsRounding);
        QVERIFY(g.active);
        AddMarkedPositions(g);
        g.f.clock.advance(1000);
        g.typeIntoCell(col, g.rowOf(name), text, pasted);
        QTRY_VERIFY(!g.grid->EditorMode());
        QVERIFY(g.f.state().Modified());
        g.verifyHeldThroughTheFile(name);
    }

    // The same for the numbers typed into the position properties dialog.
    void propertiesAmountsHoldThroughTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::newRow("weight of a catalogue section") << "1" << "edWeight" << "1234567890123.4567";
        QTest::newRow("height of a bent section") << "3" << "edHeight" << "12345678901234567";
        QTest::newRow("sheet weight of a bent section") << "3" << "edWeightListMetal" << "1234567890123.4567";
    }

    void propertiesAmountsHoldThroughTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, edit);
        QFETCH(QString, text);
        GridFixture g(TenthsRounding);
        QVERIFY(g.active);
        // The properties dialog is parented to the form, so Qt deletes it with the form; the
        // global pointer is cleared once the dialog has been answered.
        frmProfile = new TfrmProfile(&g.f.form);
        AddMarkedPositions(g);
        g.f.clock.advance(1000);
        // Column 2 is the section column, where Return opens the properties dialog.
        g.select(2, g.rowOf(name));
        WhenDialogShown(frmProfile, [&] {
            auto *numberEdit = frmProfile->findChild<QLineEdit *>(edit);
            numberEdit->clear();
            QTest::keyClicks(numberEdit, text);
            // The edit must keep every digit typed, so the value stored is the one that reaches
            // the file.
            QCOMPARE(numberEdit->text(), text);
            QTest::mouseClick(frmProfile->findChild<QPushButton *>("btApply"), Qt::LeftButton);
        });
        // Return on the section cell opens the dialog; the handler above fills it and applies
        // before the key returns.
        QTest::keyClick(g.grid, Qt::Key_Return);
        frmProfile = nullptr;
        QVERIFY(g.f.state().Modified());
        // The dialog took the activation, so the main window is made active again before keys are
        // typed into the grid.
        g.f.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g.f.form));
        g.verifyHeldThroughTheFile(name);
    }

    void editorStartsWithTheStoredValue()
    {
        GridFixture g;
        QVERIFY(g.active);
        AddSamplePositions(g);
        g.select(5, g.rowOf("1"));
        // F2 opens the length editor of the angle, holding the stored 1000.
        QTest::keyClick(g.grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1000"));
        // Escape closes the editor without storing, so the document stays unmodified.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!g.f.state().Modified());

        g.select(4, g.rowOf("2"));
        // On a sheet's width cell, Return opens the editor as well, holding the stored width of
        // 1000.
        QTest::keyClick(g.grid, Qt::Key_Return);
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1000"));
    }

    void rename_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("modified");
        const QStringList unchanged = {"1", "3", "12"};
        // A key of 0 in this table stands for a double click on the name cell.
        QTest::newRow("new name") << int(Qt::Key_Return) << "2" << QStringList({"1", "2", "3"}) << "" << true;
        // Blanks are trimmed, and "20" is listed after "3", so the renamed position moves to row
        // 3.
        QTest::newRow("F2, blanks trimmed") << int(Qt::Key_F2) << " 20 " << QStringList({"1", "3", "20"}) << ""
                                            << true;
        QTest::newRow("double click") << 0 << "2" << QStringList({"1", "2", "3"}) << "" << true;
        // " 12 " trims to the current name, so nothing changes and the document stays unmodified.
        QTest::newRow("same name in blanks") << int(Qt::Key_Return) << " 12 " << unchanged << "" << false;
        QTest::newRow("empty") << int(Qt::Key_Return) << "   " << unchanged << "" << false;
        // A null text makes the handler press Escape in the query dialog.
        QTest::newRow("cancelled") << int(Qt::Key_Return) << QString() << unchanged << "" << false;
        // A name that another position holds is refused with this warning, and the names stay as
        // they were.
        QTest::newRow("name in use") << int(Qt::Key_Return) << "3" << unchanged
                                     << "Позиция с именем \"3\" уже есть в списке!" << false;
    }

    void rename()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QString, warning);
        QFETCH(bool, modified);
        GridFixture g;
        QVERIFY(g.active);
        // Names listed in the order "1", "3", "12" show that "12" sorts after "3".
        g.add(MakeUsual("1", 1, 3.77, 1000), MakeUsual("3", 1, 4.81, 1000), MakeUsual("12", 1, 4.81, 2000));
        g.select(1, g.rowOf("12"));

        QString caption;
        QString initial;
        // The handler runs when the query dialog is shown, records its title and starting text,
        // and then answers it.
        WhenDialogShown(frmQuery, [&] {
            caption = frmQuery->windowTitle();
            auto *edit = frmQuery->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            initial = edit->text();
            // A null text means cancelling: Escape closes the dialog, and nothing is typed.
            if (typed.isNull()) {
                QTest::keyClick(edit, Qt::Key_Escape);
                return;
            }
            edit->clear();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The same dialog is reached with Return, with F2, or with a double click at the centre of
        // the name cell.
        if (key)
            QTest::keyClick(g.grid, Qt::Key(key));
        else
            QTest::mouseDClick(g.grid->viewport(), Qt::LeftButton, {}, g.cell(1, g.rowOf("12")).center());

        QCOMPARE(caption, QStringLiteral("Изменение имени позиции"));
        QCOMPARE(initial, QStringLiteral("12"));
        QStringList shown;
        // The names are read back in row order, from row 1 to the last row, through
        // GetGlobalPosition, which counts from 1 like the grid.
        for (int row = 1; row < g.grid->RowCount(); ++row)
            shown << g.text(g.document().GetGlobalPosition(row)->Name, 1);
        QCOMPARE(shown, names);
        QCOMPARE(g.f.state().Modified(), modified);
        QStringList warnings;
        // Every message recorded during the test is gathered, so an unexpected warning also fails
        // the check.
        for (const auto &message : std::as_const(g.f.recorder.messages))
            warnings << message.text;
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList({warning}));
        // After a rename the current row follows the position: " 20 " is at index 2 of {"1", "3",
        // "20"}, so row 3.
        if (modified)
            QCOMPARE(g.grid->Row(), names.indexOf(typed.trimmed()) + 1);
    }

    void renamedPositionLeavesTheMarks()
    {
        GridFixture g;
        QVERIFY(g.active);
        g.add(MakeUsual("1", 1, 3.77, 1000), MakeUsual("2", 1, 4.81, 1000));
        TSpecification *document = g.f.form.Specification();
        document->Marks_Add("М1");
        PMark mark = document->Marks_GetMarkByName("М1");
        // Both positions go into mark "М1", so "1" shows one reference before the rename.
        mark->AddPosition("1");
        mark->AddPosition("2");
        g.f.form.Recalculate();
        QCOMPARE(g.text("1", 9), QStringLiteral("1"));

        g.select(1, g.rowOf("1"));
        WhenDialogShown(frmQuery, [&] {
            auto *edit = frmQuery->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            edit->setText(QStringLiteral("5"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // F2 on the name cell opens the query dialog, which the handler answers with "5".
        QTest::keyClick(g.grid, Qt::Key_F2);

        // After the rename the mark keeps only "2", and the renamed position shows no references.
        QCOMPARE(MarkPositionNames(*mark), QStringList({"2"}));
        QCOMPARE(g.text("5", 9), QString());
        QCOMPARE(g.grid->Row(), g.rowOf("5"));
    }

    void propertiesDialog_data()
    {
        QTest::addColumn<bool>("bent");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("apply");
        // Each column opens the dialog on its own page: section and standard on page 0, steel on
        // 1, notes on 2.
        QTest::newRow("section column") << false << 2 << 0 << true;
        QTest::newRow("standard column") << false << 3 << 0 << true;
        QTest::newRow("steel of a catalogue section") << false << 7 << 1 << true;
        QTest::newRow("steel of a bent section") << true << 7 << 1 << true;
        QTest::newRow("notes column") << false << 8 << 2 << true;
        // Cancelling must leave the steel, the notes and the modified flag as they were.
        QTest::newRow("cancelled") << false << 7 << 1 << false;
    }

    void propertiesDialog()
    {
        QFETCH(bool, bent);
        QFETCH(int, col);
        QFETCH(int, page);
        QFETCH(bool, apply);
        GridFixture g;
        QVERIFY(g.active);
        frmProfile = new TfrmProfile(&g.f.form);
        auto owned = bent ? MakeBent("4", 12, 8.5, 1000) : MakeUsual("4", 1, 3.77, 1000);
        PPosition p = owned.get();
        p->Note = QStringLiteral("низ|верх");
        g.add(std::move(owned));
        // The profile is copied before the dialog, so both steel sub-records can be compared with
        // it afterwards.
        const TProfile before = p->Profile;
        g.select(col, 1);

        QString caption;
        int shownPage = -1;
        QStringList shownNotes;
        // The handler records the title, the page shown and the notes list, sets the steel to
        // C345, then applies or cancels.
        WhenDialogShown(frmProfile, [&] {
            caption = frmProfile->windowTitle();
            shownPage = frmProfile->findChild<QTabWidget *>(QStringLiteral("pcProperties"))->currentIndex();
            auto *notes = frmProfile->findChild<QListWidget *>(QStringLiteral("lbPosNotes"));
            for (int i = 0; i < notes->count(); ++i)
                shownNotes << notes->item(i)->text();
            frmProfile->findChild<QLineEdit *>(QStringLiteral("edSteelName"))->setText(QStringLiteral("C345"));
            QTest::mouseClick(frmProfile->findChild<QPushButton *>(apply ? "btApply" : "btCancel"), Qt::LeftButton);
        });
        // Return on the selected cell opens the properties dialog; the handler answers it before
        // the key returns.
        QTest::keyClick(g.grid, Qt::Key_Return);
        frmProfile = nullptr;

        QCOMPARE(caption, QStringLiteral("Свойства позиции 4"));
        QCOMPARE(shownPage, page);
        // The notes are listed sorted, "верх" before "низ", not in their stored order.
        QCOMPARE(shownNotes, QStringList({"верх", "низ"}));
        QCOMPARE(g.f.state().Modified(), apply);
        QCOMPARE(g.text("4", 7), apply ? QStringLiteral("C345") : before.IsCurved ? "C255" : "C245");
        // The steel grade goes to the sub-record that counts, the other keeps its own.
        QCOMPARE(p->Profile.IsCurved ? p->Profile.Usual.Steel.Name : p->Profile.Curved.Steel.Name,
                 bent ? before.Usual.Steel.Name : before.Curved.Steel.Name);
        // Once applied, the notes are stored in the list's order, so the bar-joined text changes
        // even though no note was edited.
        QCOMPARE(p->Note, apply ? QStringLiteral("верх|низ") : QStringLiteral("низ|верх"));
    }

    void insertAndDeleteRunTheCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::addColumn<int>("adds");
        QTest::addColumn<int>("deletes");
        // Insert runs the add command and Delete runs the delete command.
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << true << 1 << 0;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << true << 0 << 1;
        // With the marks page shown, deleting a position is disabled, so Delete triggers nothing.
        QTest::newRow("Delete while disabled") << int(Qt::Key_Delete) << 0 << false << 0 << 0;
        // Delete with Ctrl or Alt held runs neither command.
        QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << true << 0 << 0;
        QTest::newRow("Alt+Delete") << int(Qt::Key_Delete) << int(Qt::AltModifier) << true << 0 << 0;
    }

    void insertAndDeleteRunTheCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, deleteEnabled);
        QFETCH(int, adds);
        QFETCH(int, deletes);
        GridFixture g;
        // One position is needed: without positions the keys run no command at all.
        g.add(MakeUsual("1", 1, 3.77, 1000));
        // Only which keys run the commands is looked at here; what the
        // commands do is tested with them.
        for (QAction *command : {g.f.ui.actAddNewPosition, g.f.ui.actDeletePosition})
            QObject::disconnect(command, &QAction::triggered, g.f.ui.tsPositions, nullptr);
        // Deleting a position needs the positions page shown.
        if (!deleteEnabled)
            g.f.ui.pcMain->setCurrentWidget(g.f.ui.tsMarks);
        QSignalSpy added(g.f.ui.actAddNewPosition, &QAction::triggered);
        QSignalSpy deleted(g.f.ui.actDeletePosition, &QAction::triggered);
        // The name cell of the only position is made current, so the key goes to the grid.
        g.select(1, 1);
        QTest::keyClick(g.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(added.count(), adds);
        QCOMPARE(deleted.count(), deletes);
    }
};

// QTEST_MAIN builds a QApplication, which the widgets under test need, and runs every private
// slot, each slot that has a _data twin once per table row.
QTEST_MAIN(PositionsGridTest)
#include "tst_positionsgrid.moc"
