// Whole exchanges with a fake drawing service on loopback: the three
// routes, the reply reading and every reply code.

#include "model/Common.h"
#include "model/Settings.h"
#include "net/NetAgent.h"
#include "platform/AnsiCodePage.h"
#include "support/ExchangeFakes.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/NamesTakenMeanwhile.h"
#include "support/RealProxies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Tail of every error that stops the specification from being drawn; the expected texts below
// append it, so changing it changes all of them.
const QString Stop = QStringLiteral("\r\n\r\nПроцесс отрисовки спецификации прерван.");
// Expected box for a reply that cannot be read: a malformed line, no end of the HTTP head, or
// nothing received at all.
const QString Damaged = QStringLiteral("Ответные данные от сервера некорректны или повреждены!") + Stop;
// Lead-in put before the server's own text for codes 101, 110, 301 and 302.
const QString Prefix = QStringLiteral("Cообщение от сервера: \r\n\r\n");

// Turns CompressStream into an expression for building reply lines; its success flag is not
// checked.
QByteArray Compressed(const QByteArray &bytes)
{
    QByteArray compressed;
    CompressStream(bytes, compressed);
    return compressed;
}

// The test RSA public key is kept as Base64 text beside the tests; a file that cannot be opened
// gives an empty string here instead of a failure.
QString PublicKeyBlobBase64()
{
    QFile file(QStringLiteral(TESTS_SOURCE_DIR "/net/keys/test_rsa512.blob.b64"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

using Messages = QList<std::pair<MessageKind, QString>>;

}  // namespace

// Registered so a message list can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Messages)

class TestExchange : public QObject {
    Q_OBJECT

private:
    // Held in std::optional so that init builds a fresh recorder, opener, clock and folder for
    // each test function, and cleanup destroys them before the settings are reset.
    std::optional<MessageRecorder> recorder;
    std::optional<OpenerRecorder> opener;
    std::optional<FixedClock> fixedClock;
    // DXFFolder points here, so every saved drawing or page can be listed and read back.
    std::optional<QTemporaryDir> drawings;
    // Records what the agent asks of the main window, such as minimize, ask:, sheets: and
    // outdated: events and the thread each came on, and holds the answer to give.
    WindowsRecorder windows;
    // Written from a serving callback and compared only after the server's finish() call.
    QByteArray receivedRequest;  // what the service got

    // Direct route to the loopback service on the given port; the proxy fields keep their
    // defaults.
    TNetSettings Direct(quint16 port) const
    {
        TNetSettings settings;
        settings.Server = QStringLiteral("127.0.0.1");
        settings.Port = port;
        return settings;
    }

    // Through a proxy on loopback (type 0 HTTP, 1 SOCKS5) to service.example:10101.
    TNetSettings ThroughProxy(int type, quint16 proxyPort) const
    {
        TNetSettings settings;
        settings.Server = QStringLiteral("service.example");
        // Port 10101 is the 0x27 0x75 at the end of the expected SOCKS5 connect requests: 39 * 256
        // + 117 = 10101.
        settings.Port = 10101;
        settings.ProxyUse = true;
        settings.ProxyType = TProxyType(type);
        settings.ProxyServer = QStringLiteral("127.0.0.1");
        settings.ProxyPort = proxyPort;
        return settings;
    }

    // The service: reads the request, answers and closes.
    void ServeReply(LoopbackServer &service, const QByteArray &reply)
    {
        // The reply is captured by value, so the callback does not depend on the caller's buffer.
        service.serve([this, reply](LoopbackServer &server) {
            receivedRequest = ReadHttpRequest(server);
            server.send(reply);
            server.closePeer();
        });
    }

    // A new agent for each call means no request, key or data carries over from an earlier
    // exchange; the agent reports to the recorded windows.
    void Exchange(const TNetSettings &settings)
    {
        TNetAgent agent;
        agent.SetWindows(&windows);
        // The payload and the empty header do not matter here; the tests look only at the head of
        // the request the service receives.
        agent.ProcessData(QByteArray("0\r\nSECTION\r\n"), TDataHeader(), settings);
    }

    // One exchange on the direct route with the reply body given.
    void ExchangeDirect(const QByteArray &body)
    {
        LoopbackServer service;
        ServeReply(service, HttpReply(body));
        Exchange(Direct(service.port()));
        service.finish();
    }

    // Flattens the recorded boxes to kind and text so they compare directly with a Messages row.
    Messages Shown() const
    {
        Messages shown;
        for (const auto &message : recorder->messages)
            shown.append({message.kind, message.text});
        return shown;
    }

    // Files only, sorted by name: '.' (0x2E) sorts before '_' (0x5F), so a name with a _2 suffix
    // comes after the plain name.
    QStringList SavedFiles() const
    {
        return QDir(drawings->path()).entryList(QDir::Files, QDir::Name);
    }

    // A missing file gives empty bytes, so an absent drawing fails the comparison instead of
    // stopping the test.
    QByteArray SavedFile(const QString &name) const
    {
        QFile file(drawings->path() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Every test starts from reset settings with WAN mode on. The service host matches the
    // ThroughProxy target, the test public key is loaded, and a share path is set for the outdated
    // notice.
    void init()
    {
        ResetSettings();
        InternetServiceHost = QStringLiteral("service.example");
        ServicePublicKey = PublicKeyBlobBase64();
        // The local-network case of the new-version notice ends with this path.
        UpdateSharePath = QStringLiteral("\\\\server\\share\\Tervalin");
        WANMode = true;
        recorder.emplace();
        opener.emplace();
        // The fixed moment sets every drawing's base name; its 7 milliseconds appear as a single
        // unpadded digit.
        fixedClock.emplace(QDateTime(QDate(2021, 3, 23), QTime(14, 5, 9, 7)));
        drawings.emplace();
        DXFFolder = drawings->path();
        // windows is a plain member, so a new WindowsRecorder clears the events, threads and
        // answer left by the previous test.
        windows = WindowsRecorder();
        receivedRequest.clear();
    }

    // Runs in reverse order of init; destroying the QTemporaryDir removes the files the test
    // saved.
    void cleanup()
    {
        drawings.reset();
        fixedClock.reset();
        opener.reset();
        recorder.reset();
        ResetSettings();
    }

    void fileNameFromNow()
    {
        // The name is built from the fixed clock alone: date, then hours, minutes, seconds and
        // milliseconds joined by dashes.
        QCOMPARE(TNetAgent::MakeFileNameFromNow(), QStringLiteral("2021-03-23_14-05-09-7"));
    }

    // ---- Reply codes ----

    void serviceMessages_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<Messages>("expected");
        const QString text = QStringLiteral("Текст сервера");
        // Code 100 is acted on without any box; 101 and 110 give errors, 301 information and 302
        // warnings, each showing the prefix and the server's text.
        QTest::newRow("100 does nothing") << QByteArray("100") << Messages{};
        QTest::newRow("101 error") << QByteArray("101") << Messages{{MessageKind::Error, Prefix + text}};
        QTest::newRow("110 error") << QByteArray("110") << Messages{{MessageKind::Error, Prefix + text}};
        QTest::newRow("301 information") << QByteArray("301") << Messages{{MessageKind::Info, Prefix + text}};
        QTest::newRow("302 warning") << QByteArray("302") << Messages{{MessageKind::Warning, Prefix + text}};
        // An unknown code and a code field that is not a number both end in the same error.
        const Messages unknown{{MessageKind::Error, QStringLiteral("Идентификационный код ответных данных не опознан!") + Stop}};
        QTest::newRow("111 unknown") << QByteArray("111") << unknown;
        QTest::newRow("not a number") << QByteArray("abc") << unknown;
    }

    void serviceMessages()
    {
        QFETCH(QByteArray, code);
        QFETCH(Messages, expected);
        // The message travels in the ANSI code page and must come back as the same Unicode text;
        // the third field is filled because an empty data field makes the line damaged.
        ExchangeDirect(ReplyLine(code, platform::toAnsi(QStringLiteral("Текст сервера")), "x"));
        QCOMPARE(Shown(), expected);
        // Even on the direct route, the request line carries the absolute URL on the service host
        // set in init, not the loopback address it connects to.
        QVERIFY(receivedRequest.startsWith("POST http://service.example/dxf_getfile.php HTTP/1.0\r\n"));
        QVERIFY(SavedFiles().isEmpty());
        QVERIFY(opener->calls.isEmpty());
    }

    void drawingIsSavedAndOpened()
    {
        // The drawing mixes bare LF, CRLF and bare CR and has no final break; the saved file shows
        // each break, and the missing last one, as CRLF.
        ExchangeDirect(ReplyLine("200", "", Compressed("0\nSECTION\r\n2\rHEADER")));
        QCOMPARE(SavedFiles(), QStringList{QStringLiteral("2021-03-23_14-05-09-7.dxf")});
        const QString path = drawings->path() + QStringLiteral("/2021-03-23_14-05-09-7.dxf");
        QCOMPARE(SavedFile(SavedFiles().first()), QByteArray("0\r\nSECTION\r\n2\r\nHEADER\r\n"));
        QCOMPARE(opener->asked, QStringList{path});
        // Drawings are opened by the platform's desktop command with the saved path, and the main
        // window is minimised once.
        QCOMPARE(opener->calls, (QList<QStringList>{{platform::desktopOpenCommand(), path}}));
        QCOMPARE(windows.events, QStringList{QStringLiteral("minimize")});
        QVERIFY(recorder->messages.isEmpty());
    }

    // No program for drawings, or one that cannot start: the user is told
    // where the drawing is, and nothing is left to guess which program to use.
    void drawingWithoutAProgramForIt_data()
    {
        QTest::addColumn<bool>("hasProgram");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("started");
        QTest::newRow("no program for the type") << false << true << 0;
        QTest::newRow("the opener cannot start") << true << false << 1;
    }
    void drawingWithoutAProgramForIt()
    {
        QFETCH(bool, hasProgram);
        QFETCH(bool, starts);
        QFETCH(int, started);
        opener->hasProgram = hasProgram;
        opener->starts = starts;
        ExchangeDirect(ReplyLine("200", "", Compressed("0\r\nEOF\r\n")));
        const QString path = drawings->path() + QStringLiteral("/2021-03-23_14-05-09-7.dxf");
        QCOMPARE(opener->asked, QStringList{path});
        // The opener is always asked about the saved path; a start is attempted only when a
        // program exists for the type.
        QCOMPARE(opener->calls.size(), started);
        // The fallback is an information box giving the full path, and the window is still
        // minimised as it is when the drawing opens.
        QCOMPARE(Shown(), (Messages{{MessageKind::Info, QStringLiteral("Готовая спецификация сохранена в файл \"")
                                                            + path + QStringLiteral("\" в формате DXF.")}}));
        QCOMPARE(windows.events, QStringList{QStringLiteral("minimize")});
    }

    void drawingLineEndsKeepTheEncoding()
    {
        // UTF-16LE text after the FF FE byte-order mark; each character, including the LF, is
        // followed by a zero byte.
        const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + QByteArray("0\0\n\0E\0O\0F\0", 10);
        ExchangeDirect(ReplyLine("200", "", Compressed(utf16)));
        // Breaks are widened in the same encoding: a CR 00 is put before the LF 00 and a CR 00 LF
        // 00 is added at the end, so 10 content bytes become 16.
        QCOMPARE(SavedFile(SavedFiles().value(0)), QByteArray("\xFF\xFE", 2) + QByteArray("0\0\r\0\n\0E\0O\0F\0\r\0\n\0", 16));
    }

    void pageIsSavedAndOpenedInBrowser()
    {
        // The page has bare LF breaks and ANSI bytes; code 202 saves it under an .html name, byte
        // for byte, unlike drawings.
        const QByteArray page = platform::toAnsi(QStringLiteral("<html>\nСпецификация\n</html>"));
        ExchangeDirect(ReplyLine("202", "", Compressed(page)));
        QCOMPARE(SavedFiles(), QStringList{QStringLiteral("2021-03-23_14-05-09-7.html")});
        QCOMPARE(SavedFile(SavedFiles().first()), page);  // unchanged
        const QString path = drawings->path() + QStringLiteral("/2021-03-23_14-05-09-7.html");
        // Pages go to the browser the agent reports as default rather than to the desktop command,
        // and the window is not minimised.
        QCOMPARE(opener->calls, (QList<QStringList>{{TNetAgent::GetDefaultBrowser(), path}}));
        QVERIFY(windows.events.isEmpty());  // not minimised
        QVERIFY(recorder->messages.isEmpty());
    }

    void damagedStreams_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drawing") << QByteArray("200")
                                 << QStringLiteral("Произошла обшибка при распаковке данных чертежа спецификации!") + Stop;
        QTest::newRow("page") << QByteArray("202")
                              << QStringLiteral("Произошла ошибка при распаковке данных чертежа спецификации в HTML-формате!") + Stop;
    }

    void damagedStreams()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, expected);
        ExchangeDirect(ReplyLine(code, "", "not zlib") + "\r\n" + ReplyLine("301", "next", "x"));
        // A failing handler ends itself only; the next line is acted on.
        QCOMPARE(Shown(), (Messages{{MessageKind::Error, expected}, {MessageKind::Info, Prefix + "next"}}));
        // A stream that does not decompress leaves no file behind and nothing is opened.
        QVERIFY(SavedFiles().isEmpty());
        QVERIFY(opener->calls.isEmpty());
    }

    // Another program's files under the names a drawing would take are
    // passed over and stay as they are: one that was there before, and one
    // that another program makes the moment this one takes the name.
    void namesOfAnotherProgramArePassedOver_data()
    {
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::newRow("drawing there before") << false;
        QTest::newRow("name taken as the drawing takes it") << true;
    }
    void namesOfAnotherProgramArePassedOver()
    {
        QFETCH(bool, takenMeanwhile);
        const QString taken = drawings->path() + QStringLiteral("/2021-03-23_14-05-09-7.dxf");
        // NewOnly refuses an existing file, so the other program's bytes are written only into a
        // name nobody holds yet.
        const auto takeName = [&taken] {
            QFile other(taken);
            if (other.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                other.write("another program's drawing");
        };
        LoopbackServer service;
        ServeReply(service, HttpReply(ReplyLine("200", "", Compressed("A"))));
        const auto exchange = [&] { Exchange(Direct(service.port())); };
        if (!takenMeanwhile) {
            takeName();
            exchange();
        } else if (!RunWithNamesTakenMeanwhile(exchange, takeName)) {
            QSKIP("this system cannot stop a thread at its system calls");
        }
        service.finish();
        // The other file keeps its bytes, and the drawing goes under the next free name with a _2
        // suffix, without any box.
        QCOMPARE(SavedFile(QStringLiteral("2021-03-23_14-05-09-7.dxf")), QByteArray("another program's drawing"));
        QVERIFY(recorder->messages.isEmpty());
        const QString path = drawings->path() + QStringLiteral("/2021-03-23_14-05-09-7_2.dxf");
        QCOMPARE(SavedFiles(), (QStringList{QStringLiteral("2021-03-23_14-05-09-7.dxf"),
                                            QStringLiteral("2021-03-23_14-05-09-7_2.dxf")}));
        // A one-byte drawing with no break gains a final CRLF.
        QCOMPARE(SavedFile(QStringLiteral("2021-03-23_14-05-09-7_2.dxf")), QByteArray("A\r\n"));
        QCOMPARE(opener->asked, QStringList{path});
    }

    void unwritableFolderEndsTheExchange()
    {
        // Saving into a folder that does not exist fails. Unlike a damaged stream, the error box
        // ends the whole exchange, so the 301 line that follows is never shown.
        DXFFolder = drawings->path() + QStringLiteral("/missing");
        ExchangeDirect(ReplyLine("200", "", Compressed("0")) + "\r\n" + ReplyLine("301", "next", "x"));
        QCOMPARE(Shown().size(), 1);
        QCOMPARE(Shown().first().first, MessageKind::Error);
        QVERIFY(Shown().first().second.startsWith(QStringLiteral("Не удалось сохранить полученный файл")));
        QVERIFY(opener->calls.isEmpty());
    }

    void sheetsGoToTheWindow()
    {
        // Code 201 data is sent uncompressed and reaches the window exactly as sent.
        ExchangeDirect(ReplyLine("201", "", "sheet data"));
        QCOMPARE(windows.events, QStringList{QStringLiteral("sheets:sheet data")});
        QVERIFY(recorder->messages.isEmpty());
    }

    void newVersionNotice_data()
    {
        QTest::addColumn<bool>("wanMode");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<Messages>("expected");
        // Code 300 asks the user with the server's text; on yes the window is minimised and the
        // address from the third field goes to the browser.
        const QString ask = QStringLiteral("ask:Вышла версия 2.18");
        const QString minimize = QStringLiteral("minimize");
        QTest::newRow("yes opens the address") << true << true << QByteArray("https://example.org/new")
                                               << QStringList{ask, minimize} << true << Messages{};
        QTest::newRow("no") << true << false << QByteArray("https://example.org/new") << QStringList{ask} << false
                            << Messages{};
        const Messages refused{{MessageKind::Warning, QStringLiteral("Адрес для загрузки новой версии программы некорректен!")}};
        // A file URL and an argument that starts with a dash are refused with a warning even after
        // a yes, and the browser is not started.
        QTest::newRow("local file is not opened") << true << true << QByteArray("file:///etc/passwd")
                                                  << QStringList{ask, minimize} << false << refused;
        QTest::newRow("option is not opened") << true << true << QByteArray("--help") << QStringList{ask, minimize}
                                              << false << refused;
        // Outside WAN mode nothing is asked: the window shows the outdated notice, which ends with
        // the share path from init, and the address is ignored.
        QTest::newRow("local network") << false << true << QByteArray("https://example.org/new")
                                       << QStringList{QStringLiteral(
                                              "outdated:Вы используете программу, версия которой является устаревшей.\r\n"
                                              "Скачайте и установите актуальную версию программы.\r\n\r\n"
                                              "Получить обновленную версию можно по адресу: \\\\server\\share\\Tervalin")}
                                       << false << Messages{};
    }

    void newVersionNotice()
    {
        QFETCH(bool, wanMode);
        QFETCH(bool, answerYes);
        QFETCH(QByteArray, address);
        QFETCH(QStringList, events);
        QFETCH(bool, opened);
        QFETCH(Messages, expected);
        WANMode = wanMode;
        windows.answerYes = answerYes;
        ExchangeDirect(ReplyLine("300", platform::toAnsi(QStringLiteral("Вышла версия 2.18")), address));
        QCOMPARE(windows.events, events);
        QCOMPARE(Shown(), expected);
        if (opened)
            QCOMPARE(opener->calls, (QList<QStringList>{{TNetAgent::GetDefaultBrowser(), QString::fromLatin1(address)}}));
        else
            QVERIFY(opener->calls.isEmpty());
    }

    void severalLinesInOrder()
    {
        windows.answerYes = false;
        // A refused 300 is followed by two drawings, with CRLF, LF and bare CR as line separators;
        // the final CRLF must not produce a damaged-line error.
        const QByteArray body = ReplyLine("300", "new", "https://example.org/") + "\r\n"
            + ReplyLine("200", "", Compressed("A")) + "\n"
            + "MTAw||eA==\r"  // code 100 with an empty message
            + ReplyLine("200", "", Compressed("B")) + "\r\n";
        ExchangeDirect(body);
        // The refused 300 only asks; each drawing minimises the window once.
        QCOMPARE(windows.events, (QStringList{QStringLiteral("ask:new"), QStringLiteral("minimize"),
                                              QStringLiteral("minimize")}));
        // Two drawings within one millisecond keep their own files.
        QCOMPARE(SavedFiles(), (QStringList{QStringLiteral("2021-03-23_14-05-09-7.dxf"),
                                            QStringLiteral("2021-03-23_14-05-09-7_2.dxf")}));
        QCOMPARE(SavedFile(SavedFiles()[0]), QByteArray("A\r\n"));
        QCOMPARE(SavedFile(SavedFiles()[1]), QByteArray("B\r\n"));
        // Both drawings are opened, each under its own name.
        QCOMPARE(opener->calls.size(), 2);
        QVERIFY(recorder->messages.isEmpty());
    }

    // The program runs the exchange on a thread of its own: the windows are
    // asked and the boxes shown on the main thread, in the order of the lines.
    void exchangeOnAThreadOfItsOwn()
    {
        QList<QThread *> shownOn;
        // SetMessageSink returns the sink it replaces, which is put back once the thread is done;
        // meanwhile every box also records the thread it was shown on.
        const MessageSink recording = SetMessageSink([&](MessageKind kind, const QString &text) {
            shownOn << QThread::currentThread();
            recorder->messages.append({kind, text});
        });
        windows.answerYes = false;
        const QByteArray body = ReplyLine("300", "new", "https://example.org/") + "\r\n"
            + ReplyLine("302", "busy", "x") + "\r\n" + ReplyLine("201", "", "sheet data") + "\r\n"
            + ReplyLine("200", "", Compressed("A"));
        LoopbackServer service;
        ServeReply(service, HttpReply(body));
        // The exchange runs on a worker thread while this thread waits in qWaitFor, which
        // processes events, so work handed to the main thread can run.
        const std::unique_ptr<QThread> exchange(QThread::create([&] { Exchange(Direct(service.port())); }));
        exchange->start();
        // Waits up to 20 seconds for the exchange to finish.
        QVERIFY(QTest::qWaitFor([&] { return exchange->isFinished(); }, 20000));
        service.finish();
        SetMessageSink(recording);

        QCOMPARE(windows.events, (QStringList{QStringLiteral("ask:new"), QStringLiteral("sheets:sheet data"),
                                              QStringLiteral("minimize")}));
        // All three window calls and the one warning box happen on the test's own thread, in the
        // order of the lines.
        QCOMPARE(windows.threads, QList<QThread *>(3, QThread::currentThread()));
        QCOMPARE(Shown(), (Messages{{MessageKind::Warning, Prefix + "busy"}}));
        QCOMPARE(shownOn, QList<QThread *>{QThread::currentThread()});
        QCOMPARE(SavedFiles(), QStringList{QStringLiteral("2021-03-23_14-05-09-7.dxf")});
    }

    // ---- Damaged replies ----

    void damagedReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Messages>("expected");
        const Messages damaged{{MessageKind::Error, Damaged}};
        const Messages first{{MessageKind::Info, Prefix + "first"}, {MessageKind::Error, Damaged}};
        const QByteArray firstLine = ReplyLine("301", "first", "x") + "\r\n";
        // Each line needs exactly three |-separated fields of valid Base64 with a non-empty third
        // field; each of the next rows breaks one of these.
        QTest::newRow("empty data field") << HttpReply("MTAw|bXNn|") << damaged;
        QTest::newRow("two fields") << HttpReply("MTAw|bXNn") << damaged;
        QTest::newRow("four fields") << HttpReply("MTAw|bXNn|eA==|eA==") << damaged;
        QTest::newRow("not Base64") << HttpReply("MTAw|b*Nn|eA==") << damaged;
        QTest::newRow("Base64 cut short") << HttpReply("MTAw|bXN|eA==") << damaged;
        // A bad line stops the reading: the line before it has already been acted on, and the 302
        // line after it never is.
        QTest::newRow("earlier lines are acted on")
            << HttpReply(firstLine + "garbage\r\n" + ReplyLine("302", "never", "x")) << first;
        // Without the blank line that ends the HTTP head, no body is found.
        QTest::newRow("no end of the head") << QByteArray("HTTP/1.0 200 OK\r\n" + ReplyLine("301", "m", "x")) << damaged;
        QTest::newRow("nothing at all") << QByteArray() << damaged;
        const Messages empty{{MessageKind::Error, QStringLiteral("Ответные данные от сервера имеют нулевую длину!") + Stop}};
        // A body of only spaces and breaks counts as empty and gets its own error.
        QTest::newRow("empty body") << HttpReply("\r\n \r\n") << empty;
        // A UTF-8 byte-order mark in front of the reply does not stop it being read.
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + HttpReply(ReplyLine("301", "m", "x"))
                                         << Messages{{MessageKind::Info, Prefix + "m"}};
        // The service's own status line is not examined on the direct route.
        QTest::newRow("status line of a proxy") << QByteArray("HTTP/1.0 407 Proxy\r\n\r\n" + ReplyLine("301", "m", "x"))
                                                << Messages{{MessageKind::Info, Prefix + "m"}};
    }

    void damagedReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(Messages, expected);
        LoopbackServer service;
        ServeReply(service, reply);
        Exchange(Direct(service.port()));
        service.finish();
        QCOMPARE(Shown(), expected);
    }

    void replySizeLimit_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<Messages>("expected");
        // The limit counts the whole reply, head included: exactly 2 MiB, 2097152 bytes, is read,
        // and one byte more is refused.
        QTest::newRow("exactly 2 MiB") << qsizetype(2097152) << Messages{{MessageKind::Info, Prefix + "m"}};
        QTest::newRow("one byte more")
            << qsizetype(2097153)
            << Messages{{MessageKind::Error,
                         QStringLiteral("Размер ответных данных от сервера превышают допустимый размер в 2 МБ!") + Stop}};
    }

    void replySizeLimit()
    {
        QFETCH(qsizetype, size);
        QFETCH(Messages, expected);
        QByteArray reply = HttpReply(ReplyLine("301", "m", "x"));
        // Spaces pad the body to the row's size; they do not change how the 301 line is read.
        reply.append(size - reply.size(), ' ');
        LoopbackServer service;
        service.serve([reply](LoopbackServer &server) {
            ReadHttpRequest(server);
            server.send(reply);
            server.closePeer();
        });
        Exchange(Direct(service.port()));
        service.finish();
        QCOMPARE(Shown(), expected);
    }

    void refusedConnections_data()
    {
        QTest::addColumn<bool>("proxyUse");
        QTest::addColumn<int>("proxyType");
        QTest::addColumn<Messages>("expected");
        QTest::newRow("direct") << false << 0
                                << Messages{{MessageKind::Warning, QStringLiteral("Не могу соединиться по указанному адресу!")}};
        QTest::newRow("HTTP proxy") << true << 0
                                    << Messages{{MessageKind::Error, QStringLiteral("HTTP-прокси недоступен по указанному адресу!")}};
        QTest::newRow("SOCKS5 proxy") << true << 1
                                      << Messages{{MessageKind::Error, QStringLiteral("SOCKS-прокси недоступен по указанному адресу!")}};
    }

    void refusedConnections()
    {
        QFETCH(bool, proxyUse);
        QFETCH(int, proxyType);
        QFETCH(Messages, expected);
        // A server that does not listen gives a refused port, used both as service and as proxy.
        const LoopbackServer refusing(false);
        TNetSettings settings = Direct(refusing.port());
        settings.ProxyUse = proxyUse;
        settings.ProxyType = TProxyType(proxyType);
        settings.ProxyServer = QStringLiteral("127.0.0.1");
        settings.ProxyPort = refusing.port();
        Exchange(settings);
        // On the direct route the refusal is a warning; through either proxy it is an error that
        // names the proxy type.
        QCOMPARE(Shown(), expected);
    }

    void peerClosesWithoutReading()
    {
        LoopbackServer service;
        // The peer closes at once without reading the request or replying.
        service.serve([](LoopbackServer &server) { server.closePeer(); });
        Exchange(Direct(service.port()));
        service.finish();
        // Either the send or the reading notices; one box, no reply acted on.
        QCOMPARE(Shown().size(), 1);
        QCOMPARE(Shown().first().first, MessageKind::Error);
        QVERIFY(opener->calls.isEmpty());
    }

    // ---- HTTP proxy ----

    void httpProxy_data()
    {
        QTest::addColumn<bool>("useAuth");
        QTest::addColumn<QByteArray>("proxyAnswer");  // empty: let it through
        QTest::addColumn<Messages>("expected");
        QTest::newRow("authorised") << true << QByteArray() << Messages{{MessageKind::Info, Prefix + "m"}};
        // With no credentials sent, the proxy's 407 becomes a request for login and password; 403
        // and 400 have texts of their own.
        QTest::newRow("407") << false << QByteArray("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n")
                             << Messages{{MessageKind::Error, QStringLiteral("HTTP-прокси сообщил: Необходимо указать логин и пароль!")}};
        QTest::newRow("403") << true << QByteArray("HTTP/1.1 403 Forbidden\r\n\r\n")
                             << Messages{{MessageKind::Error, QStringLiteral("HTTP-прокси сообщил: Доступ запрещен!")}};
        QTest::newRow("400") << true << QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n")
                             << Messages{{MessageKind::Error, QStringLiteral("HTTP-прокси сообщил: Некорректный запрос!")}};
        // The word close makes the proxy hang up without sending anything.
        QTest::newRow("closed without data")
            << true << QByteArray("close")
            << Messages{{MessageKind::Error,
                         QStringLiteral("HTTP-прокси неожиданно закрыл соединение!\r\n\r\n"
                                        "Возможно, возникли проблемы с аутентификацией при доступе к прокси-серверу")}};
    }

    void httpProxy()
    {
        QFETCH(bool, useAuth);
        QFETCH(QByteArray, proxyAnswer);
        QFETCH(Messages, expected);
        LoopbackServer proxy;
        proxy.serve([this, proxyAnswer](LoopbackServer &server) {
            receivedRequest = ReadHttpRequest(server);
            // Only a request with exactly this Basic credential line is served; the user and
            // password come from the settings below.
            const bool authorised = receivedRequest.contains("\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n");
            if (proxyAnswer.isEmpty() && authorised)
                server.send(HttpReply(ReplyLine("301", "m", "x")));
            else if (proxyAnswer != "close")
                server.send(proxyAnswer);
            server.closePeer();
        });
        TNetSettings settings = ThroughProxy(0, proxy.port());
        // A host name instead of a numeric address makes the proxy address go through name
        // resolution.
        settings.ProxyServer = QStringLiteral("localhost");
        settings.ProxyUseAuth = useAuth;
        settings.ProxyUser = QStringLiteral("user");
        settings.ProxyPass = QStringLiteral("pass");
        Exchange(settings);
        proxy.finish();
        QCOMPARE(Shown(), expected);
        // Through the HTTP proxy the request line is the same absolute-URL POST as on the direct
        // route.
        QVERIFY(receivedRequest.startsWith("POST http://service.example/dxf_getfile.php HTTP/1.0\r\n"));
    }

    void nothingOutlivesTheExchange()
    {
        LoopbackServer proxy;
        proxy.serve([this](LoopbackServer &server) {
            receivedRequest = ReadHttpRequest(server);
            server.send(HttpReply(ReplyLine("100", "", "x")));
            server.closePeer();
        });
        TNetSettings settings = ThroughProxy(0, proxy.port());
        settings.ProxyUseAuth = true;
        settings.ProxyUser = QStringLiteral("user");
        settings.ProxyPass = QStringLiteral("pass");
        TNetAgent agent;
        // The agent is kept past ProcessData so its accessors can show that the request, session
        // key, data header and data are emptied when the exchange ends; code 100 ends it without a
        // box.
        agent.ProcessData("data", TDataHeader(), settings);
        proxy.finish();
        QVERIFY(receivedRequest.contains("\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n"));
        QVERIFY(agent.HTTPRequest().isEmpty());
        QVERIFY(agent.SessionKey().Key.isEmpty());
        QVERIFY(agent.SessionKey().IV.isEmpty());
        QVERIFY(agent.DataHeader().isEmpty());
        QVERIFY(agent.Data().isEmpty());
        QVERIFY(recorder->messages.isEmpty());
    }

    // ---- SOCKS5 proxy ----

    void socks5_data()
    {
        QTest::addColumn<QByteArray>("methodChoice");
        QTest::addColumn<bool>("useAuth");
        QTest::addColumn<QByteArray>("authReply");
        QTest::addColumn<QByteArray>("connectReply");
        QTest::addColumn<Messages>("expected");
        // Byte replies the fake proxy plays back for the method choice, the login and the connect
        // step.
        const QByteArray noAuth("\x05\x00", 2);
        const QByteArray login("\x05\x02", 2);
        const QByteArray accepted("\x01\x00", 2);
        const QByteArray connected("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50", 10);
        const Messages served{{MessageKind::Info, Prefix + "m"}};
        const auto error = [](const char *text) { return Messages{{MessageKind::Error, QString::fromUtf8(text)}}; };
        // The client follows the method the proxy picks. Method 0 works even with a login set;
        // method 2 with no login set ends in an error.
        QTest::newRow("method 0 with a user set") << noAuth << true << accepted << connected << served;
        QTest::newRow("login accepted") << login << true << accepted << connected << served;
        QTest::newRow("login wanted, none set") << login << false << accepted << connected
                                                << error("Для доступа к SOCKS-прокси необходимо указать логин и пароль!");
        QTest::newRow("login refused") << login << true << QByteArray("\x01\x01", 2) << connected
                                       << error("Указанные для SOCKS-прокси логин и/или пароль некорректны!");
        QTest::newRow("bad auth version") << login << true << QByteArray("\x05\x00", 2) << connected
                                          << error("Ответ SOCKS-прокси некорректен!");
        // 0xFF as the chosen method means the proxy accepts none of the offered methods; a version
        // byte other than 5 makes the reply invalid.
        QTest::newRow("no acceptable method") << QByteArray("\x05\xFF", 2) << true << accepted << connected
                                              << error("Предложенные методы аутентификации не поддерживаются SOCKS-сервером!");
        QTest::newRow("version 4") << QByteArray("\x04\x00", 2) << true << accepted << connected
                                   << error("Ответ SOCKS-прокси некорректен!");
        // Reply code 5 has its own text; 0x2A is not a known code and is reported as an unknown
        // error.
        QTest::newRow("connection refused") << noAuth << false << accepted
                                            << QByteArray("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10)
                                            << error("SOCKS5-прокси сообщил об ошибке: \"Отказ в соединении\".");
        QTest::newRow("unknown reply code") << noAuth << false << accepted
                                            << QByteArray("\x05\x2A\x00\x01\x00\x00\x00\x00\x00\x00", 10)
                                            << error("SOCKS5-прокси сообщил об ошибке: \"Неизвестная ошибка\".");
        QTest::newRow("bad connect version") << noAuth << false << accepted
                                             << QByteArray("\x04\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10)
                                             << error("Ответ SOCKS-прокси некорректен!");
    }

    void socks5()
    {
        QFETCH(QByteArray, methodChoice);
        QFETCH(bool, useAuth);
        QFETCH(QByteArray, authReply);
        QFETCH(QByteArray, connectReply);
        QFETCH(Messages, expected);
        Socks5Script script;
        script.methodChoice = methodChoice;
        script.authReply = authReply;
        script.connectReply = connectReply;
        LoopbackServer proxy;
        proxy.serve([this, &script](LoopbackServer &server) {
            // The HTTP request follows only after a completed handshake.
            if (RunSocks5Handshake(server, script)) {
                receivedRequest = ReadHttpRequest(server);
                server.send(HttpReply(ReplyLine("301", "m", "x")));
            }
            server.closePeer();
        });
        TNetSettings settings = ThroughProxy(1, proxy.port());
        settings.ProxyUseAuth = useAuth;
        settings.ProxyUser = QStringLiteral("Пётр");
        settings.ProxyPass = QStringLiteral("secret");
        Exchange(settings);
        proxy.finish();
        QCOMPARE(Shown(), expected);
        // In every row the greeting offers the same two methods, 0 and 2, whether or not a login
        // is set.
        QCOMPARE(script.greeting, QByteArray("\x05\x02\x00\x02", 4));
        if (!script.authMessage.isEmpty())
            QCOMPARE(script.authMessage, QByteArray("\x01\x04") + platform::toAnsi(QStringLiteral("Пётр")) + "\x06secret");
        if (!script.connectRequest.isEmpty())
            QCOMPARE(script.connectRequest, QByteArray("\x05\x01\x00\x03\x0Fservice.example\x27\x75", 22));
        if (expected == Messages{{MessageKind::Info, Prefix + "m"}}) {
            QVERIFY(receivedRequest.startsWith("POST http://service.example/dxf_getfile.php HTTP/1.0\r\n"));
            // The proxy login is used up in the handshake and is not repeated as an HTTP header.
            QVERIFY(!receivedRequest.contains("Proxy-Authorization"));
        }
    }

    // A real SOCKS5 server between the client and the service.
    void realSocks5Proxy_data()
    {
        QTest::addColumn<QString>("proxyUser");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Messages>("expected");
        const Messages served{{MessageKind::Info, Prefix + "m"}};
        QTest::newRow("without authentication") << QString() << QString() << served;
        QTest::newRow("with authentication") << QStringLiteral("user") << QStringLiteral("pass") << served;
        QTest::newRow("wrong password")
            << QStringLiteral("user") << QStringLiteral("wrong")
            << Messages{{MessageKind::Error, QStringLiteral("Указанные для SOCKS-прокси логин и/или пароль некорректны!")}};
    }

    void realSocks5Proxy()
    {
        QFETCH(QString, proxyUser);
        QFETCH(QString, password);
        QFETCH(Messages, expected);
        if (!RealSocks5Proxy::installed())
            QSKIP("microsocks is not installed (scripts/install-deps.sh)");
        // The proxy always expects the password pass while the client sends the row's password, so
        // the third row logs in with a wrong one.
        const RealSocks5Proxy proxy(proxyUser, QStringLiteral("pass"));
        QVERIFY(proxy.isListening());
        LoopbackServer service;
        ServeReply(service, HttpReply(ReplyLine("301", "m", "x")));
        TNetSettings settings = ThroughProxy(1, proxy.port());
        // With a real proxy, the target is the loopback service itself rather than the host set by
        // ThroughProxy.
        settings.Server = QStringLiteral("127.0.0.1");
        settings.Port = service.port();
        settings.ProxyUseAuth = !proxyUser.isEmpty();
        settings.ProxyUser = proxyUser;
        settings.ProxyPass = password;
        Exchange(settings);
        // After a failed login the service still waits for a client; a throwaway connection
        // releases it before finish().
        if (expected.first().first == MessageKind::Error) {
            TMyTCPSocket unblock;  // the service still waits for its one client
            unblock.Connect(QStringLiteral("127.0.0.1"), service.port(), false);
            unblock.Disconnect();
        }
        service.finish();
        QCOMPARE(Shown(), expected);
    }

    void socks5ClosesEarly()
    {
        Socks5Script script;
        // The proxy hangs up right after the greeting, and the client reports this as a timeout.
        script.closeAfterGreeting = true;
        LoopbackServer proxy;
        proxy.serve([&script](LoopbackServer &server) { RunSocks5Handshake(server, script); });
        TNetSettings settings = ThroughProxy(1, proxy.port());
        Exchange(settings);
        proxy.finish();
        QCOMPARE(Shown(), (Messages{{MessageKind::Error, QStringLiteral("Истекло время ожидания ответа от SOCKS-прокси!")}}));
    }

    void proxyFieldLengths_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        // For user, password and target host, 255 bytes fits a one-byte length field and 256 does
        // not; the proxy host itself is checked only at 256.
        for (const char *field : {"user", "password", "server"}) {
            QTest::addRow("%s of 255 bytes", field) << QString::fromLatin1(field) << 255 << true;
            QTest::addRow("%s of 256 bytes", field) << QString::fromLatin1(field) << 256 << false;
        }
        QTest::newRow("proxy of 256 bytes") << QStringLiteral("proxy") << 256 << false;
    }

    void proxyFieldLengths()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(bool, fits);
        Socks5Script script;
        script.methodChoice = QByteArray("\x05\x02", 2);
        // Reply code 4, host unreachable, ends the fitting rows at a known error after the auth
        // message and connect request have been captured.
        script.connectReply = QByteArray("\x05\x04\x00\x01\x00\x00\x00\x00\x00\x00", 10);
        LoopbackServer proxy;
        // Rows that do not fit get no script, since the agent must refuse them with its own
        // message.
        if (fits)
            proxy.serve([&script](LoopbackServer &server) { RunSocks5Handshake(server, script); });
        TNetSettings settings = ThroughProxy(1, proxy.port());
        settings.ProxyUseAuth = true;
        settings.ProxyUser = QStringLiteral("user");
        settings.ProxyPass = QStringLiteral("pass");
        const QString text(length, QChar(u'ж'));  // one byte each in the ANSI code page
        if (field == QLatin1String("user"))
            settings.ProxyUser = text;
        else if (field == QLatin1String("password"))
            settings.ProxyPass = text;
        else if (field == QLatin1String("proxy"))
            settings.ProxyServer = text;
        else
            settings.Server = text;
        Exchange(settings);
        proxy.finish();
        if (fits) {
            QCOMPARE(Shown(), (Messages{{MessageKind::Error,
                                         QStringLiteral("SOCKS5-прокси сообщил об ошибке: \"Хост недоступен\".")}}));
            // ansi has exactly length bytes, so the length byte 0xFF stands for the 255
            // characters.
            const QByteArray ansi = platform::toAnsi(text);
            if (field == QLatin1String("user"))
                QCOMPARE(script.authMessage, QByteArray("\x01\xFF") + ansi + "\x04pass");
            if (field == QLatin1String("server"))
                QCOMPARE(script.connectRequest, QByteArray("\x05\x01\x00\x03\xFF", 5) + ansi + "\x27\x75");
        } else {
            // The length error ends with the stop tail, unlike the SOCKS5 errors above.
            QCOMPARE(Shown(), (Messages{{MessageKind::Error,
                                         QStringLiteral("Адрес сервера, адрес прокси-сервера, логин и пароль для него "
                                                        "не могут быть длиннее 255 байт!")
                                             + Stop}}));
        }
    }
};

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
