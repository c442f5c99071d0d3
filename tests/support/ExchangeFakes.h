#pragma once

// Stand-ins for what an exchange with the drawing service touches outside
// the client: the desktop opener, the windows, and the peers on loopback
// (the service, an HTTP proxy and a SOCKS5 proxy) as scripts for
// LoopbackServer.

#include "net/ExchangeWindows.h"
#include "platform/OpenExternal.h"
#include "support/LoopbackServer.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QThread>

// Records what would have been started instead of starting it.
class OpenerRecorder final : public platform::ExternalOpener {
public:
    OpenerRecorder() { platform::setExternalOpener(this); }
    ~OpenerRecorder() override { platform::setExternalOpener(nullptr); }
    OpenerRecorder(const OpenerRecorder &) = delete;
    OpenerRecorder &operator=(const OpenerRecorder &) = delete;

    bool start(const QString &program, const QStringList &arguments) const override
    {
        calls.append(QStringList{program} + arguments);
        return starts;
    }

    bool hasProgramFor(const QString &path) const override
    {
        asked.append(path);
        return hasProgram;
    }

    bool starts = true;      // false: as if no program could be started
    bool hasProgram = true;  // false: as if the desktop named no program for the file's type
    mutable QStringList asked;
    mutable QList<QStringList> calls;
};

// Records what the windows were asked, in order, and on which thread.
class WindowsRecorder final : public TExchangeWindows {
public:
    void ShowSheets(const QByteArray &data) override { Record(QStringLiteral("sheets:") + QString::fromLatin1(data)); }
    bool AskNewVersion(const QString &text) override
    {
        Record(QStringLiteral("ask:") + text);
        return answerYes;
    }
    void ShowOutdatedVersion(const QString &text) override { Record(QStringLiteral("outdated:") + text); }
    void MinimizeMainWindow() override { Record(QStringLiteral("minimize")); }

    bool answerYes = true;
    QStringList events;
    QList<QThread *> threads;

private:
    void Record(const QString &event)
    {
        events.append(event);
        threads.append(QThread::currentThread());
    }
};

// Reads one HTTP request: the head up to its empty line and a body of the
// length the head names.
inline QByteArray ReadHttpRequest(const LoopbackServer &server)
{
    QByteArray request;
    while (!request.endsWith("\r\n\r\n")) {
        const QByteArray byte = server.receive(1);
        if (byte.isEmpty())
            return request;
        request += byte;
    }
    const qsizetype lengthAt = request.indexOf("Content-Length: ");
    if (lengthAt < 0)
        return request;
    const qsizetype lengthEnd = request.indexOf("\r\n", lengthAt);
    const qsizetype length = request.mid(lengthAt + 16, lengthEnd - lengthAt - 16).toLongLong();
    return request + server.receive(length);
}

// One reply line: code, message and data, each in Base64, between "|".
inline QByteArray ReplyLine(const QByteArray &code, const QByteArray &message, const QByteArray &data)
{
    return code.toBase64() + '|' + message.toBase64() + '|' + data.toBase64();
}

inline QByteArray HttpReply(const QByteArray &body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// What a SOCKS5 proxy does, step by step; the defaults let it through
// without authentication.
struct Socks5Script {
    QByteArray methodChoice = QByteArray("\x05\x00", 2);
    QByteArray authReply = QByteArray("\x01\x00", 2);
    QByteArray connectReply = QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50", 10);
    bool closeAfterGreeting = false;

    // What the client sent.
    QByteArray greeting;
    QByteArray authMessage;
    QByteArray connectRequest;
};

// The byte at the index, 0 past the end.
inline quint8 ByteAt(const QByteArray &bytes, qsizetype index)
{
    return index < bytes.size() ? quint8(bytes.at(index)) : 0;
}

// Runs the proxy's side of the handshake; true when the connection now
// carries the HTTP request.
inline bool RunSocks5Handshake(LoopbackServer &server, Socks5Script &script)
{
    script.greeting = server.receive(4);
    if (script.closeAfterGreeting) {
        server.closePeer();
        return false;
    }
    server.send(script.methodChoice);
    if (script.methodChoice == QByteArray("\x05\x02", 2)) {
        QByteArray message = server.receive(2);
        message += server.receive(ByteAt(message, 1));
        const QByteArray passLength = server.receive(1);
        message += passLength + server.receive(ByteAt(passLength, 0));
        script.authMessage = message;
        server.send(script.authReply);
        if (script.authReply != QByteArray("\x01\x00", 2))
            return false;
    } else if (script.methodChoice != QByteArray("\x05\x00", 2)) {
        return false;
    }
    QByteArray request = server.receive(5);
    request += server.receive(ByteAt(request, 4) + 2);
    script.connectRequest = request;
    server.send(script.connectReply);
    return ByteAt(script.connectReply, 1) == 0;
}
