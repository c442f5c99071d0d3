#pragma once

// The stand-in drawing service as a process on loopback, for the tests that
// meet it as the program does. The test program names the service program
// in SERVICE_PROGRAM.

#include "model/Settings.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The stand-in with its state in a temporary folder, stopped with the object;
// the arguments go to the running service (such as a reply delay).
class StandIn {
public:
    explicit StandIn(const QStringList &arguments = {})
    {
        const QString state = folder.path() + QStringLiteral("/state");
        QProcess setup;
        setup.start(QStringLiteral(SERVICE_PROGRAM),
                    {QStringLiteral("--state-dir"), state, QStringLiteral("--write-client-settings"), ClientSettings()});
        setupDone = setup.waitForFinished(60000) && setup.exitStatus() == QProcess::NormalExit && setup.exitCode() == 0;

        process.start(QStringLiteral(SERVICE_PROGRAM), QStringList{QStringLiteral("--state-dir"), state,
                                                                   QStringLiteral("--port"), QStringLiteral("0")}
                                                           + arguments);
        while (port == 0 && process.waitForReadyRead(10000)) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("Listening on 127.0.0.1:"))
                port = quint16(line.mid(23).toUInt());
        }
    }
    ~StandIn() { Stop(); }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    // False when it did not end by itself within 10 s of SIGTERM.
    bool Stop()
    {
        if (process.state() == QProcess::NotRunning)
            return true;
        process.terminate();
        if (process.waitForFinished(10000))
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        process.kill();
        process.waitForFinished(5000);
        return false;
    }

    bool Ready() const { return setupDone && port != 0; }

    // Points the program's fixed settings at the running stand-in, for both
    // the Internet and the local-network mode.
    void ConfigureClient() const
    {
        LoadServiceSettings(ClientSettings());
        InternetServicePort = LocalServicePort = port;
    }
    QString ClientSettings() const { return folder.path() + QStringLiteral("/Service.ini"); }
    QString StateFile(const QString &name) const { return folder.path() + QStringLiteral("/state/") + name; }

    QTemporaryDir folder;
    QProcess process;
    quint16 port = 0;
    bool setupDone = false;
};
