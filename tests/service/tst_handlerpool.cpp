// The stand-in's handler threads: which lane each request takes, and that a
// small request is answered while every thread for big ones is busy.

#include "HandlerPool.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QTest>

#include <poll.h>

#include <utility>
#include <vector>

namespace {

// The answers of the pool, collected until there are as many as wanted or
// the time is up.
std::vector<std::pair<quint64, Answer>> Collect(HandlerPool &pool, size_t wanted, int timeoutMs = 10000)
{
    std::vector<std::pair<quint64, Answer>> answers;
    QElapsedTimer clock;
    clock.start();
    while (answers.size() < wanted && clock.elapsed() < timeoutMs) {
        pollfd wake{pool.WakeDescriptor(), POLLIN, 0};
        ::poll(&wake, 1, 50);
        for (auto &answer : pool.TakeAnswers())
            answers.push_back(std::move(answer));
    }
    return answers;
}

}  // namespace

class TestHandlerPool : public QObject {
    Q_OBJECT

private slots:
    // A small request starts in the light lane and is handed on, bytes and
    // all, when it turns out too big for it; a big one goes straight to the
    // heavy lane.
    void eachRequestTakesItsLane_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("tooBigForLight");
        QTest::addColumn<QString>("lanes");
        QTest::newRow("small") << qsizetype(1300) << false << QStringLiteral("light");
        QTest::newRow("small, the most") << LightRequestSize << false << QStringLiteral("light");
        QTest::newRow("small, with much data") << qsizetype(1300) << true << QStringLiteral("light heavy");
        QTest::newRow("big") << LightRequestSize + 1 << false << QStringLiteral("heavy");
        QTest::newRow("big, with much data") << qsizetype(9000000) << true << QStringLiteral("heavy");
    }

    void eachRequestTakesItsLane()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, tooBigForLight);
        QFETCH(QString, lanes);
        QMutex mutex;
        QStringList taken;
        HandlerPool pool([&](const QByteArray &request, Lane lane) -> std::optional<Answer> {
            {
                const QMutexLocker lock(&mutex);
                taken << (lane == Lane::Light ? QStringLiteral("light") : QStringLiteral("heavy"));
            }
            if (lane == Lane::Light && tooBigForLight)
                return std::nullopt;
            return Answer{QByteArray::number(request.size()), "done"};
        });
        QVERIFY(pool.IsReady());
        pool.Submit(7, QByteArray(size, 'x'));
        const auto answers = Collect(pool, 1);
        QCOMPARE(answers.size(), size_t(1));
        QCOMPARE(answers[0].first, quint64(7));
        QCOMPARE(answers[0].second.Reply, QByteArray::number(size));
        const QMutexLocker lock(&mutex);
        QCOMPARE(taken.join(QLatin1Char(' ')), lanes);
    }

    // Every thread of the heavy lane is held, with more big requests
    // waiting; small requests are answered all the same.
    void smallRequestsPassWhileBigOnesHoldEveryThread()
    {
        QSemaphore release;
        HandlerPool pool([&](const QByteArray &request, Lane lane) -> std::optional<Answer> {
            if (lane == Lane::Heavy)
                release.acquire();
            return Answer{request.left(5), "done"};
        });
        constexpr int bigCount = 20;
        for (int i = 0; i < bigCount; ++i)
            pool.Submit(quint64(100 + i), "big: " + QByteArray(LightRequestSize, 'x'));
        for (int i = 0; i < 3; ++i)
            pool.Submit(quint64(i + 1), "small");
        const auto small = Collect(pool, 3, 5000);
        QCOMPARE(small.size(), size_t(3));
        for (const auto &[connection, answer] : small) {
            QVERIFY(connection <= 3);
            QCOMPARE(answer.Reply, QByteArray("small"));
        }
        release.release(bigCount);
        QCOMPARE(Collect(pool, bigCount).size(), size_t(bigCount));
    }
};

QTEST_GUILESS_MAIN(TestHandlerPool)
#include "tst_handlerpool.moc"
