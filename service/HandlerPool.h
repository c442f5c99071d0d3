#pragma once

#include <QByteArray>
#include <QMutex>
#include <QThreadPool>

#include <functional>
#include <utility>
#include <vector>

// What the service answers to one request, and a line for its own log.
struct Answer {
    QByteArray Reply;
    QByteArray Outcome;
};

// Runs the request handler on a few threads of its own, so that a request
// that takes long to answer holds back no one else. The event loop hands
// requests in and collects the answers when the wake descriptor turns
// readable.
class HandlerPool {
public:
    using Handler = std::function<Answer(const QByteArray &request)>;

    explicit HandlerPool(Handler handler);
    // Drops the requests not started yet and waits for the running ones.
    ~HandlerPool();
    HandlerPool(const HandlerPool &) = delete;
    HandlerPool &operator=(const HandlerPool &) = delete;

    // False when the wake pipe could not be made.
    bool IsReady() const { return FWakeRead >= 0; }
    int WakeDescriptor() const { return FWakeRead; }

    void Submit(quint64 connection, QByteArray request);
    // The answers ready so far, each with its connection.
    std::vector<std::pair<quint64, Answer>> TakeAnswers();

private:
    Handler FHandler;
    int FWakeRead = -1;
    int FWakeWrite = -1;
    QMutex FMutex;
    std::vector<std::pair<quint64, Answer>> FAnswers;
    QThreadPool FThreads;
};
