// tervalin-service: the local stand-in for the drawing service.

#include "ClientSettings.h"
#include "Listener.h"
#include "RequestDecoder.h"
#include "RequestHandler.h"
#include "OwnerOnlyFile.h"
#include "ServiceAccount.h"
#include "ServiceKeys.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <malloc.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace {

// Written only by RequestStop; DelayReply and the listener's loop poll it, and volatile
// sig_atomic_t is the type a signal handler may set.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

void InstallStopHandlers()
{
    struct sigaction action {};
    // sa_flags stay zero, so SA_RESTART is not set and system calls the signal interrupts are not
    // restarted.
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // With SIGPIPE ignored, writing to a socket the client has closed fails with an error instead
    // of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

// Holds a reply back, as a busy service does; a stop request cuts it short.
void DelayReply(std::chrono::milliseconds delay)
{
    // The steady clock keeps the delay unchanged when the wall clock is set; polling every 20 ms
    // notices a stop within about that time, and a zero delay returns at once.
    const auto end = std::chrono::steady_clock::now() + delay;
    while (!stopRequested && std::chrono::steady_clock::now() < end)
        QThread::msleep(20);
}

void Print(FILE *stream, const QString &text)
{
    // Flushed after each line, so log lines appear at once even when the stream goes to a pipe or
    // file.
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString DefaultStateFolder()
{
    // A relative or unset XDG_STATE_HOME is ignored: with it unset, a home of /home/u gives
    // /home/u/.local/state/Tervalin/service.
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/Tervalin/service");
}

}  // namespace

int main(int argc, char *argv[])
{
    // Requests of many megabytes come and go: their buffers are mapped
    // apart and given back when freed, not kept in the heap for good (the
    // allocator would otherwise raise this threshold to their size). What
    // one small request frees (its compressor's state, some 300 KB) stays
    // for the next rather than going back to the system every time.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tervalin-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the Tervalin drawing service."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 to listen on (repeatable, 0: any free one; "
                                                       "default 10101)."),
                                        QStringLiteral("port"));
    const QCommandLineOption stateOption(QStringLiteral("state-dir"),
                                         QStringLiteral("Folder of the key pair and the config (default "
                                                        "$XDG_STATE_HOME/Tervalin/service)."),
                                         QStringLiteral("folder"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("Private key file (default service_key.pem in the state folder)."),
                                       QStringLiteral("file"));
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("Config file with the account (default service.ini in the "
                                                         "state folder)."),
                                          QStringLiteral("file"));
    const QCommandLineOption clientOption(QStringLiteral("write-client-settings"),
                                          QStringLiteral("Write the program's Service.ini for this stand-in and exit."),
                                          QStringLiteral("file"));
    const QCommandLineOption delayOption(QStringLiteral("reply-delay"),
                                         QStringLiteral("Milliseconds to wait before each reply (default 0)."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({portOption, stateOption, keyOption, configOption, clientOption, delayOption});
    // process() ends the program itself on --help or an unknown option.
    parser.process(application);

    QList<quint16> ports;
    // Each --port adds one port, and 0 passes through for the listener to pick a free one; "70000"
    // fails the range check and "-1" fails toUInt, both exiting with code 2.
    for (const QString &text : parser.values(portOption)) {
        bool ok = false;
        const uint port = text.toUInt(&ok);
        if (!ok || port > 65535) {
            Print(stderr, QStringLiteral("tervalin-service: no port: ") + text);
            return 2;
        }
        ports.append(quint16(port));
    }
    // The default port applies only when no --port was given at all.
    if (ports.isEmpty())
        ports.append(10101);
    bool delayOk = false;
    // The option's default "0" means a value is always present; text that is not a non-negative
    // number exits with code 2.
    const std::chrono::milliseconds replyDelay(parser.value(delayOption).toUInt(&delayOk));
    if (!delayOk) {
        Print(stderr, QStringLiteral("tervalin-service: no delay: ") + parser.value(delayOption));
        return 2;
    }

    const QString stateFolder = parser.isSet(stateOption) ? parser.value(stateOption) : DefaultStateFolder();
    const QString keyPath =
        parser.isSet(keyOption) ? parser.value(keyOption) : stateFolder + QStringLiteral("/service_key.pem");
    const QString configPath =
        parser.isSet(configOption) ? parser.value(configOption) : stateFolder + QStringLiteral("/service.ini");
    // The permissions are set to 0700 even when the folder already exists, since it holds the
    // private key and the account.
    if (!QDir().mkpath(stateFolder)
        || !QFile::setPermissions(stateFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner)) {
        Print(stderr, QStringLiteral("tervalin-service: cannot make the state folder ") + stateFolder);
        return 1;
    }

    // What writes of its files left when a kill cut them short.
    for (const QString &written : {keyPath, configPath, parser.value(clientOption)}) {
        if (!written.isEmpty())
            RemoveWriteLeftovers(written);
    }
    QString error;
    ServiceKeys keys;
    ServiceAccount account;
    // The keys load first; when they fail, the account is never loaded and error holds the key's
    // reason.
    if (!keys.LoadOrCreate(keyPath, error) || !account.LoadOrCreate(configPath, error)) {
        Print(stderr, QStringLiteral("tervalin-service: ") + error);
        return 1;
    }
    // Rewritten and truncated on every start, so the blob always matches the key that was just
    // loaded or made.
    QFile publicKey(stateFolder + QStringLiteral("/service_public_key.blob.b64"));
    if (!publicKey.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || publicKey.write(keys.PublicKeyBlobBase64().toLatin1() + '\n') <= 0) {
        Print(stderr, QStringLiteral("tervalin-service: cannot write ") + publicKey.fileName());
        return 1;
    }
    publicKey.close();

    // With this option the program writes the settings from the ports, account and key set up
    // above and exits without listening.
    if (parser.isSet(clientOption)) {
        if (!WriteClientSettings(parser.value(clientOption), ports, account, keys, error)) {
            Print(stderr, QStringLiteral("tervalin-service: ") + error);
            return 1;
        }
        return 0;
    }

    // Until this point SIGINT and SIGTERM still end the process at once through their default
    // action.
    InstallStopHandlers();
    Listener listener;
    if (!listener.Listen(ports, error)) {
        Print(stderr, QStringLiteral("tervalin-service: ") + error);
        return 1;
    }
    for (const quint16 port : listener.Ports())
        Print(stdout, QStringLiteral("Listening on 127.0.0.1:%1").arg(port));

    // The Light lane caps inflated data at LightDataSize, every other lane at MaxDataSize. A
    // nullopt from HandleRequest goes back with no reply and no delay; the delay runs only for
    // answered requests, on the calling thread, after handling.
    const auto handle = [&](const QByteArray &request, Lane lane) -> std::optional<Answer> {
        Answer answer;
        const qsizetype dataLimit = lane == Lane::Light ? LightDataSize : MaxDataSize;
        auto reply = HandleRequest(request, keys, account, dataLimit, answer.Outcome);
        if (!reply)
            return std::nullopt;
        answer.Reply = std::move(*reply);
        DelayReply(replyDelay);
        return answer;
    };
    // Each outcome line is prefixed with the local time in ISO form and goes to stderr, while the
    // listening ports went to stdout.
    const auto log = [](const QByteArray &outcome) {
        Print(stderr, QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ')
                          + QString::fromLatin1(outcome));
    };
    // Run returning true is the normal end after a stop; false exits with code 1.
    if (!listener.Run(handle, log, stopRequested)) {
        Print(stderr, QStringLiteral("tervalin-service: cannot start serving"));
        return 1;
    }
    Print(stderr, QStringLiteral("tervalin-service: stopped"));
    return 0;
}
