#pragma once

// A listener on 127.0.0.1 for socket and exchange tests. It accepts one
// client and runs a script on the accepted connection in its own thread; the
// destructor waits for the script and closes everything it opened.

#include <QByteArray>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

class LoopbackServer {
public:
    // listening false: the port is bound but refuses connections.
    explicit LoopbackServer(bool listening = true)
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size);
        boundPort = ntohs(address.sin_port);
        if (listening)
            ::listen(listener, 1);
    }

    ~LoopbackServer()
    {
        if (worker.joinable())
            worker.join();
        if (peer >= 0)
            ::close(peer);
        ::close(listener);
    }

    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    quint16 port() const { return boundPort; }

    // Accepts one client (waiting at most 10 s) and runs the script with the
    // accepted socket. The script may close it with closePeer.
    void serve(std::function<void(LoopbackServer &server)> script)
    {
        worker = std::thread([this, script = std::move(script)] {
            pollfd entry{listener, POLLIN, 0};
            if (::poll(&entry, 1, 10000) != 1)
                return;
            peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer >= 0)
                script(*this);
        });
    }

    // Waits until the script has ended.
    void finish()
    {
        if (worker.joinable())
            worker.join();
    }

    // ---- For scripts ----
    void send(const QByteArray &bytes) const
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t taken = ::send(peer, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (taken <= 0)
                return;
            sent += taken;
        }
    }

    // Reads until count bytes came or the client closed.
    QByteArray receive(qsizetype count) const
    {
        QByteArray bytes;
        char buffer[65536];
        while (bytes.size() < count) {
            const ssize_t got = ::recv(peer, buffer, size_t(qMin<qsizetype>(sizeof buffer, count - bytes.size())), 0);
            if (got <= 0)
                break;
            bytes.append(buffer, got);
        }
        return bytes;
    }

    void closePeer()
    {
        ::close(peer);
        peer = -1;
    }

private:
    int listener = -1;
    int peer = -1;
    quint16 boundPort = 0;
    std::thread worker;
};
