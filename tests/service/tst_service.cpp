// The stand-in drawing service as the program meets it: a process on
// loopback with its own keys and account, answering real requests of the
// client for every data kind, and refusing what it must refuse.

#include "model/Common.h"
#include "model/Settings.h"
#include "net/NetAgent.h"
#include "platform/AnsiCodePage.h"
#include "sheets/Sheets.h"
#include "support/ExchangeFakes.h"
#include "support/MessageRecorder.h"
#include "support/StandInService.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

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

// Sends raw bytes to the port and reads the reply until the peer closes.
QByteArray RawExchange(quint16 port, const QByteArray &request)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    QByteArray reply;
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        ::send(socket, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
        ::shutdown(socket, SHUT_WR);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, got);
    }
    ::close(socket);
    return reply;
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

    TDataHeader Header(quint8 kind, const QByteArray &data) const
    {
        TDataHeader header;
        header.HostId = TNetAgent::GetRandomMD5Hash();
        header.HostName = QStringLiteral("PC-1");
        header.FileName = QStringLiteral("/home/ivanov/Док 1.tvk");
        header.FileID = QStringLiteral("-");
        header.User = LocalServiceLogin;
        header.Pass = TNetAgent::GetUserPassMD5(LocalServicePassword);
        header.DataSize = quint32(data.size());
        header.HTTPDataType = kind;
        return header;
    }

    void Exchange(const QByteArray &data, const TDataHeader &header)
    {
        TNetSettings settings;
        settings.Server = LocalServiceHost;
        settings.Port = service->port;
        TNetAgent agent;
        agent.SetWindows(&windows);
        agent.ProcessData(data, header, settings);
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
        LoadServiceSettings(service->ClientSettings());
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
        QCOMPARE(LocalServiceHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(InternetServiceHost, QStringLiteral("127.0.0.1"));
        QVERIFY(!LocalServiceLogin.isEmpty());
        QVERIFY(LocalServicePassword.size() >= 16);
        QCOMPARE(QByteArray::fromBase64(ServicePublicKey.toLatin1()).size(), 20 + 256);
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &secret : {service->ClientSettings(), service->StateFile(QStringLiteral("service_key.pem")),
                                      service->StateFile(QStringLiteral("service.ini"))})
            QVERIFY2(!(QFile::permissions(secret) & others), qPrintable(secret));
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
