#pragma once

#include "HandlerPool.h"

#include <QList>
#include <QString>

#include <csignal>
#include <functional>

// Serves HTTP requests on 127.0.0.1 to many clients at once: one thread
// waits on every connection, reads each whole request (bounded in size and,
// from the moment of connecting to the end of the reply, in time), has a
// HandlerPool answer it, sends the reply and closes the connection. A client
// that is slow or idle holds back no one but itself.
class Listener {
public:
    // Called on the waiting thread with the outcome of every request answered.
    using Log = std::function<void(const QByteArray &outcome)>;

    Listener() = default;
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Binds every port (0: a free one). False with the reason in error.
    bool Listen(const QList<quint16> &ports, QString &error);
    // The ports bound, in the order given.
    QList<quint16> Ports() const;

    // Runs until stop becomes non-zero; the handler runs on the pool's
    // threads. False when it cannot run at all.
    bool Run(const HandlerPool::Handler &handler, const Log &log, const volatile std::sig_atomic_t &stop);

private:
    QList<int> FSockets;
    QList<quint16> FPorts;
};
