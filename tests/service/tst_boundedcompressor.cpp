// The stand-in's compressor of replies: the same stream as the one-piece
// compressor, however the text is handed over, and a quick refusal of a text
// whose stream outgrows the limit.

#include "BoundedCompressor.h"

#include "model/Common.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Text that compresses about as well as a drawing: words and numbers.
QByteArray DrawingLikeText(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray text;
    while (text.size() < size)
        text += " 10\r\n" + QByteArray::number(random.bounded(100000)) + "\r\n  0\r\nLINE\r\n";
    text.truncate(size);
    return text;
}

}  // namespace

class TestBoundedCompressor : public QObject {
    Q_OBJECT

private slots:
    void sameStreamAsInOnePiece_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("pieceSize");
        QTest::newRow("empty") << qsizetype(0) << qsizetype(1);
        QTest::newRow("bytes one by one") << qsizetype(5000) << qsizetype(1);
        QTest::newRow("small pieces") << qsizetype(300000) << qsizetype(1000);
        QTest::newRow("pieces larger than the gathering") << qsizetype(2000000) << qsizetype(100000);
        QTest::newRow("one piece") << qsizetype(2000000) << qsizetype(2000000);
    }

    void sameStreamAsInOnePiece()
    {
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, pieceSize);
        const QByteArray text = DrawingLikeText(size, 7);
        QByteArray whole;
        QVERIFY(CompressStream(text, whole));
        BoundedCompressor compressor(whole.size());
        for (qsizetype at = 0; at < text.size(); at += pieceSize)
            QVERIFY(compressor.Add(QByteArrayView(text).sliced(at, qMin(pieceSize, text.size() - at))));
        QVERIFY(compressor.Finish());
        QCOMPARE(compressor.TextSize(), size);
        QVERIFY(compressor.Stream() == whole);
    }

    // The text is refused soon after its stream passes the limit, long before
    // all of it is compressed; a stream of exactly the limit is kept.
    void streamBeyondTheLimitIsRefused()
    {
        const QByteArray text = DrawingLikeText(3000000, 11);
        QByteArray whole;
        QVERIFY(CompressStream(text, whole));

        BoundedCompressor exact(whole.size());
        QVERIFY(exact.Add(text) && exact.Finish());
        BoundedCompressor oneByteShort(whole.size() - 1);
        QVERIFY(oneByteShort.Add(text));
        QVERIFY(!oneByteShort.Finish());

        const qsizetype limit = whole.size() / 10;
        BoundedCompressor small(limit);
        qsizetype handedOver = 0;
        constexpr qsizetype pieceSize = 65536;
        while (handedOver < text.size() && small.Add(QByteArrayView(text).sliced(handedOver, pieceSize)))
            handedOver += pieceSize;
        QVERIFY2(handedOver < text.size() / 5, QByteArray::number(handedOver).constData());
        QVERIFY(!small.Add("more"));
        QVERIFY(!small.Finish());
        QVERIFY(small.Stream().size() < limit + 2 * pieceSize);
    }
};

QTEST_GUILESS_MAIN(TestBoundedCompressor)
#include "tst_boundedcompressor.moc"
