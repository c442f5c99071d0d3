// How the stand-in gathers the bytes of one request: a request of many
// megabytes, read in the pieces the service reads, is whole at its end and
// costs about its own bytes on the way.

#include "RequestFraming.h"

#include <QTest>

#include <algorithm>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Pages this thread has touched for the first time so far.
long FirstTouches()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace

class TestRequestFraming : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As the service has it: buffers of 256 KiB and more mapped apart.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    }

    // The buffer grows without copying what came: each page is touched about
    // once. A copy at every doubling touches the pages about twice more, and
    // holds the service's one waiting thread for as long each time.
    void bigRequestIsGatheredWithoutCopies()
    {
        constexpr qsizetype bodySize = qsizetype(40) * 1024 * 1024;
        constexpr qsizetype pieceSize = 64 * 1024;
        const QByteArray head = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: " + QByteArray::number(bodySize)
                                + "\r\n\r\n";
        const QByteArray piece(pieceSize, '~');
        RequestBytes request;
        const long before = FirstTouches();
        Framing framing = request.Append(head.constData(), head.size());
        for (qsizetype sent = 0; framing == Framing::Incomplete && sent < bodySize; sent += pieceSize)
            framing = request.Append(piece.constData(), std::min(pieceSize, bodySize - sent));
        const long touched = FirstTouches() - before;

        QCOMPARE(framing, Framing::Complete);
        QCOMPARE(request.Bytes.size(), head.size() + bodySize);
        QVERIFY(request.Bytes.startsWith(head));
        QCOMPARE(request.Bytes.count('~'), bodySize);
        const long pages = long(bodySize / ::sysconf(_SC_PAGESIZE));
        QVERIFY2(touched < pages * 3 / 2,
                 qPrintable(QStringLiteral("%1 pages touched for a body of %2").arg(touched).arg(pages)));
    }

    // The service takes a head to its end and no further, however its bytes
    // come, so that no body byte is read before there is room for it: the
    // blank line that ends the head may be split between pieces.
    void headIsTakenToItsEnd_data()
    {
        QTest::addColumn<qsizetype>("pieceSize");
        for (const qsizetype size : {1, 2, 3, 5, 61, 4096})
            QTest::addRow("pieces of %lld", qlonglong(size)) << size;
    }

    void headIsTakenToItsEnd()
    {
        QFETCH(qsizetype, pieceSize);
        const QByteArray head = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 10\r\n\r\n";
        const QByteArray request = head + "\r\n\r\nbody\r\n";
        RequestBytes taken;
        Framing framing = Framing::Incomplete;
        qsizetype sent = 0;
        while (taken.Wanted < 0 && framing == Framing::Incomplete) {
            const QByteArray offered = request.mid(sent, pieceSize);
            const qsizetype headPart = taken.HeadPart(offered.constData(), offered.size());
            QVERIFY(headPart > 0 && headPart <= offered.size());
            framing = taken.Append(offered.constData(), headPart);
            sent += headPart;
        }
        QCOMPARE(taken.Bytes, head);
        QCOMPARE(taken.HeadSize, head.size());
        QCOMPARE(taken.BodyBytes(), 0);
        const QByteArray body = request.mid(sent);
        QCOMPARE(taken.Append(body.constData(), body.size()), Framing::Complete);
        QCOMPARE(taken.BodyBytes(), 10);
    }
};

QTEST_GUILESS_MAIN(TestRequestFraming)
#include "tst_requestframing.moc"
