/*
 * Qt Test cases for the text-list helpers, run on in-memory text and on files in a temporary
 * folder that lives as long as the test object. Reading accepts ANSI bytes or text behind a
 * byte-order mark and replaces the caller's list only on success. Writing produces ANSI lines each
 * ended by CRLF, switches to UTF-8 with a mark only when a line falls outside the code page, and
 * reports a failed write as one warning.
 */
#include "model/Common.h"
#include "model/TextListFile.h"
#include "support/DocumentFiles.h"
#include "support/MessageRecorder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fixtures;

class TextListFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

private slots:
    // CR LF, a lone CR and a lone LF each count as one break. A break at the end adds no empty
    // line, leading and inner empty lines are kept, and LF followed by CR makes two breaks.
    void linesOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line") << QStringLiteral("Балка") << QStringList{QStringLiteral("Балка")};
        QTest::newRow("each break once") << QStringLiteral("a\r\nb\rc\nd")
                                         << QStringList{"a", "b", "c", "d"};
        QTest::newRow("break at the end adds nothing") << QStringLiteral("a\r\n") << QStringList{"a"};
        QTest::newRow("empty lines inside and first kept") << QStringLiteral("\na\n\nb\n")
                                                           << QStringList{"", "a", "", "b"};
        QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
    }

    void linesOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitTextLines(text), lines);
    }

    // Every row must decode to the same two lines, including the row with a doubled UTF-8 mark,
    // where both marks are dropped.
    void readsAnsiOrTheEncodingOfTheMark_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QStringList expected{QStringLiteral("Балка"), QStringLiteral("Ферма")};
        QTest::newRow("windows-1251") << QByteArray("\xC1\xE0\xEB\xEA\xE0\r\n\xD4\xE5\xF0\xEC\xE0\r\n");
        QTest::newRow("UTF-8 with mark") << (QByteArray("\xEF\xBB\xBF") + QStringLiteral("Балка\nФерма").toUtf8());
        QTest::newRow("UTF-8 with two marks")
            << (QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + QStringLiteral("Балка\nФерма").toUtf8());
        QByteArray utf16("\xFF\xFE", 2);
        const QString text = QStringLiteral("Балка\r\nФерма\r\n");
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-16 with mark") << utf16;
    }

    void readsAnsiOrTheEncodingOfTheMark()
    {
        QFETCH(QByteArray, content);
        QVERIFY(WriteFile(path("list.txt"), content));
        // The list starts with "old" to show that a successful load replaces its contents rather
        // than appending to them.
        QStringList lines{QStringLiteral("old")};
        QVERIFY(LoadTextListFile(path("list.txt"), lines));
        QCOMPARE(lines, (QStringList{QStringLiteral("Балка"), QStringLiteral("Ферма")}));
    }

    // A failed load returns false and leaves the list as it was, whether the path is absent or
    // names a folder.
    void missingFileReadsNothing()
    {
        QStringList lines{QStringLiteral("old")};
        QVERIFY(!LoadTextListFile(path("absent.txt"), lines));
        QCOMPARE(lines, QStringList{QStringLiteral("old")});
        QVERIFY(!LoadTextListFile(dir.path(), lines));  // a folder is no list
    }

    // Saving over a longer file truncates it. An empty line still gets its CRLF, and an empty list
    // leaves a zero-byte file rather than a lone CRLF.
    void writesAnsiLinesEachEndedByCrLf()
    {
        MessageRecorder recorder;
        QVERIFY(WriteFile(path("out.txt"), QByteArray("a much longer old content that must go\r\n")));
        QVERIFY(SaveTextListFile(path("out.txt"), {QStringLiteral("Связь"), QString(), QStringLiteral("№ 1")}));
        QCOMPARE(ReadFile(path("out.txt")), QByteArray("\xD1\xE2\xFF\xE7\xFC\r\n\r\n\xB9 1\r\n"));
        QVERIFY(SaveTextListFile(path("out.txt"), {}));
        QCOMPARE(ReadFile(path("out.txt")), QByteArray());
        QVERIFY(recorder.messages.isEmpty());
    }

    // A character that the ANSI code page lacks would come back as "?":
    // such a list is written in UTF-8 behind its mark, and reads back whole.
    void listBeyondTheCodePageIsWrittenInUtf8()
    {
        MessageRecorder recorder;
        const QStringList lines{QStringLiteral("отв. Ø22"), QStringLiteral("2×М16"), QStringLiteral("№ 1")};
        QVERIFY(SaveTextListFile(path("wide.txt"), lines));
        // The whole file goes to UTF-8, not only the lines that need it, and the CRLF endings are
        // kept.
        QCOMPARE(ReadFile(path("wide.txt")),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("отв. Ø22\r\n2×М16\r\n№ 1\r\n").toUtf8());
        QStringList read;
        QVERIFY(LoadTextListFile(path("wide.txt"), read));
        QCOMPARE(read, lines);
        // Back within the code page, the list is ANSI again.
        QVERIFY(SaveTextListFile(path("wide.txt"), {QStringLiteral("№ 1")}));
        QCOMPARE(ReadFile(path("wide.txt")), QByteArray("\xB9 1\r\n"));
        QVERIFY(recorder.messages.isEmpty());
    }

    // The target's folder does not exist, so the save returns false, emits one warning quoting the
    // path, and creates neither folder nor file.
    void unwritableFileIsReported()
    {
        MessageRecorder recorder;
        const QString target = path("missing-folder/out.txt");
        QVERIFY(!SaveTextListFile(target, {QStringLiteral("Ферма")}));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].kind, MessageKind::Warning);
        QCOMPARE(recorder.messages[0].text, QStringLiteral("Не удалось записать файл \"") + target + "\"!");
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_GUILESS_MAIN(TextListFileTest)
#include "tst_textlistfile.moc"
