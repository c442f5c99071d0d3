#include "Listener.h"

#include "RequestFraming.h"
#include "RequestHandler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// All a client may take, from connecting to the end of its reply. The time
// its whole request waits for a thread and is handled is not counted: that
// is the service's, not the client's. The time it waits for room is: a
// client that stopped halfway looks just like one held back, and must not
// keep its place in line.
constexpr auto ConnectionTime = std::chrono::seconds(30);
// After the reply, what the client still sends is read and dropped, so that
// closing does not reset the connection before the client has read the
// reply; but not for long.
constexpr auto DrainTime = std::chrono::seconds(2);
// The longest wait, so that a stop request is seen soon.
constexpr int PollStepMs = 200;
// Request bodies all connections may hold at once, counted as their bytes
// come, so that a client announcing much and sending little holds back no
// one: a head is read to its end and no further, and holds nothing. Small
// requests have a room of their own, so that neither kind waits behind the
// other. In each room requests read on together only while the largest
// request of their kind would still fit beside them: the first that must
// wait then reads to its end, so that requests read in part never fill the
// room and wait on each other. A request that must wait is not read on until
// others are answered or cut off.
constexpr qsizetype MaxHeldBytes = qsizetype(256) * 1024 * 1024;
constexpr qsizetype SmallRequestRoom = qsizetype(32) * 1024 * 1024;
constexpr int MaxConnections = 4096;
// Descriptors left for the listening sockets, the wake pipe and the files.
constexpr int SpareDescriptors = 64;

struct Connection {
    enum class Phase { Reading, Handling, Writing, Draining };

    int Socket = -1;  // -1: closed
    Phase Step = Phase::Reading;
    Clock::time_point Deadline;
    // While its request is handled, its time is kept here.
    std::optional<Clock::duration> TimeLeft;
    RequestBytes Request;
    qsizetype Held = 0;  // body bytes counted against its room
    // While it waits for room: its client has bytes the service does not
    // take yet, or has closed its side after the whole request.
    bool BytesWaiting = false;
    bool PeerDone = false;
    QByteArray Reply;
    qsizetype Sent = 0;
};

// The bodies of one kind of request held at once.
struct Room {
    qsizetype Size = 0;
    qsizetype Largest = 0;  // the largest request of its kind
    qsizetype Held = 0;
    // The request that reads to its end; none while all read together.
    const Connection *FirstInLine = nullptr;
};

// As many connections as the descriptors allow: the soft limit is raised to
// the hard one first.
int ConnectionLimit()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 256;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    const rlim_t usable = files.rlim_cur > rlim_t(SpareDescriptors) ? files.rlim_cur - SpareDescriptors : 16;
    return int(std::clamp<rlim_t>(usable, 16, MaxConnections));
}

// The connections of one Run and their steps, driven by poll.
class ConnectionLoop {
public:
    ConnectionLoop(const QList<int> &listening, const HandlerPool::Handler &handler, const Listener::Log &log)
        : FListening(listening)
        , FLog(log)
        , FPool(handler)
        , FLimit(ConnectionLimit())
    {
    }
    ~ConnectionLoop()
    {
        for (auto &[id, connection] : FConnections)
            Close(connection);
    }
    ConnectionLoop(const ConnectionLoop &) = delete;
    ConnectionLoop &operator=(const ConnectionLoop &) = delete;

    bool IsReady() const { return FPool.IsReady(); }

    // One wait for events and everything they allow.
    void Step()
    {
        std::vector<pollfd> entries{{FPool.WakeDescriptor(), POLLIN, 0}};
        std::vector<quint64> ids{0};
        if (qsizetype(FConnections.size()) < FLimit) {
            for (const int socket : FListening) {
                entries.push_back({socket, POLLIN, 0});
                ids.push_back(0);
            }
        }
        Clock::time_point wakeAt = Clock::now() + std::chrono::milliseconds(PollStepMs);
        for (const auto &[id, connection] : FConnections) {
            if (connection.Socket < 0)
                continue;
            if (!connection.TimeLeft)
                wakeAt = std::min(wakeAt, connection.Deadline);
            const short events = WantedEvents(connection);
            if (events) {
                entries.push_back({connection.Socket, events, 0});
                ids.push_back(id);
            }
        }
        const auto waitMs =
            std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
        if (::poll(entries.data(), nfds_t(entries.size()), int(std::max<qint64>(waitMs, 0))) > 0) {
            for (size_t i = 0; i < entries.size(); ++i) {
                if (!entries[i].revents)
                    continue;
                if (ids[i] == 0 && entries[i].fd != FPool.WakeDescriptor())
                    Accept(entries[i].fd);
                else if (ids[i] != 0)
                    Serve(ids[i], FConnections.at(ids[i]), entries[i].revents);
            }
        }
        CollectAnswers();
        const Clock::time_point now = Clock::now();
        for (auto &[id, connection] : FConnections) {
            if (connection.Socket >= 0 && !connection.TimeLeft && now >= connection.Deadline)
                Close(connection);
        }
        ShareRoom();
        std::erase_if(FConnections, [](const auto &entry) { return entry.second.Socket < 0; });
    }

private:
    short WantedEvents(const Connection &connection) const
    {
        switch (connection.Step) {
        case Connection::Phase::Reading:
            // A request waiting for room is not read on; what is watched
            // for is that its client has more to send, or is gone.
            if (ReadAllowance(connection) > 0)
                return POLLIN;
            if (connection.PeerDone)
                return 0;
            return connection.BytesWaiting ? POLLRDHUP : POLLIN | POLLRDHUP;
        case Connection::Phase::Handling:
            return 0;
        case Connection::Phase::Writing:
            return POLLOUT;
        case Connection::Phase::Draining:
            return POLLIN;
        }
        return 0;
    }

    void Accept(int listening)
    {
        while (qsizetype(FConnections.size()) < FLimit) {
            const int peer = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (peer < 0)
                return;
            Connection connection;
            connection.Socket = peer;
            connection.Deadline = Clock::now() + ConnectionTime;
            FConnections.emplace(FNextId++, std::move(connection));
        }
    }

    void Serve(quint64 id, Connection &connection, short events)
    {
        switch (connection.Step) {
        case Connection::Phase::Reading:
            if (ReadAllowance(connection) > 0)
                Read(id, connection);
            else
                Knock(connection, events);
            break;
        case Connection::Phase::Writing:
            Write(connection);
            break;
        case Connection::Phase::Draining:
            Drain(connection);
            break;
        case Connection::Phase::Handling:
            break;
        }
    }

    void Read(quint64 id, Connection &connection)
    {
        auto wanted = size_t(std::min<qsizetype>(ReadAllowance(connection), sizeof FBuffer));
        const bool head = connection.Request.Wanted < 0;
        // A head is read to its end and no further: its body waits for room.
        if (head) {
            const ssize_t seen = ::recv(connection.Socket, FBuffer, wanted, MSG_PEEK);
            if (seen > 0)
                wanted = size_t(connection.Request.HeadPart(FBuffer, seen));
        }
        const ssize_t got = ::recv(connection.Socket, FBuffer, wanted, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0) {  // gone before the request was whole: no one to answer
            Close(connection);
            return;
        }
        switch (connection.Request.Append(FBuffer, got)) {
        case Framing::NoLength:
            StartReply(connection, {DamagedReply(), "damaged request: no length"});
            break;
        case Framing::TooLong:
            StartReply(connection, {DamagedReply(), "damaged request: more bytes than its length"});
            break;
        case Framing::TooLarge:
            StartReply(connection, {TooLargeReply(), "request too large"});
            break;
        case Framing::Incomplete:
        case Framing::Complete:
            if (connection.Request.Wanted < 0)
                break;
            CountBytes(connection);
            HandleIfComplete(id, connection);
            // A body sent with its head is read on at once where there is room.
            if (head && connection.Step == Connection::Phase::Reading && ReadAllowance(connection) > 0)
                Read(id, connection);
            break;
        }
    }

    // The room of the request, once its head is in.
    Room &RoomOf(const Connection &connection)
    {
        return connection.Request.Wanted <= LightRequestSize ? FSmallRoom : FBigRoom;
    }
    const Room &RoomOf(const Connection &connection) const
    {
        return connection.Request.Wanted <= LightRequestSize ? FSmallRoom : FBigRoom;
    }

    // How many bytes may be read for the connection now; 0 while it waits
    // for room. A head may take no more than its limit.
    qsizetype ReadAllowance(const Connection &connection) const
    {
        if (connection.Request.Wanted < 0)
            return MaxHeadSize - connection.Request.Bytes.size();
        const Room &room = RoomOf(connection);
        const qsizetype size = room.FirstInLine == &connection ? room.Size : room.Size - room.Largest;
        return std::max<qsizetype>(size - room.Held, 0);
    }

    // The body bytes that came.
    void CountBytes(Connection &connection)
    {
        const qsizetype body = connection.Request.BodyBytes();
        RoomOf(connection).Held += body - connection.Held;
        connection.Held = body;
    }

    // A connection waiting for room turned readable, or its client closed
    // its side: the client has more to send, or is gone unless its whole
    // request is already here.
    void Knock(Connection &connection, short events)
    {
        int unread = 0;
        if ((events & (POLLHUP | POLLERR)) || ::ioctl(connection.Socket, FIONREAD, &unread) != 0) {
            Close(connection);
            return;
        }
        if (events & POLLRDHUP) {
            if (connection.Request.Bytes.size() + unread < connection.Request.Wanted) {
                Close(connection);
                return;
            }
            connection.PeerDone = true;
        }
        connection.BytesWaiting = connection.BytesWaiting || unread > 0;
    }

    static void Pause(Connection &connection)
    {
        connection.TimeLeft = connection.Deadline - Clock::now();
    }

    static void Resume(Connection &connection)
    {
        if (connection.TimeLeft)
            connection.Deadline = Clock::now() + *std::exchange(connection.TimeLeft, std::nullopt);
    }

    void Release(Connection &connection)
    {
        if (connection.Request.Wanted < 0)  // a head holds nothing
            return;
        Room &room = RoomOf(connection);
        room.Held -= std::exchange(connection.Held, 0);
        if (room.FirstInLine == &connection)
            room.FirstInLine = nullptr;
    }

    void HandleIfComplete(quint64 id, Connection &connection)
    {
        if (connection.Request.Bytes.size() != connection.Request.Wanted)
            return;
        connection.Step = Connection::Phase::Handling;
        Pause(connection);
        FPool.Submit(id, std::exchange(connection.Request.Bytes, {}));
    }

    // In the order they came: in each room, the first request that waits
    // with bytes unread reads to its end.
    void ShareRoom()
    {
        for (auto &[id, connection] : FConnections) {
            if (connection.Socket < 0 || connection.Step != Connection::Phase::Reading
                || connection.Request.Wanted < 0)
                continue;
            Room &room = RoomOf(connection);
            if (!room.FirstInLine && connection.BytesWaiting)
                room.FirstInLine = &connection;
            if (ReadAllowance(connection) > 0)
                connection.BytesWaiting = connection.PeerDone = false;
        }
    }

    void CollectAnswers()
    {
        for (auto &[id, answer] : FPool.TakeAnswers()) {
            const auto found = FConnections.find(id);
            if (found == FConnections.end())
                continue;
            StartReply(found->second, answer);
        }
    }

    void StartReply(Connection &connection, const Answer &answer)
    {
        FLog(answer.Outcome);
        Release(connection);
        Resume(connection);
        connection.Request = {};
        connection.Reply = answer.Reply;
        connection.Sent = 0;
        connection.Step = Connection::Phase::Writing;
        Write(connection);
    }

    void Write(Connection &connection)
    {
        const ssize_t taken = ::send(connection.Socket, connection.Reply.constData() + connection.Sent,
                                     size_t(connection.Reply.size() - connection.Sent), MSG_NOSIGNAL);
        if (taken < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (taken <= 0) {
            Close(connection);
            return;
        }
        connection.Sent += taken;
        if (connection.Sent < connection.Reply.size())
            return;
        connection.Reply.clear();
        ::shutdown(connection.Socket, SHUT_WR);
        connection.Step = Connection::Phase::Draining;
        connection.Deadline = std::min(connection.Deadline, Clock::now() + DrainTime);
    }

    void Drain(Connection &connection)
    {
        const ssize_t got = ::recv(connection.Socket, FBuffer, sizeof FBuffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            Close(connection);
    }

    void Close(Connection &connection)
    {
        if (connection.Socket < 0)
            return;
        ::close(connection.Socket);
        connection.Socket = -1;
        Release(connection);
    }

    const QList<int> &FListening;
    const Listener::Log &FLog;
    HandlerPool FPool;
    const qsizetype FLimit;
    std::map<quint64, Connection> FConnections;  // in the order they came
    quint64 FNextId = 1;
    Room FSmallRoom{SmallRequestRoom, LightRequestSize};
    Room FBigRoom{MaxHeldBytes - SmallRequestRoom, MaxRequestSize};
    char FBuffer[65536];
};

}  // namespace

Listener::~Listener()
{
    for (const int socket : FSockets)
        ::close(socket);
}

bool Listener::Listen(const QList<quint16> &ports, QString &error)
{
    for (const quint16 port : ports) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        socklen_t size = sizeof address;
        if (socket < 0 || ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
            || ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(socket, SOMAXCONN) != 0
            || ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
            error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(QString::fromLocal8Bit(std::strerror(errno)));
            if (socket >= 0)
                ::close(socket);
            return false;
        }
        FSockets.append(socket);
        FPorts.append(ntohs(address.sin_port));
    }
    return true;
}

QList<quint16> Listener::Ports() const
{
    return FPorts;
}

bool Listener::Run(const HandlerPool::Handler &handler, const Log &log, const volatile std::sig_atomic_t &stop)
{
    ConnectionLoop loop(FSockets, handler, log);
    if (!loop.IsReady())
        return false;
    while (!stop)
        loop.Step();
    return true;
}
