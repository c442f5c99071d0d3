/*
 * Checks the model's zlib helpers. Data of several sizes survives a round trip. Compressed output
 * is appended after bytes the target already holds and begins with the zlib header. Damaged input
 * is rejected without leaving the target's old bytes in front. An output limit rejects a stream
 * that would inflate beyond it.
 */
#include "model/Common.h"

#include <QtTest>

class ZlibStreamsTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QStringLiteral("<Specification Name=\"Б-1\"/>").toUtf8();
        QByteArray large;
        for (int i = 0; i < 100000; ++i)
            large += QByteArray::number(i * 7919 % 1000) + ' ';
        QTest::newRow("larger than one block") << large;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, data);
        QByteArray packed("prefix");
        QVERIFY(CompressStream(data, packed));
        QVERIFY(packed.startsWith("prefix"));
        // Dropping the six bytes of "prefix" leaves only the stream, so its first two bytes can be
        // checked.
        packed.remove(0, 6);
        QCOMPARE(quint8(packed.at(0)), quint8(0x78));
        QCOMPARE(quint8(packed.at(1)), quint8(0xDA));  // best compression
        QByteArray unpacked;
        QVERIFY(DecompressStream(packed, unpacked));
        QCOMPARE(unpacked, data);
    }

    void damagedData_data()
    {
        QByteArray packed;
        CompressStream(QByteArray(5000, 'x') + "tail", packed);
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not zlib") << QByteArray("plain text, no stream");
        QTest::newRow("truncated") << packed.left(packed.size() / 2);
        QByteArray flipped = packed;
        // XOR with 0x55 changes the second-to-last byte, which lies in the zlib stream's trailing
        // checksum, so only the final check can catch it.
        flipped[flipped.size() - 2] = char(flipped.at(flipped.size() - 2) ^ 0x55);
        QTest::newRow("checksum damaged") << flipped;
    }
    void damagedData()
    {
        QFETCH(QByteArray, data);
        QByteArray unpacked("old");
        QVERIFY(!DecompressStream(data, unpacked));
        // A failed call must not leave the caller's earlier bytes at the start of the output.
        QVERIFY(!unpacked.startsWith("old"));
    }

    void outputLimit()
    {
        QByteArray packed;
        QVERIFY(CompressStream(QByteArray(100000, 'z'), packed));
        QByteArray unpacked;
        // The limit is inclusive: exactly 100000 output bytes pass, 99999 is refused, and the
        // refused call leaves no more than the data's size behind.
        QVERIFY(DecompressStream(packed, unpacked, 100000));
        QVERIFY(!DecompressStream(packed, unpacked, 99999));
        QVERIFY(unpacked.size() <= 100000);
    }
};

QTEST_GUILESS_MAIN(ZlibStreamsTest)
#include "tst_zlibstreams.moc"
