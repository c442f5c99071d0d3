/*
 * Tests the catalogue source: splitting CSV records, refusing bad tables with a file:line position
 * in the error, and building the catalogue XML from a layout whose items each take rows of a
 * table. It also checks the packed catalogue that ships against the tables it is built from, size
 * by size, and the group and item names engineers see. TSmallSource writes a one-table layout into
 * a temporary folder for the build tests. packedCatalogue reads the shipped file the way the
 * program does.
 */
#include "CatalogueSource.h"

#include "model/Common.h"
#include "model/Sortament.h"
#include "support/DocumentFiles.h"

#include <QtTest>

#include <map>
#include <tuple>

class CatalogueSourceTest : public QObject {
    Q_OBJECT

    static QString tablesFolder() { return QStringLiteral(CATALOGUE_SOURCE_DIR "/tables"); }

    // The shipped catalogue as the program reads it.
    static TSortamentCatalogue packedCatalogue()
    {
        // On a failed inflate or parse the result is an empty catalogue, so the tests that use it
        // fail on missing groups and sizes.
        QByteArray xml;
        TSortamentCatalogue catalogue;
        if (!DecompressStream(fixtures::ReadFile(QStringLiteral(PACKED_CATALOGUE)), xml) || !ParseSortament(xml, catalogue))
            return {};
        return catalogue;
    }

    // A layout of the given items over one small table, in a folder of its own.
    struct TSmallSource {
        // Removed with everything in it when the source is destroyed, so each data row works in
        // fresh files.
        QTemporaryDir folder;
        QString layout;
        TSmallSource(const QByteArray &items, const QByteArray &table)
        {
            fixtures::WriteFile(folder.filePath("t.csv"), "kind,standard,name,mass\n" + table);
            layout = folder.filePath("Layout.xml");
            fixtures::WriteFile(layout, "<Layout><Group name=\"G\">" + items + "</Group></Layout>");
        }
    };

private slots:
    void csvRecords_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "1,ГОСТ 8509-93,50x5,3.77" << QStringList{"1", "ГОСТ 8509-93", "50x5", "3.77"};
        QTest::newRow("quoted comma") << "6,\"a, b\",x" << QStringList{"6", "a, b", "x"};
        // Inside a quoted field a doubled quote stands for one quote character, and the commas
        // there are not separators.
        QTest::newRow("doubled quote") << "\"say \"\"20\"\"\",1" << QStringList{"say \"20\"", "1"};
        QTest::newRow("empty fields") << ",," << QStringList{"", "", ""};
        // An empty record still gives one empty field, not an empty list.
        QTest::newRow("empty record") << "" << QStringList{""};
    }

    void csvRecords()
    {
        QFETCH(QString, record);
        QTEST(SplitCsvRecord(record), "fields");
    }

    void badTablesAreRefusedWithTheirLine_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("where");
        QTest::newRow("no mass column") << QByteArray("kind,standard,name\n1,S,a\n") << "t.csv:1:";
        QTest::newRow("open quote") << QByteArray("kind,standard,name,mass\n1,S,\"a,1\n") << "t.csv:2:";
        QTest::newRow("fields missing") << QByteArray("kind,standard,name,mass\n1,S,a,1\n1,S,b\n") << "t.csv:3:";
        QTest::newRow("kind no number") << QByteArray("kind,standard,name,mass\nL,S,a,1\n") << "t.csv:2:";
        // Kinds above 13 are refused; kind 13 itself is accepted, as the bolt item in the shipped
        // catalogue shows.
        QTest::newRow("kind beyond 13") << QByteArray("kind,standard,name,mass\n14,S,a,1\n") << "t.csv:2:";
        // The comma is quoted so the field parses; the decimal comma is what is refused.
        QTest::newRow("comma mass") << QByteArray("kind,standard,name,mass\n1,S,a,\"3,77\"\n") << "t.csv:2:";
        QTest::newRow("zero mass") << QByteArray("kind,standard,name,mass\n1,S,a,0\n") << "t.csv:2:";
        QTest::newRow("no name") << QByteArray("kind,standard,name,mass\n1,S,,1\n") << "t.csv:2:";
    }

    void badTablesAreRefusedWithTheirLine()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, where);
        QTemporaryDir folder;
        QVERIFY(fixtures::WriteFile(folder.filePath("t.csv"), table));
        // Only an ECatalogueSourceError passes. A normal return fails the test, and any other
        // exception escapes the handler.
        try {
            ReadCatalogueTable(folder.filePath("t.csv"));
            QFAIL("the table was read");
        } catch (const ECatalogueSourceError &error) {
            QVERIFY2(QString::fromStdString(error.what()).contains(where), error.what());
        }
    }

    void everyRowGoesToExactlyOneItem_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("refusal");
        const QByteArray table = "1,A,50x5,3.77\n1,A,63x5,4.81\n";
        // The text between bars in an item name is its standard, matched against the standard
        // column; with no sizes pattern the item takes all of that standard's rows.
        QTest::newRow("all placed") << QByteArray("<Item name=\"L |A|\" table=\"t.csv\"/>") << table << QString();
        QTest::newRow("a row left out") << QByteArray("<Item name=\"L |A|\" table=\"t.csv\" sizes=\"50.*\"/>") << table
                                        << "t.csv:3: the row goes to no item";
        QTest::newRow("a row twice") << QByteArray("<Item name=\"L |A|\" table=\"t.csv\"/><Item name=\"M |A|\" "
                                                   "table=\"t.csv\" sizes=\"63.*\"/>")
                                     << table << "t.csv:3: goes to \"L |A|\" and to \"M |A|\"";
        QTest::newRow("kinds mixed") << QByteArray("<Item name=\"L |A|\" table=\"t.csv\"/>")
                                     << QByteArray("1,A,50x5,3.77\n2,A,20У,18.4\n") << "its kind differs";
        // Every row is standard A, so the item for B receives nothing and is refused.
        QTest::newRow("no rows") << QByteArray("<Item name=\"L |A|\" table=\"t.csv\"/><Item name=\"L |B|\" table=\"t.csv\"/>")
                                 << table << "no table row is of it";
        QTest::newRow("no standard") << QByteArray("<Item name=\"L A\" table=\"t.csv\"/>") << table << "no standard";
        // Both rows give the size name "4": the leading "-" of the sheet kind is not part of the
        // name. The second row therefore repeats the first one's size.
        QTest::newRow("a size twice") << QByteArray("<Item name=\"L |A|\" table=\"t.csv\"/>")
                                      << QByteArray("6,A,-4,31.4\n6,A,4,31.4\n") << "the size \"4\" comes twice";
    }

    void everyRowGoesToExactlyOneItem()
    {
        QFETCH(QByteArray, items);
        QFETCH(QByteArray, table);
        QFETCH(QString, refusal);
        TSmallSource source(items, table);
        // An empty refusal expects a catalogue; a non-empty one expects an exception whose message
        // contains that text.
        try {
            const QByteArray xml = BuildCatalogueXml(source.layout);
            QVERIFY2(refusal.isEmpty(), "the catalogue was built");
            TSortamentCatalogue catalogue;
            QVERIFY(ParseSortament(xml, catalogue));
            // The one item of the one group holds both table rows as its sizes.
            QCOMPARE(catalogue.at(0).Items.at(0).Sortament.List.size(), 2);
        } catch (const ECatalogueSourceError &error) {
            QVERIFY2(!refusal.isEmpty() && QString::fromStdString(error.what()).contains(refusal), error.what());
        }
    }

    // Every size of the shipped catalogue is a row of its tables with the
    // same kind, standard, name and mass, and every row is shipped once.
    void shippedCatalogueIsItsTables()
    {
        using TKey = std::tuple<int, QString, QString>;
        // Keyed by kind, standard and size name. emplace keeps the first of two equal keys, so a
        // duplicate row makes the map smaller than rowCount.
        std::map<TKey, TCatalogueTableRow> rows;
        qsizetype rowCount = 0;
        for (const char *table : {"gost-sections.csv", "fasteners.csv", "plates.csv"}) {
            for (const TCatalogueTableRow &row : ReadCatalogueTable(tablesFolder() + "/" + table)) {
                rows.emplace(TKey{row.Kind, row.Standard, CatalogueSizeName(row)}, row);
                ++rowCount;
            }
        }
        QCOMPARE(qsizetype(rows.size()), rowCount);
        // The row counts of the three tables, 3675, 423 and 65.
        QCOMPARE(rowCount, 3675 + 423 + 65);

        const TSortamentCatalogue catalogue = packedCatalogue();
        qsizetype sizeCount = 0;
        for (const TSortamentGroup &group : catalogue) {
            for (const TSortamentItem &item : group.Items) {
                for (const TSortamentSection &size : item.Sortament.List) {
                    const auto found = rows.find(TKey{item.Kind, item.Sortament.GOST, size.Name});
                    QVERIFY2(found != rows.end(), qPrintable(item.Name + ": " + size.Name));
                    QCOMPARE(size.Weight, found->second.Mass.toDouble());
                    // Each matched row is erased, so a size shipped twice fails its second lookup.
                    // Together with the count check at the end, this proves each row is shipped
                    // exactly once.
                    rows.erase(found);
                    ++sizeCount;
                }
            }
        }
        QCOMPARE(sizeCount, rowCount);
    }

    void shippedCatalogueGroupsAsEngineersLook()
    {
        const TSortamentCatalogue catalogue = packedCatalogue();
        QStringList groups;
        for (const TSortamentGroup &group : catalogue)
            groups << group.Name;
        // Group names are compared in the order the catalogue ships them.
        QCOMPARE(groups, QStringList({"Двутавры", "Швеллеры", "Уголки", "Трубы", "Листовой прокат", "Сортовой прокат",
                                      "Метизы"}));

        QHash<QString, const TSortamentItem *> items;
        for (const TSortamentGroup &group : catalogue)
            for (const TSortamentItem &item : group.Items)
                items.insert(item.Name, &item);
        // An unknown item name gives an empty list rather than a null dereference.
        const auto sizesOf = [&](const char *itemName) {
            QStringList names;
            if (const TSortamentItem *item = items.value(QString::fromUtf8(itemName)))
                for (const TSortamentSection &size : item->Sortament.List)
                    names << size.Name;
            return names;
        };

        // Both I-beam standards are kind 3 and named as their tables name them.
        for (const TSortamentItem *item : std::as_const(items))
            if (item->Name.startsWith("Двутавр"))
                QCOMPARE(item->Kind, quint8(3));
        QCOMPARE(sizesOf("Двутавр ГОСТ 8239-89 с уклоном внутренних граней полок").first(), "10");
        QVERIFY(sizesOf("Двутавр нормальный Б ГОСТ 26020-83").contains("100Б4"));
        QVERIFY(sizesOf("Двутавр широкополочный Ш ГОСТ 26020-83").contains("70Ш5"));
        QCOMPARE(sizesOf("Двутавр колонный К ГОСТ 26020-83").last(), "40К5");
        QCOMPARE(sizesOf("Швеллер ГОСТ 8240-97 с уклоном внутренних граней полок").size(), 18);
        QVERIFY(sizesOf("Швеллер ГОСТ 8240-97 с параллельными гранями полок").contains("16аП"));
        QCOMPARE(sizesOf("Труба бесшовная горячедеформированная ГОСТ 8732-78").size(), 1276);
        QCOMPARE(sizesOf("Труба профильная квадратная ГОСТ 30245-2003").size(), 155);
        QCOMPARE(sizesOf("Труба профильная прямоугольная ГОСТ 30245-2003").size(), 424);
        // The sheet symbol "-" is the table's, not part of the name.
        QCOMPARE(sizesOf("Лист горячекатаный ГОСТ 19903-2015").first(), "2");
        QVERIFY(sizesOf("Лист рифлёный ГОСТ 8568-77").contains("Риф. 4 ромб"));
        QCOMPARE(sizesOf("Болт ГОСТ 7798-70 с шестигранной головкой").size(), 373);
        // Kind 13 is the highest kind the table reader accepts.
        QCOMPARE(items.value("Болт ГОСТ 7798-70 с шестигранной головкой")->Kind, quint8(13));
        QCOMPARE(sizesOf("Гайка высокопрочная ГОСТ Р 52645-2006").size(), 10);
        QCOMPARE(sizesOf("Шайба высокопрочная ГОСТ Р 52646-2006").size(), 10);
    }
};

// The tests run with a core application only, without a GUI.
QTEST_GUILESS_MAIN(CatalogueSourceTest)
#include "tst_cataloguesource.moc"
