#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <csignal>
#include <functional>

// Largest request the stand-in reads (head and body).
inline constexpr qsizetype MaxRequestSize = qsizetype(48) * 1024 * 1024;

// Serves HTTP requests on 127.0.0.1, one at a time: reads each whole request
// (bounded in size and time), hands it to the handler, sends the reply and
// closes the connection.
class Listener {
public:
    using Handler = std::function<QByteArray(const QByteArray &request)>;

    Listener() = default;
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Binds every port (0: a free one). False with the reason in error.
    bool Listen(const QList<quint16> &ports, QString &error);
    // The ports bound, in the order given.
    QList<quint16> Ports() const;

    // Runs until stop becomes non-zero.
    void Run(const Handler &handler, const volatile std::sig_atomic_t &stop);

private:
    void Serve(int peer, const Handler &handler, const volatile std::sig_atomic_t &stop);

    QList<int> FSockets;
    QList<quint16> FPorts;
};
