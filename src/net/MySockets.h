#pragma once

#include <QString>
#include <QtGlobal>

// A small blocking TCP client layer for the drawing-service client: one
// connection at a time, to the service or to a proxy.

enum TSocketType { stTCP, stUDP, stUnknown };

struct TAddress {
    QString Addr;  // dotted IPv4 text
    quint16 Port = 0;
};

// Numbered errors of the layer; GetLastError gives their texts.
inline constexpr quint16 SOCKET_OK = 0;
inline constexpr quint16 SOCKET_CREATE_TCP_ERROR = 1;
inline constexpr quint16 SOCKET_CONNECT_ERROR = 3;
inline constexpr quint16 SOCKET_RESOLVE_ERROR = 7;

// Results of GetState.
inline constexpr int SOCKET_STATE_READABLE = 1;
inline constexpr int SOCKET_STATE_WRITABLE = 2;
inline constexpr int SOCKET_STATE_CLOSED = 32;

// Results of WaitRecv.
inline constexpr int WAIT_RECV_OK = 0;
inline constexpr int WAIT_RECV_NOTHING = 1;
inline constexpr int WAIT_RECV_TOO_FEW = 2;
inline constexpr int WAIT_RECV_CLOSED = 3;

// The text of a numbered error.
QString SocketErrorText(quint16 code);

class TBaseSocket {
public:
    TBaseSocket() = default;
    virtual ~TBaseSocket();
    TBaseSocket(const TBaseSocket &) = delete;
    TBaseSocket &operator=(const TBaseSocket &) = delete;

    bool Connect(const QString &AAddr, quint16 APort, bool AShowErrMsg, TSocketType ASocketType);
    bool Disconnect();

    int Send(const void *buffer, int length, int flags = 0);
    int Recv(void *buffer, int length, int flags = 0);
    int GetDataLength() const;
    int GetState(int AFlag) const;
    bool IsOpen();
    int WaitRecv(int ATime, int ABytes);

    QString GetLastError() const;
    quint16 GetLastErrorCode() const;
    void ShowLastError(bool AShow) const;

    // An empty text counts as an address too.
    static bool IsIP(const QString &address);
    // Replaces a host name by the dotted form of its first IPv4 address.
    bool ResolveAddress(QString &address, bool AShowErrMsg);

private:
    int FSocket = -1;  // -1: no socket
    bool FConnected = false;  // connected, and the peer was not seen closing
    TAddress FRemoteAddr;
    quint16 FLastError = SOCKET_OK;
    TSocketType FSocketType = stUnknown;
};

class TTCPSocket : public TBaseSocket {
public:
    ~TTCPSocket() override;
    bool Connect(const QString &AAddr, quint16 APort, bool AShowErrMsg);
};

// The facade that the drawing-service client holds.
class TMyTCPSocket {
public:
    bool Connect(const QString &AAddr, quint16 APort, bool AShowErrMsg) { return FSock.Connect(AAddr, APort, AShowErrMsg); }
    bool Disconnect() { return FSock.Disconnect(); }
    int Send(const void *buffer, int length, int flags = 0) { return FSock.Send(buffer, length, flags); }
    int Recv(void *buffer, int length, int flags = 0) { return FSock.Recv(buffer, length, flags); }
    int GetDataLength() const { return FSock.GetDataLength(); }
    int GetState(int AFlag) const { return FSock.GetState(AFlag); }
    bool IsOpen() { return FSock.IsOpen(); }
    int WaitRecv(int ATime, int ABytes) { return FSock.WaitRecv(ATime, ABytes); }
    QString GetLastError() const { return FSock.GetLastError(); }
    quint16 GetLastErrorCode() const { return FSock.GetLastErrorCode(); }
    void ShowLastError(bool AShow) const { FSock.ShowLastError(AShow); }

private:
    TTCPSocket FSock;
};
