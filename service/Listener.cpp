#include "Listener.h"

#include "RequestHandler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr qsizetype MaxHeadSize = 16 * 1024;
// A client that stalls gives up its turn after this.
constexpr auto RequestTimeout = std::chrono::seconds(30);
constexpr int PollStepMs = 200;

using Clock = std::chrono::steady_clock;

// Waits for the events in steps, so that a stop request is seen soon.
bool WaitFor(int socket, short events, Clock::time_point deadline, const volatile std::sig_atomic_t &stop)
{
    while (!stop && Clock::now() < deadline) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, PollStepMs);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

// The length the head names; -1 when absent or no number.
qsizetype ContentLength(const QByteArray &head)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qlonglong length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 ? qsizetype(length) : -1;
    }
    return -1;
}

enum class ReadResult { Complete, Malformed, TooLarge, Failed };

ReadResult ReadRequest(int peer, Clock::time_point deadline, const volatile std::sig_atomic_t &stop,
                       QByteArray &request)
{
    char buffer[65536];
    qsizetype wanted = -1;  // whole size, once the head is known
    while (wanted < 0 || request.size() < wanted) {
        if (!WaitFor(peer, POLLIN, deadline, stop))
            return ReadResult::Failed;
        const qsizetype room = wanted < 0 ? qsizetype(sizeof buffer) : qMin<qsizetype>(sizeof buffer, wanted - request.size());
        const ssize_t got = ::recv(peer, buffer, size_t(room), 0);
        if (got <= 0)
            return ReadResult::Failed;
        request.append(buffer, got);
        if (wanted < 0) {
            const qsizetype headEnd = request.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                if (request.size() > MaxHeadSize)
                    return ReadResult::TooLarge;
                continue;
            }
            const qsizetype length = ContentLength(request.left(headEnd));
            if (length < 0)
                return ReadResult::Malformed;
            if (length > MaxRequestSize - headEnd - 4)
                return ReadResult::TooLarge;
            wanted = headEnd + 4 + length;
        }
    }
    return request.size() == wanted ? ReadResult::Complete : ReadResult::Failed;
}

void SendAll(int peer, const QByteArray &bytes, Clock::time_point deadline, const volatile std::sig_atomic_t &stop)
{
    qsizetype sent = 0;
    while (sent < bytes.size() && WaitFor(peer, POLLOUT, deadline, stop)) {
        const ssize_t taken = ::send(peer, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (taken <= 0)
            return;
        sent += taken;
    }
}

// Reads and drops what the client still sends, so that closing does not
// reset the connection before it has read the reply.
void Drain(int peer, const volatile std::sig_atomic_t &stop)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
    char buffer[65536];
    while (WaitFor(peer, POLLIN, deadline, stop) && ::recv(peer, buffer, sizeof buffer, 0) > 0) {
    }
}

}  // namespace

Listener::~Listener()
{
    for (const int socket : FSockets)
        ::close(socket);
}

bool Listener::Listen(const QList<quint16> &ports, QString &error)
{
    for (const quint16 port : ports) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        socklen_t size = sizeof address;
        if (socket < 0 || ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
            || ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(socket, 8) != 0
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

void Listener::Run(const Handler &handler, const volatile std::sig_atomic_t &stop)
{
    QList<pollfd> entries;
    for (const int socket : FSockets)
        entries.append(pollfd{socket, POLLIN, 0});
    while (!stop) {
        const int ready = ::poll(entries.data(), nfds_t(entries.size()), PollStepMs);
        if (ready <= 0)
            continue;
        for (pollfd &entry : entries) {
            if (!(entry.revents & POLLIN))
                continue;
            const int peer = ::accept4(entry.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                continue;
            Serve(peer, handler, stop);
            ::close(peer);
        }
    }
}

void Listener::Serve(int peer, const Handler &handler, const volatile std::sig_atomic_t &stop)
{
    const Clock::time_point deadline = Clock::now() + RequestTimeout;
    QByteArray request;
    QByteArray reply;
    switch (ReadRequest(peer, deadline, stop, request)) {
    case ReadResult::Complete:
    case ReadResult::Malformed:  // the handler answers it as damaged
        reply = handler(request);
        break;
    case ReadResult::TooLarge:
        reply = TooLargeReply();
        break;
    case ReadResult::Failed:
        return;
    }
    SendAll(peer, reply, deadline, stop);
    ::shutdown(peer, SHUT_WR);
    Drain(peer, stop);
}
