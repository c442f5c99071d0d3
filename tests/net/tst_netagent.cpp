// The request envelope. Every encryption step is checked against the
// openssl command-line tool, which shares no code with the client.

#include "model/Settings.h"
#include "net/CryptoHelpers.h"
#include "net/NetAgent.h"
#include "platform/AnsiCodePage.h"
#include "support/MessageRecorder.h"
#include "support/StatusReceiver.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <zlib.h>

#include <optional>

// Registered so that TDataHeader and TNetSettings can be used as columns in QTest data tables.
Q_DECLARE_METATYPE(TDataHeader)
Q_DECLARE_METATYPE(TNetSettings)

namespace {

QString KeyPath(const QString &name)
{
    // TESTS_SOURCE_DIR is pasted in as a string literal when the code is compiled, so key files
    // are read from the source tree.
    return QStringLiteral(TESTS_SOURCE_DIR "/net/keys/") + name;
}

QString PublicKeyBlobBase64(int bits)
{
    // Picks the base64 blob file for the given key size. A file that cannot be opened gives an
    // empty string.
    QFile file(KeyPath(QStringLiteral("test_rsa%1.blob.b64").arg(bits)));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

// Runs the openssl tool; false when it cannot run or fails.
bool Openssl(const QStringList &arguments, const QByteArray &input, QByteArray &output)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted(10000))
        return false;
    // Feeds the input and then closes the write channel, so the tool sees the end of its input.
    // Without that, commands that read standard input to the end would wait until the 60 s
    // timeout.
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return false;
    output = process.readAllStandardOutput();
    // Both conditions are needed, because a crash is not a normal exit even if the exit code reads
    // 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool OpensslAesDecrypt(const QByteArray &cipherText, const TSessionKey &key, QByteArray &plain)
{
    // Uses -nopad because the client pads with zeros itself, so openssl must neither strip nor
    // expect its own padding. Each character of the key and IV texts is one key byte, so their
    // Latin-1 bytes are hex-encoded for -K and -iv: 32 characters make the 32-byte AES-256 key and
    // 16 make the IV.
    return Openssl({QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-cbc"),
                    QStringLiteral("-nopad"), QStringLiteral("-K"), QString::fromLatin1(key.Key.toLatin1().toHex()),
                    QStringLiteral("-iv"), QString::fromLatin1(key.IV.toLatin1().toHex())},
                   cipherText, plain);
}

// The wrapped key goes least significant byte first; openssl wants it the other way.
bool OpensslUnwrapKey(QByteArray wrapped, int bits, QByteArray &plain)
{
    // wrapped is taken by value, so reversing it leaves the caller's bytes as they were.
    std::reverse(wrapped.begin(), wrapped.end());
    return Openssl({QStringLiteral("pkeyutl"), QStringLiteral("-decrypt"), QStringLiteral("-inkey"),
                    KeyPath(QStringLiteral("test_rsa%1.pem").arg(bits)), QStringLiteral("-pkeyopt"),
                    QStringLiteral("rsa_padding_mode:pkcs1")},
                   wrapped, plain);
}

// Inflates with zlib itself; bytes after the end of the stream (the AES
// padding) are ignored.
bool Inflate(const QByteArray &compressed, QByteArray &plain)
{
    // 16 MiB is the most this helper can inflate. A larger result makes uncompress2 fail instead
    // of the buffer growing.
    plain.resize(16 * 1024 * 1024);
    uLongf size = uLongf(plain.size());
    uLong sourceSize = uLong(compressed.size());
    const int result = uncompress2(reinterpret_cast<Bytef *>(plain.data()), &size,
                                   reinterpret_cast<const Bytef *>(compressed.constData()), &sourceSize);
    // uncompress2 has rewritten size to the inflated length, so this trims the buffer to exactly
    // the output.
    plain.resize(qsizetype(size));
    return result == Z_OK;
}

QByteArray RequestBytes(const TNetAgent &agent)
{
    // Rebuilds the bytes that are sent: the request lines joined with CRLF, plus a final CRLF,
    // converted to the ANSI code page as the Cyrillic header values need.
    return platform::toAnsi(agent.HTTPRequest().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray BoundaryOf(const QByteArray &request)
{
    // The boundary is 32 upper-case hex digits followed by CRLF. When nothing matches, the result
    // is empty, and the size checks then catch it.
    static const QRegularExpression pattern(QStringLiteral("boundary=([0-9A-F]{32})\r\n"));
    return pattern.match(QString::fromLatin1(request)).captured(1).toLatin1();
}

TDataHeader SampleHeader()
{
    // Every field gets a value; HostUser and FileName hold Cyrillic, so the ANSI conversion is
    // exercised.
    TDataHeader header;
    header.HostId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    header.HostName = QStringLiteral("PC-1");
    header.HostUser = QStringLiteral("Иванов");
    header.HostOS = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    header.FileName = QStringLiteral("/home/ivanov/Док 1.tvk");
    header.FileID = QStringLiteral("-");
    header.User = QStringLiteral("ivanov");
    // The upper-case MD5 of "abc", the stored form that GetUserPassMD5 returns unchanged in the
    // userPassMD5 rows.
    header.Pass = QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
    header.DataSize = 1234;
    header.HTTPDataType = 2;
    return header;
}

// The expected header text for SampleHeader, field by field in order. ga_user carries 417, the
// value init stores in MainWindowInfo. The proxy_type line is left out because each row appends
// its own.
const QByteArray SampleHeaderText = platform::toAnsi(QStringLiteral(
    "host_id=0123456789ABCDEF0123456789ABCDEF\r\n"
    "host_name=PC-1\r\n"
    "host_user=Иванов\r\n"
    "host_os=Debian GNU/Linux 12 (bookworm)\r\n"
    "file_name=/home/ivanov/Док 1.tvk\r\n"
    "file_id=-\r\n"
    "user=ivanov\r\n"
    "pass=900150983CD24FB0D6963F7D28E17F72\r\n"
    "data_length=1234\r\n"
    "data_type=2\r\n"
    "ga_user=417\r\n"));

// Deterministic bytes taken from an 18-character pattern at index i*7 % 18. Since 7 and 18 share
// no factor, every character comes once per 18 bytes: i=0 gives '0', i=1 gives index 7 '7', i=2
// gives index 14 'L'. Line breaks and repetition give the compressor something to work on.
QByteArray SampleData(qsizetype size)
{
    QByteArray data;
    for (qsizetype i = 0; i < size; ++i)
        data.append(char("0123456789 ;\r\nLINE"[i * 7 % 18]));
    return data;
}

}  // namespace

class TestNetAgent : public QObject {
    Q_OBJECT

private:
    // Same lifetime as in the socket tests: created in init(), dropped in cleanup().
    std::optional<MessageRecorder> recorder;

    // Runs every envelope step as an exchange does.
    bool BuildRequest(TNetAgent &agent, const QByteArray &data, const TDataHeader &header,
                      const TNetSettings &settings)
    {
        // Clear runs first, so a reused agent keeps no key or request from an earlier build.
        agent.Clear();
        agent.PrepareHeader(data, header, settings);
        agent.CreateSessionKey();
        // The && chain stops at the first failing step, so no later step works on missing output.
        // Compression comes before encryption, and CreateHTTPRequest runs only when every step
        // succeeded.
        const bool sealed = agent.CompressData() && agent.CompressDataHeader() && agent.EncryptData()
            && agent.EncryptDataHeader() && agent.EncryptSessionKey();
        if (sealed)
            agent.CreateHTTPRequest();
        return sealed;
    }

private slots:
    void init()
    {
        // After the reset, sets the globals the agent reads: the value sent as ga_user, the
        // service host and, by default, the 512-bit service key.
        ResetSettings();
        MainWindowInfo = 417;
        InternetServiceHost = QStringLiteral("service.example");
        ServicePublicKey = PublicKeyBlobBase64(512);
        // The 512-bit blob is 112 base64 characters; a key file that cannot be read gives 0 and
        // fails here.
        QCOMPARE(ServicePublicKey.size(), 112);
        recorder.emplace();
    }

    void cleanup()
    {
        recorder.reset();
        // Reset again, so globals that a test changed, such as ServicePublicKey, do not carry over
        // to the next test.
        ResetSettings();
    }

    // ---- Header text ----

    void headerText_data()
    {
        QTest::addColumn<TDataHeader>("header");
        QTest::addColumn<TNetSettings>("settings");
        QTest::addColumn<QByteArray>("expected");

        const TDataHeader full = SampleHeader();
        TNetSettings direct;
        direct.Server = QStringLiteral("service.example");
        direct.Port = 80;
        direct.ProxyType = TProxyType(1);  // ignored without a proxy
        // With ProxyUse off, the header says proxy_type=-1 whatever ProxyType holds.
        QTest::newRow("direct") << full << direct << SampleHeaderText + "proxy_type=-1\r\n";

        TNetSettings socks = direct;
        socks.ProxyUse = true;
        socks.ProxyType = TProxyType(1);
        QTest::newRow("SOCKS5 proxy") << full << socks << SampleHeaderText + "proxy_type=1\r\n";

        TNetSettings http = socks;
        http.ProxyType = TProxyType(0);
        QTest::newRow("HTTP proxy") << full << http << SampleHeaderText + "proxy_type=0\r\n";

        TDataHeader sparse = full;
        sparse.HostName.clear();
        sparse.User.clear();
        sparse.FileName.clear();
        QByteArray sparseText = SampleHeaderText;
        // Fields with empty values leave out their lines altogether, so those lines are cut from
        // the expected text.
        for (const char *line : {"host_name=PC-1\r\n", "user=ivanov\r\n"})
            sparseText.replace(line, "");
        // The file_name line holds Cyrillic, so it is matched in its ANSI form.
        sparseText.replace(platform::toAnsi(QStringLiteral("file_name=/home/ivanov/Док 1.tvk\r\n")), "");
        QTest::newRow("empty values skipped") << sparse << direct << sparseText + "proxy_type=-1\r\n";

        TDataHeader injected = full;
        // Each CR or LF in a value becomes one space, so "\r\n" turns into two spaces. A value
        // therefore cannot add a line of its own, such as a second pass line.
        injected.FileName = QStringLiteral("a.tvk\r\npass=0\nx\ry");
        QByteArray injectedText = SampleHeaderText;
        injectedText.replace(platform::toAnsi(QStringLiteral("file_name=/home/ivanov/Док 1.tvk")),
                             "file_name=a.tvk  pass=0 x y");
        QTest::newRow("line breaks in values") << injected << direct << injectedText + "proxy_type=-1\r\n";
    }

    void headerText()
    {
        QFETCH(TDataHeader, header);
        QFETCH(TNetSettings, settings);
        QFETCH(QByteArray, expected);
        TNetAgent agent;
        const QByteArray data = SampleData(1234);
        // PrepareHeader alone builds the header text and keeps the data exactly as given.
        agent.PrepareHeader(data, header, settings);
        QCOMPARE(agent.DataHeader(), expected);
        QCOMPARE(agent.Data(), data);
    }

    // ---- MD5 helpers ----

    void userPassMD5_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("abc") << QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
        QTest::newRow("empty") << QString() << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
        // A string that already is 32 upper-case hex digits is returned as it is, as a stored
        // hash. The lower-case and 31-digit rows show that anything else is hashed like ordinary
        // text.
        QTest::newRow("stored form") << QStringLiteral("900150983CD24FB0D6963F7D28E17F72")
                                     << QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
        // printf '<text>' | openssl dgst -md5
        QTest::newRow("lower case is hashed") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72")
                                              << QStringLiteral("EC0405C5AEF93E771CD80E0DB180B88B");
        QTest::newRow("31 digits") << QStringLiteral("900150983CD24FB0D6963F7D28E17F7")
                                   << QStringLiteral("1137A6C7C95003A29DC510CB23275F19");
        // ANSI bytes: "printf 'пароль' | iconv -t cp1251 | openssl dgst -md5"
        QTest::newRow("cyrillic") << QStringLiteral("пароль") << QStringLiteral("749789E4982B0C563F6729AAC100A614");
    }

    void userPassMD5()
    {
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QCOMPARE(TNetAgent::GetUserPassMD5(password), expected);
    }

    void randomMD5Hash()
    {
        static const QRegularExpression hex32(QStringLiteral("^[0-9A-F]{32}$"));
        const QString first = TNetAgent::GetRandomMD5Hash();
        const QString second = TNetAgent::GetRandomMD5Hash();
        QVERIFY(hex32.match(first).hasMatch());
        QVERIFY(hex32.match(second).hasMatch());
        // Two calls must give different hashes.
        QVERIFY(first != second);
    }

    void sessionKeyIsFreshEachTime()
    {
        TNetAgent agent;
        agent.CreateSessionKey();
        const TSessionKey first = agent.SessionKey();
        agent.CreateSessionKey();
        const TSessionKey second = agent.SessionKey();
        // The key is 32 hex characters and the IV 16, and both are new on each call.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(first.Key).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(first.IV).hasMatch());
        QVERIFY(first.Key != second.Key);
        QVERIFY(first.IV != second.IV);
    }

    // ---- AES ----

    void aesKnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipherHex");
        // printf ... | openssl enc -aes-256-cbc -nopad -K <hex of the key text> -iv <hex of the IV text>
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("one block") << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("60be9417134af7b9bffbe6c690747bcb");
        // 17 bytes are padded by hand with 15 zeros to fill two blocks. The first cipher block
        // equals the one-block row, because in CBC it depends only on the first plain block and
        // the IV.
        QTest::newRow("two blocks") << QByteArray("ABCDEFGHIJKLMNOPQ").append(15, '\0')
                                    << QByteArray("60be9417134af7b9bffbe6c690747bcbca712dd42d1fc61e23fa5de7305ad689");
    }

    void aesKnownAnswers()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipherHex);
        QByteArray data = plain;
        QVERIFY(Aes256CbcEncryptInPlace(data, "0123456789ABCDEF0123456789ABCDEF", "FEDCBA9876543210"));
        QCOMPARE(data.toHex(), cipherHex);
    }

    void aesRefusesBadSizes()
    {
        QByteArray block(16, 'a');
        // A key that is not 32 characters, an IV that is not 16, or data that is not a whole
        // number of 16-byte blocks each make the call fail.
        QVERIFY(!Aes256CbcEncryptInPlace(block, "short", "FEDCBA9876543210"));
        QVERIFY(!Aes256CbcEncryptInPlace(block, "0123456789ABCDEF0123456789ABCDEF", "short"));
        QByteArray unaligned(17, 'a');
        QVERIFY(!Aes256CbcEncryptInPlace(unaligned, "0123456789ABCDEF0123456789ABCDEF", "FEDCBA9876543210"));
    }

    void encryptStreamPadsWithZeros_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("paddedSize");
        // Sizes round up to the next multiple of 16 with zero bytes: 17 becomes 32, and 1000
        // becomes 1008, which is 63 blocks. 0 and 32 stay as they are, with no extra block added.
        QTest::newRow("empty stays empty") << 0 << 0;
        QTest::newRow("aligned gets no block") << 32 << 32;
        QTest::newRow("17 becomes 32") << 17 << 32;
        QTest::newRow("1000") << 1000 << 1008;
    }

    void encryptStreamPadsWithZeros()
    {
        QFETCH(int, size);
        QFETCH(int, paddedSize);
        TNetAgent agent;
        agent.CreateSessionKey();
        const QByteArray source = SampleData(size);
        QByteArray encrypted;
        QVERIFY(agent.EncryptStream(source, encrypted));
        QCOMPARE(encrypted.size(), paddedSize);
        QByteArray decrypted;
        QVERIFY(OpensslAesDecrypt(encrypted, agent.SessionKey(), decrypted));
        // Because openssl decrypts with -nopad, the zero padding comes back and is part of the
        // comparison.
        QCOMPARE(decrypted, QByteArray(source).append(paddedSize - size, '\0'));
    }

    void encryptingStepsFailWithoutAKey()
    {
        TNetAgent agent;
        // No CreateSessionKey has run: compressing needs no key, but both encrypting steps fail
        // and each shows one error.
        agent.PrepareHeader(SampleData(10), SampleHeader(), TNetSettings());
        QVERIFY(agent.CompressData());
        QVERIFY(agent.CompressDataHeader());
        QVERIFY(!agent.EncryptData());
        QVERIFY(!agent.EncryptDataHeader());
        // The same suffix is appended to both error texts.
        const QString stop = QStringLiteral("\r\n\r\nПроцесс отрисовки спецификации прерван.");
        QCOMPARE(recorder->messages.size(), 2);
        QCOMPARE(recorder->messages[0].kind, MessageKind::Error);
        QCOMPARE(recorder->messages[0].text, QStringLiteral("Возникли проблемы при обработке данных для отправки на сервер!") + stop);
        QCOMPARE(recorder->messages[1].text,
                 QStringLiteral("Возникли проблемы при обработке заголовочных данных для отправки на сервер!") + stop);
    }

    // ---- Key wrapping ----

    void sessionKeyWrapping_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("512-bit key") << 512;
        QTest::newRow("2048-bit key") << 2048;
    }

    void sessionKeyWrapping()
    {
        QFETCH(int, bits);
        ServicePublicKey = PublicKeyBlobBase64(bits);
        TNetAgent agent;
        agent.CreateSessionKey();
        QVERIFY(agent.EncryptSessionKey());
        // The wrapped key is as long as the modulus in bytes: 64 for 512 bits, 256 for 2048.
        QCOMPARE(agent.EncryptedSessionKey().size(), bits / 8);
        QByteArray plain;
        QVERIFY(OpensslUnwrapKey(agent.EncryptedSessionKey(), bits, plain));
        // 49 bytes: the 32 key characters, '|', and the 16 IV characters.
        QCOMPARE(plain.size(), 49);
        QCOMPARE(plain, (agent.SessionKey().Key + QLatin1Char('|') + agent.SessionKey().IV).toLatin1());
        QVERIFY(recorder->messages.isEmpty());
    }

    void badServiceKey_data()
    {
        QTest::addColumn<QString>("key");
        // Built from the good 512-bit blob, so each bad variant differs from a working key in a
        // single way.
        const QByteArray blob = QByteArray::fromBase64(PublicKeyBlobBase64(512).toLatin1());
        QTest::newRow("empty") << QString();
        // Valid base64 that is not a key blob.
        QTest::newRow("not a blob") << QStringLiteral("SGVsbG8sIHdvcmxkIQ==");
        // Only the blob's first 60 bytes.
        QTest::newRow("truncated") << QString::fromLatin1(blob.left(60).toBase64());
        QByteArray privateType = blob;
        privateType[0] = 0x07;  // PRIVATEKEYBLOB without the private parts
        QTest::newRow("wrong blob type") << QString::fromLatin1(privateType.toBase64());
    }

    void badServiceKey()
    {
        QFETCH(QString, key);
        ServicePublicKey = key;
        TNetAgent agent;
        agent.CreateSessionKey();
        QVERIFY(!agent.EncryptSessionKey());
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages[0].kind, MessageKind::Error);
        // Every bad key gives one error. Only its start is compared, because the rest of the text
        // depends on the failure.
        QVERIFY2(recorder->messages[0].text.startsWith(
                     QStringLiteral("Возникла ошибка при обработке сессионого идентификатора. Error of CryptImportKey: ")),
                 qPrintable(recorder->messages[0].text));
    }

    // ---- HTTP request ----

    void multipartLayout()
    {
        TNetAgent agent;
        TNetSettings settings;
        settings.Server = QStringLiteral("10.0.0.5");  // a local-network server
        settings.Port = 10101;
        // settings.Server is a local address, yet the expected request still names the service
        // host that init set.
        QVERIFY(BuildRequest(agent, SampleData(300), SampleHeader(), settings));
        const QByteArray request = RequestBytes(agent);
        const QByteArray boundary = BoundaryOf(request);
        QCOMPARE(boundary.size(), 32);
        // A 64-byte wrapped key from the 512-bit key makes 88 base64 characters: 64/3 rounded up
        // is 22 groups, and 22 × 4 is 88.
        QCOMPARE(agent.EncryptedSessionKey().toBase64().size(), 88);

        // Three parts in a fixed order: the wrapped key, the encrypted header and the encrypted
        // data, each as base64 on one line. The closing boundary is followed by one more empty
        // line.
        const QByteArray body = "--" + boundary + "\r\n"
            "Content-Disposition: form-data; name=\"datablock1\"\r\n"
            "\r\n" + agent.EncryptedSessionKey().toBase64() + "\r\n"
            "--" + boundary + "\r\n"
            "Content-Disposition: form-data; name=\"datablock2\"\r\n"
            "\r\n" + agent.EncryptedDataHeader().toBase64() + "\r\n"
            "--" + boundary + "\r\n"
            "Content-Disposition: form-data; name=\"datablock3\"\r\n"
            "\r\n" + agent.EncryptedData().toBase64() + "\r\n"
            "--" + boundary + "--\r\n"
            "\r\n";
        const QByteArray expected = "POST http://service.example/dxf_getfile.php HTTP/1.0\r\n"
            "Host: service.example\r\n"
            "User-Agent: Tervalin client module\r\n"
            "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n"
            "Cache-Control: no-cash\r\n"
            "Pragma: no-cache\r\n"
            "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
            "Connection: close\r\n"
            "\r\n" + body;
        QCOMPARE(request, expected);

        TNetAgent second;
        QVERIFY(BuildRequest(second, SampleData(300), SampleHeader(), settings));
        // A second agent must pick a different boundary.
        QVERIFY(BoundaryOf(RequestBytes(second)) != boundary);
    }

    void proxyAuthorization_data()
    {
        QTest::addColumn<bool>("proxyUse");
        QTest::addColumn<int>("proxyType");
        QTest::addColumn<bool>("useAuth");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("expectedLine");
        // An authorization line appears only when an HTTP proxy is in use with authorization on.
        // No proxy, or a SOCKS5 proxy, gets none.
        QTest::newRow("no proxy") << false << 0 << true << QStringLiteral("user") << QString();
        QTest::newRow("HTTP without authorization") << true << 0 << false << QStringLiteral("user") << QString();
        QTest::newRow("SOCKS5 with authorization") << true << 1 << true << QStringLiteral("user") << QString();
        QTest::newRow("HTTP with authorization") << true << 0 << true << QStringLiteral("user")
                                                 << QStringLiteral("Proxy-Authorization: Basic dXNlcjpwYXNz");
        // printf 'Пётр:pass' | iconv -t cp1251 | openssl base64
        QTest::newRow("ANSI user name") << true << 0 << true << QStringLiteral("Пётр")
                                        << QStringLiteral("Proxy-Authorization: Basic z7jy8DpwYXNz");
    }

    void proxyAuthorization()
    {
        QFETCH(bool, proxyUse);
        QFETCH(int, proxyType);
        QFETCH(bool, useAuth);
        QFETCH(QString, user);
        QFETCH(QString, expectedLine);
        TNetSettings settings;
        settings.Server = QStringLiteral("service.example");
        settings.Port = 80;
        settings.ProxyUse = proxyUse;
        settings.ProxyType = TProxyType(proxyType);
        settings.ProxyServer = QStringLiteral("proxy.example");
        settings.ProxyPort = 3128;
        settings.ProxyUseAuth = useAuth;
        settings.ProxyUser = user;
        settings.ProxyPass = QStringLiteral("pass");
        TNetAgent agent;
        QVERIFY(BuildRequest(agent, SampleData(10), SampleHeader(), settings));
        const QStringList lines = agent.HTTPRequest();
        // The head ends at the first empty line. Only head lines are searched, so text in the body
        // cannot match.
        const qsizetype headEnd = lines.indexOf(QString());
        const QStringList authorization = lines.mid(0, headEnd).filter(QStringLiteral("Proxy-Authorization"));
        if (expectedLine.isEmpty()) {
            QVERIFY(authorization.isEmpty());
        } else {
            QCOMPARE(authorization, QStringList{expectedLine});
            // The authorization line is the last line of the head.
            QCOMPARE(lines.at(headEnd - 1), expectedLine);  // the last head line
        }
    }

    void stepsAreLoggedWithoutSecrets()
    {
        StatusReceiver receiver;
        SetLogWindow(&receiver);
        // Both globals are undone before any check runs, so a failure leaves neither set.
        RequestRunning = true;
        TNetSettings settings;
        settings.ProxyUse = true;
        settings.ProxyType = TProxyType(0);
        settings.ProxyUseAuth = true;
        settings.ProxyUser = QStringLiteral("user");
        settings.ProxyPass = QStringLiteral("pass");
        TNetAgent agent;
        const bool built = BuildRequest(agent, SampleData(100), SampleHeader(), settings);
        // Lets events posted to the receiver arrive before its texts are read.
        QCoreApplication::processEvents();
        RequestRunning = false;
        SetLogWindow(nullptr);
        QVERIFY(built);
        QStringList lines;
        for (const QString &text : receiver.texts)
            lines.append(text.mid(qsizetype(qstrlen("HH:MM:SS   "))));
        // The whole list is compared, so any extra line, such as one holding the proxy user, the
        // password or the key, would fail the check.
        QCOMPARE(lines, (QStringList{
                                     QStringLiteral("Обработка данных заголовка"),
                                     QStringLiteral("Обработка данных заголовка успешно завершена!"),
                                     QStringLiteral("Создание сессионного идентификатора"),
                                     QStringLiteral("Подготовка данных к отправке №1"),
                                     QStringLiteral("Подготовка заголовка отправке №1"),
                                     QStringLiteral("Подготовка данных к отправке №2"),
                                     QStringLiteral("Подготовка заголовка к отправке №2"),
                                     QStringLiteral("Обработка сессионого идентификатора"),
                                     QStringLiteral("Обработка сессионого идентификатора завершилась успешно!"),
                                     QStringLiteral("Создание запроса к серверу"),
                                     QStringLiteral("Применение настроек авторизации пользователя для HTTP-прокси"),
                                     QStringLiteral("Создание запроса к серверу успешно завершено!"),
                                 }));
    }

    void clearForgetsTheRequest()
    {
        TNetAgent agent;
        TNetSettings settings;
        settings.ProxyUse = true;
        settings.ProxyUseAuth = true;
        settings.ProxyUser = QStringLiteral("user");
        settings.ProxyPass = QStringLiteral("pass");
        QVERIFY(BuildRequest(agent, SampleData(100), SampleHeader(), settings));
        agent.Clear();
        // Every product of the build is emptied: key, IV, header texts, wrapped key, request and
        // data.
        QVERIFY(agent.SessionKey().Key.isEmpty());
        QVERIFY(agent.SessionKey().IV.isEmpty());
        QVERIFY(agent.DataHeader().isEmpty());
        QVERIFY(agent.CompressedDataHeader().isEmpty());
        QVERIFY(agent.EncryptedSessionKey().isEmpty());
        QVERIFY(agent.HTTPRequest().isEmpty());
        QVERIFY(agent.Data().isEmpty());
        // The caller's texts are not touched by the wipe.
        QCOMPARE(settings.ProxyPass, QStringLiteral("pass"));
    }

    // ---- The whole request, taken apart with the openssl tool ----

    void independentCheck_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("dataSize");
        QTest::newRow("512-bit key") << 512 << 5000;
        QTest::newRow("2048-bit key") << 2048 << 5000;
        // A zero-length data block must still compress, encrypt and come back empty.
        QTest::newRow("empty data block") << 512 << 0;
    }

    void independentCheck()
    {
        QFETCH(int, bits);
        QFETCH(int, dataSize);
        ServicePublicKey = PublicKeyBlobBase64(bits);
        const QByteArray data = SampleData(dataSize);
        TDataHeader header = SampleHeader();
        header.DataSize = quint32(dataSize);
        TNetSettings settings;
        settings.Server = QStringLiteral("service.example");
        settings.Port = 80;
        TNetAgent agent;
        QVERIFY(BuildRequest(agent, data, header, settings));
        const QByteArray request = RequestBytes(agent);

        const QByteArray boundary = BoundaryOf(request);
        // The body starts after the first empty line, and Content-Length must equal its size.
        const qsizetype bodyStart = request.indexOf("\r\n\r\n") + 4;
        const QByteArray body = request.mid(bodyStart);
        QVERIFY(request.contains("Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
        // Splitting on LF leaves a CR at each line's end. A part is "--boundary\r", then the
        // disposition line, then a bare "\r", then the base64 line, whose CR is chopped off.
        QList<QByteArray> parts = body.split('\n');
        QList<QByteArray> blocks;
        // The i + 3 bound keeps the look-ahead of three lines inside the list. The closing
        // "--boundary--\r" does not match, so it is not taken as a part.
        for (qsizetype i = 0; i + 3 < parts.size(); ++i) {
            if (parts[i] == "--" + boundary + "\r") {
                QVERIFY(parts[i + 1].startsWith("Content-Disposition: form-data; name=\"datablock"));
                QCOMPARE(parts[i + 2], QByteArray("\r"));
                blocks.append(parts[i + 3].chopped(1));
            }
        }
        QCOMPARE(blocks.size(), 3);
        QVERIFY(body.endsWith("--" + boundary + "--\r\n\r\n"));

        QList<QByteArray> decoded;
        for (const QByteArray &block : blocks) {
            QByteArray bytes;
            // -A makes openssl decode base64 written on a single line, as each block is.
            QVERIFY(Openssl({QStringLiteral("base64"), QStringLiteral("-d"), QStringLiteral("-A")}, block, bytes));
            decoded.append(bytes);
        }

        QByteArray keyText;
        QVERIFY(OpensslUnwrapKey(decoded[0], bits, keyText));
        // The unwrapped key text must split at '|' into exactly a key and an IV.
        const QList<QByteArray> keyParts = keyText.split('|');
        QCOMPARE(keyParts.size(), 2);
        const TSessionKey key{QString::fromLatin1(keyParts[0]), QString::fromLatin1(keyParts[1])};
        QCOMPARE(key.Key.size(), 32);
        QCOMPARE(key.IV.size(), 16);

        QByteArray headerCompressed;
        // The header is decrypted and then inflated. The zero padding after the zlib stream is
        // left behind by Inflate.
        QVERIFY(OpensslAesDecrypt(decoded[1], key, headerCompressed));
        QByteArray headerText;
        QVERIFY(Inflate(headerCompressed, headerText));
        QByteArray expectedHeader = SampleHeaderText + "proxy_type=-1\r\n";
        // The sample text says data_length=1234, so it is replaced with this row's size.
        expectedHeader.replace("data_length=1234", "data_length=" + QByteArray::number(dataSize));
        QCOMPARE(headerText, expectedHeader);

        QByteArray dataCompressed;
        QVERIFY(OpensslAesDecrypt(decoded[2], key, dataCompressed));
        QByteArray dataReceived;
        QVERIFY(Inflate(dataCompressed, dataReceived));
        // The data makes the same trip back and must match the bytes that were sent.
        QCOMPARE(dataReceived, data);
        QVERIFY(recorder->messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNetAgent)
#include "tst_netagent.moc"
