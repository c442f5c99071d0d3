#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace platform {

// Blocking IPv4 TCP client sockets. A socket is a file descriptor; -1 means
// "no socket" (0 is standard input and must never be closed by mistake).
inline constexpr int NoSocket = -1;

// A new blocking TCP socket, or NoSocket.
int openTcpSocket();

// Closes the socket; NoSocket is left alone.
void closeSocket(int socket);

// Dotted IPv4 text (the forms inet_aton takes) of the first IPv4 address of
// the name, or nothing when the name does not resolve.
std::optional<QByteArray> resolveIPv4(const QByteArray &hostName);

// Blocking connect to a dotted IPv4 address; false when the address is not
// one or the connection fails.
bool connectIPv4(int socket, const QByteArray &dottedAddress, quint16 port);

// Sends the whole buffer. A peer that has gone gives an error instead of a
// SIGPIPE, and sends interrupted by signals are resumed. The bytes taken, or
// -1 when the first of them could not be sent.
qint64 sendAll(int socket, const char *buffer, qint64 length, int flags);

// One receive call, resumed when a signal interrupts it; its result as is.
qint64 receive(int socket, char *buffer, qint64 length, int flags);

// Bytes waiting to be read, or -1 when the query fails.
int bytesWaiting(int socket);

// Zero-wait probe of a socket. A socket with an error or a hang-up counts as
// readable, so that reading it reveals the close.
struct Readiness {
    bool readable = false;
    bool writable = false;
};
std::optional<Readiness> probeReadiness(int socket);

}  // namespace platform
