/*
 * Checks that loading a damaged or oversized document file gives either a document and no message,
 * or exactly one error message and an empty document. initTestCase saves a filled document once
 * and keeps its compressed file bytes and its inflated XML text, and the other slots build their
 * inputs from these two copies. The inputs are hand-made streams, a corpus of saved files, deep
 * nesting inside a valid text, and seeded random edits of the text and of the compressed bytes.
 * Each input is written into the temporary folder and judged by loadsOrFailsCleanly.
 */
#include "support/DocumentFiles.h"
#include "support/MessageRecorder.h"

#include <QtTest>

#include <zlib.h>

#include <random>

using namespace fixtures;

namespace {

// A zlib stream of the text followed by `zeros` zero bytes, made block by
// block so that the test itself needs little memory.
QByteArray CompressedWithZeros(const QByteArray &text, qint64 zeros)
{
    // Value-initialisation leaves zalloc, zfree and opaque null, so zlib uses its default
    // allocators.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray result;
    // One zero-filled block of 1 MiB is reused for every chunk, and output goes through a 64 KiB
    // buffer, so memory stays small however many zeros are asked for.
    const QByteArray block(1 << 20, '\0');
    char out[1 << 16];
    auto feed = [&](const QByteArray &input, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        stream.avail_in = uInt(input.size());
        // A full output buffer means deflate may hold more output, so it is called again until a
        // call leaves room; only the filled part of each buffer is appended.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            result.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(text, Z_NO_FLUSH);
    // The loop stops while a whole block or less remains, so the last feed gets at most one block.
    // For 300 << 20 zeros it feeds 299 whole blocks and then the last block with Z_FINISH; for (1
    // << 20) - 3 zeros the loop does not run at all.
    for (; zeros > block.size(); zeros -= block.size())
        feed(block, Z_NO_FLUSH);
    // Z_FINISH flushes what is pending and writes the stream trailer.
    feed(block.left(zeros), Z_FINISH);
    deflateEnd(&stream);
    return result;
}

// For example Repeated("<a>", 3) is "<a><a><a>", so a million repeats give three million bytes.
QByteArray Repeated(const char *piece, int count)
{
    return QByteArray(piece).repeated(count);
}

}  // namespace

class DocumentRobustnessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void damagedStreams_data();
    void damagedStreams();
    void corpusFiles_data();
    void corpusFiles();
    void deepNestingInsideAGoodDocument();
    void mutatedTexts();
    void mutatedFiles();

private:
    // Loads the file; either a document or one error box and an empty
    // document. Returns whether it loaded.
    bool loadsOrFailsCleanly(const QString &fileName);

    // The folder and the files in it are removed when the test object is destroyed.
    QTemporaryDir folder;
    // goodXml is goodFile inflated and is the base for the text edits, while goodFile is the base
    // for byte edits.
    QByteArray goodXml;
    QByteArray goodFile;
};

// QtTest runs this before any other slot, so every data function and test can use goodFile and
// goodXml.
void DocumentRobustnessTest::initTestCase()
{
    auto document = NewDocument();
    FillDocument(*document);
    const QString fileName = folder.filePath(QStringLiteral("good.tvk"));
    QVERIFY(document->SaveToFile(fileName));
    goodFile = ReadFile(fileName);
    goodXml = InflatedFile(fileName);
    QVERIFY(!goodXml.isEmpty());
}

bool DocumentRobustnessTest::loadsOrFailsCleanly(const QString &fileName)
{
    auto document = NewDocument();
    MessageRecorder recorder;
    const bool loaded = document->LoadFromFile(fileName, TCalculationOptions());
    // A successful load must not show any message.
    if (loaded) {
        // QVERIFY and QCOMPARE return from the function they are in on failure, which a bool
        // function can't do, so they sit in lambdas called at once; the failure is still recorded
        // for the current test.
        [&] { QVERIFY(recorder.messages.isEmpty()); }();
        return true;
    }
    [&] {
        // A failed load must give exactly one message with exactly this text and must leave no
        // positions and no marks behind.
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].text, QStringLiteral("Возникла ошибка при загрузке файла! Файл поврежден!"));
        QCOMPARE(document->GlobalPositionsCount(), 0);
        QCOMPARE(document->Marks_GetCount(), 0);
    }();
    return false;
}

void DocumentRobustnessTest::damagedStreams_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");

    QTest::newRow("empty file") << QByteArray() << false;
    // A zlib stream starts with a two-byte header and ends with a four-byte Adler-32 checksum, so
    // these rows stop before the data or just before the check.
    QTest::newRow("zlib header only") << goodFile.left(2) << false;
    QTest::newRow("truncated in the middle") << goodFile.left(goodFile.size() / 2) << false;
    QTest::newRow("checksum missing") << goodFile.left(goodFile.size() - 4) << false;
    // XOR with 0x10 flips one bit: in the header, at an early byte, inside the data and in the
    // last checksum byte. Each of these files must fail.
    for (const qsizetype at : {qsizetype(0), qsizetype(1), qsizetype(7), goodFile.size() / 3, goodFile.size() - 1}) {
        QByteArray flipped = goodFile;
        flipped[at] = char(flipped[at] ^ 0x10);
        QTest::addRow("bit flipped at %lld", qlonglong(at)) << flipped << false;
    }
    QByteArray garbage;
    // The explicit length of 16 keeps the leading zero byte and everything after it; 100 repeats
    // give 1600 bytes to compress.
    CompressStream(QByteArray("\x00\xff\x01<<<>>>&&&;;;\x7f", 16).repeated(100), garbage);
    QTest::newRow("zlib of binary garbage") << garbage << false;
    QByteArray nested;
    CompressStream("<Specification>" + Repeated("<a>", 1000000) + Repeated("</a>", 1000000) + "</Specification>",
                   nested);
    QTest::newRow("a million nested elements") << nested << false;
    QByteArray doctype;
    CompressStream("<!DOCTYPE a [" + Repeated("<!x ", 500000) + Repeated("<![", 500000) + "]><a/>", doctype);
    QTest::newRow("a deeply nested DOCTYPE") << doctype << false;
    QByteArray attributes;
    CompressStream("<Specification " + Repeated("a=\"1\" ", 1000000) + "/>", attributes);
    QTest::newRow("a million attributes") << attributes << false;
    // 300 << 20 is 314,572,800 zero bytes after the opening tag.
    QTest::newRow("zlib bomb beyond 256 MiB") << CompressedWithZeros("<Specification>", 300ll << 20) << false;
    // Three bytes of markup plus (1 << 20) - 3 zeros inflate to exactly 1,048,576 bytes.
    QTest::newRow("markup followed by zeros") << CompressedWithZeros("<a>", (1 << 20) - 3) << false;
    QByteArray trailing = goodFile + "trailing bytes";
    // This is the only row expected to load: a complete stream followed by extra bytes.
    QTest::newRow("bytes after the stream") << trailing << true;
}

void DocumentRobustnessTest::damagedStreams()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    // Every row writes over the same file.
    const QString fileName = folder.filePath(QStringLiteral("case.tvk"));
    QVERIFY(WriteFile(fileName, bytes));
    QCOMPARE(loadsOrFailsCleanly(fileName), loads);
}

void DocumentRobustnessTest::corpusFiles_data()
{
    QTest::addColumn<QString>("fileName");
    const QDir corpus(QStringLiteral(TESTS_SOURCE_DIR "/model/damaged"));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // An empty corpus fails here instead of passing with no rows.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void DocumentRobustnessTest::corpusFiles()
{
    QFETCH(QString, fileName);
    // Saved files of the corpus name what they must give.
    const bool loads = loadsOrFailsCleanly(fileName);
    // Only a file whose name contains ".loads." must load, so "x.loads.tvk" must load and every
    // other file must fail with the single error message.
    QCOMPARE(loads, fileName.contains(QLatin1String(".loads.")));
}

void DocumentRobustnessTest::deepNestingInsideAGoodDocument()
{
    // Ignored content nested deeper than any recursion could follow; the
    // document still loads, saves and is freed.
    QByteArray xml = goodXml;
    const int depth = 1000000;
    // The Extra element holds a million nested elements, each three bytes to open and four to
    // close, placed after the positions list.
    xml.replace("</Positions>", "</Positions><Extra>" + Repeated("<a>", depth) + Repeated("</a>", depth) + "</Extra>");
    const QString fileName = folder.filePath(QStringLiteral("deep.tvk"));
    QVERIFY(WriteCompressed(fileName, xml));
    auto document = NewDocument();
    QVERIFY(document->LoadFromFile(fileName, TCalculationOptions()));
    QVERIFY(document->SaveToFile(fileName));
    // Saving must drop the Extra element and give back the original text byte for byte.
    QCOMPARE(InflatedFile(fileName), goodXml);
}

void DocumentRobustnessTest::mutatedTexts()
{
    // Small edits of a valid XML text: characters replaced by markup and
    // digits, pieces dropped or repeated.
    std::mt19937 random(20240917);
    const QByteArray alphabet = "<>/=\"' &;#x0123456789.-+eEnaifTrueFals\t\n\x01\xd0\x96";
    const QString fileName = folder.filePath(QStringLiteral("mutated.tvk"));
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray xml = goodXml;
        // Each round makes one to four edits. The length is cut to the bytes that are left, so
        // with 100 bytes and at = 95 it is at most 5. The emptiness check keeps the modulo from
        // dividing by zero.
        const int edits = 1 + int(random() % 4);
        for (int i = 0; i < edits && !xml.isEmpty(); ++i) {
            const qsizetype at = qsizetype(random() % quint32(xml.size()));
            const qsizetype length = qMin<qsizetype>(1 + random() % 16, xml.size() - at);
            switch (random() % 3) {
            case 0:
                xml[at] = alphabet[qsizetype(random() % quint32(alphabet.size()))];
                break;
            case 1:
                xml.remove(at, length);
                break;
            default:
                // Inserting a copy of the bytes at "at" just before them repeats that piece.
                xml.insert(at, xml.mid(at, length));
                break;
            }
        }
        QVERIFY(WriteCompressed(fileName, xml));
        if (loadsOrFailsCleanly(fileName))
            ++loaded;
        // A failed check inside loadsOrFailsCleanly only returns from its lambda, so the loop
        // checks the flag itself and stops with the round number.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
    }
    // Both outcomes occur, so the rounds reach the reader's checks.
    QVERIFY(loaded > 0 && loaded < 1500);
}

// Edits the compressed bytes rather than the text. One to three bytes take the low byte of a
// random value, and one round in four also cuts the file to a random shorter length. No outcome is
// expected here, only that either outcome meets loadsOrFailsCleanly's rules.
void DocumentRobustnessTest::mutatedFiles()
{
    std::mt19937 random(7);
    const QString fileName = folder.filePath(QStringLiteral("mutated.tvk"));
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = goodFile;
        const int edits = 1 + int(random() % 3);
        for (int i = 0; i < edits; ++i) {
            const qsizetype at = qsizetype(random() % quint32(bytes.size()));
            bytes[at] = char(random());
        }
        // Every call to random fixes the later rounds, so adding or moving a call changes all
        // rounds after it.
        if (random() % 4 == 0)
            bytes.truncate(qsizetype(random() % quint32(bytes.size())));
        QVERIFY(WriteFile(fileName, bytes));
        loadsOrFailsCleanly(fileName);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

QTEST_GUILESS_MAIN(DocumentRobustnessTest)
#include "tst_documentrobustness.moc"
