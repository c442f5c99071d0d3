#include "support/DocumentFiles.h"
#include "support/FixedClock.h"

#include <QtTest>

using namespace fixtures;

// Names with blanks or control characters at their ends, as a document of
// another program or one edited by hand may hold them (the window makes
// none). Every name that is matched against another is read as the writer
// saves it, so the numbers shown stay what they are through a save and
// reopen, and through an undo.
class PaddedNamesTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void fileKeepsItsNumbers();
    void namesReadAsTheyAreSaved_data();
    void namesReadAsTheyAreSaved();

private:
    QString path(const QString &name) const { return folder->filePath(name); }
    // A fresh document read from the file.
    std::unique_ptr<TSpecification> loaded(const QString &name);
    // The same from a file of this XML text.
    std::unique_ptr<TSpecification> opened(const QByteArray &xml, const QString &name);
    // The document saved to the file, then read from it.
    std::unique_ptr<TSpecification> reopened(TSpecification &document, const QString &name);

    std::unique_ptr<QTemporaryDir> folder;
};

namespace {

// Position 1 and a second position, each in both marks; the first mark
// enumerated by the second one.
QByteArray TwoMarks(const QByteArray &positionName, const QByteArray &markPositionName, const QByteArray &markName,
                    const QByteArray &sourceName)
{
    const auto position = [](const QByteArray &name, const QByteArray &weight) {
        return "<Position name=\"" + name + "\" width=\"0\" length=\"1000\" area_real=\"0\"><Note></Note>"
               "<Profile is_curved=\"False\"><Usual name=\"L50x5\" gost=\"ГОСТ 8509-93\" kind=\"1\" weight=\""
               + weight + "\" steel_name=\"C245\" steel_info=\"\"/>"
               "<Curved public_name=\"\" private_name=\"\" gost=\"\" kind=\"0\" is_equal_regiments=\"True\" "
               "thickness=\"0\" width1=\"0\" width2=\"0\" height=\"0\" note=\"\" radius=\"0\" weight=\"0\" "
               "steel_name=\"\" steel_info=\"\" weight_list_metal=\"7.85\"/></Profile></Position>";
    };
    const auto mark = [](const QByteArray &name, const QByteArray &source, const QByteArray &second,
                         const char *enumerated) {
        return "<Mark name=\"" + name + "\" count=\"2\" weld_presence=\"True\" enumeration_mark_name=\"" + source
               + "\" enumeration_is_inverse=\"False\" empty_mark_positions_count=\"0\" pseudo_mark_count_list=\"\">"
               "<Position name=\"1\" count_t=\"1\" count_n=\"0\" is_enumerated=\"" + enumerated + "\"/>"
               "<Position name=\"" + second + "\" count_t=\"3\" count_n=\"0\" is_enumerated=\"" + enumerated + "\"/>"
               "</Mark>";
    };
    return "<Specification><Info><FileID value=\"ID\"/><TVKFileVersion value=\"1.4\"/></Info>"
           "<Parameters><Weld ratio=\"0.01\"/><Heavier ratio=\"1\"/></Parameters><Positions>"
           + position("1", "3.77") + position(positionName, "20") + "</Positions><Marks>"
           + mark("Б1", sourceName, markPositionName, "True") + mark(markName, "", markPositionName, "False")
           + "</Marks></Specification>";
}

}  // namespace

void PaddedNamesTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
}

std::unique_ptr<TSpecification> PaddedNamesTest::loaded(const QString &name)
{
    auto document = NewDocument();
    return document->LoadFromFile(path(name), TCalculationOptions()) ? std::move(document) : nullptr;
}

std::unique_ptr<TSpecification> PaddedNamesTest::opened(const QByteArray &xml, const QString &name)
{
    return WriteCompressed(path(name), xml) ? loaded(name) : nullptr;
}

std::unique_ptr<TSpecification> PaddedNamesTest::reopened(TSpecification &document, const QString &name)
{
    return document.SaveToFile(path(name)) ? loaded(name) : nullptr;
}

// A position name and a mark name with a trailing and a leading blank, the
// same in the mark positions and the enumeration that refer to them, and a
// mark position with a blank that its position lacks.
void PaddedNamesTest::fileKeepsItsNumbers()
{
    auto document =
        opened(ReadFile(QStringLiteral(TESTS_SOURCE_DIR "/model/documents/padded-names.xml")), QStringLiteral("padded.tvk"));
    QVERIFY(document);
    const QStringList shown = EveryValue(*document);
    auto saved = reopened(*document, QStringLiteral("saved.tvk"));
    QVERIFY(saved);
    QCOMPARE(saved->CommonWeight(), document->CommonWeight());
    QCOMPARE(EveryValue(*saved), shown);

    QCOMPARE(document->CommonWeight(), 64.0);  // every mark position finds its position: 10 + 20 + 4, 10 + 20
    const TMark *repeating = document->Marks_GetMarkByName(QStringLiteral("Б1"));
    QVERIFY(repeating);
    QCOMPARE(repeating->EnumerationText(), QStringLiteral("Поз. 1, 2 по К1"));
    // A file the program saved stays as it is.
    QVERIFY(reopened(*saved, QStringLiteral("saved-again.tvk")));
    QCOMPARE(InflatedFile(path(QStringLiteral("saved-again.tvk"))), InflatedFile(path(QStringLiteral("saved.tvk"))));
}

void PaddedNamesTest::namesReadAsTheyAreSaved_data()
{
    QTest::addColumn<QByteArray>("positionName");
    QTest::addColumn<QByteArray>("markPositionName");
    QTest::addColumn<QByteArray>("markName");
    QTest::addColumn<QByteArray>("sourceName");
    QTest::newRow("position and mark positions, a leading blank") << QByteArray(" 2") << QByteArray(" 2")
                                                                   << QByteArray("К1") << QByteArray("К1");
    QTest::newRow("position and mark positions, trailing blanks") << QByteArray("2  ") << QByteArray("2  ")
                                                                  << QByteArray("К1") << QByteArray("К1");
    QTest::newRow("position and mark positions, a tab") << QByteArray("2&#9;") << QByteArray("2&#9;")
                                                        << QByteArray("К1") << QByteArray("К1");
    QTest::newRow("the position alone") << QByteArray(" 2 ") << QByteArray("2") << QByteArray("К1")
                                        << QByteArray("К1");
    QTest::newRow("the mark positions alone") << QByteArray("2") << QByteArray(" 2") << QByteArray("К1")
                                              << QByteArray("К1");
    QTest::newRow("a line break and a blank") << QByteArray("&#10;2") << QByteArray("2 ") << QByteArray("К1")
                                              << QByteArray("К1");
    QTest::newRow("mark and enumeration source") << QByteArray("2") << QByteArray("2") << QByteArray(" К1 ")
                                                 << QByteArray(" К1 ");
    QTest::newRow("the mark alone") << QByteArray("2") << QByteArray("2") << QByteArray("К1 ") << QByteArray("К1");
    QTest::newRow("the enumeration source alone") << QByteArray("2") << QByteArray("2") << QByteArray("К1")
                                                  << QByteArray("\tК1");
    QTest::newRow("everything") << QByteArray(" 2") << QByteArray("2 ") << QByteArray(" К1")
                                << QByteArray("К1 ");
}

// Each reads as the document without the blanks, saves to its file, and is
// given back by an undo as it was read.
void PaddedNamesTest::namesReadAsTheyAreSaved()
{
    QFETCH(QByteArray, positionName);
    QFETCH(QByteArray, markPositionName);
    QFETCH(QByteArray, markName);
    QFETCH(QByteArray, sourceName);
    auto plain = opened(TwoMarks("2", "2", "К1", "К1"), QStringLiteral("plain.tvk"));
    QVERIFY(plain);
    QVERIFY(plain->Marks_GetMarkByName(QStringLiteral("Б1"))->EnumerationAllSelected());
    QVERIFY(reopened(*plain, QStringLiteral("plain-saved.tvk")));

    auto document = opened(TwoMarks(positionName, markPositionName, markName, sourceName), QStringLiteral("padded.tvk"));
    QVERIFY(document);
    const QStringList shown = EveryValue(*document);
    auto saved = reopened(*document, QStringLiteral("saved.tvk"));
    QVERIFY(saved);
    QCOMPARE(EveryValue(*saved), shown);
    QCOMPARE(shown, EveryValue(*plain));
    QCOMPARE(InflatedFile(path(QStringLiteral("saved.tvk"))), InflatedFile(path(QStringLiteral("plain-saved.tvk"))));

    FixedClock clock;
    document->RedoUndo_SaveCopyOfData();
    clock.advance(1000);
    document->Marks_Clear();
    document->DeleteGlobalPosition(2);
    document->Calculate(document->CalculationOptions());
    document->RedoUndo_SaveCopyOfData();
    document->RedoUndo_Undo();
    document->Calculate(document->CalculationOptions());
    QCOMPARE(EveryValue(*document), shown);
}

QTEST_GUILESS_MAIN(PaddedNamesTest)
#include "tst_paddednames.moc"
