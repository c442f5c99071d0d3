/*
 * Exercises TMyTCPSocket, and the static helpers of TBaseSocket, against a LoopbackServer that
 * runs a scripted peer given to serve(). The main thread connects, sends, waits and reads, while
 * the peer's script receives, sends or closes on its side. Semaphores make one side hold until the
 * other has checked something, and finish() is called before the peer's results are compared. A
 * MessageRecorder is made fresh in init() and dropped in cleanup(), so each test can demand either
 * no shown messages or exactly one. Other tests cover error codes and texts, leaked descriptors,
 * standard input, SIGPIPE, interrupted calls and how long waits take.
 */
#include "net/MySockets.h"
#include "support/LoopbackServer.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>

#include <csignal>
#include <limits>
#include <optional>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

namespace {

// Counts the entries of /proc/self/fd, which are the process's open descriptors. Comparing two
// counts shows whether a socket was left open between them.
int OpenDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Does nothing, so SIGUSR1 only interrupts a blocked system call instead of ending the process.
void IgnoreSignal(int) {}

}  // namespace

class TestMySockets : public QObject {
    Q_OBJECT

private:
    // Optional, so that init() can build a new recorder and cleanup() can drop it; messages from
    // one test cannot show up in the next.
    std::optional<MessageRecorder> recorder;

private slots:
    void init()
    {
        recorder.emplace();
    }

    void cleanup() { recorder.reset(); }

    void connectSendAndReceiveInParts()
    {
        // The peer waits on this to keep the connection open until the client has checked its
        // state after reading everything.
        QSemaphore done;
        QByteArray received;
        LoopbackServer server;  // after what its script uses, so that it ends first
        server.serve([&](LoopbackServer &peer) {
            received = peer.receive(5);
            peer.send("world!");
            // Bounded to ten seconds, so a failed check on the client side cannot leave the peer
            // waiting forever.
            done.tryAcquire(1, 10000);
        });

        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("127.0.0.1"), server.port(), true));
        QCOMPARE(socket.GetLastErrorCode(), SOCKET_OK);
        QCOMPARE(socket.GetLastError(), QStringLiteral("SOCKET_OK"));
        QCOMPARE(socket.Send("hello", 5), 5);
        // Waits up to 5000 ms for at least 6 bytes, the length of "world!".
        QCOMPARE(socket.WaitRecv(5000, 6), WAIT_RECV_OK);
        QCOMPARE(socket.GetDataLength(), 6);
        // Query 1 reports readable and query 2 writable while data is buffered; query 3 gives 0
        // here.
        QCOMPARE(socket.GetState(1), SOCKET_STATE_READABLE);
        QCOMPARE(socket.GetState(2), SOCKET_STATE_WRITABLE);
        QCOMPARE(socket.GetState(3), 0);

        char buffer[8] = {};
        // Reading 4 of the 6 bytes leaves 2 buffered, as GetDataLength then shows. Asking for 8
        // afterwards returns only those 2.
        QCOMPARE(socket.Recv(buffer, 4), 4);
        QCOMPARE(QByteArray(buffer, 4), QByteArray("worl"));
        QCOMPARE(socket.GetDataLength(), 2);
        QCOMPARE(socket.Recv(buffer, 8), 2);
        QCOMPARE(QByteArray(buffer, 2), QByteArray("d!"));
        QCOMPARE(socket.GetState(1), 0);  // nothing waiting, peer still there
        QVERIFY(socket.IsOpen());

        done.release();
        server.finish();
        QCOMPARE(received, QByteArray("hello"));
        QVERIFY(recorder->messages.isEmpty());
    }

    void connectByHostName()
    {
        LoopbackServer server;
        // The script is empty: the peer only has to accept for a connect by name to succeed.
        server.serve([](LoopbackServer &) {});
        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("localhost"), server.port(), true));
        server.finish();
        QVERIFY(recorder->messages.isEmpty());
    }

    void connectFailures_data()
    {
        QTest::addColumn<bool>("unresolvable");
        QTest::addColumn<bool>("show");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString refused = QStringLiteral("Не могу соединиться по указанному адресу!");
        const QString unknown = QStringLiteral("Не могу определить сетевой адрес!");
        // Code 3 belongs to the refused numeric address and code 7 to the unresolvable name. Rows
        // with a message box expect one warning with the same text; quiet rows expect none.
        QTest::newRow("refused port, box") << false << true << 3 << refused;
        QTest::newRow("refused port, quiet") << false << false << 3 << refused;
        QTest::newRow("unknown name, box") << true << true << 7 << unknown;
        QTest::newRow("unknown name, quiet") << true << false << 7 << unknown;
    }

    void connectFailures()
    {
        QFETCH(bool, unresolvable);
        QFETCH(bool, show);
        QFETCH(int, code);
        QFETCH(QString, text);
        // Its port is the target of the failing connect in the numeric rows.
        LoopbackServer refusing(false);
        // Counted before the socket exists, so a descriptor kept open by the failed Connect shows
        // up as a higher count inside the block.
        const int descriptorsBefore = OpenDescriptorCount();
        {
            TMyTCPSocket socket;
            // The .invalid top-level domain is reserved and never resolves.
            const QString address = unresolvable ? QStringLiteral("no-such-host.invalid") : QStringLiteral("127.0.0.1");
            QVERIFY(!socket.Connect(address, refusing.port(), show));
            QCOMPARE(int(socket.GetLastErrorCode()), code);
            QCOMPARE(socket.GetLastError(), text);
            QVERIFY(!socket.IsOpen());
            QCOMPARE(OpenDescriptorCount(), descriptorsBefore);  // no socket left open
        }
        // Checked after the socket's scope has closed, so any message raised during its
        // destruction is counted too.
        if (show) {
            QCOMPARE(recorder->messages.size(), 1);
            QCOMPARE(recorder->messages[0].kind, MessageKind::Warning);
            QCOMPARE(recorder->messages[0].text, text);
        } else {
            QVERIFY(recorder->messages.isEmpty());
        }
    }

    void peerClosingWithoutData()
    {
        LoopbackServer server;
        server.serve([](LoopbackServer &peer) { peer.closePeer(); });
        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("127.0.0.1"), server.port(), true));
        server.finish();
        QElapsedTimer timer;
        timer.start();
        // The timeout is 60 s but the check below demands under 5 s, so the peer's close has to
        // end the wait at once rather than the timeout doing it.
        QCOMPARE(socket.WaitRecv(60000, 1), WAIT_RECV_CLOSED);
        QVERIFY(timer.elapsed() < 5000);
        // Asked twice, so the closed state must still hold on a repeated query and not only on the
        // first one after the wait.
        QVERIFY(!socket.IsOpen());
        QVERIFY(!socket.IsOpen());
    }

    void bytesThatCameWithTheCloseComeFirst()
    {
        LoopbackServer server;
        server.serve([](LoopbackServer &peer) {
            peer.send("ab");
            peer.closePeer();
        });
        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("127.0.0.1"), server.port(), true));
        server.finish();
        // Bytes that arrived just before the close must be reported as data first, not as a closed
        // connection.
        QCOMPARE(socket.WaitRecv(60000, 1), WAIT_RECV_OK);
        char buffer[4];
        // The buffer has room for 4 bytes, but only the 2 bytes "ab" came.
        QCOMPARE(socket.Recv(buffer, 4), 2);
        QVERIFY(!socket.IsOpen());
        QVERIFY(!socket.IsOpen());
        // The close is reported only once the buffered bytes have been read.
        QCOMPARE(socket.WaitRecv(60000, 1), WAIT_RECV_CLOSED);
    }

    void waitingForMoreThanCame()
    {
        QSemaphore sent;
        QSemaphore done;
        LoopbackServer server;
        server.serve([&](LoopbackServer &peer) {
            peer.send("x");
            sent.release();
            done.tryAcquire(1, 10000);
        });
        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("127.0.0.1"), server.port(), true));
        // Waits until the peer has sent its one byte, so that the byte is on its way before the
        // timed wait starts.
        QVERIFY(sent.tryAcquire(1, 10000));
        QElapsedTimer timer;
        timer.start();
        // Only 1 of the 2 requested bytes is there, so the wait runs the full 300 ms and reports
        // too few. A wait for 1 byte then succeeds on that same byte.
        QCOMPARE(socket.WaitRecv(300, 2), WAIT_RECV_TOO_FEW);
        QVERIFY(timer.elapsed() >= 300);
        QCOMPARE(socket.WaitRecv(50, 1), WAIT_RECV_OK);
        done.release();
        server.finish();
    }

    void shortWaitDoesNotSleep()
    {
        QSemaphore done;
        LoopbackServer server;
        // The peer never sends; it only keeps the connection open until it is released.
        server.serve([&](LoopbackServer &) { done.tryAcquire(1, 10000); });
        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("127.0.0.1"), server.port(), true));
        // The quickest of a few waits: any one of them may lose the
        // processor for a while on a busy machine, a sleep costs every one.
        qint64 quickest = std::numeric_limits<qint64>::max();
        for (int attempt = 0; attempt < 5; ++attempt) {
            QElapsedTimer timer;
            timer.start();
            // With nothing pending, a 50 ms wait must report nothing.
            QCOMPARE(socket.WaitRecv(50, 1), WAIT_RECV_NOTHING);
            quickest = qMin(quickest, timer.elapsed());
        }
        // The quickest of the five waits must finish before its own 50 ms timeout has passed. The
        // measured time is printed on failure.
        QVERIFY2(quickest < 50, qPrintable(QString::number(quickest)));
        done.release();
        server.finish();
    }

    void standardInputSurvivesDisconnects()
    {
        // If descriptor 0 is closed, opening /dev/null takes the lowest free descriptor, which is
        // 0, so there is a standard input to watch.
        if (::fcntl(0, F_GETFD) == -1)
            QVERIFY(::open("/dev/null", O_RDONLY) == 0);
        // The inode and device numbers identify the file behind descriptor 0. If a disconnect
        // closed 0 and another file later took that number, they would differ.
        struct stat before {};
        QCOMPARE(::fstat(0, &before), 0);
        {
            TMyTCPSocket socket;
            // Disconnecting a socket that never connected must succeed, and so must doing it twice
            // in a row and doing it after a failed connect.
            QVERIFY(socket.Disconnect());
            QVERIFY(socket.Disconnect());
            LoopbackServer refusing(false);
            QVERIFY(!socket.Connect(QStringLiteral("127.0.0.1"), refusing.port(), false));
            QVERIFY(socket.Disconnect());
        }
        struct stat after {};
        QCOMPARE(::fstat(0, &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_dev, before.st_dev);
    }

    void sendingToAClosedPeerReportsAnError()
    {
        const auto previous = std::signal(SIGPIPE, SIG_DFL);  // a SIGPIPE would end the test
        LoopbackServer server;
        server.serve([](LoopbackServer &peer) { peer.closePeer(); });
        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("127.0.0.1"), server.port(), true));
        server.finish();
        int result = 0;
        // Sends again and again, because writes made soon after the peer has closed may still
        // succeed locally. It stops at the first negative result or after 100 tries, about a
        // second.
        for (int attempt = 0; attempt < 100 && result >= 0; ++attempt) {
            result = socket.Send("data", 4);
            QThread::msleep(10);
        }
        // Restored before the comparison, because a failing QCOMPARE returns from the function
        // early.
        std::signal(SIGPIPE, previous);
        QCOMPARE(result, -1);
    }

    void interruptedCallsResume()
    {
        struct sigaction action {};
        action.sa_handler = IgnoreSignal;  // no SA_RESTART: blocked calls fail with EINTR
        struct sigaction previous {};
        // The old action is kept so it can be put back at the end.
        sigaction(SIGUSR1, &action, &previous);
        // The peer's thread aims both signals at this thread, where Send and Recv block.
        const pthread_t mainThread = pthread_self();

        // 32 MiB is far more than the socket buffers hold, so Send blocks until the peer reads.
        const QByteArray big(32 * 1024 * 1024, 'z');
        qsizetype receivedSize = 0;
        LoopbackServer server;
        server.serve([&](LoopbackServer &peer) {
            QThread::msleep(200);  // the client's send is blocked on full buffers
            // This first signal lands while Send is blocked. Send must resume and still deliver
            // every byte.
            pthread_kill(mainThread, SIGUSR1);
            QThread::msleep(100);
            // Reads all 32 MiB, which lets the client's Send complete.
            receivedSize = peer.receive(big.size()).size();
            QThread::msleep(200);  // the client's receive is blocked
            // This second signal lands while Recv waits for the reply. The "!" sent afterwards
            // must still arrive.
            pthread_kill(mainThread, SIGUSR1);
            QThread::msleep(100);
            peer.send("!");
        });
        TMyTCPSocket socket;
        QVERIFY(socket.Connect(QStringLiteral("127.0.0.1"), server.port(), true));
        const int sent = socket.Send(big.constData(), int(big.size()));
        char reply = 0;
        const int received = socket.Recv(&reply, 1);
        server.finish();
        // Restored before the comparisons, so a failing check cannot leave the handler installed.
        sigaction(SIGUSR1, &previous, nullptr);
        QCOMPARE(sent, int(big.size()));
        QCOMPARE(receivedSize, big.size());
        QCOMPARE(received, 1);
        QCOMPARE(reply, '!');
    }

    void isIP_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isIP");
        QTest::newRow("dotted") << QStringLiteral("192.168.0.1") << true;
        // An empty string counts as an IP, as this row expects.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("name") << QStringLiteral("localhost") << false;
        QTest::newRow("name with digits") << QStringLiteral("10.0.0.1a") << false;
        // U+0664 is a digit to Unicode but not an ASCII digit, and it must not be taken as one.
        QTest::newRow("arabic-indic digit") << QStringLiteral("1.2.3.\u0664") << false;
    }

    void isIP()
    {
        QFETCH(QString, address);
        QFETCH(bool, isIP);
        QCOMPARE(TBaseSocket::IsIP(address), isIP);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << QStringLiteral("Не могу создать ТСР-сокет!");
        QTest::newRow("4") << 4 << QStringLiteral("Не могу соединиться по указанному адресу!");
        QTest::newRow("1829") << 1829 << QStringLiteral("Не могу определить имя сокета!");
        // A code missing from the table, such as 8, gets the fallback text.
        QTest::newRow("other") << 8 << QStringLiteral("Unknown Socket Error");
    }

    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(SocketErrorText(quint16(code)), text);
    }
};

QTEST_GUILESS_MAIN(TestMySockets)
#include "tst_mysockets.moc"
