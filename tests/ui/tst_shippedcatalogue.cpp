/*
 * Runs the main window with the catalogue and steel grade files the build ships, edits positions
 * through the section dialog and checks what reaches the document and the lists built from it.
 * ShippedFixture copies the two data files into DataFolder, creates the dialog as frmProfile,
 * starts a new document on the positions page and waits for the window to be active; each test
 * verifies that first. A test adds positions and recalculates, then editSection opens the dialog
 * for a grid row and plays steps inside it, with static helpers reaching the dialog's controls by
 * object name. Afterwards the test reads the position back and, after NewMark, the metal takeoff
 * or the fastener list.
 */
#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "model/Specification2.h"
#include "support/DocumentFiles.h"
#include "support/MainFormFixture.h"
#include "support/ModalDialog.h"
#include "support/ModelFixtures.h"
#include "support/ReadableTexts.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/pages/DrawGrid.h"
#include "ui/main/MainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace fixtures;

namespace {

// The picture a grid's cell draws.
QPixmap cellPicture(const TDrawGrid *grid, int col, int row)
{
    // The grid's row numbers are one ahead of the model's, so grid row 1 reads model row 0; the
    // picture is the cell's decoration.
    return grid->model()->index(row - 1, col).data(Qt::DecorationRole).value<QPixmap>();
}

bool samePicture(const QIcon &icon, quint8 kind)
{
    // Both pictures are compared as 16 by 16 images, so two icons match only pixel for pixel.
    return icon.pixmap(16, 16).toImage() == ProfilePicture(kind).toImage();
}

QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &text)
{
    // Gives the first direct child whose column 0 text matches exactly, or null when none does.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

QTreeWidgetItem *nodeAt(QTreeWidget *tree, const QString &group, const QString &text)
{
    // Only top-level items are matched, and only the first group of that name is searched.
    const QList<QTreeWidgetItem *> groups = tree->findItems(group, Qt::MatchExactly);
    return groups.isEmpty() ? nullptr : childNamed(groups.first(), text);
}

// The main window with the catalogue and steel grades the build ships, a
// new document on the positions page and the position properties dialog.
class ShippedFixture {
public:
    ShippedFixture()
    {
        // QFile::copy leaves an existing file in place, so a file already in DataFolder is kept.
        QDir().mkpath(DataFolder);
        QFile::copy(QStringLiteral(PACKED_CATALOGUE), DataFolder + "/Sortament.dat");
        QFile::copy(QStringLiteral(TESTS_SOURCE_DIR "/../data/Steels.txt"), DataFolder + "/Steels.txt");
        // Parented to the main form, but deleted by the destructor, which also resets the pointer.
        frmProfile = new TfrmProfile(&f.form);
        f.form.NewFile();
        f.ui.pcMain->setCurrentWidget(f.ui.tsPositions);
        f.form.activateWindow();
        // The result is kept rather than asserted here; each test checks it before going on.
        active = QTest::qWaitForWindowActive(&f.form);
    }
    ~ShippedFixture()
    {
        delete frmProfile;
        frmProfile = nullptr;
    }

    template <typename T>
    static T *control(const char *name)
    {
        // Searches the dialog for a child of that type and object name; null when there is none.
        return frmProfile->findChild<T *>(QLatin1String(name));
    }

    // Positions shown as after loading: calculated and redrawn.
    TSpecification &document() const { return *f.form.Specification(); }

    // Takes any number of positions and moves each into the document in argument order, then
    // recalculates once after all of them.
    template <class... Positions>
    void add(Positions... positions)
    {
        (document().AddGlobalPosition(std::move(positions)), ...);
        f.form.Recalculate();
    }

    // Opens the dialog on the section of the position in the grid's row and
    // plays the steps in it.
    void editSection(int row, std::function<void()> steps)
    {
        TDrawGrid *grid = f.ui.dgPositions;
        grid->setFocus();
        // Column 2 is the cell from which Return opens the dialog.
        grid->SetCol(2);
        grid->SetRow(row);
        // The steps are registered before Return, because Return opens the modal dialog and
        // keyClick returns only after the steps have closed it.
        WhenDialogShown(frmProfile, steps);
        QTest::keyClick(grid, Qt::Key_Return);
    }

    // Chooses a standard in the catalogue and types the start of a size
    // into the size list.
    static void pickSize(const QString &group, const QString &standard, const char *typed)
    {
        // Page 0 holds the catalogue tree; making the standard current fills the size list with
        // its sizes, and the typed keys then jump to the first size that starts with them.
        control<QTabWidget>("pcSections")->setCurrentIndex(0);
        auto *tree = control<QTreeWidget>("tvSortaments");
        QTreeWidgetItem *node = nodeAt(tree, group, standard);
        QVERIFY(node);
        tree->setCurrentItem(node);
        auto *sizes = control<QTableWidget>("lvSections");
        sizes->setFocus();
        QTest::keyClicks(sizes, typed);
    }

    // Clicked with the mouse, as a user applies the dialog.
    static void apply() { QTest::mouseClick(control<QPushButton>("btApply"), Qt::LeftButton); }

    MainFormFixture f;
    bool active = false;
};

}  // namespace

class ShippedCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void boltReachesTheFastenerList()
    {
        ShippedFixture s;
        QVERIFY(s.active);
        s.add(MakeUsual("1", 0, 0, 0, 0, QString()));

        QString typedSize;
        s.editSection(1, [&] {
            // The Latin "m16x6" still finds the bolt listed as "Болт М16x60", the name that is
            // then copied into the name field.
            ShippedFixture::pickSize("Метизы", "Болт ГОСТ 7798-70 с шестигранной головкой", "m16x6");
            typedSize = ShippedFixture::control<QLineEdit>("edProfileName")->text();
            // The bolt's property class from the grades' group of its own.
            frmProfile->findChild<QTabWidget *>("pcProperties")->setCurrentIndex(1);
            auto *steels = ShippedFixture::control<QTreeWidget>("tvSteels");
            QTreeWidgetItem *grade = nodeAt(steels, "Классы прочности болтов", "8.8 ГОСТ ISO 898-1-2014");
            QVERIFY(grade);
            steels->expandItem(grade->parent());
            steels->scrollToItem(grade);
            // The grade row's centre is clicked in the viewport as a user would; expanding its
            // group and scrolling to it first give the row a visible rect.
            QTest::mouseClick(steels->viewport(), Qt::LeftButton, {}, steels->visualItemRect(grade).center());
            ShippedFixture::apply();
        });
        QCOMPARE(typedSize, QStringLiteral("Болт М16x60"));

        const TPosition *bolt = s.document().FindGlobalPosition("1");
        // Applying stores the standard's designation apart from the name, and the grade's name and
        // its standard as the steel's name and info.
        QCOMPARE(bolt->Profile.Usual.Kind, ProfileKind::PieceItem);
        QCOMPARE(bolt->Profile.Usual.Name, QStringLiteral("Болт М16x60"));
        QCOMPARE(bolt->Profile.Usual.GOST, QStringLiteral("ГОСТ 7798-70"));
        QCOMPARE(bolt->Profile.Usual.Weight, 0.1201);
        QCOMPARE(bolt->Profile.Usual.Steel.Name, QStringLiteral("8.8"));
        QCOMPARE(bolt->Profile.Usual.Steel.Info, QStringLiteral("ГОСТ ISO 898-1-2014"));

        // A mark counted 2 holding four of position 1 makes 8 bolts; at 0.1201 each that is
        // 0.9608, shown as "0.96", with the unit weight shown as "0.12".
        NewMark(*s.f.form.Specification(), "Б1", 2, {{"1", 4, 0}});
        s.f.form.SetModified();
        const QAbstractItemModel *fasteners = s.f.ui.lvMetizes->model();
        QCOMPARE(fasteners->rowCount(), 1);
        const auto text = [fasteners](int col) { return fasteners->index(0, col).data().toString(); };
        QCOMPARE(text(0), QStringLiteral("Болт М16x60"));
        QCOMPARE(text(1), QStringLiteral("ГОСТ 7798-70"));
        QCOMPARE(text(2), QStringLiteral("8"));
        QCOMPARE(text(3), QStringLiteral("0.12"));
        QCOMPARE(text(4), QStringLiteral("0.96"));
        // Fastener indices start at 1, so this is the only fastener.
        QCOMPARE(s.f.form.Specification()->Metiz_GetMetizByIndex(1)->Steel.Name, QStringLiteral("8.8"));
    }

    void iBeamComesFirstWithItsPicture()
    {
        ShippedFixture s;
        QVERIFY(s.active);
        s.add(MakeUsual("1", 0, 0, 6000, 0, QString()), MakeUsual("2", 2, 18.4, 1000, 0, "20У"),
               MakeUsual("3", 1, 3.77, 1000, 0, "50x5"), MakeUsual("4", 6, 78.5, 1000, 200, "10"));

        // The results are copied out of the steps and asserted after the dialog has closed.
        bool treePicture = false;
        bool sizePicture = false;
        bool kindBoxPicture = false;
        s.editSection(1, [&] {
            // Typing "20" jumps to the first size that starts with it, 20Б1, weighing 22.36.
            ShippedFixture::pickSize("Двутавры", "Двутавр нормальный Б ГОСТ 26020-83", "20");
            auto *tree = ShippedFixture::control<QTreeWidget>("tvSortaments");
            auto *sizes = ShippedFixture::control<QTableWidget>("lvSections");
            auto *kinds = ShippedFixture::control<QComboBox>("cbProfiles");
            QVERIFY(tree->currentItem() && sizes->currentRow() >= 0);
            treePicture = samePicture(tree->currentItem()->icon(0), 3);
            sizePicture = samePicture(sizes->item(sizes->currentRow(), 0)->icon(), 3);
            // Choosing the size switches the kind box to index 3, and the item there carries the
            // same picture.
            kindBoxPicture = kinds->currentIndex() == 3 && samePicture(kinds->itemIcon(3), 3);
            ShippedFixture::apply();
        });
        QVERIFY(treePicture);
        QVERIFY(sizePicture);
        QVERIFY(kindBoxPicture);
        const TPosition *beam = s.document().FindGlobalPosition("1");
        QCOMPARE(beam->Profile.Usual.Kind, quint8(3));
        QCOMPARE(beam->Profile.Usual.Name, QStringLiteral("20Б1"));
        QCOMPARE(beam->Profile.Usual.Weight, 22.36);
        // The positions grid's section cell for row 1 now shows that picture.
        QVERIFY(samePicture(QIcon(cellPicture(s.f.ui.dgPositions, 2, 1)), 3));

        // The positions are listed in reverse, yet the I-beam comes first in the takeoff and the
        // sheet fourth, so the order does not follow the mark's listing.
        NewMark(*s.f.form.Specification(), "Б1", 1, {{"4", 1, 0}, {"3", 1, 0}, {"2", 1, 0}, {"1", 1, 0}});
        s.f.form.SetModified();
        const TMetal *first = s.f.form.Specification()->Metal_GetMetalByIndex(1);
        QCOMPARE(first->Kind, quint8(3));
        QCOMPARE(first->ProfileName, QStringLiteral("20Б1"));
        QVERIFY(samePicture(QIcon(cellPicture(s.f.ui.dgMetal, 0, 1)), 3));
        QCOMPARE(s.f.form.Specification()->Metal_GetMetalByIndex(4)->Kind, ProfileKind::Sheet);

        // An I-beam, not two channels back to back: the web fills the middle.
        QVERIFY(ProfilePicture(3).toImage().pixelColor(8, 8).alpha() > 0);
    }

    // The 1,276 seamless pipes: typing jumps, the filter narrows, and a size
    // reached by the keyboard is chosen as a clicked one.
    void largeSizeListJumpsAndFilters()
    {
        ShippedFixture s;
        QVERIFY(s.active);
        s.add(MakeUsual("1", 0, 0, 1000, 0, QString()));

        QStringList seen;
        s.editSection(1, [&] {
            auto *sizes = ShippedFixture::control<QTableWidget>("lvSections");
            auto *name = ShippedFixture::control<QLineEdit>("edProfileName");
            auto *filter = ShippedFixture::control<QLineEdit>("edSectionsFilter");
            // Typing "108x4" jumps to that size, Down moves on to 108x4.5, and a new "57" after
            // the pause jumps to 57x3.
            ShippedFixture::pickSize("Трубы", "Труба бесшовная горячедеформированная ГОСТ 8732-78", "108x4");
            // Values are recorded in order; the two comparisons after the dialog check the first
            // four and the rest.
            seen << QString::number(sizes->rowCount()) << name->text();
            QTest::keyClick(sizes, Qt::Key_Down);
            seen << name->text();
            // A pause longer than the keyboard interval starts a new search.
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
            QTest::keyClicks(sizes, "57");
            seen << name->text();

            // Cyrillic "х" and a decimal comma find the Latin "x" and the point.
            filter->setText(QStringLiteral("х3,5"));
            seen << QString::number(sizes->rowCount());
            // Starting from whether any row is left makes an empty filter result count as a
            // failure.
            bool allMatch = sizes->rowCount() > 0;
            for (int row = 0; row < sizes->rowCount(); ++row)
                allMatch = allMatch && sizes->item(row, 0)->text().contains("x3.5");
            seen << (allMatch ? "x3.5 only" : "others too");
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
            // Focus returns to the list, since the filter edit had it; "89" typed in the filtered
            // list reaches 89x3.5, not the first 89 size of the whole list.
            sizes->setFocus();
            QTest::keyClicks(sizes, "89");
            seen << name->text();
            filter->clear();
            // Clearing the filter brings back all 1276 sizes; the size reached by keys is what
            // applying stores.
            seen << QString::number(sizes->rowCount());
            ShippedFixture::apply();
        });
        QCOMPARE(seen.mid(0, 4), QStringList({"1276", "108x4", "108x4.5", "57x3"}));
        QCOMPARE(seen.mid(4), QStringList({"19", "x3.5 only", "89x3.5", "1276"}));
        QCOMPARE(s.document().FindGlobalPosition("1")->Profile.Usual.Name, QStringLiteral("89x3.5"));
        QCOMPARE(s.document().FindGlobalPosition("1")->Profile.Usual.Kind, quint8(4));
    }

    // Every size of every shipped standard reads whole in the size list, the
    // widest of each standard in the favourites and the name of every group
    // and standard in the catalogue tree, with the platform's font and with
    // the larger one that desktops set.
    void everyShippedSizeReadsWhole_data()
    {
        // Each row gives the point size this test runs with.
        AddFontRows();
    }

    void everyShippedSizeReadsWhole()
    {
        QFETCH(int, pointSize);
        // Set before the fixture, so the main window and dialog are built with this font.
        const ScopedFontSize font(pointSize);
        ShippedFixture s;
        QVERIFY(s.active);
        s.add(MakeUsual("1", 0, 0, 1000, 0, QString()));

        QStringList cut;
        int standards = 0;
        int favorites = 0;
        s.editSection(1, [&] {
            auto *pages = ShippedFixture::control<QTabWidget>("pcSections");
            auto *tree = ShippedFixture::control<QTreeWidget>("tvSortaments");
            auto *sizes = ShippedFixture::control<QTableWidget>("lvSections");
            pages->setCurrentIndex(0);
            // Expanding everything lets the tree check see every standard's row, not only the
            // groups.
            tree->expandAll();
            for (const QString &text : CutCells(tree, 0))
                cut << QStringLiteral("catalogue tree: ") + text;
            for (int g = 0; g < tree->topLevelItemCount(); ++g) {
                for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i) {
                    QTreeWidgetItem *standard = tree->topLevelItem(g)->child(i);
                    tree->setCurrentItem(standard);
                    ++standards;
                    // Both columns of the size list and every text of the dialog are checked; only
                    // the count and the first cut text of a standard are reported, to keep the
                    // message short.
                    const QStringList cutHere = CutCells(sizes, 0) + CutCells(sizes, 1) + CutTexts(frmProfile);
                    if (!cutHere.isEmpty())
                        cut << standard->text(0) + QStringLiteral(": %1 cut, first ").arg(cutHere.size())
                                   + cutHere.first();
                    // The widest size by pixel advance, starting from row 0, with ties keeping the
                    // earlier row; adding it to the favourites gives one favourite per standard,
                    // 22 in all.
                    int widest = 0;
                    for (int row = 1; row < sizes->rowCount(); ++row)
                        if (sizes->fontMetrics().horizontalAdvance(sizes->item(row, 0)->text())
                            > sizes->fontMetrics().horizontalAdvance(sizes->item(widest, 0)->text()))
                            widest = row;
                    sizes->setCurrentCell(widest, 0);
                    ShippedFixture::control<QPushButton>("btAddToFavorites")->click();
                }
            }
            pages->setCurrentIndex(1);
            auto *favoriteList = ShippedFixture::control<QTableWidget>("lvFavorites");
            favorites = favoriteList->rowCount();
            const QStringList cutFavorites = CutCells(favoriteList, 0) + CutCells(favoriteList, 1)
                                             + CutCells(favoriteList, 2) + CutTexts(frmProfile);
            for (const QString &text : cutFavorites)
                cut << QStringLiteral("favourites: ") + text;
            // Cancel closes the dialog so the key press in editSection returns.
            QTest::mouseClick(ShippedFixture::control<QPushButton>("btCancel"), Qt::LeftButton);
        });
        QCOMPARE(standards, 22);
        QCOMPARE(favorites, 22);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // Documents made before I-beams had a kind keep their sections as stored.
    void oldKindZeroIBeamLoadsUnchanged()
    {
        ShippedFixture s;
        QVERIFY(s.active);
        const QString path = s.f.documentPath("old.tvk");
        // The document holds a kind-0 I-beam and a kind-6 sheet, one of each in mark Б1.
        QVERIFY(WriteCompressed(path, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<Specification>
  <Info><FileID value="ID"/><TVKFileVersion value="1.4"/></Info>
  <Parameters><Weld ratio="0.01"/><Heavier ratio="1"/></Parameters>
  <Sheets><Drawing number="" note=""/></Sheets>
  <Positions>
    <Position name="1" width="0" length="6000" area_real="0"><Note></Note>
      <Profile is_curved="False">
        <Usual name="I20" gost="ГОСТ 8239-89" kind="0" weight="21" steel_name="С255" steel_info=""/>
        <Curved public_name="" private_name="" gost="" kind="0" is_equal_regiments="True" thickness="0" width1="0" width2="0" height="0" note="" radius="0" weight="0" steel_name="" steel_info="" weight_list_metal="7.85"/>
      </Profile>
    </Position>
    <Position name="2" width="200" length="500" area_real="0"><Note></Note>
      <Profile is_curved="False">
        <Usual name="10" gost="ГОСТ 19903-2015" kind="6" weight="78.5" steel_name="С255" steel_info=""/>
        <Curved public_name="" private_name="" gost="" kind="0" is_equal_regiments="True" thickness="0" width1="0" width2="0" height="0" note="" radius="0" weight="0" steel_name="" steel_info="" weight_list_metal="7.85"/>
      </Profile>
    </Position>
  </Positions>
  <Marks>
    <Mark name="Б1" count="1" weld_presence="True" enumeration_mark_name="" enumeration_is_inverse="True" empty_mark_positions_count="1" pseudo_mark_count_list="" note="" description="" forced_unrounded="False">
      <Position name="1" count_t="1" count_n="0" is_enumerated="False"/>
      <Position name="2" count_t="1" count_n="0" is_enumerated="False"/>
    </Mark>
  </Marks>
</Specification>
)")));
        s.f.dialogAnswers.append(path);
        s.f.form.OpenFile();

        const TPosition *beam = s.document().FindGlobalPosition("1");
        QVERIFY(beam);
        QCOMPARE(beam->Profile.Usual.Kind, quint8(0));
        QCOMPARE(beam->Profile.Usual.Name, QStringLiteral("I20"));
        // The stored weight 21 times the length 6000 / 1000 gives 126.
        QCOMPARE(beam->Weight, 126.0);
        // Kind 0 has no picture, so the section cell draws nothing.
        QVERIFY(cellPicture(s.f.ui.dgPositions, 2, 1).isNull());
        // Kind 0 stays behind every kind in the takeoff, as it always did.
        const TSpecification *document = s.f.form.Specification();
        // The sheet comes first in the takeoff and the kind-0 beam second.
        QCOMPARE(document->Metal_GetMetalByIndex(1)->Kind, ProfileKind::Sheet);
        QCOMPARE(document->Metal_GetMetalByIndex(2)->ProfileName, QStringLiteral("I20"));
        QCOMPARE(document->Metal_GetMetalByIndex(2)->Kind, quint8(0));

        const QString copy = s.f.documentPath("copy.tvk");
        QVERIFY(s.f.form.SaveDocumentAs(copy));
        // The saved copy keeps the name, standard, kind 0 and weight as they were read.
        QVERIFY(InflatedFile(copy).contains(R"(<Usual name="I20" gost="ГОСТ 8239-89" kind="0" weight="21")"));
    }
};

QTEST_MAIN(ShippedCatalogueTest)
#include "tst_shippedcatalogue.moc"
