/*
 * Thin wrappers over the POSIX calls for blocking IPv4 TCP clients. Each retries or completes what
 * a signal interrupted with EINTR, so that callers see a result or a real error. resolveIPv4 gives
 * dotted text, which connectIPv4 parses back with inet_aton.
 */
#include "platform/TcpSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

int openTcpSocket()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return socket < 0 ? NoSocket : socket;
}

void closeSocket(int socket)
{
    if (socket != NoSocket)
        ::close(socket);
}

std::optional<QByteArray> resolveIPv4(const QByteArray &hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    // Only the first result in getaddrinfo's order is used.
    if (::getaddrinfo(hostName.constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    const bool written = ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    if (!written)
        return std::nullopt;
    return QByteArray(text);
}

namespace {

// A connect that a signal interrupted goes on in the background; its outcome
// is known once the socket becomes writable.
bool finishInterruptedConnect(int socket)
{
    pollfd entry{socket, POLLOUT, 0};
    int ready;
    do {
        // The wait has no timeout; it lasts until the connection is made or fails.
        ready = ::poll(&entry, 1, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready != 1)
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    // SO_ERROR holds the outcome of the connect; zero means that it is connected.
    return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

}  // namespace

bool connectIPv4(int socket, const QByteArray &dottedAddress, quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_aton(dottedAddress.constData(), &address.sin_addr) == 0)
        return false;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return true;
    // The connect is not called again, because it goes on in the background; the code waits for
    // its outcome instead.
    return errno == EINTR && finishInterruptedConnect(socket);
}

qint64 sendAll(int socket, const char *buffer, qint64 length, int flags)
{
    qint64 sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL is added to the caller's flags, so a gone peer gives EPIPE.
        const ssize_t taken = ::send(socket, buffer + sent, size_t(length - sent), flags | MSG_NOSIGNAL);
        if (taken < 0) {
            if (errno == EINTR)
                continue;
            // A partial count is kept: 100 of 300 bytes sent and then an error gives 100.
            return sent > 0 ? sent : -1;
        }
        sent += taken;
    }
    return sent;
}

qint64 receive(int socket, char *buffer, qint64 length, int flags)
{
    ssize_t received;
    do {
        // Zero means that the peer closed in order; -1 is an error other than EINTR.
        received = ::recv(socket, buffer, size_t(length), flags);
    } while (received < 0 && errno == EINTR);
    return received;
}

int bytesWaiting(int socket)
{
    int count = 0;
    return ::ioctl(socket, FIONREAD, &count) == 0 ? count : -1;
}

std::optional<Readiness> probeReadiness(int socket)
{
    pollfd entry{socket, POLLIN | POLLOUT, 0};
    int ready;
    do {
        // A timeout of zero makes this a probe, not a wait.
        ready = ::poll(&entry, 1, 0);
    } while (ready < 0 && errno == EINTR);
    // POLLNVAL: the descriptor is not open.
    if (ready < 0 || (entry.revents & POLLNVAL))
        return std::nullopt;
    Readiness readiness;
    readiness.readable = entry.revents & (POLLIN | POLLHUP | POLLERR);
    readiness.writable = entry.revents & POLLOUT;
    return readiness;
}

}  // namespace platform
