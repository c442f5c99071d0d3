#pragma once

#include <QByteArray>
#include <QMutex>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What the service answers to one request, and a line for its own log.
struct Answer {
    QByteArray Reply;
    QByteArray Outcome;
};

// The threads a request is handled on. Light threads take only requests
// small on the wire and in their data, so that a small request never waits
// behind big ones; the rest go to the heavy threads.
enum class Lane { Light, Heavy };

// Requests up to this size start in the light lane.
inline constexpr qsizetype LightRequestSize = 64 * 1024;
// The inflated data a request of the light lane may have; one with more is
// handed on to the heavy lane.
inline constexpr qsizetype LightDataSize = 256 * 1024;

// Runs the request handler on threads of its own, so that a request that
// takes long to answer holds back no one else. The event loop hands requests
// in and collects the answers when the wake descriptor turns readable.
class HandlerPool {
public:
    // No answer: the request is too big for the light lane. The heavy lane
    // always gets one.
    using Handler = std::function<std::optional<Answer>(const QByteArray &request, Lane lane)>;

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
    void Start(Lane lane, quint64 connection, QByteArray request);

    Handler FHandler;
    int FWakeRead = -1;
    int FWakeWrite = -1;
    QMutex FMutex;
    std::vector<std::pair<quint64, Answer>> FAnswers;
    QThreadPool FLightThreads;
    QThreadPool FHeavyThreads;
};
