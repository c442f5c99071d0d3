#pragma once

// Real proxies on free loopback ports for the exchange tests: microsocks
// (SOCKS5) and tinyproxy (HTTP), each with a user and password or without.
// Each process is the test's own and is stopped with its object.

#include "net/MySockets.h"
#include "support/LoopbackServer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

class RealProxy {
public:
    RealProxy(const RealProxy &) = delete;
    RealProxy &operator=(const RealProxy &) = delete;

    quint16 port() const { return proxyPort; }
    bool isListening() const { return listening; }

protected:
    RealProxy()
    {
        const LoopbackServer free(false);
        proxyPort = free.port();
    }
    ~RealProxy()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    void start(const QString &program, const QStringList &arguments)
    {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForStarted(5000))
            return;
        for (int attempt = 0; attempt < 50 && !listening && process.state() == QProcess::Running; ++attempt) {
            TMyTCPSocket probe;
            listening = probe.Connect(QStringLiteral("127.0.0.1"), proxyPort, false);
            if (!listening)
                QThread::msleep(100);
        }
    }

    quint16 proxyPort = 0;

private:
    QProcess process;
    bool listening = false;
};

// microsocks; a user name makes it ask for that user and password.
class RealSocks5Proxy : public RealProxy {
public:
    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("microsocks")).isEmpty(); }

    RealSocks5Proxy(const QString &user, const QString &password)
    {
        QStringList arguments{QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                              QString::number(proxyPort)};
        if (!user.isEmpty())
            arguments << QStringLiteral("-u") << user << QStringLiteral("-P") << password;
        start(QStringLiteral("microsocks"), arguments);
    }
};

// tinyproxy with a configuration of its own, in the foreground; a user name
// makes it ask for basic authentication.
class RealHttpProxy : public RealProxy {
public:
    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("tinyproxy")).isEmpty(); }

    RealHttpProxy(const QString &user, const QString &password)
    {
        QByteArray configuration = "Port " + QByteArray::number(proxyPort)
                                   + "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nMaxClients 16\n"
                                     "DisableViaHeader Yes\nLogLevel Error\n";
        if (!user.isEmpty())
            configuration += "BasicAuth " + user.toUtf8() + ' ' + password.toUtf8() + '\n';
        QFile file(folder.filePath(QStringLiteral("tinyproxy.conf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(configuration) != configuration.size())
            return;
        file.close();
        start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), file.fileName()});
    }

private:
    QTemporaryDir folder;
};
