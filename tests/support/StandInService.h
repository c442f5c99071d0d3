#pragma once

// The stand-in drawing service as a process on loopback, for the tests that
// meet it as the program does. The test program names the service program
// in SERVICE_PROGRAM.

#include "model/Settings.h"
#include "net/NetAgent.h"
#include "platform/AnsiCodePage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

// The stand-in with its state in a temporary folder, stopped with the object;
// the arguments go to the running service (such as a reply delay).
class StandIn {
public:
    explicit StandIn(const QStringList &arguments = {})
    {
        const QString state = folder.path() + QStringLiteral("/state");
        // Its log would fill the pipe that nobody reads and stop it.
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral(SERVICE_PROGRAM), QStringList{QStringLiteral("--state-dir"), state,
                                                                   QStringLiteral("--port"), QStringLiteral("0")}
                                                           + arguments);
        while (port == 0 && process.waitForReadyRead(10000)) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("Listening on 127.0.0.1:"))
                port = quint16(line.mid(23).toUInt());
        }
        if (port == 0)
            return;
        // The settings name the port taken, for both modes.
        QProcess setup;
        setup.start(QStringLiteral(SERVICE_PROGRAM),
                    {QStringLiteral("--state-dir"), state, QStringLiteral("--port"), QString::number(port),
                     QStringLiteral("--write-client-settings"), ClientSettings()});
        setupDone = setup.waitForFinished(60000) && setup.exitStatus() == QProcess::NormalExit && setup.exitCode() == 0;
    }
    ~StandIn() { Stop(); }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    // False when it did not end by itself within two minutes of SIGTERM. It
    // ends once the requests it is drawing are done, which on a busy machine
    // takes many times as long as alone; only a service that hangs takes this.
    bool Stop()
    {
        if (process.state() == QProcess::NotRunning)
            return true;
        process.terminate();
        if (process.waitForFinished(120000))
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        process.kill();
        process.waitForFinished(5000);
        return false;
    }

    bool Ready() const { return setupDone && port != 0; }

    // A figure of its memory in MB, from /proc: "VmRSS:" the resident
    // memory, "VmHWM:" its peak; -1 when it cannot be read.
    double MemoryMb(const QByteArray &key) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
        }
        return -1;
    }

    // How many files and connections it holds open.
    int OpenDescriptors() const
    {
        return int(QDir(QStringLiteral("/proc/%1/fd").arg(process.processId()))
                       .entryList(QDir::Files | QDir::System)
                       .size());
    }

    // From here on the peak of its memory is measured anew.
    void ResetMemoryPeak() const
    {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(process.processId()));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }

    // Points the program's fixed settings at the running stand-in, for both
    // the Internet and the local-network mode.
    void ConfigureClient() const { LoadServiceSettings(ClientSettings()); }
    QString ClientSettings() const { return folder.path() + QStringLiteral("/Service.ini"); }
    QString StateFile(const QString &name) const { return folder.path() + QStringLiteral("/state/") + name; }

    QTemporaryDir folder;
    QProcess process;
    quint16 port = 0;
    bool setupDone = false;
};

// A request header of the stand-in's account (the settings loaded from its
// client settings), as the program fills it in the local-network mode.
inline TDataHeader StandInHeader(quint8 kind, const QByteArray &data)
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

// The bytes the program sends for one request, made by its own client steps,
// for talking to the service over a raw socket.
inline QByteArray ClientRequestBytes(const QByteArray &data, const TDataHeader &header)
{
    TNetAgent agent;
    agent.PrepareHeader(data, header, TNetSettings());
    agent.CreateSessionKey();
    if (!(agent.CompressData() && agent.CompressDataHeader() && agent.EncryptData() && agent.EncryptDataHeader()
          && agent.EncryptSessionKey()))
        return {};
    agent.CreateHTTPRequest();
    return platform::toAnsi(agent.HTTPRequest().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Drawing instructions of many short lines, like the grid of a long table:
// about 26 bytes a line, so that 1.2 M lines stay under the data limit,
// while their drawing compresses to far more than a reply can carry.
inline QByteArray TableGridInstructions(int lineCount)
{
    static const int columns[] = {0, 150, 330, 520, 700, 900, 1100, 1350, 1600, 1850};
    QRandomGenerator random(20);
    QByteArray text = "MyStyle|0|1|0.7|15|0|0|romand.shx|\r\n";
    text.reserve(qsizetype(lineCount) * 27 + 64);
    for (int i = 0; i < lineCount; ++i) {
        const int x = columns[i % 10];
        const QByteArray y = QByteArray::number(-(i / 10 * 8 % 99999));
        const QByteArray x2 = QByteArray::number(x + random.bounded(30) * 5);
        text += "1|0|" + QByteArray::number(x) + ':' + y + ';' + x2 + ':' + y + "\r\n";
    }
    return text;
}
