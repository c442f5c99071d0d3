/*
 * Drives the position-properties dialog TfrmProfile with simulated mouse and key input, then
 * checks the controls it shows and the TPositionProperties it returns. initTestCase writes sample
 * reference files and builds one dialog, and most tests reuse it through open(). open() queues the
 * test's steps with WhenDialogShown and then calls GetPositionProperties, where an empty optional
 * means the dialog was cancelled. The shared form carries state from test to test: the selected
 * page, the favourites and the user's Notes.txt. Test order therefore matters:
 * favouritesAreSavedWhenTheDialogGoes checks what the favourites test left, and the last two tests
 * build their own dialogs over fresh folders and restore the program folder afterwards.
 */
#include "model/Common.h"
#include "platform/AnsiCodePage.h"
#include "support/MessageRecorder.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "support/ReferenceFiles.h"
#include "support/TypeText.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/dialogs/TextEditorForm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

namespace {

// Collects the row texts in display order, so a whole list can be compared at once, including the
// order the dialog sorted it into.
QStringList entries(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Collects the column-0 text of every row. Each row must have an item in column 0, because item()
// gives null for an empty cell.
QStringList captions(const QTableWidget *view)
{
    QStringList result;
    for (int row = 0; row < view->rowCount(); ++row)
        result << view->item(row, 0)->text();
    return result;
}

// A new position's section as the grid hands it over.
TPositionProperties newPosition()
{
    TPositionProperties p;
    // Equal flanges and a sheet weight of 7.85 are the defaults. The bent-profile weights expected
    // in bentProfiles are computed from this sheet weight, since those tests never retype it.
    p.Profile.Curved.IsEqualRegiments = true;
    p.Profile.Curved.WeightListMetal = 7.85;
    return p;
}

// Builds a standard (not bent) section on top of newPosition, so the bent defaults stay set behind
// it.
TPositionProperties standardSection(quint8 kind, const QString &name, const QString &gost, double weight)
{
    TPositionProperties p = newPosition();
    p.Profile.Usual.Kind = kind;
    p.Profile.Usual.Name = name;
    p.Profile.Usual.GOST = gost;
    p.Profile.Usual.Weight = weight;
    return p;
}

}  // namespace

// Each slot runs in declaration order against the shared form, and later slots rely on what
// earlier ones left behind.
class ProfileFormTest : public QObject {
    Q_OBJECT

private:
    // Temporary reference folders for the whole run. They are created before the sample files are
    // written and deleted in cleanupTestCase.
    ReferenceFolders *folders = nullptr;
    // Kept so the tests that build their own ReferenceFolders can call InitFolders and point later
    // code back at the run's folders.
    QString programFolder;
    // Catches the messages raised while the shared form is created in initTestCase;
    // creationReadsTheReferenceFiles expects none.
    MessageRecorder *recorder = nullptr;
    // Parent of every dialog in the run, shown so that child widgets can report visibility.
    QWidget mainWindow;
    // Set to null after favouritesAreSavedWhenTheDialogGoes deletes it, so the delete in
    // cleanupTestCase does nothing.
    TfrmProfile *form = nullptr;

    // Finds a control of the dialog by object name. It aborts the run with qFatal instead of
    // returning null, so a renamed control fails at once with its name rather than crashing later.
    template <typename T>
    T *child(const char *name) const
    {
        T *found = form->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QComboBox *profiles() const { return child<QComboBox>("cbProfiles"); }
    QAction *action(const char *name) const { return child<QAction>(name); }

    // Writes the sample catalogue, steels, notes and favourites in the ANSI code page with CRLF
    // line ends.
    static void writeShippedFiles()
    {
        ReferenceFolders::writeShipped("Sortament.dat", ReferenceFolders::packed(ReferenceFolders::sampleCatalogue()));
        // Tab depth gives the tree level (group, grade, analogue). The trailing spaces after the
        // last grade are expected to be trimmed, because steelGradeChoice expects the bare name.
        ReferenceFolders::writeShipped("Steels.txt", platform::toAnsi("Углеродистые\r\n\tСт3пс ГОСТ 380-2005\r\n"
                                                                      "\t\tаналог С245\r\nНизколегированные\r\n"
                                                                      "\t09Г2С  \r\n"));
        ReferenceFolders::writeShipped("Notes.txt", platform::toAnsi("скос\r\nвырез\r\nгнуть\r\n"));
        // Each line is kind|name|GOST|weight, and one line has an empty GOST. The file order
        // differs from the order the favourites test expects on screen.
        ReferenceFolders::writeShipped("Favorites.txt",
                                       platform::toAnsi("2|[20|ГОСТ 8240-97|18.4\r\n1|L100x8||12.25\r\n"
                                                        "1|L50x5|ГОСТ 8509-93|3.77\r\n"));
    }

    // Opens the dialog, plays the steps and gives the result.
    std::optional<TPositionProperties> open(const TPositionProperties &properties, int column,
                                            std::function<void()> steps)
    {
        // The steps are queued first because GetPositionProperties returns only once the dialog
        // closes, so every step list must end by closing it. The "12" reappears in the window
        // title checked by catalogueChoiceFillsTheSection.
        WhenDialogShown(form, steps);
        return form->GetPositionProperties(QStringLiteral("12"), properties, column);
    }

    // Clicks the centre of the row's column-0 cell. With twice set, a double-click follows, which
    // the favourites test uses to accept a favourite and close the dialog.
    static void clickRow(QTableWidget *view, int row, bool twice = false)
    {
        const QPoint at = view->visualItemRect(view->item(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // The modifiers allow Ctrl-clicks, which extend the selection in multi-select lists.
    static void clickItem(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }

    // Picks a combo entry from its list as the user does.
    static void chooseEntry(QComboBox *combo, int index)
    {
        // setCurrentIndex alone does not emit activated, the signal Qt sends only for a user's
        // choice, so it is emitted by hand for the form to react to.
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    // Answers the query with a text (Cyrillic is beyond QTest's keys).
    static void answerQuery(const QString &text)
    {
        // Arms a one-shot handler on the global query dialog: the text goes straight into its edit
        // and Return accepts it.
        WhenDialogShown(frmQuery, [text] {
            auto *edit = frmQuery->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            edit->insert(text);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    // Types key by key after clearing, so the key filters and the edit-driven recalculations see
    // every character.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private slots:
    // The recorder exists before the form is built so that creation messages are caught. The query
    // and text-editor dialogs are globals that answerQuery and standardNotesList drive.
    void initTestCase()
    {
        folders = new ReferenceFolders;
        programFolder = ProgramFolder;
        writeShippedFiles();
        recorder = new MessageRecorder;
        mainWindow.setGeometry(100, 80, 900, 760);
        mainWindow.show();
        frmQuery = new TfrmQuery(&mainWindow);
        frmTextEditor = new TfrmTextEditor(&mainWindow);
        form = new TfrmProfile(&mainWindow);
    }

    // frmQuery and frmTextEditor are children of mainWindow and go with it. form may already be
    // null here.
    void cleanupTestCase()
    {
        delete form;
        delete recorder;
        delete folders;
    }

    void creationReadsTheReferenceFiles()
    {
        // The first recorded message, if any, becomes the failure text.
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.value(0).text));
        auto *catalogue = child<QTreeWidget>("tvSortaments");
        // Two groups from the sample catalogue, both expanded and the first current. The sizes
        // table stays empty until a sortament is chosen.
        QCOMPARE(catalogue->topLevelItemCount(), 2);
        QCOMPARE(catalogue->topLevelItem(0)->text(0), QStringLiteral("Уголки"));
        QCOMPARE(catalogue->topLevelItem(0)->child(1)->text(0), QStringLiteral("Швеллер ГОСТ 8240-97 горячекатаный"));
        QVERIFY(catalogue->topLevelItem(0)->isExpanded());
        QVERIFY(catalogue->topLevelItem(1)->isExpanded());
        QCOMPARE(catalogue->currentItem(), catalogue->topLevelItem(0));
        QCOMPARE(child<QTableWidget>("lvSections")->rowCount(), 0);

        auto *steels = child<QTreeWidget>("tvSteels");
        QCOMPARE(steels->topLevelItemCount(), 2);
        // The third tab level, an analogue line, sits under its grade.
        QCOMPARE(steels->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("аналог С245"));
        QCOMPARE(steels->currentItem(), steels->topLevelItem(0));

        // Sorted on screen, though the file lists скос first.
        QCOMPARE(entries(child<QListWidget>("lbNotes")), QStringList({"вырез", "гнуть", "скос"}));
        // The user's copies were taken from the shipped files.
        QVERIFY(QFileInfo::exists(UserDataFolder + "/Notes.txt"));
    }

    // Every page and panel at the window's default size, bent profiles of
    // both kinds and none included.
    void readableAtTheDefaultSize()
    {
        // Checks each combination that changes the layout: both section pages, a chosen sortament,
        // bent mode with each bent kind and with none, then the steel and notes pages.
        open(standardSection(1, "L50x5", "ГОСТ 8509-93", 3.77), 2, [&] {
            auto *pages = child<QTabWidget>("pcProperties");
            auto *sectionPages = child<QTabWidget>("pcSections");
            auto *catalogue = child<QTreeWidget>("tvSortaments");
            sectionPages->setCurrentIndex(0);
            // A sortament is chosen so the sizes table has rows to lay out.
            catalogue->setCurrentItem(catalogue->topLevelItem(0)->child(0));
            QVERIFY_READABLE(form);
            sectionPages->setCurrentIndex(1);
            QVERIFY_READABLE(form);
            child<QCheckBox>("chbCurved")->click();
            QVERIFY_READABLE(form);
            // In bent mode the kind list has three entries: 0 for none, then the two bent kinds.
            for (int kind : {1, 2}) {
                chooseEntry(profiles(), kind);
                QVERIFY_READABLE(form);
            }
            // With no bent kind chosen yet the fields keep their places on top.
            chooseEntry(profiles(), 0);
            QVERIFY_READABLE(form);
            QLineEdit *weight = edit("edWeight");
            // The vertical distance from the bent tick box to the weight edit must stay within
            // four edit heights, so hiding the bent panel does not push the fields down.
            const int spread = weight->mapTo(form, QPoint()).y() - child<QCheckBox>("chbCurved")->mapTo(form, QPoint()).y();
            QVERIFY2(spread <= 4 * weight->sizeHint().height(), qPrintable(QString::number(spread)));
            for (int page : {1, 2}) {
                pages->setCurrentIndex(page);
                QVERIFY_READABLE(form);
            }
            // The page persists into later opens (see pageFollowsTheColumn), so it is put back to
            // the first one.
            pages->setCurrentIndex(0);
            QTest::keyClick(form, Qt::Key_Escape);
        });
    }

    // A catalogue name too long for the tree is shown whole as its hint.
    void catalogueNamesAreHints()
    {
        // Runs on the form without opening it, so the tooltips must be set when the tree is
        // filled.
        auto *catalogue = child<QTreeWidget>("tvSortaments");
        for (int g = 0; g < catalogue->topLevelItemCount(); ++g) {
            const QTreeWidgetItem *group = catalogue->topLevelItem(g);
            QCOMPARE(group->toolTip(0), group->text(0));
            for (int i = 0; i < group->childCount(); ++i)
                QCOMPARE(group->child(i)->toolTip(0), group->child(i)->text(0));
        }
    }

    void catalogueChoiceFillsTheSection()
    {
        const std::optional<TPositionProperties> result = open(newPosition(), 2, [&] {
            QCOMPARE(child<QTabWidget>("pcProperties")->currentIndex(), 0);
            auto *sectionPages = child<QTabWidget>("pcSections");
            // The dialog opens on the favourites page, so the catalogue page has to be selected by
            // hand.
            QCOMPARE(sectionPages->currentIndex(), 1);  // favourites first
            sectionPages->setCurrentIndex(0);
            auto *catalogue = child<QTreeWidget>("tvSortaments");
            auto *sizes = child<QTableWidget>("lvSections");
            // A sortament with no sizes leaves the table empty.
            catalogue->setCurrentItem(catalogue->topLevelItem(0)->child(2));
            QCOMPARE(sizes->rowCount(), 0);
            catalogue->setCurrentItem(catalogue->topLevelItem(0)->child(0));
            QCOMPARE(captions(sizes), QStringList({"50x5", "63x5"}));
            QCOMPARE(sizes->item(1, 1)->text(), QStringLiteral("4.81"));
            // Rows carry an icon, and nothing is selected until the user clicks.
            QVERIFY(!sizes->item(0, 0)->icon().isNull());
            QVERIFY(sizes->selectedItems().isEmpty());

            // One click fills the section fields from the row: kind, name, weight and the
            // sortament's GOST, with the unit per metre.
            clickRow(sizes, 1);
            QCOMPARE(profiles()->currentIndex(), 1);
            QCOMPARE(edit("edProfileName")->text(), QStringLiteral("63x5"));
            QCOMPARE(edit("edWeight")->text(), QStringLiteral("4.81"));
            QCOMPARE(edit("cbProfileGOST")->text(), QStringLiteral("ГОСТ 8509-93"));
            QCOMPARE(child<QLabel>("lblMeasure")->text(), QStringLiteral("кг/м"));

            // The second group's sortament is a piece item, kind 13, whose unit becomes pieces
            // instead of kg/m.
            catalogue->setCurrentItem(catalogue->topLevelItem(1)->child(0));
            clickRow(sizes, 0);
            QCOMPARE(profiles()->currentIndex(), 13);
            QCOMPARE(child<QLabel>("lblMeasure")->text(), QStringLiteral("шт."));
            // Ctrl+Return accepts the dialog with the clicked row's values.
            clickRow(sizes, 0);
            QTest::keyClick(form, Qt::Key_Return, Qt::ControlModifier);
        });
        QVERIFY(result);
        QCOMPARE(result->Profile.IsCurved, false);
        QCOMPARE(result->Profile.Usual.Kind, quint8(13));
        QCOMPARE(result->Profile.Usual.Name, QStringLiteral("Шайба 12"));
        QCOMPARE(result->Profile.Usual.GOST, QStringLiteral("ГОСТ 11371-78"));
        QCOMPARE(result->Profile.Usual.Weight, 0.00627);
        // The title carries the position number that open() passes in.
        QCOMPARE(form->windowTitle(), QStringLiteral("Свойства позиции 12"));
    }

    // The same stored weight 0.12345 comes back whole for a piece item but rounded to three places
    // for an angle, which gives 0.123.
    void weightIsRoundedUnlessPieceItem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("weight");
        QTest::newRow("piece item") << 13 << 0.12345;
        QTest::newRow("angle") << 1 << 0.123;
    }

    void weightIsRoundedUnlessPieceItem()
    {
        QFETCH(int, kind);
        QFETCH(double, weight);
        // Keypad Enter with Ctrl accepts as well as Return. Column 5 leaves the page alone.
        const std::optional<TPositionProperties> result = open(standardSection(quint8(kind), "A", "", 0.12345), 5, [&] {
            QTest::keyClick(form, Qt::Key_Enter, Qt::ControlModifier);
        });
        QVERIFY(result);
        QCOMPARE(result->Profile.Usual.Weight, weight);
    }

    // "before" is the page selected before opening. Columns 2 and 3 open the section page, 7 the
    // steel page and 8 the notes page, while 5 and 6 keep whichever page was last shown.
    void pageFollowsTheColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("page");
        QTest::newRow("section") << 2 << 2 << 0;
        QTest::newRow("standard") << 3 << 1 << 0;
        QTest::newRow("steel") << 7 << 0 << 1;
        QTest::newRow("note") << 8 << 0 << 2;
        QTest::newRow("length keeps the page") << 5 << 1 << 1;
        QTest::newRow("mass keeps the page") << 6 << 2 << 2;
    }

    void pageFollowsTheColumn()
    {
        QFETCH(int, column);
        QFETCH(int, before);
        QFETCH(int, page);
        auto *pages = child<QTabWidget>("pcProperties");
        // Set before opening, because the form keeps its page between opens.
        pages->setCurrentIndex(before);
        const std::optional<TPositionProperties> result = open(newPosition(), column, [&] {
            QCOMPARE(pages->currentIndex(), page);
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QVERIFY(!result);
    }

    // "entry" indexes the three-entry bent kind list, and "thickness" indexes the cbMetal list
    // rather than giving millimetres (index 3 yields a name ending in x4). The expected values fit
    // blank width = sum of the sides minus two thicknesses and weight = blank × thickness × 7.85 /
    // 1000. For example, 50+50−2·4 = 92, and 92·4·7.85/1000 = 2.8888, which rounds to 2.889.
    void bentProfiles_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width1");
        QTest::addColumn<QString>("width2");  // empty: equal flanges
        QTest::addColumn<int>("thickness");   // entry of the thickness list
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("weight");
        QTest::newRow("one flange") << 1 << "50" << "50" << "" << 3 << "50x4" << "гн. -92x4" << 2.889;
        QTest::newRow("one flange 2.5") << 1 << "40" << "40" << "" << 1 << "40x2.5" << "гн. -75x2.5" << 1.472;
        QTest::newRow("one flange unequal") << 1 << "50" << "40" << "" << 3 << "50x40x4" << "гн. -82x4" << 2.575;
        QTest::newRow("two flanges") << 2 << "100" << "50" << "" << 2 << "100x50x3" << "гн. -188x3" << 4.427;
        QTest::newRow("two flanges unequal") << 2 << "100" << "50" << "40" << 2 << "100x50x40x3" << "гн. -178x3"
                                             << 4.192;
    }

    void bentProfiles()
    {
        QFETCH(int, entry);
        QFETCH(QString, height);
        QFETCH(QString, width1);
        QFETCH(QString, width2);
        QFETCH(int, thickness);
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(double, weight);
        // Apply stays disabled after ticking bent until a bent kind is chosen.
        const std::optional<TPositionProperties> result = open(newPosition(), 2, [&] {
            child<QCheckBox>("chbCurved")->click();
            QVERIFY(!action("actApply")->isEnabled());
            chooseEntry(profiles(), entry);
            QVERIFY(action("actApply")->isEnabled());
            QVERIFY(child<QGroupBox>("panCurvedSection")->isVisible());
            // The second flange and the equal-flanges box exist only for the two-flange kind.
            QCOMPARE(edit("edWidth2")->isVisible(), entry == 2);
            QCOMPARE(child<QCheckBox>("chbIsEqualRegiments")->isVisible(), entry == 2);
            chooseEntry(child<QComboBox>("cbMetal"), thickness);
            retype(edit("edHeight"), height);
            retype(edit("edWidth1"), width1);
            // While flanges are equal, the second flange mirrors the first and is read-only, so
            // the box must be unticked before typing it.
            if (!width2.isEmpty()) {
                QCOMPARE(edit("edWidth2")->text(), width1);
                QVERIFY(edit("edWidth2")->isReadOnly());
                child<QCheckBox>("chbIsEqualRegiments")->click();
                retype(edit("edWidth2"), width2);
            }
            QCOMPARE(edit("edProfileName")->text(), name);
            QCOMPARE(child<QLabel>("lblNote")->text(), "из " + note);
            QCOMPARE(edit("edWeight")->text(), FloatToStrBlank(weight));
            // A bent profile's name is computed, and such a profile cannot be added to the
            // favourites.
            QVERIFY(edit("edProfileName")->isReadOnly());
            QVERIFY(!action("actAddToFavorites")->isEnabled());
            child<QPushButton>("btApply")->click();
        });
        QVERIFY(result);
        QVERIFY(result->Profile.IsCurved);
        // The stored kind is the bent entry plus 10, and the bend radius is set to the thickness.
        QCOMPARE(result->Profile.Curved.Kind, quint8(entry + 10));
        QCOMPARE(result->Profile.Curved.PublicName, name);
        QCOMPARE(result->Profile.Curved.Note, note);
        QCOMPARE(result->Profile.Curved.Weight, weight);
        QCOMPARE(result->Profile.Curved.Radius, result->Profile.Curved.Thickness);
    }

    void bentProfileIsShownAgain()
    {
        TPositionProperties bent = newPosition();
        bent.Profile.IsCurved = true;
        // The stale name "old" does not survive: the name and weight are recomputed from the
        // dimensions, matching the "two flanges unequal" row of bentProfiles. Kind 12 shows as
        // bent entry 2.
        bent.Profile.Curved = {QStringLiteral("old"), QStringLiteral("3"), QStringLiteral("ГОСТ"), 12, false, {}, 3,
                               50, 40, 100, 3, QString(), 0, 7.85};
        const std::optional<TPositionProperties> result = open(bent, 2, [&] {
            QCOMPARE(profiles()->count(), 3);
            QCOMPARE(profiles()->currentIndex(), 2);
            QCOMPARE(child<QComboBox>("cbMetal")->currentText(), QStringLiteral("3"));
            QVERIFY(!child<QCheckBox>("chbIsEqualRegiments")->isChecked());
            QCOMPARE(edit("edProfileName")->text(), QStringLiteral("100x50x40x3"));
            QCOMPARE(edit("cbProfileGOST")->text(), QStringLiteral("ГОСТ"));
            // Weight is computed for bent profiles, so its edit is read-only.
            QVERIFY(edit("edWeight")->isReadOnly());
            QTest::keyClick(form, Qt::Key_Return, Qt::ControlModifier);
        });
        QVERIFY(result);
        QCOMPARE(result->Profile.Curved.Weight, 4.192);
        QCOMPARE(result->Profile.Curved.PublicName, QStringLiteral("100x50x40x3"));

        // Equal flanges shown last do not leak into the next profile's upper flange.
        TPositionProperties equal = bent;
        equal.Profile.Curved.IsEqualRegiments = true;
        equal.Profile.Curved.Width2 = 50;
        open(equal, 2, [&] {
            QVERIFY(child<QCheckBox>("chbIsEqualRegiments")->isChecked());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        // Reopening the unequal profile after the equal one shows its own 40 rather than the 50
        // left in the edit.
        const std::optional<TPositionProperties> again = open(bent, 2, [&] {
            QCOMPARE(edit("edWidth2")->text(), QStringLiteral("40"));
            QTest::keyClick(form, Qt::Key_Return, Qt::ControlModifier);
        });
        QVERIFY(again);
        QCOMPARE(again->Profile.Curved.Width2, 40.0);
        QCOMPARE(again->Profile.Curved.PublicName, QStringLiteral("100x50x40x3"));

        // The next standard section is typed again.
        open(standardSection(1, "L50x5", "", 3.77), 2, [&] {
            QVERIFY(!edit("edProfileName")->isReadOnly());
            QVERIFY(!edit("edWeight")->isReadOnly());
            // The full fourteen-entry standard kind list is back.
            QCOMPARE(profiles()->count(), 14);
            QTest::keyClick(form, Qt::Key_Escape);
        });
    }

    // Checks what each numeric edit accepts from typed keys.
    void keyFilters()
    {
        open(newPosition(), 2, [&] {
            child<QCheckBox>("chbCurved")->click();
            chooseEntry(profiles(), 1);
            QLineEdit *height = edit("edHeight");
            height->clear();
            // The height takes whole digits only, and a leading zero is refused as well: "0-."
            // leaves it empty and "5.,0" gives 50.
            QTest::keyClicks(height, "0-.");
            QCOMPARE(height->text(), QString());
            QTest::keyClicks(height, "5.,0");
            QCOMPARE(height->text(), QStringLiteral("50"));
            QLineEdit *sheet = edit("edWeightListMetal");
            sheet->clear();
            // The sheet weight refuses a leading point and a second point, turns a typed comma
            // into a point and drops the minus.
            QTest::keyClicks(sheet, ".7.8");
            QCOMPARE(sheet->text(), QStringLiteral("7.8"));
            sheet->clear();
            QTest::keyClicks(sheet, "7,8-5");
            QCOMPARE(sheet->text(), QStringLiteral("7.85"));
            QTest::keyClick(sheet, Qt::Key_Backspace);
            QCOMPARE(sheet->text(), QStringLiteral("7.8"));

            // Unticking bent returns to the standard weight edit, which also turns the comma into
            // a point and drops the minus.
            child<QCheckBox>("chbCurved")->click();
            QLineEdit *weight = edit("edWeight");
            weight->clear();
            QTest::keyClicks(weight, "-1,5");
            QCOMPARE(weight->text(), QStringLiteral("1.5"));
            QTest::keyClick(form, Qt::Key_Escape);
        });
    }

    // The key filters see typed keys only; a pasted comma is the point too.
    void pastedDecimalComma_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::newRow("weight") << "edWeight" << "3,77" << "3.77" << 3.77;
        QTest::newRow("sheet weight") << "edWeightListMetal" << "8,05" << "8.05" << 8.05;
        QTest::newRow("height in whole millimetres") << "edHeight" << "50,4" << "50.4" << 50.0;
        QTest::newRow("flange in whole millimetres") << "edWidth1" << "40,6" << "40.6" << 41.0;
    }

    void pastedDecimalComma()
    {
        QFETCH(QString, edit);
        QFETCH(QString, pasted);
        // Every edit but the standard weight exists only in bent mode with a kind chosen.
        const bool bent = edit != QLatin1String("edWeight");
        const std::optional<TPositionProperties> result = open(standardSection(1, "L50x5", "", 0), 2, [&] {
            if (bent) {
                child<QCheckBox>("chbCurved")->click();
                chooseEntry(profiles(), 1);
            }
            QLineEdit *number = this->edit(qPrintable(edit));
            number->selectAll();
            QGuiApplication::clipboard()->setText(pasted);
            // The clipboard text replaces the selection through the paste shortcut, so no key
            // filter sees its comma.
            PasteKeys(number);
            QTEST(number->text(), "shown");
            child<QPushButton>("btApply")->click();
        });
        QVERIFY(result);
        const TCurved &c = result->Profile.Curved;
        const QMap<QString, double> stored = {{"edWeight", result->Profile.Usual.Weight},
                                              {"edWeightListMetal", c.WeightListMetal},
                                              {"edHeight", c.Height},
                                              {"edWidth1", c.Width1}};
        // Height and flange are stored in whole millimetres, rounded: 50.4 gives 50 and 40.6 gives
        // 41.
        QTEST(stored.value(edit), "stored");
    }

    void tickingAndUntickingBent()
    {
        // Shows that bent mode hides the standard values rather than discarding them.
        const std::optional<TPositionProperties> result = open(standardSection(1, "L50x5", "ГОСТ 8509-93", 3.77), 2, [&] {
            auto *curved = child<QCheckBox>("chbCurved");
            // Ticking bent clears the name and weight, shows neither panel until a kind is chosen,
            // and shows the note label instead.
            curved->click();
            QCOMPARE(profiles()->count(), 3);
            QCOMPARE(profiles()->currentIndex(), 0);
            QCOMPARE(edit("edProfileName")->text(), QString());
            QCOMPARE(edit("edWeight")->text(), QString());
            QVERIFY(!action("actApply")->isEnabled());
            QVERIFY(!child<QWidget>("panSection")->isVisible());
            QVERIFY(!child<QGroupBox>("panCurvedSection")->isVisible());
            QVERIFY(child<QLabel>("lblNote")->isVisible());

            // Unticking restores the kind, name, GOST and weight held before.
            curved->click();
            QCOMPARE(profiles()->count(), 14);
            QCOMPARE(profiles()->currentIndex(), 1);
            QCOMPARE(edit("edProfileName")->text(), QStringLiteral("L50x5"));
            QCOMPARE(edit("cbProfileGOST")->text(), QStringLiteral("ГОСТ 8509-93"));
            QCOMPARE(edit("edWeight")->text(), QStringLiteral("3.77"));
            QVERIFY(action("actApply")->isEnabled());
            QVERIFY(child<QWidget>("panSection")->isVisible());
            QVERIFY(!child<QLabel>("lblNote")->isVisible());
            child<QPushButton>("btApply")->click();
        });
        QVERIFY(result);
        QVERIFY(!result->Profile.IsCurved);
        QCOMPARE(result->Profile.Usual.Name, QStringLiteral("L50x5"));
        QCOMPARE(result->Profile.Usual.Weight, 3.77);
    }

    void sheetShowsSquareMetres()
    {
        // Kind 6 shows a square-metre mark; switching to kind 1 hides it.
        open(standardSection(6, "10", "", 78.5), 2, [&] {
            QVERIFY(child<QLabel>("lblPow")->isVisible());
            chooseEntry(profiles(), 1);
            QVERIFY(!child<QLabel>("lblPow")->isVisible());
            QTest::keyClick(form, Qt::Key_Escape);
        });
    }

    void steelGradeChoice()
    {
        TPositionProperties properties = newPosition();
        // A grade that is not in the tree is still shown as given.
        properties.Steel = {QStringLiteral("С255"), QStringLiteral("старая")};
        const std::optional<TPositionProperties> result = open(properties, 7, [&] {
            QCOMPARE(edit("edSteelName")->text(), QStringLiteral("С255"));
            auto *steels = child<QTreeWidget>("tvSteels");
            const auto click = [steels](QTreeWidgetItem *item) {
                QTest::mouseClick(steels->viewport(), Qt::LeftButton, {}, steels->visualItemRect(item).center());
            };
            steels->topLevelItem(0)->child(0)->setExpanded(true);
            // Clicking a group or an analogue line leaves the name alone; only a grade line sets
            // it.
            click(steels->topLevelItem(1));
            click(steels->topLevelItem(0)->child(0)->child(0));
            QCOMPARE(edit("edSteelName")->text(), QStringLiteral("С255"));
            // A grade line gives the name and, from the rest of its text, the GOST as the info.
            click(steels->topLevelItem(0)->child(0));
            QCOMPARE(edit("edSteelName")->text(), QStringLiteral("Ст3пс"));
            QCOMPARE(edit("edInfo")->text(), QStringLiteral("ГОСТ 380-2005"));
            // A grade line with no text after the name clears the info. Typed info is trimmed on
            // accept.
            click(steels->topLevelItem(1)->child(0));
            QCOMPARE(edit("edInfo")->text(), QString());
            edit("edInfo")->insert("  лист ");
            QTest::keyClick(form, Qt::Key_Return, Qt::ControlModifier);
        });
        QVERIFY(result);
        QCOMPARE(result->Steel.Name, QStringLiteral("09Г2С"));
        QCOMPARE(result->Steel.Info, QStringLiteral("лист"));
    }

    void positionNotes()
    {
        TPositionProperties properties = newPosition();
        // The position's note is split on CRLF and shown sorted.
        properties.Note = QStringLiteral("ф.л.\r\nВЫРЕЗ");
        const std::optional<TPositionProperties> result = open(properties, 8, [&] {
            auto *standard = child<QListWidget>("lbNotes");
            auto *own = child<QListWidget>("lbPosNotes");
            QCOMPARE(entries(own), QStringList({"ВЫРЕЗ", "ф.л."}));
            // Both actions stay disabled until something is selected.
            QVERIFY(!action("actCopyNoteToPos")->isEnabled());
            QVERIFY(!action("actDeletePosNote")->isEnabled());

            // A note already present, ignoring case, is not copied again.
            clickItem(standard, 0);  // "вырез" is there in capitals
            QVERIFY(action("actCopyNoteToPos")->isEnabled());
            child<QPushButton>("btCopyNoteToPos")->click();
            QCOMPARE(entries(own), QStringList({"ВЫРЕЗ", "ф.л."}));
            clickItem(standard, 2);
            // After the double-click on one note and the Ctrl-click on another, both notes are in
            // the position's list, sorted in.
            QTest::mouseDClick(standard->viewport(), Qt::LeftButton, {},
                               standard->visualItemRect(standard->item(2)).center());
            clickItem(standard, 1, Qt::ControlModifier);
            QCOMPARE(entries(own), QStringList({"ВЫРЕЗ", "гнуть", "скос", "ф.л."}));

            // A new note is added even when it is there already.
            answerQuery(" вырез ");
            child<QPushButton>("btCreatePosNote")->click();
            QCOMPARE(entries(own), QStringList({"ВЫРЕЗ", "вырез", "гнуть", "скос", "ф.л."}));

            // Editing replaces the selected note with the answer, and the list is re-sorted.
            clickItem(own, 3);
            answerQuery("фаска");
            child<QPushButton>("btEditPosNote")->click();
            QCOMPARE(entries(own), QStringList({"ВЫРЕЗ", "вырез", "гнуть", "ф.л.", "фаска"}));

            clickItem(own, 4);
            // Deleting the last row moves the current row to the one above.
            QTest::keyClick(own, Qt::Key_Delete);
            QCOMPARE(own->currentRow(), 3);
            // After the Ctrl-click on the first row, the checks expect that row gone and the first
            // remaining row current and selected.
            clickItem(own, 0, Qt::ControlModifier);
            QCOMPARE(entries(own), QStringList({"вырез", "гнуть", "ф.л."}));
            QCOMPARE(own->currentRow(), 0);
            QVERIFY(own->currentItem()->isSelected());
            child<QPushButton>("btApply")->click();
        });
        QVERIFY(result);
        // The accepted note joins the remaining lines in list order, with CRLF after each, the
        // last included.
        QCOMPARE(result->Note, QStringLiteral("вырез\r\nгнуть\r\nф.л.\r\n"));
    }

    void standardNotesList()
    {
        // Kept to show that a cancelled edit leaves the user's file byte for byte.
        const QByteArray before = ReferenceFolders::readUser("Notes.txt");
        open(newPosition(), 8, [&] {
            auto *standard = child<QListWidget>("lbNotes");
            WhenDialogShown(frmTextEditor, [] {
                QCOMPARE(frmTextEditor->findChild<QLabel *>("panHint")->text(),
                         QStringLiteral("Каждое новое примечание размещайте на отдельной строке"));
                auto *memo = frmTextEditor->findChild<QPlainTextEdit *>("memText");
                // The editor shows the notes one per line, in list order.
                QCOMPARE(memo->toPlainText(), QStringLiteral("вырез\nгнуть\nскос"));
                // Typed, then cancelled: the list and the file stay.
                memo->setPlainText("фр.2т");
                QTest::keyClick(frmTextEditor, Qt::Key_Escape);
            });
            child<QPushButton>("btEditNotesList")->click();
            QCOMPARE(entries(standard), QStringList({"вырез", "гнуть", "скос"}));
            QCOMPARE(ReferenceFolders::readUser("Notes.txt"), before);

            WhenDialogShown(frmTextEditor, [] {
                // An accepted edit replaces the list, shown sorted.
                frmTextEditor->findChild<QPlainTextEdit *>("memText")->setPlainText("фр.1т\nвальц.");
                QTest::keyClick(frmTextEditor, Qt::Key_Return, Qt::ControlModifier);
            });
            child<QPushButton>("btEditNotesList")->click();
            QCOMPARE(entries(standard), QStringList({"вальц.", "фр.1т"}));
            child<QPushButton>("btCancel")->click();
        });
        // The file keeps the typed order and is written when the edit is accepted, so cancelling
        // the position dialog afterwards does not undo it.
        QCOMPARE(ReferenceFolders::readUser("Notes.txt"), platform::toAnsi("фр.1т\r\nвальц.\r\n"));
    }

    void favourites()
    {
        // Whatever this leaves in the favourites is carried into the later tests.
        open(newPosition(), 2, [&] {
            auto *favorites = child<QTableWidget>("lvFavorites");
            child<QTabWidget>("pcSections")->setCurrentIndex(1);
            // Sorted on screen into an order other than the file's.
            QCOMPARE(captions(favorites), QStringList({"L50x5", "L100x8", "[20"}));
            QCOMPARE(favorites->item(0, 1)->text(), QStringLiteral("ГОСТ 8509-93"));

            // Adding is disabled until the section has a name and weight.
            QVERIFY(!action("actAddToFavorites")->isEnabled());
            chooseEntry(profiles(), 2);
            edit("edProfileName")->setText("[12");
            edit("edWeight")->setText("10,4");
            QVERIFY(action("actAddToFavorites")->isEnabled());
            child<QPushButton>("btAddToFavorites")->click();
            QCOMPARE(captions(favorites), QStringList({"L50x5", "L100x8", "[12", "[20"}));
            // The typed comma is stored and shown as a point.
            QCOMPARE(favorites->item(2, 2)->text(), QStringLiteral("10.4"));
            edit("edWeight")->setText("10.4");
            // The same section again, now typed with a point, adds no second row.
            child<QPushButton>("btAddToFavorites")->click();
            QCOMPARE(favorites->rowCount(), 4);

            auto *filter = child<QComboBox>("cbProfilesFilter");
            // Filter entry 1 leaves only the kind-1 rows.
            chooseEntry(filter, 1);
            QCOMPARE(captions(favorites), QStringList({"L50x5", "L100x8"}));
            clickRow(favorites, 1);
            // Delete removes the selected favourite and leaves nothing selected.
            QTest::keyClick(favorites, Qt::Key_Delete);
            QCOMPARE(captions(favorites), QStringList({"L50x5"}));
            QVERIFY(favorites->selectedItems().isEmpty());
            chooseEntry(filter, 0);
            QTest::keyClick(form, Qt::Key_Escape);
        });

        // The favourites kept in memory show up on the next open, and double-clicking one accepts
        // the dialog with its values.
        const std::optional<TPositionProperties> result = open(newPosition(), 2, [&] {
            auto *favorites = child<QTableWidget>("lvFavorites");
            QCOMPARE(captions(favorites), QStringList({"L50x5", "[12", "[20"}));
            clickRow(favorites, 2, true);
        });
        QVERIFY(result);
        QCOMPARE(result->Profile.Usual.Kind, quint8(2));
        QCOMPARE(result->Profile.Usual.Name, QStringLiteral("[20"));
        QCOMPARE(result->Profile.Usual.GOST, QStringLiteral("ГОСТ 8240-97"));
        QCOMPARE(result->Profile.Usual.Weight, 18.4);
    }

    // A favourite of the user's own wider than every catalogue name: its
    // columns grow to show it whole and the list scrolls to it, while the
    // dialog keeps the width that the catalogue's names need.
    void ownLongFavouriteWidensItsColumns()
    {
        open(newPosition(), 2, [&] {
            auto *favorites = child<QTableWidget>("lvFavorites");
            child<QTabWidget>("pcSections")->setCurrentIndex(1);
            // Taken before the long favourite is added, to compare against after it is deleted.
            const QList<int> widths = {favorites->columnWidth(0), favorites->columnWidth(1), favorites->columnWidth(2)};
            const int listWidth = favorites->minimumWidth();
            const int dialogWidth = form->width();
            const QString name = QStringLiteral("Лист 10 с вырезами под фланцы по чертежу КМ-12, лист 3");
            chooseEntry(profiles(), 6);
            edit("edProfileName")->setText(name);
            edit("cbProfileGOST")->setText(QStringLiteral("ТУ 14-1-1234-2024 с изменениями 1 и 2"));
            edit("edWeight")->setText("78.5");
            child<QPushButton>("btAddToFavorites")->click();
            // The new favourite comes last: it is kind 6, after the kind-1 and kind-2 rows.
            const int row = favorites->rowCount() - 1;
            QCOMPARE(favorites->item(row, 0)->text(), name);
            QVERIFY(favorites->columnWidth(0) > widths.at(0));
            QVERIFY(favorites->columnWidth(1) > widths.at(1));
            // No cell in any of the three columns may be cut short.
            const QStringList cut = CutCells(favorites, 0) + CutCells(favorites, 1) + CutCells(favorites, 2);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
            QCOMPARE(favorites->minimumWidth(), listWidth);
            // QTRY waits for the scroll range, which is updated only after the columns relayout.
            QTRY_VERIFY(favorites->horizontalScrollBar()->maximum() > 0);
            QCOMPARE(form->width(), dialogWidth);

            // Gone again, the columns are as wide as the catalogue's names need.
            clickRow(favorites, row);
            QTest::keyClick(favorites, Qt::Key_Delete);
            // Deleting the long favourite puts all three widths back as they were.
            QCOMPARE(QList<int>({favorites->columnWidth(0), favorites->columnWidth(1), favorites->columnWidth(2)}),
                     widths);
            QTest::keyClick(form, Qt::Key_Escape);
        });
    }

    void cancelReturnsNothing()
    {
        TPositionProperties properties = standardSection(1, "L50x5", "ГОСТ", 3.77);
        properties.Note = QStringLiteral("скос");
        // Edits made before cancelling are not returned.
        const std::optional<TPositionProperties> result = open(properties, 2, [&] {
            retype(edit("edProfileName"), "L63x5");
            child<QPushButton>("btCancel")->click();
        });
        QVERIFY(!result);
    }

    // The last test: the dialog goes and writes the favourites.
    void favouritesAreSavedWhenTheDialogGoes()
    {
        // Destroying the form writes the favourites, and nulling it makes the delete in
        // cleanupTestCase harmless.
        delete form;
        form = nullptr;
        // What the favourites tests left: the deleted row and the long one are gone, and [12 was
        // added with an empty GOST.
        QCOMPARE(ReferenceFolders::readUser("Favorites.txt"),
                 platform::toAnsi("1|L50x5|ГОСТ 8509-93|3.77\r\n2|[12||10.4\r\n2|[20|ГОСТ 8240-97|18.4\r\n"));
    }

    void unreadableFavouritesAreNeverWrittenBack()
    {
        // Stays alive past the dialog to show that destroying it adds no message.
        MessageRecorder messages;
        {
            // Fresh folders for this test only, so the shipped files are written again into them.
            ReferenceFolders unreadable;
            writeShippedFiles();
            // Reading this file fails with an I/O error, for root too.
            const QString favorites = UserDataFolder + "/Favorites.txt";
            // A symbolic link at the user's favourites path, so the dialog reads the link's
            // target.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), favorites));
            {
                TfrmProfile dialog(&mainWindow);
                // Exactly one error, naming the file, and an empty favourites list.
                QCOMPARE(messages.messages.size(), 1);
                QCOMPARE(messages.messages.at(0).kind, MessageKind::Error);
                QVERIFY(messages.messages.at(0).text.contains(favorites));
                QCOMPARE(dialog.findChild<QTableWidget *>("lvFavorites")->rowCount(), 0);
            }
            // The dialog went without touching the file, nor trying to.
            QCOMPARE(messages.messages.size(), 1);
            // The link is still there, so nothing was written in its place.
            QCOMPARE(QFileInfo(favorites).symLinkTarget(), QStringLiteral("/proc/self/mem"));
        }
        // Points the code back at the run's folders once the scoped ones are gone.
        InitFolders(programFolder);
    }

    void missingFilesAreReportedAtCreation()
    {
        MessageRecorder messages;
        {
            // Folders with no reference files at all.
            ReferenceFolders empty;
            TfrmProfile bare(&mainWindow);
            // The catalogue and the steels each give an error, and a third message comes as a
            // warning.
            QCOMPARE(messages.messages.size(), 3);
            QCOMPARE(messages.messages.at(0).kind, MessageKind::Error);
            QVERIFY(messages.messages.at(0).text.contains("Sortament.dat"));
            QCOMPARE(messages.messages.at(1).kind, MessageKind::Error);
            QVERIFY(messages.messages.at(1).text.contains("Steels.txt"));
            QCOMPARE(messages.messages.at(2).kind, MessageKind::Warning);
            // Without a notes file, the dialog falls back to its own list of twelve notes.
            QCOMPARE(entries(bare.findChild<QListWidget *>("lbNotes")),
                     QStringList({"вальц.", "вырез", "вырез по R", "гнуть", "кос.рез", "ов.отв.", "скос", "сн.ф.",
                                  "стр.1т", "ф.л.", "фр.1т", "фр.2т"}));
            // With no catalogue, nothing is current.
            QCOMPARE(bare.findChild<QTreeWidget *>("tvSortaments")->currentItem(), nullptr);
        }
        QCOMPARE(messages.messages.size(), 3);
        InitFolders(programFolder);
    }
};

// The test class is declared in this .cpp, so its moc output is included here.
QTEST_MAIN(ProfileFormTest)
#include "tst_profileform.moc"
