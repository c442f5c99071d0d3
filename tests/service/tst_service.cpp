// The stand-in drawing service as the program meets it: a process on
// loopback with its own keys and account, answering real requests of the
// client for every data kind, and refusing what it must refuse.

#include "DxfWriter.h"
#include "HandlerPool.h"
#include "RequestDecoder.h"
#include "RequestFraming.h"
#include "ServiceKeys.h"

#include "model/Common.h"
#include "model/Settings.h"
#include "net/NetAgent.h"
#include "net/ServiceRoute.h"
#include "platform/AnsiCodePage.h"
#include "sheets/Sheets.h"
#include "support/ExchangeFakes.h"
#include "support/MessageRecorder.h"
#include "support/RealProxies.h"
#include "support/StandInService.h"
#include "support/StoppedClients.h"
#include "support/UnreadableFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>

namespace {

const QString Prefix = QStringLiteral("Cообщение от сервера: \r\n\r\n");
const QString Damaged = QStringLiteral("Запрос повреждён или не может быть расшифрован.");

const QByteArray Instructions = platform::toAnsi(QStringLiteral(
    "MyStyle|0|1|0.7|15|0|0|romand.shx|\r\n"
    "1|5|0:0;1850:0\r\n"
    "1|0|0:0;0:-150\r\n"
    "2|Спецификация на отправочные элементы|35|0.7|15|0|MyStyle|2|1|0:0;925:-90\r\n"
    "2||25|0.7|15|0|MyStyle|2|0|0:0;10:-20\r\n"
    "3|20|100:-100\r\n"));

// The sheets text of two documents, the second without marks and metal.
const QByteArray SheetsText = platform::toAnsi(QStringLiteral(
    "М1\t2\tБалка\t10.5\t21\t\tКМ-1\tЛист 1\t\r\n"
    "\r\n"
    "-\r\n"
    "1\tI20Б1\tГОСТ 26020-83\t21\tС255\t\t\r\n"
    "\r\n"
    "-\r\n"
    "Болт М16\tГОСТ 7798-70\t4\t0.25\t\t\t\r\n"
    "-\r\n"));

QByteArray Inflated(const QByteArray &compressed)
{
    QByteArray plain;
    return DecompressStream(compressed, plain) ? plain : QByteArray("<not inflatable>");
}

// A socket connected to the port on 127.0.0.1; -1 when it cannot connect.
int ConnectTo(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Sends the request at once, or in pieces of the size given, each sent
// apart a millisecond after the one before.
void SendAll(int socket, const QByteArray &request, qsizetype pieceSize = 0)
{
    const qsizetype piece = pieceSize > 0 ? pieceSize : request.size();
    const int noDelay = 1;
    if (pieceSize > 0)
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    for (qsizetype sent = 0; sent < request.size();) {
        const qsizetype size = std::min(piece - sent % piece, request.size() - sent);
        const ssize_t taken = ::send(socket, request.constData() + sent, size_t(size), MSG_NOSIGNAL);
        if (taken <= 0)
            return;
        sent += taken;
        if (pieceSize > 0 && sent % piece == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Sends the whole request, then reads the reply until the peer closes.
QByteArray SendAndReceive(int socket, const QByteArray &request, qsizetype pieceSize = 0)
{
    SendAll(socket, request, pieceSize);
    ::shutdown(socket, SHUT_WR);
    QByteArray reply;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, got);
    return reply;
}

// Sends raw bytes to the port (in pieces of the size given, if any) and
// reads the reply until the peer closes, or for at most the seconds given.
QByteArray RawExchange(quint16 port, const QByteArray &request, qsizetype pieceSize = 0, int waitSeconds = 0)
{
    const int socket = ConnectTo(port);
    if (socket >= 0 && waitSeconds > 0) {
        const timeval wait{waitSeconds, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    const QByteArray reply = socket >= 0 ? SendAndReceive(socket, request, pieceSize) : QByteArray();
    if (socket >= 0)
        ::close(socket);
    return reply;
}

// Clients that send the same request at once, each on its own thread, and
// wait for their replies until the service answers or stops.
class ConcurrentClients {
public:
    ConcurrentClients(quint16 port, const QByteArray &request, int count)
    {
        for (int i = 0; i < count; ++i) {
            FThreads.emplace_back([this, port, request] {
                const int socket = ConnectTo(port);
                if (socket < 0)
                    return;
                SendAll(socket, request);
                ++FSent;
                char buffer[4096];
                while (::recv(socket, buffer, sizeof buffer, 0) > 0) {
                }
                ::close(socket);
            });
        }
    }
    ~ConcurrentClients()
    {
        for (std::thread &thread : FThreads)
            thread.join();
    }
    ConcurrentClients(const ConcurrentClients &) = delete;
    ConcurrentClients &operator=(const ConcurrentClients &) = delete;

    // How many have sent their whole request.
    int Sent() const { return FSent; }

private:
    std::atomic<int> FSent = 0;
    std::vector<std::thread> FThreads;
};

// What happens to the names in a folder: each appearing (made or moved
// there) and each change of a mode, as "name: appeared" or "name: mode
// changed", in order.
class FolderWatch {
public:
    explicit FolderWatch(const QString &folder)
        : FEvents(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        FWatching = FEvents >= 0
                    && ::inotify_add_watch(FEvents, QFile::encodeName(folder).constData(),
                                           IN_CREATE | IN_MOVED_TO | IN_ATTRIB)
                           >= 0;
    }
    ~FolderWatch()
    {
        if (FEvents >= 0)
            ::close(FEvents);
    }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    bool Watching() const { return FWatching; }
    // Readable when something happened.
    int Descriptor() const { return FEvents; }

    // What happened since the last call, the names matching the wildcard.
    QStringList Happened(const QString &wildcard = QStringLiteral("*"))
    {
        const QRegularExpression matching(QRegularExpression::wildcardToRegularExpression(wildcard));
        QStringList happened;
        alignas(inotify_event) char buffer[16384];
        ssize_t got = 0;
        while ((got = ::read(FEvents, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
                if (!name.isEmpty() && matching.match(name).hasMatch())
                    happened.append(name + (event->mask & IN_ATTRIB ? QStringLiteral(": mode changed")
                                                                    : QStringLiteral(": appeared")));
                at += sizeof(inotify_event) + event->len;
            }
        }
        return happened;
    }

private:
    int FEvents;
    bool FWatching = false;
};

// A request head that announces a body of 47 MB: five such requests would
// leave less room for big requests than a request of 150 KB takes.
const QByteArray BigHead = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 46970000\r\n\r\n";
// A head that announces a small request of 64 KiB, the largest there is:
// 3,600 such requests held whole would take all the room for big requests.
const QByteArray SmallHead = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 65479\r\n\r\n";

// Clients that each send only a head announcing a big body, then nothing.
std::vector<int> ConnectHeads(quint16 port, int count)
{
    std::vector<int> heads;
    for (int i = 0; i < count; ++i) {
        heads.push_back(ConnectTo(port));
        SendAll(heads.back(), BigHead);
    }
    return heads;
}

// As many descriptors as the system lets this process have: the soft limit
// raised to the hard one, as the service does.
rlim_t RaiseDescriptorLimit()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 0;
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
    return files.rlim_cur;
}

// How many of the connections the peer closes within the time given.
int ClosedWithin(const std::vector<int> &sockets, int timeoutMs)
{
    std::vector<pollfd> open;
    for (const int socket : sockets)
        open.push_back({socket, POLLIN, 0});
    QElapsedTimer clock;
    clock.start();
    int closed = 0;
    while (!open.empty() && clock.elapsed() < timeoutMs) {
        if (::poll(open.data(), nfds_t(open.size()), int(timeoutMs - clock.elapsed())) <= 0)
            continue;
        char byte = 0;
        for (pollfd &entry : open) {
            if (!entry.revents)
                continue;
            const ssize_t got = ::recv(entry.fd, &byte, 1, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN)) {
                ++closed;
                entry.fd = -1;
            }
        }
        std::erase_if(open, [](const pollfd &entry) { return entry.fd < 0; });
    }
    return closed;
}

// The decoded message of the single reply line of a raw reply; the code first.
QStringList ReplyLine(const QByteArray &reply)
{
    const QList<QByteArray> fields = reply.mid(reply.indexOf("\r\n\r\n") + 4).trimmed().split('|');
    QStringList decoded;
    for (const QByteArray &field : fields)
        decoded.append(platform::fromAnsi(QByteArray::fromBase64(field)));
    return decoded;
}

}  // namespace

class TestService : public QObject {
    Q_OBJECT

private:
    std::optional<StandIn> service;
    std::optional<MessageRecorder> recorder;
    std::optional<OpenerRecorder> opener;
    std::optional<QTemporaryDir> drawings;
    WindowsRecorder windows;

    TDataHeader Header(quint8 kind, const QByteArray &data) const { return StandInHeader(kind, data); }

    // An exchange as the program runs it, by the settings of the current mode.
    void Exchange(const QByteArray &data, const TDataHeader &header)
    {
        TNetAgent agent;
        agent.SetWindows(&windows);
        agent.ProcessData(data, header, RequestNetSettings());
    }

    QStringList Shown() const
    {
        QStringList shown;
        for (const auto &message : recorder->messages)
            shown.append(message.text);
        return shown;
    }

    QByteArray SavedFile(const QString &suffix) const
    {
        const QStringList names = QDir(drawings->path()).entryList({QStringLiteral("*") + suffix}, QDir::Files);
        QFile file(drawings->path() + QLatin1Char('/') + names.value(0));
        return names.size() == 1 && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        ResetSettings();
        WANMode = false;
        service.emplace();
        QVERIFY(service->Ready());
        service->ConfigureClient();
        recorder.emplace();
        opener.emplace();
        drawings.emplace();
        DXFFolder = drawings->path();
        windows = WindowsRecorder();
    }

    void cleanup()
    {
        if (service)
            QVERIFY(service->Stop());
        service.reset();
        drawings.reset();
        opener.reset();
        recorder.reset();
        ResetSettings();
    }

    void clientSettingsPointAtTheStandIn()
    {
        const QString port = QString::number(service->port);
        QCOMPARE(LocalServiceHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(LocalServicePort, service->port);
        QCOMPARE(InternetServiceHost, QStringLiteral("127.0.0.1:") + port);
        QCOMPARE(InternetServicePort, service->port);
        QVERIFY(!LocalServiceLogin.isEmpty());
        QVERIFY(LocalServicePassword.size() >= 16);
        QCOMPARE(QByteArray::fromBase64(ServicePublicKey.toLatin1()).size(), 20 + 256);
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &secret : {service->ClientSettings(), service->StateFile(QStringLiteral("service_key.pem")),
                                      service->StateFile(QStringLiteral("service.ini"))})
            QVERIFY2(!(QFile::permissions(secret) & others), qPrintable(secret));
    }

    // The request's address names the Internet port unless it is HTTP's own.
    void clientSettingsNameTheInternetPort_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("internetHost");
        QTest::addColumn<int>("internetPort");
        QTest::addColumn<int>("localPort");
        QTest::newRow("two ports") << QStringList{QStringLiteral("10101"), QStringLiteral("10180")}
                                   << QStringLiteral("127.0.0.1:10180") << 10180 << 10101;
        QTest::newRow("one port for both") << QStringList{QStringLiteral("10202")} << QStringLiteral("127.0.0.1:10202")
                                           << 10202 << 10202;
        QTest::newRow("HTTP's port") << QStringList{QStringLiteral("10101"), QStringLiteral("80")}
                                     << QStringLiteral("127.0.0.1") << 80 << 10101;
    }

    void clientSettingsNameTheInternetPort()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, internetHost);
        QFETCH(int, internetPort);
        QFETCH(int, localPort);
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("Service.ini"));
        QStringList arguments{QStringLiteral("--state-dir"), service->StateFile(QString()),
                              QStringLiteral("--write-client-settings"), path};
        for (const QString &port : ports)
            arguments << QStringLiteral("--port") << port;
        QProcess writer;
        writer.start(QStringLiteral(SERVICE_PROGRAM), arguments);
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
        LoadServiceSettings(path);
        QCOMPARE(InternetServiceHost, internetHost);
        QCOMPARE(int(InternetServicePort), internetPort);
        QCOMPARE(LocalServiceHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(int(LocalServicePort), localPort);
    }

    void drawingInstructionsGiveDxf()
    {
        Exchange(Instructions, Header(0, Instructions));
        QCOMPARE(Shown(), QStringList());
        const QByteArray dxf = SavedFile(QStringLiteral(".dxf"));
        QVERIFY2(dxf.startsWith("  0\r\nSECTION\r\n  2\r\nHEADER\r\n"), dxf.left(40).constData());
        QVERIFY(dxf.endsWith("  0\r\nEOF\r\n"));
        QVERIFY(dxf.contains("  0\r\nTEXT\r\n"));
        QVERIFY(dxf.contains("  1\r\n" + platform::toAnsi(QStringLiteral("Спецификация на отправочные элементы")) + "\r\n"));
        QVERIFY(dxf.contains("  2\r\nMyStyle\r\n"));
        QVERIFY(dxf.contains("  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n100\r\n 20\r\n-100\r\n 30\r\n0\r\n 40\r\n20\r\n"));
        QVERIFY(dxf.contains("  0\r\nPOLYLINE\r\n"));
        QVERIFY(dxf.contains("  0\r\nLINE\r\n"));
        QCOMPARE(dxf.count("  0\r\nTEXT\r\n"), 1);  // the empty caption draws nothing
        QCOMPARE(opener->calls.size(), 1);
    }

    void htmlPageComesBack()
    {
        const QByteArray page = platform::toAnsi(QStringLiteral("<html><body><p>Ведомость</p></body></html>\r\n"));
        Exchange(page, Header(2, page));
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(SavedFile(QStringLiteral(".html")), page);
    }

    void sheetsTextComesBackParsed()
    {
        Exchange(SheetsText, Header(1, SheetsText));
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(windows.events.size(), 1);
        QVERIFY(windows.events.first().startsWith(QStringLiteral("sheets:")));
        const QByteArray data = windows.events.first().mid(7).toLatin1();
        QByteArray expected = SheetsText;
        expected.replace("\r\n\r\n", "\r\n");
        QCOMPARE(Inflated(data), expected);

        TSheets sheets;
        QVERIFY(sheets.GetIncomingData(data));
        QCOMPARE(Shown(), QStringList());  // no warning for the empty lines
        QCOMPARE(sheets.Drawings().size(), size_t(1));
        QCOMPARE(sheets.Metals().size(), size_t(1));
        QCOMPARE(sheets.Metizes().size(), size_t(1));
        QCOMPARE(sheets.AllMetizesWeight(), QStringLiteral("1"));
    }

    void refusedRequests_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QString account = QStringLiteral("Неверный логин или пароль учётной записи.");
        QTest::newRow("wrong password") << QString() << QStringLiteral("secret") << 0 << Instructions << account;
        QTest::newRow("wrong login") << QStringLiteral("other@localhost") << QString() << 0 << Instructions << account;
        QTest::newRow("unknown kind") << QString() << QString() << 7 << Instructions
                                      << QStringLiteral("Неизвестный вид данных запроса.");
        QTest::newRow("bad instruction")
            << QString() << QString() << 0 << QByteArray("MyStyle|0|1|0.7|15|0|0|romand.shx|\r\n1|5|0:0;x:0\r\n")
            << QStringLiteral("Инструкции чертежа содержат ошибку в строке 2.");
        QTest::newRow("no style line") << QString() << QString() << 0 << QByteArray("1|5|0:0;10:0\r\n")
                                       << QStringLiteral("Инструкции чертежа содержат ошибку в строке 1.");
    }

    void refusedRequests()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(int, kind);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        TDataHeader header = Header(quint8(kind), data);
        if (!login.isEmpty())
            header.User = login;
        if (!password.isEmpty())
            header.Pass = TNetAgent::GetUserPassMD5(password);
        Exchange(data, header);
        QCOMPARE(Shown(), QStringList{Prefix + message});
        QVERIFY(QDir(drawings->path()).isEmpty());
    }

    void requestForAnotherKeyIsDamaged()
    {
        QFile foreignKey(QStringLiteral(TESTS_SOURCE_DIR "/net/keys/test_rsa2048.blob.b64"));
        QVERIFY(foreignKey.open(QIODevice::ReadOnly));
        ServicePublicKey = QString::fromLatin1(foreignKey.readAll()).trimmed();
        Exchange(Instructions, Header(0, Instructions));
        QCOMPARE(Shown(), QStringList{Prefix + Damaged});
    }

    void hostileBytesGetAnErrorAndTheServiceGoesOn_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("message");
        QTest::newRow("garbage body") << QByteArray("POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello")
                                      << Damaged;
        QTest::newRow("no length") << QByteArray("GET / HTTP/1.0\r\n\r\n") << Damaged;
        const QByteArray forgedBody("--B\r\nContent-Disposition: form-data; name=\"datablock1\"\r\n\r\nAAAA\r\n"
                                    "--B\r\nContent-Disposition: form-data; name=\"datablock2\"\r\n\r\n!!!\r\n"
                                    "--B\r\nContent-Disposition: form-data; name=\"datablock3\"\r\n\r\n\r\n--B--\r\n\r\n");
        QTest::newRow("forged parts")
            << "POST /dxf_getfile.php HTTP/1.0\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: "
                   + QByteArray::number(forgedBody.size()) + "\r\n\r\n" + forgedBody
            << Damaged;
        QTest::newRow("huge length") << QByteArray("POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 999999999999\r\n\r\nx")
                                     << QStringLiteral("Размер запроса превышает допустимый.");
        QTest::newRow("endless head") << QByteArray(64 * 1024, 'A')
                                      << QStringLiteral("Размер запроса превышает допустимый.");
    }

    void hostileBytesGetAnErrorAndTheServiceGoesOn()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, message);
        const QByteArray reply = RawExchange(service->port, request);
        QVERIFY2(reply.startsWith("HTTP/1.0 200 OK\r\n"), reply.left(60).constData());
        QCOMPARE(ReplyLine(reply), (QStringList{QStringLiteral("101"), message, QStringLiteral("-")}));

        const QByteArray page("<html></html>\r\n");
        Exchange(page, Header(2, page));
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(SavedFile(QStringLiteral(".html")), page);
    }

    // A request is exactly as long as its head says; one byte more makes it
    // damaged, like any other broken envelope.
    void requestLengthMustMatch_data()
    {
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QStringList>("expected");  // code and message of the reply line
        QTest::newRow("exact") << QByteArray() << QStringList{QStringLiteral("200"), QString()};
        QTest::newRow("one byte more") << QByteArray("x") << QStringList{QStringLiteral("101"), Damaged};
        QTest::newRow("a second request") << QByteArray("GET / HTTP/1.0\r\n\r\n")
                                          << QStringList{QStringLiteral("101"), Damaged};
    }

    void requestLengthMustMatch()
    {
        QFETCH(QByteArray, appended);
        QFETCH(QStringList, expected);
        const QByteArray request = ClientRequestBytes(Instructions, Header(0, Instructions));
        QVERIFY(!request.isEmpty());
        const QByteArray reply = RawExchange(service->port, request + appended);
        QVERIFY2(reply.startsWith("HTTP/1.0 200 OK\r\n"), reply.left(60).constData());
        QCOMPARE(ReplyLine(reply).mid(0, 2), expected);
    }

    // Each limit has its own answer however the bytes come, at once or in
    // many small pieces; a request just within a limit is read on. Requests
    // without raw bytes are the client's, of an HTML page of the size given.
    void limitsHaveTheirOwnAnswer_data()
    {
        QTest::addColumn<QByteArray>("rawRequest");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("fileNameLength");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<QStringList>("expected");  // code and message of the reply line
        const QStringList tooLarge{QStringLiteral("101"), QStringLiteral("Размер запроса превышает допустимый.")};
        const QByteArray headStart = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 5\r\nX-Filler: ";
        const auto requestWithHeadOf = [&headStart](qsizetype size) {
            return headStart + QByteArray(size - headStart.size() - 4, 'a') + "\r\n\r\nhello";
        };
        const struct {
            const char *name;
            QByteArray rawRequest;
            int pageSize;
            int fileNameLength;
            QStringList expected;
        } cases[] = {
            {"head at its limit", requestWithHeadOf(16 * 1024), 0, 0, {QStringLiteral("101"), Damaged}},
            {"head beyond its limit", requestWithHeadOf(16 * 1024 + 1), 0, 0, tooLarge},
            {"length beyond the limit",
             "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: " + QByteArray::number(MaxRequestSize) + "\r\n\r\nx",
             0, 0, tooLarge},
            {"data at their limit once inflated", {}, int(MaxDataSize), 0, {QStringLiteral("202"), QString()}},
            {"data beyond their limit once inflated", {}, int(MaxDataSize) + 1, 0, tooLarge},
            {"header beyond its limit once inflated", {}, 3, 70000, tooLarge},
        };
        for (const auto &limit : cases) {
            for (const int pieceSize : {0, 1000}) {
                QTest::addRow("%s, %s", limit.name, pieceSize > 0 ? "in pieces" : "at once")
                    << limit.rawRequest << limit.pageSize << limit.fileNameLength << pieceSize << limit.expected;
            }
        }
    }

    void limitsHaveTheirOwnAnswer()
    {
        QFETCH(QByteArray, rawRequest);
        QFETCH(int, pageSize);
        QFETCH(int, fileNameLength);
        QFETCH(int, pieceSize);
        QFETCH(QStringList, expected);
        QByteArray request = rawRequest;
        if (request.isEmpty()) {
            const QByteArray page(pageSize, 'p');
            TDataHeader header = Header(2, page);
            if (fileNameLength > 0)
                header.FileName = QString(fileNameLength, QLatin1Char('a'));
            request = ClientRequestBytes(page, header);
        }
        QCOMPARE(ReplyLine(RawExchange(service->port, request, pieceSize)).mid(0, 2), expected);
    }

    // Heads that announce far more than the service holds at once, and send
    // nothing after, hold back no one: a big request (of about 150 KB, as a
    // drawing of 3,000 positions) is answered as it is without them; and the
    // service lets each go as soon as its client does, whatever the others do.
    void announcedLengthsHoldBackNoOne()
    {
        const QByteArray instructions = TableGridInstructions(20000);
        const QByteArray big = ClientRequestBytes(instructions, Header(0, instructions));
        QVERIFY(big.size() > LightRequestSize);
        // Once alone, which also starts the thread that holds a descriptor.
        QCOMPARE(ReplyLine(RawExchange(service->port, big)).mid(0, 2), (QStringList{QStringLiteral("200"), QString()}));
        QTest::qWait(200);  // its connection is let go
        const int openAlone = service->OpenDescriptors();
        constexpr int headCount = 30;
        std::vector<int> heads = ConnectHeads(service->port, headCount);
        const auto closeHeads = qScopeGuard([&heads] {
            for (const int head : heads)
                ::close(head);
        });
        QTRY_COMPARE(service->OpenDescriptors(), openAlone + headCount);
        QTest::qWait(200);  // every head is read

        QElapsedTimer clock;
        clock.start();
        const QByteArray reply = RawExchange(service->port, big, 0, 20);
        const qint64 elapsedMs = clock.elapsed();
        QCOMPARE(ReplyLine(reply).mid(0, 2), (QStringList{QStringLiteral("200"), QString()}));
        QVERIFY2(elapsedMs < 5000, qPrintable(QStringLiteral("answered after %1 ms").arg(elapsedMs)));

        // The first ones stay.
        constexpr int staying = 5;
        for (size_t i = staying; i < heads.size(); ++i)
            ::close(heads[i]);
        heads.resize(staying);
        QTRY_COMPARE_WITH_TIMEOUT(service->OpenDescriptors(), openAlone + staying, 5000);
    }

    // Thousands of clients that each send only a head and nothing more hold
    // back no one, whatever their heads announce: the program gets a drawing
    // of a big request (of about 150 KB) and of a one-line one as it does
    // without them, and the heads are still there after.
    void idleHeadsOfEveryKindHoldBackNoOne_data()
    {
        QTest::addColumn<QList<QByteArray>>("heads");  // sent in turn
        QTest::newRow("small heads") << QList<QByteArray>{SmallHead};
        QTest::newRow("small and big heads") << QList<QByteArray>{SmallHead, BigHead};
    }

    void idleHeadsOfEveryKindHoldBackNoOne()
    {
        QFETCH(QList<QByteArray>, heads);
        constexpr int headCount = 4000;
        // The heads, the service's own descriptors, and a few to spare.
        if (RaiseDescriptorLimit() < rlim_t(headCount + 256))
            QSKIP("too few descriptors for the heads");
        const QByteArray instructions = TableGridInstructions(20000);
        const QByteArray big = ClientRequestBytes(instructions, Header(0, instructions));
        const QByteArray light = ClientRequestBytes(Instructions, Header(0, Instructions));
        QVERIFY(big.size() > LightRequestSize && light.size() <= LightRequestSize);
        const QStringList drawn{QStringLiteral("200"), QString()};
        // Once alone, which also starts the threads that hold descriptors.
        for (const QByteArray &request : {big, light})
            QCOMPARE(ReplyLine(RawExchange(service->port, request)).mid(0, 2), drawn);
        QTest::qWait(200);  // their connections are let go
        const int openAlone = service->OpenDescriptors();
        std::vector<int> held;
        const auto closeHeads = qScopeGuard([&held] {
            for (const int head : held)
                ::close(head);
        });
        for (int i = 0; i < headCount; ++i) {
            held.push_back(ConnectTo(service->port));
            QVERIFY(held.back() >= 0);
            SendAll(held.back(), heads.at(i % heads.size()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(service->OpenDescriptors(), openAlone + headCount, 10000);
        QTest::qWait(500);  // every head is read

        qsizetype opened = 0;
        for (const QByteArray &data : {instructions, Instructions}) {
            QElapsedTimer clock;
            clock.start();
            Exchange(data, Header(0, data));
            const qint64 elapsedMs = clock.elapsed();
            QCOMPARE(Shown(), QStringList());
            QCOMPARE(opener->calls.size(), ++opened);
            const qint64 targetMs = data == instructions ? 5000 : 1000;
            QVERIFY2(elapsedMs < targetMs, qPrintable(QStringLiteral("%1 bytes of instructions drawn after %2 ms")
                                                          .arg(data.size())
                                                          .arg(elapsedMs)));
        }
        QTRY_COMPARE(service->OpenDescriptors(), openAlone + headCount);
    }

    // Thousands of small requests and hundreds of big ones whose clients stop
    // halfway, more than either room holds, keep no room and no place in
    // line beyond their 30 s: a big request (of about 150 KB) and a one-line
    // one sent after them are drawn within those 30 s and about their time
    // alone, and the program never gives up waiting; by then every client
    // that stopped is cut off.
    void clientsStoppedMidRequestHoldBackNoOneBeyondTheirTime()
    {
        constexpr int smallCount = 3000;
        constexpr int bigCount = 200;
        if (RaiseDescriptorLimit() < rlim_t(smallCount + bigCount + 256))
            QSKIP("too few descriptors for the clients");
        // Small requests of 64 KiB sent to 60,000 bytes of their body: about
        // 560 of them fill the small room. Big ones of 4 MiB sent to their
        // half: about 90 fill the big room.
        const QByteArray smallPart = SmallHead + QByteArray(60000, 'x');
        const QByteArray bigPart = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 4194304\r\n\r\n"
                                   + QByteArray(2 * 1024 * 1024, 'x');
        const QList<QByteArray> drawn{TableGridInstructions(20000), Instructions};
        qsizetype opened = 0;
        const auto drawnAfterMs = [this, &opened](const QByteArray &data) {
            QElapsedTimer clock;
            clock.start();
            Exchange(data, Header(0, data));
            const qint64 elapsedMs = clock.elapsed();
            return opener->calls.size() == ++opened ? elapsedMs : -1;
        };
        // Once alone, which also starts the threads that hold descriptors.
        QList<qint64> aloneMs;
        for (const QByteArray &data : drawn) {
            aloneMs.append(drawnAfterMs(data));
            QVERIFY(aloneMs.last() >= 0);
        }
        QTest::qWait(200);  // their connections are let go
        const int openAlone = service->OpenDescriptors();
        const auto connect = [this](int count) {
            std::vector<int> sockets;
            for (int i = 0; i < count; ++i)
                sockets.push_back(ConnectTo(service->port));
            return sockets;
        };
        const StoppedClients stoppedSmall(connect(smallCount), smallPart);
        const StoppedClients stoppedBig(connect(bigCount), bigPart);
        QTRY_COMPARE_WITH_TIMEOUT(service->OpenDescriptors(), openAlone + smallCount + bigCount, 10000);
        QTest::qWait(2000);  // the rooms are full, and the requests below come later

        constexpr qint64 clientTimeMs = 30000;  // what the service gives a client
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            const qint64 elapsedMs = drawnAfterMs(drawn[i]);
            QCOMPARE(Shown(), QStringList());
            QVERIFY2(elapsedMs >= 0 && elapsedMs < clientTimeMs + 3 * aloneMs[i] + 2000,
                     qPrintable(QStringLiteral("%1 bytes of instructions drawn after %2 ms (alone %3 ms)")
                                    .arg(drawn[i].size())
                                    .arg(elapsedMs)
                                    .arg(aloneMs[i])));
        }
        QTRY_COMPARE_WITH_TIMEOUT(stoppedSmall.CutOff(), smallCount, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(stoppedBig.CutOff(), bigCount, 5000);
    }

    // Small requests that together outgrow the room kept for them, each sent
    // in two parts and every first part in before any second, never fill it
    // with parts that wait on each other: every one is read to its end and
    // answered.
    void smallRequestsBeyondTheirRoomAreAllAnswered()
    {
        constexpr int clientCount = 1000;
        constexpr int bodySize = 60000;
        constexpr int firstBodyPart = 40000;  // a thousand of them outgrow the room
        if (RaiseDescriptorLimit() < rlim_t(clientCount + 256))
            QSKIP("too few descriptors for the clients");
        const QByteArray request = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: " + QByteArray::number(bodySize)
                                   + "\r\n\r\n" + QByteArray(bodySize, 'x');
        const qsizetype secondPartAt = request.size() - bodySize + firstBodyPart;
        QVERIFY(request.size() <= LightRequestSize);
        std::vector<int> clients;
        const auto closeClients = qScopeGuard([&clients] {
            for (const int client : clients)
                ::close(client);
        });
        // Every client waits 20 s at most, all of them together.
        QDeadlineTimer deadline(20000);
        const auto waitAtMost = [&deadline](int socket) {
            const qint64 leftMs = std::max<qint64>(deadline.remainingTime(), 1);
            const timeval wait{leftMs / 1000, leftMs % 1000 * 1000};
            ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        };
        for (int i = 0; i < clientCount; ++i) {
            clients.push_back(ConnectTo(service->port));
            QVERIFY(clients.back() >= 0);
            waitAtMost(clients.back());
            SendAll(clients.back(), request.left(secondPartAt));
        }
        QTest::qWait(500);  // the room is full of first parts
        for (const int client : clients)
            SendAll(client, request.mid(secondPartAt));
        int answered = 0;
        for (const int client : clients) {
            waitAtMost(client);
            const QByteArray reply = SendAndReceive(client, {});
            answered += ReplyLine(reply).mid(0, 2) == QStringList{QStringLiteral("101"), Damaged} ? 1 : 0;
        }
        QCOMPARE(answered, clientCount);
    }

    // Big requests that together outgrow the room, sent at once and read a
    // piece of each in turn, never fill it with parts that wait on each
    // other: every one is read to its end and answered.
    void bigRequestsBeyondTheRoomAreAllAnswered()
    {
        constexpr int bodySize = 46000000;
        const QByteArray request = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: " + QByteArray::number(bodySize)
                                   + "\r\n\r\n" + QByteArray(bodySize, 'x');
        std::vector<QByteArray> replies(5);
        std::vector<std::thread> clients;
        for (QByteArray &reply : replies)
            clients.emplace_back([this, &reply, &request] { reply = RawExchange(service->port, request, 0, 30); });
        for (std::thread &client : clients)
            client.join();
        for (const QByteArray &reply : replies)
            QCOMPARE(ReplyLine(reply).mid(0, 2), (QStringList{QStringLiteral("101"), Damaged}));
    }

    // A drawing far too large to send is refused as such while it is still
    // being made, as soon as that shows, and is never held whole: the
    // service's memory stays a small part of what the drawing would take,
    // and the refusal takes less than twice as long as making the whole
    // reply here, under the same load.
    void replyThatCannotFitIsRefusedEarly()
    {
        const QByteArray instructions = TableGridInstructions(400000);
        const QByteArray request = ClientRequestBytes(instructions, Header(0, instructions));
        QElapsedTimer clock;
        clock.start();
        const QByteArray reply = RawExchange(service->port, request);
        const qint64 refusedMs = clock.elapsed();
        const QString tooLarge = QStringLiteral("Ответ слишком велик для передачи.");
        QCOMPARE(ReplyLine(reply), (QStringList{QStringLiteral("101"), tooLarge, QStringLiteral("-")}));
        const double peakMb = service->MemoryMb("VmHWM:");
        QVERIFY2(peakMb > 0 && peakMb < 96, qPrintable(QStringLiteral("peak %1 MB").arg(peakMb)));

        clock.restart();
        QByteArray drawing;
        int badLine = 0;
        const auto keep = [&drawing](QByteArrayView piece) {
            drawing += piece;
            return true;
        };
        QCOMPARE(InstructionsToDxf(instructions, keep, badLine), DrawingResult::Drawn);
        QByteArray compressed;
        QVERIFY(CompressStream(drawing, compressed));
        const qint64 wholeMs = clock.elapsed();
        QVERIFY2(refusedMs < 2 * wholeMs, qPrintable(QStringLiteral("refused after %1 ms, the whole reply made in %2 ms")
                                                          .arg(refusedMs)
                                                          .arg(wholeMs)));
    }

    // A one-line request is answered at once while twenty heavy ones are in
    // progress: requests big on the wire, and requests small on the wire
    // whose data inflate to megabytes.
    void smallRequestIsAnsweredWhileHeavyOnesRun_data()
    {
        QTest::addColumn<QByteArray>("heavyInstructions");
        QTest::newRow("big requests") << TableGridInstructions(400000);
        QByteArray compressible = "MyStyle|0|1|0.7|15|0|0|romand.shx|\r\n";
        for (int i = 0; i < 600000; ++i)
            compressible += "1|0|0:0;1850:0\r\n";
        QTest::newRow("small requests of much data") << compressible;
    }

    void smallRequestIsAnsweredWhileHeavyOnesRun()
    {
        QFETCH(QByteArray, heavyInstructions);
        const QByteArray heavy = ClientRequestBytes(heavyInstructions, Header(0, heavyInstructions));
        const QByteArray light = ClientRequestBytes(Instructions, Header(0, Instructions));
        constexpr int heavyCount = 20;
        QElapsedTimer clock;
        clock.start();
        RawExchange(service->port, heavy);
        const qint64 heavyAloneMs = clock.elapsed();
        {
            const ConcurrentClients heavyClients(service->port, heavy, heavyCount);
            QTRY_COMPARE_WITH_TIMEOUT(heavyClients.Sent(), heavyCount, 30000);
            // Sent is not yet read: the kernel holds megabytes for the service.
            // By now every heavy request is read and handled or waits for a
            // thread.
            QTest::qWait(1500);
            clock.restart();
            const QByteArray reply = RawExchange(service->port, light);
            const qint64 elapsedMs = clock.elapsed();
            QCOMPARE(ReplyLine(reply).mid(0, 2), (QStringList{QStringLiteral("200"), QString()}));
            QVERIFY2(elapsedMs <= 1000, qPrintable(QStringLiteral("answered after %1 ms").arg(elapsedMs)));
            // The heavy clients see the end of the service, not all their
            // answers: it ends once the heavy requests in hand are done, in
            // about the time one takes alone, however many wait.
            clock.restart();
            QVERIFY(service->Stop());
            const qint64 stopMs = clock.elapsed();
            QVERIFY2(stopMs < 3 * heavyAloneMs, qPrintable(QStringLiteral("ended after %1 ms, a heavy request alone takes %2 ms")
                                                              .arg(stopMs)
                                                              .arg(heavyAloneMs)));
        }
    }

    // The 30 s a client has count its own sending and reading, not the time
    // the service takes to answer: a slow answer still reaches its client,
    // while a client that sends nothing is cut off, also one that sent only
    // a head announcing more than the service holds at once.
    void slowAnswerStillReachesItsClient()
    {
        service.emplace(QStringList{QStringLiteral("--reply-delay"), QStringLiteral("31000")});
        QVERIFY(service->Ready());
        service->ConfigureClient();
        const int idle = ConnectTo(service->port);
        QVERIFY(idle >= 0);
        const std::vector<int> heads = ConnectHeads(service->port, 30);
        const auto closeIdle = qScopeGuard([idle, &heads] {
            ::close(idle);
            for (const int head : heads)
                ::close(head);
        });
        QElapsedTimer clock;
        clock.start();
        qint64 answeredMs = -1;
        QByteArray reply;
        std::thread asking([&] {
            reply = RawExchange(service->port, ClientRequestBytes(Instructions, Header(0, Instructions)));
            answeredMs = clock.elapsed();
        });
        char byte = 0;
        const bool idleClosed = ::recv(idle, &byte, 1, 0) == 0;
        const qint64 idleClosedMs = clock.elapsed();
        // The heads came right after: they are cut off with it.
        const int headsClosed = ClosedWithin(heads, 5000);
        asking.join();
        QCOMPARE(headsClosed, int(heads.size()));
        QVERIFY(idleClosed);
        QVERIFY2(idleClosedMs >= 29000 && idleClosedMs < answeredMs,
                 qPrintable(QStringLiteral("idle client cut at %1 ms, answer at %2 ms")
                                .arg(idleClosedMs)
                                .arg(answeredMs)));
        QCOMPARE(ReplyLine(reply).mid(0, 2), (QStringList{QStringLiteral("200"), QString()}));
        QVERIFY(answeredMs >= 31000);
    }

    // Through every route the program offers, with the settings the stand-in
    // writes: directly and through real HTTP and SOCKS5 proxies.
    void everyRouteReachesTheStandIn_data()
    {
        QTest::addColumn<bool>("useProxy");
        QTest::addColumn<int>("proxyType");
        QTest::addColumn<QString>("proxyUser");
        QTest::newRow("direct") << false << 0 << QString();
        QTest::newRow("HTTP proxy") << true << 0 << QString();
        QTest::newRow("HTTP proxy with a login") << true << 0 << QStringLiteral("user");
        QTest::newRow("SOCKS5 proxy") << true << 1 << QString();
        QTest::newRow("SOCKS5 proxy with a login") << true << 1 << QStringLiteral("user");
    }

    void everyRouteReachesTheStandIn()
    {
        QFETCH(bool, useProxy);
        QFETCH(int, proxyType);
        QFETCH(QString, proxyUser);
        std::optional<RealHttpProxy> httpProxy;
        std::optional<RealSocks5Proxy> socksProxy;
        if (useProxy && proxyType == 0) {
            if (!RealHttpProxy::installed())
                QSKIP("tinyproxy is not installed (scripts/install-deps.sh)");
            httpProxy.emplace(proxyUser, QStringLiteral("pass"));
            QVERIFY(httpProxy->isListening());
            ProxyPort = httpProxy->port();
        } else if (useProxy) {
            if (!RealSocks5Proxy::installed())
                QSKIP("microsocks is not installed (scripts/install-deps.sh)");
            socksProxy.emplace(proxyUser, QStringLiteral("pass"));
            QVERIFY(socksProxy->isListening());
            ProxyPort = socksProxy->port();
        }
        WANMode = true;
        UseProxy = useProxy;
        ProxyType = TProxyType(proxyType);
        ProxyHost = QStringLiteral("127.0.0.1");
        ProxyUseAuth = !proxyUser.isEmpty();
        ProxyUser = proxyUser;
        ProxyPassword = QStringLiteral("pass");
        const QByteArray page("<html><body>route</body></html>\r\n");
        Exchange(page, Header(2, page));
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(SavedFile(QStringLiteral(".html")), page);
    }

    // The settings hold the account password: they come into being with the
    // mode that keeps others out, never narrowed after they could read them.
    void settingsAreNeverReadableByOthers_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::newRow("new file") << false;
        QTest::newRow("replacing a file others may read") << true;
    }

    void settingsAreNeverReadableByOthers()
    {
        QFETCH(bool, replacing);
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("Service.ini"));
        if (replacing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly)
                    && old.write("[Service]\nManualAddress=https://example.org/manual\n") > 0);
            old.close();
            QVERIFY(old.setPermissions(old.permissions() | QFileDevice::ReadOther));
        }
        FolderWatch watch(target.path());
        QVERIFY(watch.Watching());

        QProcess writer;
        writer.setChildProcessModifier([] { ::umask(022); });
        writer.start(QStringLiteral(SERVICE_PROGRAM),
                     {QStringLiteral("--state-dir"), service->StateFile(QString()),
                      QStringLiteral("--write-client-settings"), path});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);

        // What happened to the name, in order: it appears once, complete, and
        // its mode is not touched afterwards.
        QCOMPARE(watch.Happened(QStringLiteral("Service.ini")), QStringList{QStringLiteral("Service.ini: appeared")});
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther;
        QVERIFY(!(QFile::permissions(path) & others));
        LoadServiceSettings(path);
        QVERIFY(!LocalServicePassword.isEmpty());
        QCOMPARE(ManualAddress, replacing ? QStringLiteral("https://example.org/manual") : QString());
    }

    // The account file and the key hold secrets: each is made with the
    // owner-only mode from the start, even where the umask would let others
    // read it, and in a folder of the user's choosing.
    void secretsAreOwnerOnlyFromTheStart()
    {
        QTemporaryDir chosen;
        QTemporaryDir state;
        QTemporaryDir client;
        FolderWatch watch(chosen.path());
        QVERIFY(watch.Watching());
        const QString account = chosen.filePath(QStringLiteral("account.ini"));
        const QString key = chosen.filePath(QStringLiteral("key.pem"));

        QProcess writer;
        writer.setChildProcessModifier([] { ::umask(0); });
        writer.start(QStringLiteral(SERVICE_PROGRAM),
                     {QStringLiteral("--state-dir"), state.path(), QStringLiteral("--config"), account,
                      QStringLiteral("--key"), key, QStringLiteral("--write-client-settings"),
                      client.filePath(QStringLiteral("Service.ini"))});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);

        // No mode in the folder changed: each file had its mode when it was made.
        const QStringList happened = watch.Happened();
        QCOMPARE(happened.filter(QStringLiteral(": mode changed")), QStringList());
        QCOMPARE(happened.filter(QRegularExpression(QStringLiteral("^(account.ini|key.pem): "))),
                 (QStringList{QStringLiteral("key.pem: appeared"), QStringLiteral("account.ini: appeared")}));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &secret : {account, key})
            QVERIFY2(!(QFile::permissions(secret) & others), qPrintable(secret));
        QCOMPARE(QDir(chosen.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("account.ini"), QStringLiteral("key.pem")}));
        LoadServiceSettings(client.filePath(QStringLiteral("Service.ini")));
        QVERIFY(LocalServicePassword.size() >= 16);
    }

    // The account reaches the program as the stand-in reads it, whatever
    // characters it holds.
    void clientSettingsCarryTheAccountWhole_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("commas and semicolons") << QStringLiteral("a,b;c@localhost") << QStringLiteral("p,a;s=s");
        QTest::newRow("quotes and backslashes") << QStringLiteral("q\"u\\o") << QStringLiteral("\\\"");
        QTest::newRow("a leading at sign") << QStringLiteral("@admin") << QStringLiteral("@Variant(x)");
    }

    void clientSettingsCarryTheAccountWhole()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QTemporaryDir folder;
        const QString account = folder.filePath(QStringLiteral("account.ini"));
        {
            QSettings written(account, QSettings::IniFormat);
            written.setValue(QStringLiteral("Account/Login"), login);
            written.setValue(QStringLiteral("Account/Password"), password);
        }
        const QString path = folder.filePath(QStringLiteral("Service.ini"));
        QProcess writer;
        writer.start(QStringLiteral(SERVICE_PROGRAM),
                     {QStringLiteral("--state-dir"), service->StateFile(QString()), QStringLiteral("--config"), account,
                      QStringLiteral("--write-client-settings"), path});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
        LoadServiceSettings(path);
        QCOMPARE(LocalServiceLogin, login);
        QCOMPARE(LocalServicePassword, password);
    }

    // A settings file that is there but cannot be read is left as it is: the
    // stand-in says why and fails, as where the file cannot be written.
    void unreadableClientSettingsAreLeftAsTheyAre()
    {
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("Service.ini"));
        const QByteArray text = "[Service]\nLocalServicePort=1\nManualAddress=https://example.org/manual\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        QProcess writer;
        {
            const UnreadableFile unreadable(path);
            QVERIFY(unreadable.Unreadable());
            writer.setChildProcessModifier(DropReadOverride);
            writer.start(QStringLiteral(SERVICE_PROGRAM), {QStringLiteral("--state-dir"), service->StateFile(QString()),
                                                           QStringLiteral("--write-client-settings"), path});
            QVERIFY(writer.waitForFinished(30000));
        }
        QCOMPARE(writer.exitCode(), 1);
        QVERIFY(writer.readAllStandardError().contains("cannot read " + path.toUtf8()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    // A kill at any moment while the stand-in writes its key, its account or
    // the client settings leaves no stray file once it has started again,
    // and each file in place is whole and for its owner alone.
    void killsLeaveNoStrayFiles()
    {
        QTemporaryDir folder;
        const QString state = folder.filePath(QStringLiteral("state"));
        const QString client = folder.filePath(QStringLiteral("client"));
        QVERIFY(QDir().mkpath(state) && QDir().mkpath(client));
        const QString key = state + QStringLiteral("/service_key.pem");
        const QString account = state + QStringLiteral("/service.ini");
        const QString settings = client + QStringLiteral("/Service.ini");
        const QStringList arguments{QStringLiteral("--state-dir"), state, QStringLiteral("--port"),
                                    QStringLiteral("10101"), QStringLiteral("--write-client-settings"), settings};
        const QStringList stateFiles{QStringLiteral("service.ini"), QStringLiteral("service_key.pem"),
                                     QStringLiteral("service_public_key.blob.b64")};
        const QRegularExpression onItsWay(QStringLiteral("^(service.ini|service_key.pem|Service.ini)\\.stand-in-[A-Za-z0-9]{6}$"));
        FolderWatch stateWatch(state);
        FolderWatch clientWatch(client);
        QVERIFY(stateWatch.Watching() && clientWatch.Watching());
        const auto othersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                               | QFileDevice::WriteOther;
        // What a kill may leave in place: each file whole, or none.
        const auto checkFilesInPlace = [&]() -> bool {
            for (const QString &secret : {key, account, settings}) {
                if (QFileInfo::exists(secret) && (QFile::permissions(secret) & othersMay))
                    return false;
            }
            QString error;
            ServiceKeys keys;
            if (QFileInfo::exists(key) && !keys.LoadOrCreate(key, error))
                return false;
            const QSettings accountFile(account, QSettings::IniFormat);
            if (QFileInfo::exists(account) && accountFile.value(QStringLiteral("Account/Password")).toString().isEmpty())
                return false;
            ResetSettings();
            LoadServiceSettings(settings);
            return !QFileInfo::exists(settings)
                   || (!LocalServicePassword.isEmpty()
                       && QByteArray::fromBase64(ServicePublicKey.toLatin1()).size() == 20 + 256);
        };
        const auto strayFiles = [&]() {
            QStringList strays = QDir(state).entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString &name : stateFiles)
                strays.removeOne(name);
            strays += QDir(client).entryList(QDir::Files | QDir::Hidden | QDir::System);
            strays.removeOne(QStringLiteral("Service.ini"));
            return strays;
        };

        QRandomGenerator random(23);
        int killedOnTheirWay = 0;
        for (int round = 0; round < 120; ++round) {
            // Every fourth start makes its account anew, every twentieth its
            // key too (which takes long).
            if (round % 20 == 0)
                QFile::remove(key);
            if (round % 4 == 0)
                QFile::remove(account);
            stateWatch.Happened();
            clientWatch.Happened();
            QProcess writer;
            writer.start(QStringLiteral(SERVICE_PROGRAM), arguments);
            QVERIFY(writer.waitForStarted());
            const pid_t pid = pid_t(writer.processId());
            QVERIFY(pid > 0);
            // Killed as the first, second or third name appears in the
            // folders, or at a moment of its first 40 ms.
            const int names = random.bounded(4);
            QElapsedTimer clock;
            clock.start();
            const qint64 killAtNs = random.bounded(40000000);
            for (int seen = 0; !writer.waitForFinished(0) && clock.elapsed() < 10000;) {
                if (names == 0) {
                    if (clock.nsecsElapsed() >= killAtNs)
                        break;
                    std::this_thread::sleep_for(std::chrono::nanoseconds(killAtNs - clock.nsecsElapsed()));
                    continue;
                }
                pollfd watched[] = {{stateWatch.Descriptor(), POLLIN, 0}, {clientWatch.Descriptor(), POLLIN, 0}};
                ::poll(watched, 2, 5);
                seen += int(stateWatch.Happened().size() + clientWatch.Happened().size());
                if (seen >= names)
                    break;
            }
            // Until it is reaped, the pid is still the writer's.
            if (writer.state() != QProcess::NotRunning) {
                ::kill(pid, SIGKILL);
                QVERIFY(writer.waitForFinished(10000));
            }
            QVERIFY2(checkFilesInPlace(), qPrintable(QStringLiteral("round %1").arg(round)));
            const QStringList strays = strayFiles();
            QVERIFY2(strays.filter(onItsWay).size() == strays.size(), qPrintable(strays.join(QLatin1Char(' '))));
            killedOnTheirWay += strays.isEmpty() ? 0 : 1;
        }
        qInfo("files on their way were there after %d of 120 kills", killedOnTheirWay);

        QProcess writer;
        writer.start(QStringLiteral(SERVICE_PROGRAM), arguments);
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(strayFiles(), QStringList());
        QVERIFY(checkFilesInPlace());
    }

    void keysSurviveARestart()
    {
        const QString key = ServicePublicKey;
        const QString password = LocalServicePassword;
        const QString state = service->StateFile(QString());
        QVERIFY(service->Stop());
        QProcess again;
        again.start(QStringLiteral(SERVICE_PROGRAM), {QStringLiteral("--state-dir"), state,
                                                      QStringLiteral("--write-client-settings"),
                                                      service->ClientSettings()});
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(again.exitCode(), 0);
        LoadServiceSettings(service->ClientSettings());
        QCOMPARE(ServicePublicKey, key);
        QCOMPARE(LocalServicePassword, password);
    }
};

QTEST_GUILESS_MAIN(TestService)
#include "tst_service.moc"
