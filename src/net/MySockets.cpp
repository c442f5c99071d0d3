/*
 * Implements TCP client sockets over the platform layer: connecting to an IPv4 address, with a
 * host name resolved first, sending and receiving raw bytes, and polling for incoming data.
 * Failures are recorded in FLastError, and SocketErrorText turns that code into a message. The
 * message is shown as a warning only when the caller asks for it. Disconnect resets every field,
 * and it is called by Connect, both destructors and failed resolution.
 */
#include "net/MySockets.h"

#include "model/Logger.h"
#include "platform/AnsiCodePage.h"
#include "platform/TcpSockets.h"

#include <QThread>

namespace {

// WaitRecv sleeps in steps of this many milliseconds, so a 60000 ms wait makes 600 polls.
constexpr int WaitRecvStepMs = 100;

}  // namespace

// Codes 3 and 4 share one message. Any code without its own case gives a generic English text.
QString SocketErrorText(quint16 code)
{
    switch (code) {
    case 0: return QStringLiteral("SOCKET_OK");
    case 1: return QStringLiteral("Не могу создать ТСР-сокет!");
    case 2: return QStringLiteral("Не могу создать UDP-сокет!");
    case 3:
    case 4: return QStringLiteral("Не могу соединиться по указанному адресу!");
    case 5: return QStringLiteral("Не могу открыть TCP-сокет для входящих соединений!");
    case 505: return QStringLiteral("Не могу открыть UDP-сокет для входящих соединений!");
    case 18: return QStringLiteral("Не могу активировать TCP-сокет для входящих соединений!");
    case 6: return QStringLiteral("Не могу принять входящее соединение!");
    case 7: return QStringLiteral("Не могу определить сетевой адрес!");
    case 1829: return QStringLiteral("Не могу определить имя сокета!");
    default: return QStringLiteral("Unknown Socket Error");
    }
}

TBaseSocket::~TBaseSocket()
{
    Disconnect();
}

bool TBaseSocket::Connect(const QString &AAddr, quint16 APort, bool AShowErrMsg, TSocketType ASocketType)
{
    // The error is reset first so that GetLastError reflects only this attempt. Any earlier
    // connection is then closed.
    FLastError = SOCKET_OK;
    Disconnect();
    FSocket = platform::openTcpSocket();
    if (FSocket == platform::NoSocket) {
        FLastError = SOCKET_CREATE_TCP_ERROR;
        ShowLastError(AShowErrMsg);
        return false;
    }
    FSocketType = ASocketType;
    // Resolved into a copy, so FRemoteAddr holds the dotted address rather than the name.
    QString address = AAddr;
    if (!ResolveAddress(address, AShowErrMsg))
        return false;
    FRemoteAddr = {address, APort};
    // Only IPv4 is tried, and the address is passed as Latin-1 text.
    if (!platform::connectIPv4(FSocket, address.toLatin1(), APort)) {
        FLastError = SOCKET_CONNECT_ERROR;
        ShowLastError(AShowErrMsg);
        Disconnect();
        return false;
    }
    FConnected = true;
    FLastError = SOCKET_OK;
    return true;
}

bool TBaseSocket::Disconnect()
{
    platform::closeSocket(FSocket);
    FSocket = platform::NoSocket;
    FRemoteAddr = {};
    FConnected = false;
    FSocketType = stUnknown;
    return true;
}

int TBaseSocket::Send(const void *buffer, int length, int flags)
{
    return int(platform::sendAll(FSocket, static_cast<const char *>(buffer), length, flags));
}

int TBaseSocket::Recv(void *buffer, int length, int flags)
{
    return int(platform::receive(FSocket, static_cast<char *>(buffer), length, flags));
}

int TBaseSocket::GetDataLength() const
{
    // A negative count from the platform reads as no data.
    return qMax(platform::bytesWaiting(FSocket), 0);
}

// AFlag 1 asks about reading and 2 about writing. A readable socket with nothing waiting means the
// peer has closed, and -1 means the byte count could not be read.
int TBaseSocket::GetState(int AFlag) const
{
    const auto readiness = platform::probeReadiness(FSocket);
    if (!readiness || (!readiness->readable && !readiness->writable))
        return 0;
    if (AFlag == 1) {
        if (!readiness->readable)
            return 0;
        const int waiting = platform::bytesWaiting(FSocket);
        if (waiting < 0)
            return -1;
        return waiting == 0 ? SOCKET_STATE_CLOSED : SOCKET_STATE_READABLE;
    }
    if (AFlag == 2)
        return readiness->writable ? SOCKET_STATE_WRITABLE : 0;
    return 0;
}

// Once a close has been seen, FConnected stays false until the next Connect.
bool TBaseSocket::IsOpen()
{
    if (!FConnected)
        return false;
    if (GetState(1) == SOCKET_STATE_CLOSED) {
        FConnected = false;
        return false;
    }
    return true;
}

int TBaseSocket::WaitRecv(int ATime, int ABytes)
{
    // Bytes that came with the peer's close are reported before the close.
    for (int poll = 0; poll < ATime / WaitRecvStepMs; ++poll) {
        QThread::msleep(WaitRecvStepMs);
        if (GetDataLength() >= ABytes)
            return WAIT_RECV_OK;
        if (!IsOpen())
            return WAIT_RECV_CLOSED;
    }
    const int waiting = GetDataLength();
    if (waiting == 0)
        return WAIT_RECV_NOTHING;
    return waiting >= ABytes ? WAIT_RECV_OK : WAIT_RECV_TOO_FEW;
}

QString TBaseSocket::GetLastError() const
{
    return SocketErrorText(FLastError);
}

quint16 TBaseSocket::GetLastErrorCode() const
{
    return FLastError;
}

void TBaseSocket::ShowLastError(bool AShow) const
{
    if (AShow)
        ShowWarning(GetLastError());
}

bool TBaseSocket::IsIP(const QString &address)
{
    for (const QChar c : address) {
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

bool TBaseSocket::ResolveAddress(QString &address, bool AShowErrMsg)
{
    if (IsIP(address))
        return true;
    // The name goes to the resolver in the ANSI code page.
    const auto resolved = platform::resolveIPv4(platform::toAnsi(address));
    if (!resolved) {
        FLastError = SOCKET_RESOLVE_ERROR;
        // Closes the socket that Connect had just opened, so a failed resolution leaves the object
        // reset.
        Disconnect();
        ShowLastError(AShowErrMsg);
        return false;
    }
    address = QString::fromLatin1(*resolved);
    return true;
}

TTCPSocket::~TTCPSocket()
{
    Disconnect();
}

bool TTCPSocket::Connect(const QString &AAddr, quint16 APort, bool AShowErrMsg)
{
    return TBaseSocket::Connect(AAddr, APort, AShowErrMsg, stTCP);
}
