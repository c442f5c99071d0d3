// The stand-in drawing service as a server users share: how long a valid
// request waits while 50 clients hold idle connections and one more sends a
// byte a second; how long a big request (over 64 KiB) waits while 30 clients
// hold heads that announce 47 MB each and send nothing more, and a big and a
// one-line request while 4,000 clients hold heads that announce 64 KiB
// each; the service's memory while four heavy requests (8.9 MB, 1.2 M
// drawing lines, a drawing too large to send) are handled at once, and
// after; how long a one-line request waits while 20 heavy ones are in
// progress; whether 1,000 valid requests at once are all answered, in four
// rounds, with the service's resident memory after each; and how long a big
// and a one-line request wait while 3,000 clients stop halfway through small
// requests and 200 halfway through big ones.
//
//   service_bench            every case, its figures and targets; the exit
//                            status is 1 when one misses its target
//   service_bench --idle     the idle-connection cases only, as the test
//                            suite runs them: the exit status is 1 when an
//                            answer takes far longer than the same request
//                            alone, or gets none

#include "BenchFigures.h"
#include "MachineLoad.h"

#include "model/Settings.h"
#include "platform/AnsiCodePage.h"
#include "support/StandInService.h"
#include "support/StoppedClients.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int IdleClients = 50;
constexpr qint64 IdleTargetMs = 1000;
constexpr int HeadClients = 30;
constexpr qint64 HeadsTargetMs = 1000;
constexpr int SmallHeadClients = 4000;
// Each time of the idle-connection cases is the median of as many runs.
constexpr int AnswerRuns = 5;
// In the test suite an answer beside idle clients is held to the same
// request alone, measured just before: the load of a shared machine moves
// it by less than three times that and two seconds; a stall, by more.
constexpr qint64 AloneFactor = 3;
constexpr qint64 AloneMarginMs = 2000;
// Clients that stop halfway: through small requests, each sent to 60,000 of
// its 65,536 bytes (about 560 of them fill the room for small requests), and
// through big ones of 4 MiB, each sent to its half (about 90 fill the room
// for big requests).
constexpr int StoppedSmallClients = 3000;
constexpr int StoppedBigClients = 200;
constexpr int StoppedSmallBody = 60000;
constexpr int StoppedBigBody = 2 * 1024 * 1024;
// What the service gives a client: a request sent after those that stopped
// waits no longer for them.
constexpr qint64 ClientTimeMs = 30000;
// About 150 KB as a request: a big one, read apart from the small ones.
constexpr int BigRequestLines = 20000;
constexpr int ConcurrentClients = 1000;
constexpr int ConcurrentRounds = 4;
constexpr qint64 ConcurrentTargetMs = 10000;
constexpr int HeavyLines = 1200000;
constexpr int MemoryClients = 4;
constexpr double PeakTargetMb = 512;
// Back near the idle size: what the allocator may keep of the heavy work.
constexpr double AfterTargetMb = 32;
constexpr int HeavyClients = 20;
constexpr qint64 LightTargetMs = 1000;
// Beyond these the case stops waiting and counts what is missing. An
// answer of the idle-connection cases that takes longer has stalled,
// however busy the machine.
constexpr qint64 IdleWaitMs = 20000;
constexpr qint64 StoppedWaitMs = 2 * ClientTimeMs;
constexpr qint64 ConcurrentWaitMs = 60000;
constexpr qint64 HeavyWaitMs = 180000;

// A request head that announces a body of 47 MB; together the heads
// announce far more than the service holds at once, and five of them would
// leave less room for big requests than the big request takes.
const QByteArray BigHead = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 46970000\r\n\r\n";
// A head that announces a small request of 64 KiB, the largest there is:
// 3,600 such requests held whole would take all the room for big requests.
const QByteArray SmallHead = "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: 65479\r\n\r\n";

const QByteArray Instructions = "MyStyle|0|1|0.7|15|0|0|romand.shx|\r\n"
                                "1|5|0:0;1850:0\r\n"
                                "1|0|0:0;0:-150\r\n"
                                "3|20|100:-100\r\n";

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A non-blocking socket connecting to the port on 127.0.0.1; -1 when the
// connection cannot even begin.
int ConnectTo(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        && errno != EINPROGRESS) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// The decoded field of the reply line (0 the code, 1 the message); empty
// when there is no reply line.
QString ReplyField(const QByteArray &reply, int field)
{
    const qsizetype bodyAt = reply.indexOf("\r\n\r\n");
    if (bodyAt < 0 || !reply.startsWith("HTTP/1.0 200 "))
        return {};
    return platform::fromAnsi(QByteArray::fromBase64(reply.mid(bodyAt + 4).split('|').value(field)));
}

// A drawing came back: the first field of the reply line is code 200.
bool IsDrawing(const QByteArray &reply)
{
    return ReplyField(reply, 0) == QLatin1String("200");
}

// The error line of a reply too large to send.
bool IsTooLarge(const QByteArray &reply)
{
    return ReplyField(reply, 0) == QLatin1String("101")
           && ReplyField(reply, 1) == QStringLiteral("Ответ слишком велик для передачи.");
}

// One client of many: sends its request, reads the reply until the service
// closes.
struct Client {
    int socket = -1;
    qsizetype sent = 0;
    QByteArray reply;
    bool done = false;
    bool reset = false;
    qint64 doneMs = 0;
};

// Runs the clients together until each is done or the wait is over.
void RunClients(std::vector<Client> &clients, const QByteArray &request, qint64 waitMs)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<pollfd> entries;
    std::vector<Client *> polled;
    char buffer[65536];
    while (clock.elapsed() < waitMs) {
        entries.clear();
        polled.clear();
        for (Client &client : clients) {
            if (client.done)
                continue;
            entries.push_back({client.socket, short(client.sent < request.size() ? POLLOUT : POLLIN), 0});
            polled.push_back(&client);
        }
        if (entries.empty())
            return;
        if (::poll(entries.data(), nfds_t(entries.size()), 100) <= 0)
            continue;
        for (size_t i = 0; i < entries.size(); ++i) {
            Client &client = *polled[i];
            if (!entries[i].revents)
                continue;
            ssize_t got = 0;
            if (client.sent < request.size()) {
                got = ::send(client.socket, request.constData() + client.sent, size_t(request.size() - client.sent),
                             MSG_NOSIGNAL);
                if (got > 0)
                    client.sent += got;
            } else {
                got = ::recv(client.socket, buffer, sizeof buffer, 0);
                if (got > 0)
                    client.reply.append(buffer, got);
            }
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got <= 0) {  // the reply is whole, or the connection lost
                client.done = true;
                client.reset = got < 0 && (errno == ECONNRESET || errno == EPIPE);
                client.doneMs = clock.elapsed();
                ::close(std::exchange(client.socket, -1));
            }
        }
    }
}

// Sends the request a byte a second until stopped.
class DripClient {
public:
    DripClient(quint16 port, const QByteArray &request)
        : socket(ConnectTo(port))
        , worker([this, request] {
            // A byte that cannot go yet (still connecting) goes a second later.
            for (qsizetype i = 0; i < request.size() && !stop;) {
                if (::send(socket, request.constData() + i, 1, MSG_NOSIGNAL) == 1)
                    ++i;
                for (int step = 0; step < 10 && !stop; ++step)
                    QThread::msleep(100);
            }
        })
    {
    }
    ~DripClient()
    {
        stop = true;
        worker.join();
        ::close(socket);
    }
    DripClient(const DripClient &) = delete;
    DripClient &operator=(const DripClient &) = delete;

private:
    int socket;
    std::atomic<bool> stop = false;
    std::thread worker;
};

QString Answer(qint64 ms, qint64 waitMs = IdleWaitMs)
{
    return ms < 0 ? QStringLiteral("not answered within %1 ms").arg(waitMs)
                  : QStringLiteral("answered in %1 ms").arg(ms);
}

// The answer against its target: the target, and the share of it taken.
QString Target(qint64 ms, qint64 targetMs)
{
    QString text = QStringLiteral("target: within %1 ms").arg(targetMs);
    if (ms >= 0)
        text += QStringLiteral("; %1 of it").arg(double(ms) / double(targetMs), 0, 'f', 2);
    return text;
}

// A request answered beside other clients, and the same request alone.
struct Beside {
    qint64 AloneMs = -1;  // -1: no answer within the wait
    qint64 WithMs = -1;
    qint64 TargetMs = 0;
    qint64 WaitMs = IdleWaitMs;
};

// The bench holds an answer to its target; the test suite to the same
// request alone, so that a busy machine fails no run while a stall still
// does.
bool Holds(const Beside &answer, bool againstAlone)
{
    if (answer.AloneMs < 0 || answer.WithMs < 0)
        return false;
    return answer.WithMs <= (againstAlone ? AloneFactor * answer.AloneMs + AloneMarginMs : answer.TargetMs);
}

// "alone: …; <beside>: …" with the target and the ratio to the time alone.
QString Figures(const Beside &answer, const QString &beside)
{
    QString text = QStringLiteral("alone: ") + Answer(answer.AloneMs) + QStringLiteral("; ") + beside
                   + QStringLiteral(": ") + Answer(answer.WithMs, answer.WaitMs) + QStringLiteral(" (")
                   + Target(answer.WithMs, answer.TargetMs);
    if (answer.WithMs >= 0 && answer.AloneMs > 0)
        text += QStringLiteral("; %1 times alone").arg(double(answer.WithMs) / double(answer.AloneMs), 0, 'f', 2);
    return text + QLatin1Char(')');
}

// The time one client takes to get its drawing; -1 when it gets none
// within the wait.
qint64 AnsweredOnceMs(quint16 port, const QByteArray &request, qint64 waitMs)
{
    std::vector<Client> clients(1);
    clients[0].socket = ConnectTo(port);
    RunClients(clients, request, waitMs);
    if (clients[0].socket >= 0)
        ::close(clients[0].socket);
    return clients[0].done && IsDrawing(clients[0].reply) ? clients[0].doneMs : -1;
}

// The median time one client takes to get its drawing, over AnswerRuns
// clients in turn; -1 when one of them gets none within the wait.
qint64 AnsweredMs(quint16 port, const QByteArray &request)
{
    std::vector<double> runs;
    for (int run = 0; run < AnswerRuns; ++run) {
        const qint64 ms = AnsweredOnceMs(port, request, IdleWaitMs);
        if (ms < 0)
            return -1;
        runs.push_back(double(ms));
    }
    return qint64(bench::Median(std::move(runs)));
}

// The valid request alone and beside idle clients and one sending a byte a
// second.
std::vector<Beside> IdleCase(quint16 port, const QByteArray &request)
{
    Beside answer{AnsweredMs(port, request), -1, IdleTargetMs};
    std::vector<int> idle;
    for (int i = 0; i < IdleClients; ++i)
        idle.push_back(ConnectTo(port));
    {
        const DripClient drip(port, request);
        QThread::msleep(300);  // every connection is open before the request
        answer.WithMs = AnsweredMs(port, request);
    }
    for (const int socket : idle)
        ::close(socket);

    out() << "Valid request " << Figures(answer, QStringLiteral("with %1 idle connections and one client sending a "
                                                               "byte a second")
                                                     .arg(IdleClients))
          << '\n';
    out().flush();
    return {answer};
}

// The descriptors the service holds once the connections of the requests
// just answered are let go.
int OpenOnceSettled(const StandIn &service)
{
    QThread::msleep(200);
    return service.OpenDescriptors();
}

// Waits until the service holds the clients connected after it held
// openBefore descriptors (at most the wait), and a little more for their
// bytes to be read.
void WaitUntilHeld(const StandIn &service, int openBefore, int count)
{
    QElapsedTimer clock;
    clock.start();
    while (service.OpenDescriptors() < openBefore + count && clock.elapsed() < IdleWaitMs)
        QThread::msleep(50);
    QThread::msleep(300);
}

// Clients that each send only the head, then nothing; once the service
// holds all of them, their sockets.
std::vector<int> HoldHeads(const StandIn &service, int count, const QByteArray &head)
{
    const int openBefore = OpenOnceSettled(service);
    std::vector<int> heads;
    for (int i = 0; i < count; ++i) {
        heads.push_back(ConnectTo(service.port));
        pollfd connected{heads.back(), POLLOUT, 0};
        if (::poll(&connected, 1, 1000) == 1)
            ::send(heads.back(), head.constData(), size_t(head.size()), MSG_NOSIGNAL);
    }
    WaitUntilHeld(service, openBefore, count);
    return heads;
}

void CloseAll(const std::vector<int> &sockets)
{
    for (const int socket : sockets)
        ::close(socket);
}

// As many clients as wanted, or as the descriptors allow beside the others.
int ClientsAllowed(int wanted)
{
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    return int(std::min<rlim_t>(wanted, files.rlim_cur > 256 ? files.rlim_cur - 256 : 0));
}

// The big request alone and while the heads are held.
std::vector<Beside> HeadsCase(const StandIn &service, const QByteArray &big)
{
    Beside answer{AnsweredMs(service.port, big), -1, HeadsTargetMs};
    const std::vector<int> heads = HoldHeads(service, HeadClients, BigHead);
    answer.WithMs = AnsweredMs(service.port, big);
    CloseAll(heads);

    out() << "Big request of " << big.size() / 1024 << " KB "
          << Figures(answer, QStringLiteral("while %1 clients hold heads announcing 47 MB each").arg(HeadClients))
          << '\n';
    out().flush();
    return {answer};
}

// The big and the one-line request, alone and while thousands of small
// heads are held (as many as the descriptors allow).
std::vector<Beside> SmallHeadsCase(const StandIn &service, const QByteArray &big, const QByteArray &light)
{
    const int headCount = ClientsAllowed(SmallHeadClients);
    Beside bigAnswer{AnsweredMs(service.port, big), -1, HeadsTargetMs};
    Beside lightAnswer{AnsweredMs(service.port, light), -1, LightTargetMs};
    const std::vector<int> heads = HoldHeads(service, headCount, SmallHead);
    bigAnswer.WithMs = AnsweredMs(service.port, big);
    lightAnswer.WithMs = AnsweredMs(service.port, light);
    CloseAll(heads);

    const QString beside = QStringLiteral("with the heads");
    out() << "While " << headCount << " clients hold heads announcing 64 KiB each:\n"
          << "  big request of " << big.size() / 1024 << " KB " << Figures(bigAnswer, beside) << '\n'
          << "  one-line request " << Figures(lightAnswer, beside) << '\n';
    if (headCount < SmallHeadClients)
        out() << "  (only " << headCount << " heads: the process may open too few files for " << SmallHeadClients
              << ")\n";
    out().flush();
    return {bigAnswer, lightAnswer};
}

// The big and the one-line request, alone and sent together after
// thousands of clients stopped halfway through small requests and hundreds
// through big ones (as many as the descriptors allow); and when the service
// cut off the last of those.
std::vector<Beside> StoppedCase(const StandIn &service, const QByteArray &big, const QByteArray &light)
{
    const int bigCount = ClientsAllowed(StoppedBigClients);
    const int smallCount = std::max(ClientsAllowed(StoppedSmallClients + bigCount) - bigCount, 0);
    Beside bigAnswer{AnsweredMs(service.port, big), -1, ClientTimeMs, StoppedWaitMs};
    Beside lightAnswer{AnsweredMs(service.port, light), -1, ClientTimeMs, StoppedWaitMs};
    const auto connect = [&service](int count) {
        std::vector<int> sockets;
        for (int i = 0; i < count; ++i)
            sockets.push_back(ConnectTo(service.port));
        return sockets;
    };
    const QByteArray bigHead =
        "POST /dxf_getfile.php HTTP/1.0\r\nContent-Length: " + QByteArray::number(2 * StoppedBigBody) + "\r\n\r\n";
    const int openBefore = OpenOnceSettled(service);
    const auto start = std::chrono::steady_clock::now();
    const StoppedClients small(connect(smallCount), SmallHead + QByteArray(StoppedSmallBody, 'x'));
    const StoppedClients bigOnes(connect(bigCount), bigHead + QByteArray(StoppedBigBody, 'x'));
    WaitUntilHeld(service, openBefore, smallCount + bigCount);
    QThread::msleep(2000);  // the rooms are full, and the requests come later
    const auto sent = std::chrono::steady_clock::now();
    std::thread bigClient([&] { bigAnswer.WithMs = AnsweredOnceMs(service.port, big, StoppedWaitMs); });
    lightAnswer.WithMs = AnsweredOnceMs(service.port, light, StoppedWaitMs);
    bigClient.join();
    const auto sinceStart = [start](std::chrono::steady_clock::time_point moment) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(moment - start).count();
    };

    const QString beside = QStringLiteral("after them");
    out() << "While " << smallCount << " clients stopped halfway through small requests and " << bigCount
          << " through big ones of 4 MiB, the requests sent " << sinceStart(sent) << " ms after they began:\n"
          << "  big request of " << big.size() / 1024 << " KB " << Figures(bigAnswer, beside) << '\n'
          << "  one-line request " << Figures(lightAnswer, beside) << '\n'
          << "  clients that stopped cut off by then: " << small.CutOff() + bigOnes.CutOff() << " of "
          << smallCount + bigCount << ", the last " << sinceStart(std::max(small.LastCutOff(), bigOnes.LastCutOff()))
          << " ms after they began\n";
    if (smallCount < StoppedSmallClients || bigCount < StoppedBigClients)
        out() << "  (fewer clients than " << StoppedSmallClients << " and " << StoppedBigClients
              << ": the process may open too few files)\n";
    out().flush();
    return {bigAnswer, lightAnswer};
}

QString Mb(double value)
{
    return QString::number(value, 'f', 0) + QStringLiteral(" MB");
}

// What came back to clients that sent the same request at once.
struct Tally {
    int Wanted = 0;  // replies of the kind wanted
    int Reset = 0;
    qint64 SlowestMs = 0;  // of the replies wanted
};

Tally RunAtOnce(quint16 port, const QByteArray &request, int count, qint64 waitMs,
                bool (*isWanted)(const QByteArray &reply))
{
    std::vector<Client> clients(static_cast<size_t>(count));
    for (Client &client : clients)
        client.socket = ConnectTo(port);
    RunClients(clients, request, waitMs);
    Tally tally;
    for (const Client &client : clients) {
        if (client.socket >= 0)
            ::close(client.socket);
        if (client.done && isWanted(client.reply)) {
            ++tally.Wanted;
            tally.SlowestMs = qMax(tally.SlowestMs, client.doneMs);
        }
        tally.Reset += client.reset ? 1 : 0;
    }
    return tally;
}

bool ConcurrentCase(const StandIn &service, const QByteArray &request)
{
    service.ResetMemoryPeak();
    const Tally tally = RunAtOnce(service.port, request, ConcurrentClients, ConcurrentWaitMs, IsDrawing);
    out() << ConcurrentClients << " concurrent valid requests: " << tally.Wanted << " answered, " << tally.Reset
          << " reset, " << ConcurrentClients - tally.Wanted << " without an answer; slowest answer after "
          << tally.SlowestMs << " ms (target: all answered, none reset, slowest within " << ConcurrentTargetMs
          << " ms)\n"
          << "  service memory: resident " << Mb(service.MemoryMb("VmRSS:")) << ", peak "
          << Mb(service.MemoryMb("VmHWM:")) << '\n';
    out().flush();
    return tally.Wanted == ConcurrentClients && tally.Reset == 0 && tally.SlowestMs <= ConcurrentTargetMs;
}

// Four heavy requests at once: each must be refused as too large, and the
// service's peak and its memory after must stay within their targets.
bool MemoryCase(const StandIn &service, const QByteArray &heavy)
{
    const double idleMb = service.MemoryMb("VmRSS:");
    service.ResetMemoryPeak();
    const Tally tally = RunAtOnce(service.port, heavy, MemoryClients, HeavyWaitMs, IsTooLarge);
    const double peakMb = service.MemoryMb("VmHWM:");
    QThread::msleep(500);
    const double afterMb = service.MemoryMb("VmRSS:");
    out() << MemoryClients << " heavy requests at once: " << tally.Wanted << " refused as too large, the slowest after "
          << tally.SlowestMs << " ms (target: all refused)\n"
          << "  service memory: idle " << Mb(idleMb) << ", peak " << Mb(peakMb) << " (target: under "
          << Mb(PeakTargetMb) << "; " << QString::number(peakMb / PeakTargetMb, 'f', 2) << " of it), after "
          << Mb(afterMb) << " (target: within " << Mb(AfterTargetMb) << " of idle; "
          << QString::number((afterMb - idleMb) / AfterTargetMb, 'f', 2) << " of it)\n";
    out().flush();
    return tally.Wanted == MemoryClients && peakMb < PeakTargetMb && afterMb - idleMb <= AfterTargetMb;
}

// A one-line request while heavy ones are in progress: answered within its
// target, however many heavy ones are still waiting.
bool LightCase(const StandIn &service, const QByteArray &heavy, const QByteArray &light)
{
    const quint16 port = service.port;
    service.ResetMemoryPeak();
    std::vector<Client> heavyClients(HeavyClients);
    for (Client &client : heavyClients)
        client.socket = ConnectTo(port);
    QElapsedTimer clock;
    clock.start();
    std::thread heavyRun([&heavyClients, &heavy] { RunClients(heavyClients, heavy, HeavyWaitMs); });
    QThread::msleep(1000);  // every heavy request is in
    std::vector<Client> lightClients(1);
    lightClients[0].socket = ConnectTo(port);
    const qint64 lightSentMs = clock.elapsed();
    RunClients(lightClients, light, IdleWaitMs);
    heavyRun.join();
    const Client &lightClient = lightClients[0];
    if (lightClient.socket >= 0)
        ::close(lightClient.socket);
    const bool answered = lightClient.done && IsDrawing(lightClient.reply);
    int inProgress = 0;
    int heavyAnswered = 0;
    qint64 lastHeavyMs = 0;
    for (const Client &client : heavyClients) {
        if (client.socket >= 0)
            ::close(client.socket);
        inProgress += !client.done || client.doneMs > lightSentMs + lightClient.doneMs ? 1 : 0;
        if (client.done && IsTooLarge(client.reply)) {
            ++heavyAnswered;
            lastHeavyMs = qMax(lastHeavyMs, client.doneMs);
        }
    }
    out() << "One-line request while " << inProgress << " of " << HeavyClients
          << " heavy requests were in progress: " << Answer(answered ? lightClient.doneMs : -1) << " ("
          << Target(lightClient.doneMs, LightTargetMs) << ")\n"
          << "  the heavy ones: " << heavyAnswered << " refused as too large, the last after " << lastHeavyMs
          << " ms; service memory peak " << Mb(service.MemoryMb("VmHWM:")) << '\n';
    out().flush();
    return answered && lightClient.doneMs <= LightTargetMs && heavyAnswered == HeavyClients;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bool idleOnly = QCoreApplication::arguments().contains(QStringLiteral("--idle"));
    // Thousands of clients need more descriptors than the usual soft limit.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    StandIn service;
    if (!service.Ready()) {
        out() << "The stand-in did not start: " << SERVICE_PROGRAM << '\n';
        return 2;
    }
    service.ConfigureClient();
    const QByteArray request = ClientRequestBytes(Instructions, StandInHeader(0, Instructions));
    out() << QThread::idealThreadCount() << " cores, load average " << LoadAverage() << "; request of "
          << request.size() << " bytes\n";

    bool met = true;
    const auto judge = [&met, idleOnly](const std::vector<Beside> &answers) {
        for (const Beside &answer : answers)
            met = Holds(answer, idleOnly) && met;
    };
    judge(IdleCase(service.port, request));
    const QByteArray bigInstructions = TableGridInstructions(BigRequestLines);
    const QByteArray big = ClientRequestBytes(bigInstructions, StandInHeader(0, bigInstructions));
    judge(HeadsCase(service, big));
    judge(SmallHeadsCase(service, big, request));
    if (!idleOnly) {
        const QByteArray heavyInstructions = TableGridInstructions(HeavyLines);
        const QByteArray heavy = ClientRequestBytes(heavyInstructions, StandInHeader(0, heavyInstructions));
        out() << "Heavy request: " << QString::number(double(heavy.size()) / 1048576, 'f', 1) << " MB, "
              << HeavyLines << " drawing lines, " << QString::number(double(heavyInstructions.size()) / 1048576, 'f', 1)
              << " MB of instructions\n";
        met = MemoryCase(service, heavy) && met;
        met = LightCase(service, heavy, request) && met;
    }
    for (int round = 0; round < ConcurrentRounds && !idleOnly; ++round) {
        met = ConcurrentCase(service, request) && met;
    }
    // Last: the bodies held leave the service a larger heap.
    if (!idleOnly)
        judge(StoppedCase(service, big, request));
    service.Stop();
    return met ? 0 : 1;
}
