/*
 * Tests the parsers, loaders and savers of the reference lists: the indented tree of steel grades,
 * the notes list and the pipe-separated favourites. Parsing tests work on in-memory lines. File
 * tests construct a ReferenceFolders and a MessageRecorder, then check each recorded box by kind
 * and text. The last tests read the data files shipped in the source tree and check that saving
 * them again gives the same bytes.
 */
#include "model/Favorites.h"
#include "model/StandardNotes.h"
#include "model/SteelGrades.h"
#include "model/TextListFile.h"
#include "platform/AnsiCodePage.h"
#include "support/MessageRecorder.h"
#include "support/ReferenceFiles.h"
#include "support/UnreadableFile.h"

#include <QtTest>

namespace {

// The tree as lines of "level:text", depth first.
QStringList flatten(const QList<TSteelNode> &nodes, int level = 0)
{
    QStringList lines;
    for (const TSteelNode &node : nodes)
        lines << QString::number(level) + ":" + node.Text << flatten(node.Children, level + 1);
    return lines;
}

QStringList names(const TFavoritesList &favorites)
{
    QStringList result;
    for (const TSortamentFavorites &f : favorites)
        result << f.Name;
    return result;
}

}  // namespace

class ReferenceFilesTest : public QObject {
    Q_OBJECT

private slots:
    void steelTreeFollowsTheIndentation()
    {
        // Every leading blank or tab counts as one level: a blank plus a tab before "аналог" gives
        // level 2, and one blank before "09Г2С" gives level 1. Leading blanks are dropped from the
        // text, trailing ones are kept, and a group without children stays.
        const TSteelTree tree = ParseSteels({"Углеродистые", "\tСт3пс ГОСТ 380-2005", " \tаналог", "\tСт3сп",
                                             "Низколегированные", " 09Г2С  ", "Пустая группа"});
        QCOMPARE(tree.BadLine, 0);
        QCOMPARE(flatten(tree.Groups), QStringList({"0:Углеродистые", "1:Ст3пс ГОСТ 380-2005", "2:аналог", "1:Ст3сп",
                                                    "0:Низколегированные", "1:09Г2С  ", "0:Пустая группа"}));
    }

    void steelTreeStopsAtALineTooDeep()
    {
        // The first line starts the tree whatever its indentation.
        TSteelTree tree = ParseSteels({"\tГруппа", "\tСт3", "\t\t\tслишком глубоко", "Другая"});
        // A line may sit at most one level below the line before it. The third line jumps from
        // level 1 to level 3, so BadLine is 3, counted from 1, and the lines from there on are
        // left out. No lines give no groups and BadLine 0.
        QCOMPARE(tree.BadLine, 3);
        QCOMPARE(flatten(tree.Groups), QStringList({"0:Группа", "1:Ст3"}));
        tree = ParseSteels({});
        QVERIFY(tree.Groups.isEmpty());
        QCOMPARE(tree.BadLine, 0);
    }

    void steelGradeOfANode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("info");
        // The name runs to the first space, and the rest, trimmed, is the standard. Only spaces
        // split the text: a tab stays inside the name and the info is empty.
        QTest::newRow("with standard") << "Ст3пс ГОСТ 380-2005" << "Ст3пс" << "ГОСТ 380-2005";
        QTest::newRow("trailing blanks") << "09Г2С   " << "09Г2С" << "";
        QTest::newRow("several blanks") << " С345   ГОСТ 27772-2015 " << "С345" << "ГОСТ 27772-2015";
        QTest::newRow("tab inside") << "С255\tлист" << "С255\tлист" << "";
    }

    void steelGradeOfANode()
    {
        QFETCH(QString, text);
        const TSteel steel = SteelFromNodeText(text);
        QTEST(steel.Name, "name");
        QTEST(steel.Info, "info");
    }

    void steelFileFailuresAreReported()
    {
        ReferenceFolders folders;
        MessageRecorder recorder;
        QVERIFY(LoadSteelsFile().Groups.isEmpty());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).kind, MessageKind::Error);
        QCOMPARE(recorder.messages.at(0).text,
                 QStringLiteral("Файл \"Steels.txt\" со списком марок сталей не найден в каталоге \"%1\"!")
                     .arg(UserDataFolder));

        recorder.messages.clear();
        // The shipped file uses the ANSI code page and CRLF ends. Its second line is two levels
        // under a level-0 group, so only the group is kept and one error names the file.
        QVERIFY(folders.writeShipped("Steels.txt", platform::toAnsi("Группа\r\n\t\tСт3\r\n")));
        const TSteelTree tree = LoadSteelsFile();
        QCOMPARE(flatten(tree.Groups), QStringList{"0:Группа"});
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).kind, MessageKind::Error);
        QVERIFY(recorder.messages.at(0).text.contains("Steels.txt"));
    }

    void notesFile()
    {
        ReferenceFolders folders;
        MessageRecorder recorder;
        QStringList notes = BuiltInNotes();
        QCOMPARE(notes.size(), 12);
        // A missing notes file is only a warning: the load returns false and leaves the built-in
        // list as it was.
        QVERIFY(!LoadNotesFile(notes));
        QCOMPARE(notes, BuiltInNotes());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).kind, MessageKind::Warning);
        QCOMPARE(recorder.messages.at(0).text,
                 QStringLiteral("Не найден файл \"Notes.txt\" со списком примечаний для позиций!\r\n\r\n"
                                "Список примечаний будет недоступен."));

        SaveNotesFile({"скос", "вырез"});
        QVERIFY(LoadNotesFile(notes));
        QCOMPARE(notes, QStringList({"скос", "вырез"}));
        QCOMPARE(recorder.messages.size(), 1);

        const QString path = UserDataFolder + "/Notes.txt";
        const UnreadableFile unreadable(path);
        // If the file cannot be made unreadable, the remaining checks cannot run, so the test is
        // skipped.
        if (!unreadable.Unreadable())
            QSKIP("the test reads the file whatever its mode");
        // A read failure returns false, keeps the list from the last good load and reports the
        // path.
        QVERIFY(!LoadNotesFile(notes));
        QCOMPARE(notes, QStringList({"скос", "вырез"}));
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(recorder.messages.at(1).text,
                 QStringLiteral("Файл \"%1\" со списком примечаний не удалось прочитать!").arg(path));
    }

    void favoritesLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("kept");
        // Lines have the form kind|name|standard|weight. The standard may be empty but the weight
        // may not. A fifth part is allowed only when empty. A kind that is not a number reads as
        // 0, and the name keeps its blanks.
        QTest::newRow("empty standard") << "3|Б20||5.2" << true;
        QTest::newRow("empty weight") << "3|Б20|ГОСТ|" << false;
        QTest::newRow("five parts") << "3|Б20|ГОСТ|5.2|x" << false;
        QTest::newRow("closing mark") << "3|Б20|ГОСТ|5.2|" << true;
        QTest::newRow("empty line") << "" << false;
        QTest::newRow("kind not a number") << "x| L50x5 |ГОСТ|3.77" << true;
    }

    void favoritesLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, kept);
        const TFavoritesList favorites = ParseFavorites({line});
        QCOMPARE(favorites.size(), kept ? 1 : 0);
        if (kept && line.startsWith("x")) {
            QCOMPARE(favorites.at(0).Kind, quint8(0));
            QCOMPARE(favorites.at(0).Name, QStringLiteral(" L50x5 "));
        }
    }

    void favoritesOrderByKindThenNumber()
    {
        TFavoritesList favorites = ParseFavorites({"2|[20||18.4", "1|L100x8||12.25", "1|L50x5||3.77", "0|Лист||1"});
        SortFavorites(favorites);
        // Favourites sort by kind first. Within kind 1, L50x5 comes before L100x8, so names
        // compare by their numbers; as plain text "L1" would sort before "L5".
        QCOMPARE(names(favorites), QStringList({"Лист", "L50x5", "L100x8", "[20"}));
        QVERIFY(CompareFavorites(favorites.at(1), favorites.at(2)) < 0);
        QCOMPARE(CompareFavorites(favorites.at(1), favorites.at(1)), 0);
    }

    void addingAndFindingFavorites()
    {
        TFavoritesList favorites;
        QVERIFY(AddFavorite(favorites, 2, "[20", "ГОСТ 8240-97", "12,5"));
        QCOMPARE(favorites.at(0).Weight, QStringLiteral("12.5"));
        QVERIFY(!AddFavorite(favorites, 2, "[20", "ГОСТ 8240-97", "12.5"));
        // The standard is compared with case, so the lower-case one becomes a second favourite.
        QVERIFY(AddFavorite(favorites, 2, "[20", "гост 8240-97", "12.5"));
        QVERIFY(AddFavorite(favorites, -1, "X", "", "1"));
        // A negative kind is stored as 0, and FindFavorite maps -5 to kind 0 as well. FindFavorite
        // does not turn a comma into a point, so the comma weight is not found.
        QCOMPARE(favorites.at(2).Kind, quint8(0));
        QCOMPARE(FindFavorite(favorites, 0, "X", "", "1"), 2);
        QCOMPARE(FindFavorite(favorites, -5, "X", "", "1"), 2);
        QCOMPARE(FindFavorite(favorites, 2, "[20", "гост 8240-97", "12.5"), 1);
        QCOMPARE(FindFavorite(favorites, 2, "[20", "ГОСТ 8240-97", "12,5"), -1);
        // A comma pasted into the weight meets the favourite kept with the point.
        QVERIFY(!AddFavorite(favorites, 2, "[20", "ГОСТ 8240-97", "12,5"));
        QCOMPARE(favorites.size(), 3);
    }

    void favoritesFile()
    {
        ReferenceFolders folders;
        MessageRecorder recorder;
        // A missing favourites file gives an empty list and no box, unlike the notes and steel
        // files.
        QVERIFY(LoadFavoritesFile().value().isEmpty());
        QVERIFY(recorder.messages.isEmpty());

        TFavoritesList favorites = ParseFavorites({"1|L50x5|ГОСТ 8509-93|3.77", "7|20| |2.47"});
        favorites.append({3, QStringLiteral(" ][20"), QStringLiteral("ГОСТ"), QStringLiteral("36.8 ")});
        SaveFavoritesFile(favorites);
        QCOMPARE(folders.readUser("Favorites.txt"),
                 platform::toAnsi("1|L50x5|ГОСТ 8509-93|3.77\r\n7|20| |2.47\r\n3| ][20|ГОСТ|36.8\r\n"));
        QCOMPARE(names(LoadFavoritesFile().value()), QStringList({"L50x5", "20", " ][20"}));

        SaveFavoritesFile({});
        QCOMPARE(folders.readUser("Favorites.txt"), QByteArray());
        QVERIFY(recorder.messages.isEmpty());

        // Reading this file fails with an I/O error, for root too: no list.
        QVERIFY(QFile::remove(UserDataFolder + "/Favorites.txt"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), UserDataFolder + "/Favorites.txt"));
        // A read failure gives no value at all rather than an empty list, plus one error box.
        QVERIFY(!LoadFavoritesFile().has_value());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).kind, MessageKind::Error);
    }

    void shippedListsRead()
    {
        QStringList lines;
        QVERIFY(LoadTextListFile(QStringLiteral(TESTS_SOURCE_DIR "/../data/Steels.txt"), lines));
        const TSteelTree tree = ParseSteels(lines);
        QCOMPARE(tree.BadLine, 0);
        QVERIFY(!tree.Groups.isEmpty());
        for (const TSteelNode &group : tree.Groups) {
            // Every shipped group has grades, and every grade has a standard after its name.
            QVERIFY2(!group.Children.isEmpty(), qPrintable(group.Text));
            for (const TSteelNode &grade : group.Children)
                QVERIFY2(!SteelFromNodeText(grade.Text).Info.isEmpty(), qPrintable(grade.Text));
        }
        QVERIFY(LoadTextListFile(QStringLiteral(TESTS_SOURCE_DIR "/../data/Notes.txt"), lines));
        for (const QString &note : BuiltInNotes())
            QVERIFY2(lines.contains(note), qPrintable(note));
    }

    // The shipped lists are in the form the program writes them (the ANSI
    // code page while every character fits), so that a user's copy saved
    // unchanged stays the same file.
    void shippedListsAreAsTheProgramWritesThem_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Notes.txt", "MarksDescriptions.txt", "Steels.txt"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void shippedListsAreAsTheProgramWritesThem()
    {
        QFETCH(QString, name);
        const QString shipped = QStringLiteral(TESTS_SOURCE_DIR "/../data/") + name;
        QStringList lines;
        QVERIFY(LoadTextListFile(shipped, lines));
        QVERIFY(!lines.isEmpty());
        QTemporaryDir dir;
        QVERIFY(SaveTextListFile(dir.filePath(name), lines));
        // The loaded lines, saved to a fresh folder, must match the shipped file byte for byte.
        QCOMPARE(fixtures::ReadFile(dir.filePath(name)), fixtures::ReadFile(shipped));
    }
};

QTEST_GUILESS_MAIN(ReferenceFilesTest)
#include "tst_referencefiles.moc"
