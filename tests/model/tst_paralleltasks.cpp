/*
 * Checks that RunTasks calls each task index exactly once on one or several pool threads, and that
 * it rethrows the lowest failing index's error only after every task has run. It also checks that
 * a long generated document loads on four threads with the same outcome, failure reason and first
 * snapshot as on one thread. LongDocument builds the XML, optionally spoiling chosen fields;
 * Outcome flattens a loaded document into comparable lines. The loaded helper writes the XML to
 * one shared file, sets the pool size, captures the log and returns the outcome. init saves the
 * pool size and swaps in an idle load file; cleanup undoes both, so each test must set its own
 * thread count.
 */
#include "model/DocumentSnapshot.h"
#include "model/ParallelTasks.h"
#include "platform/ProcessorLoad.h"
#include "support/DocumentFiles.h"
#include "support/MessageRecorder.h"
#include "support/StatusReceiver.h"

#include <QtTest>

#include <QThreadPool>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace fixtures;

namespace {

// A document long enough to be read on several threads: rolled and bent
// sections, sheets with areas and fasteners, marks in and out of name
// order. A damage list names elements to spoil: "P<n>" a position's length,
// "M<n>" a mark's count.
QByteArray LongDocument(int positions, int marks, const QStringList &damage = {})
{
    // The Info block carries only a file ID, unlike the smaller test documents.
    QByteArray xml = "<Specification><Info><FileID value=\"ID\"/></Info>"
                     "<Parameters><Weld ratio=\"0.015\"/><Heavier ratio=\"1.05\"/></Parameters><Positions>";
    for (int i = 1; i <= positions; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Every seventh position is bent and forced to kind 1; the others cycle through kinds 0 to
        // 13, so each rolled kind appears.
        const bool bent = i % 7 == 0;
        const quint8 kind = bent ? 1 : quint8(i % 14);
        const bool damaged = damage.contains(QStringLiteral("P%1").arg(i));
        // A spoiled length becomes "bad" plus the position number, e.g. "bad1400" for P1400, so
        // the reported text shows which element failed.
        const QByteArray length = damaged ? "bad" + n : QByteArray::number(100 + i);
        // Only kind 6 positions whose number divides by 3 get a real area of 0.004; every fifth
        // position gets a non-empty note.
        xml += "<Position name=\"" + n + "\" width=\"" + QByteArray::number(50 + i % 9) + "\" length=\"" + length
               + "\" area_real=\"" + (kind == 6 && i % 3 == 0 ? QByteArray("0.004") : QByteArray("0"))
               + "\"><Note>" + (i % 5 == 0 ? QByteArray("гнуть") : QByteArray()) + "</Note><Profile is_curved=\""
               + (bent ? "True" : "False") + "\"><Usual name=\"L" + QByteArray::number(i % 11) + "\" gost=\"ГОСТ "
               + QByteArray::number(i % 3) + "\" kind=\"" + QByteArray::number(kind) + "\" weight=\""
               + QByteArray::number(1.25 + i % 13) + "\" steel_name=\"C245\" steel_info=\"\"/>"
               + "<Curved public_name=\"гн." + QByteArray::number(i % 4) + "\" private_name=\"-4\" gost=\"\" kind=\""
               + (bent ? "12" : "0") + "\" is_equal_regiments=\"False\" thickness=\"4\" width1=\"50\" width2=\"50\" "
               + "height=\"100\" note=\"\" radius=\"6\" weight=\"6.28\" steel_name=\"C345\" steel_info=\"\" "
               + "weight_list_metal=\"7.85\"/></Profile></Position>";
    }
    xml += "</Positions><Marks>";
    for (int j = 1; j <= marks; ++j) {
        // Every third mark out of name order, so that sorting counts.
        const int number = j % 3 == 0 ? marks + j : j;
        const bool damaged = damage.contains(QStringLiteral("M%1").arg(j));
        // A spoiled count reads "bad" plus the loop index j, not the mark's name number: M150
        // gives "bad150" although that mark is named М550.
        const QByteArray count = damaged ? "bad" + QByteArray::number(j) : QByteArray::number(1 + j % 4);
        // Every sixth mark repeats the one before it.
        const QByteArray source = j % 6 == 1 && j > 1 ? "М" + QByteArray::number(j - 1) : QByteArray();
        xml += "<Mark name=\"М" + QByteArray::number(number) + "\" count=\"" + count + "\" weld_presence=\""
               + (j % 5 ? "True" : "False") + "\" enumeration_mark_name=\"" + source
               + "\" enumeration_is_inverse=\"False\" empty_mark_positions_count=\"1\" pseudo_mark_count_list=\"\" "
               + "note=\"\" description=\"\" forced_unrounded=\"False\">";
        // Each mark gets five mark positions; only the first is enumerated, with count_t running 1
        // to 5 and count_n alternating 0 and 1.
        for (int k = 0; k < 5; ++k) {
            // The result stays in 1..positions; with 1500 positions, mark 1 picks 8, 21, 34, 47
            // and 60.
            const int position = 1 + (j * 7 + k * 13) % positions;
            xml += "<Position name=\"" + QByteArray::number(position) + "\" count_t=\"" + QByteArray::number(1 + k)
                   + "\" count_n=\"" + QByteArray::number(k % 2) + "\" is_enumerated=\"" + (k == 0 ? "True" : "False")
                   + "\"/>";
        }
        xml += "</Mark>";
    }
    return xml + "</Marks></Specification>";
}

// What a loaded document holds and computes.
QStringList Outcome(const TSpecification &document)
{
    // The stored fields come first, then one line of totals and counts joined by ';'.
    QStringList lines = StoredFields(document);
    lines << QStringList{Exact(document.CommonWeight()), Exact(document.CommonWeldWeight()),
                         Exact(document.CommonMetalWeight()), Exact(document.CommonMetizWeight()),
                         QString::number(document.Metal_GetCount()), QString::number(document.Metiz_GetCount())}
                 .join(QLatin1Char(';'));
    // Marks and global positions are indexed from 1, so both loops run up to and including the
    // count.
    for (int i = 1; i <= document.Marks_GetCount(); ++i) {
        const TMark *m = document.Marks_GetMarkByIndex(i);
        lines << Exact(m->Weight()) + QLatin1Char(';') + m->EnumerationText();
    }
    for (int i = 1; i <= document.GlobalPositionsCount(); ++i) {
        const TPosition *p = document.GetGlobalPosition(i);
        lines << Exact(p->Weight) + QLatin1Char(';') + QString::number(p->ReferenceCount) + QLatin1Char(';')
                     + Flag(p->HasDuplicate);
    }
    return lines;
}

}  // namespace

class ParallelTasksTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyTaskRunsOnce_data();
    void everyTaskRunsOnce();
    void lowestFailingTaskThrows();
    void longDocumentReadAsOnOneThread();
    void firstErrorOfTheFileReported_data();
    void firstErrorOfTheFileReported();
    void firstSnapshotOfALongFileAsOnOneThread();

private:
    // The document loaded from the XML text with this many threads at most,
    // and the reason logged when it does not load.
    QStringList loaded(const QByteArray &xml, int threads, QString *reason = nullptr);

    // One temporary folder serves the whole test object; every load writes the same long.tvk
    // inside it.
    QTemporaryDir folder;
    // Holds the pool size found before each test, so cleanup can put it back.
    int poolThreads = 0;
};

// The pool threads the tests ask for are used however busy the machine is.
void ParallelTasksTest::init()
{
    // Tests change the global pool size, so it is saved here for cleanup.
    poolThreads = QThreadPool::globalInstance()->maxThreadCount();
    // The file follows the system load-average layout and reports no load, so the thread count the
    // test asks for is not cut back.
    QVERIFY(WriteFile(folder.filePath(QStringLiteral("loadavg")), "0.00 0.00 0.00 1/100 4711\n"));
    platform::setProcessorLoadFile(folder.filePath(QStringLiteral("loadavg")));
}

void ParallelTasksTest::cleanup()
{
    // Hands the platform layer an empty path instead of the file init set.
    platform::setProcessorLoadFile(QString());
    QThreadPool::globalInstance()->setMaxThreadCount(poolThreads);
}

void ParallelTasksTest::everyTaskRunsOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("none") << 0 << 4;
    QTest::newRow("one") << 1 << 4;
    QTest::newRow("many on one thread") << 300 << 1;
    QTest::newRow("many on several threads") << 300 << 4;
}

void ParallelTasksTest::everyTaskRunsOnce()
{
    QFETCH(int, count);
    QFETCH(int, threads);
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    // make_unique of an array value-initialises it, so every counter starts at zero; a count of
    // zero gives an empty array.
    const auto runs = std::make_unique<std::atomic<int>[]>(size_t(count));
    // The counter index must stay in [0, count); the later loop catches any index that is skipped
    // or repeated.
    RunTasks(count, [&runs](int i) { runs[size_t(i)].fetch_add(1); });
    for (int i = 0; i < count; ++i)
        QCOMPARE(runs[size_t(i)].load(), 1);
}

// However the threads share the tasks, the error is that of the lowest
// failing task, and the other tasks still run.
void ParallelTasksTest::lowestFailingTaskThrows()
{
    QThreadPool::globalInstance()->setMaxThreadCount(4);
    // The threads split the tasks differently from run to run, so the check is repeated to meet
    // many orders.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::atomic<int> ran{0};
        try {
            RunTasks(64, [&ran](int i) {
                ran.fetch_add(1);
                // Tasks 19, 39 and 59 throw; whichever finishes first, the error must name 19.
                if (i % 20 == 19)
                    throw std::runtime_error(std::to_string(i));
            });
            QFAIL("nothing thrown");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("19"));
        }
        // All 64 tasks must still have run, including those after the failures.
        QCOMPARE(ran.load(), 64);
    }
}

QStringList ParallelTasksTest::loaded(const QByteArray &xml, int threads, QString *reason)
{
    // Each call overwrites the same file, which firstSnapshotOfALongFileAsOnOneThread later
    // reopens.
    const QString fileName = folder.filePath(QStringLiteral("long.tvk"));
    // The sentinel line makes every comparison fail visibly instead of matching an empty list.
    if (!WriteCompressed(fileName, xml))
        return {QStringLiteral("not written")};
    // The pool size is set before the load, because the load splits its work over the global pool.
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    StatusReceiver receiver;
    // Log messages from the load are sent to the receiver; the window is unset again below so
    // later tests are not affected.
    SetLogWindow(&receiver);
    RequestRunning = true;
    auto document = NewDocument();
    bool ok = false;
    {
        MessageRecorder recorder;
        ok = document->LoadFromFile(fileName, TCalculationOptions());
    }
    // Log messages arrive as posted events, so they must be delivered before the receiver's texts
    // are read.
    QCoreApplication::sendPostedEvents(&receiver);
    RequestRunning = false;
    SetLogWindow(nullptr);
    // The reason is the text after the load-failure phrase, cut at the first line break, so one-
    // and four-thread runs compare on the same span.
    if (reason)
        *reason = receiver.texts.join(QLatin1Char('\n'))
                      .section(QStringLiteral(" не загружен: "), 1)
                      .section(QLatin1Char('\n'), 0, 0);
    // A failed load gives an empty list, which the damaged-file test compares against.
    return ok ? Outcome(*document) : QStringList();
}

void ParallelTasksTest::longDocumentReadAsOnOneThread()
{
    const QByteArray xml = LongDocument(1500, 400);
    const QStringList oneThread = loaded(xml, 1);
    // Outcome gives one line per mark and per position plus more, so fewer than 1900 lines means
    // the document did not load whole.
    QVERIFY(oneThread.size() > 1500 + 400);
    // Four-thread runs are repeated because the work split differs between runs.
    for (int attempt = 0; attempt < 5; ++attempt)
        QCOMPARE(loaded(xml, 4), oneThread);
}

void ParallelTasksTest::firstErrorOfTheFileReported_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<QString>("reported");
    // One spoiled position far down the file must be the one named.
    QTest::newRow("one position") << QStringList{QStringLiteral("P1400")} << QStringLiteral("bad1400");
    // P90 comes before P1400 in the file, so bad90 is reported even though P1400 is listed first.
    QTest::newRow("positions far apart") << QStringList{QStringLiteral("P1400"), QStringLiteral("P90")}
                                         << QStringLiteral("bad90");
    // All positions precede the marks in the file, so the spoiled position 1490 wins over the
    // spoiled mark 2.
    QTest::newRow("a position before a mark") << QStringList{QStringLiteral("M2"), QStringLiteral("P1490")}
                                              << QStringLiteral("bad1490");
    // Mark index 150 comes before 390 in file order, so bad150 is reported.
    QTest::newRow("marks") << QStringList{QStringLiteral("M390"), QStringLiteral("M150")} << QStringLiteral("bad150");
}

void ParallelTasksTest::firstErrorOfTheFileReported()
{
    QFETCH(QStringList, damage);
    QFETCH(QString, reported);
    const QByteArray xml = LongDocument(1500, 400, damage);
    QString oneThread;
    // A spoiled file must fail to load, so loaded returns an empty list and only the reason is
    // compared.
    QCOMPARE(loaded(xml, 1, &oneThread), QStringList());
    // The failing value must show in quotes in the reason.
    QVERIFY2(oneThread.contains(QLatin1Char('"') + reported + QLatin1Char('"')), qPrintable(oneThread));
    for (int attempt = 0; attempt < 5; ++attempt) {
        QString severalThreads;
        QCOMPARE(loaded(xml, 4, &severalThreads), QStringList());
        // The exact reason text must not depend on which thread met the error.
        QCOMPARE(severalThreads, oneThread);
    }
}

// The first snapshot of a file takes the texts of its elements, checked on
// several threads, as on one: the file's own text when the writer wrote it.
void ParallelTasksTest::firstSnapshotOfALongFileAsOnOneThread()
{
    const QString written = folder.filePath(QStringLiteral("written.tvk"));
    // This load also writes long.tvk, which the block below reopens.
    QVERIFY(!loaded(LongDocument(1500, 400), 1).isEmpty());
    {
        auto document = NewDocument();
        // The document is saved by the program's own writer so that the file holds the writer's
        // text.
        QVERIFY(document->LoadFromFile(folder.filePath(QStringLiteral("long.tvk")), TCalculationOptions()));
        QVERIFY(document->SaveToFile(written));
    }
    // One thread sets the baseline; three four-thread runs catch differences that show only in
    // some splits.
    for (const int threads : {1, 4, 4, 4}) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        auto document = NewDocument();
        QVERIFY(document->LoadFromFile(written, TCalculationOptions()));
        // The snapshot text must equal the decompressed saved file byte for byte.
        QCOMPARE(document->Snapshot().Text(), InflatedFile(written));
    }
}

QTEST_GUILESS_MAIN(ParallelTasksTest)
#include "tst_paralleltasks.moc"
