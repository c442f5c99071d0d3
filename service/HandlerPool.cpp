#include "HandlerPool.h"

#include <QMutexLocker>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Decrypting and drawing are the work; more threads than cores gain nothing.
// Big requests get at most half of the cores, so small ones always find one.
constexpr int MinThreads = 2;
constexpr int MaxThreads = 4;

}  // namespace

HandlerPool::HandlerPool(Handler handler)
    : FHandler(std::move(handler))
{
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        FWakeRead = ends[0];
        FWakeWrite = ends[1];
    }
    const int cores = QThread::idealThreadCount();
    FLightThreads.setMaxThreadCount(qBound(MinThreads, cores, MaxThreads));
    FHeavyThreads.setMaxThreadCount(qBound(1, cores / 2, MaxThreads));
}

HandlerPool::~HandlerPool()
{
    // Light work may hand requests on to the heavy lane, never back.
    FLightThreads.clear();
    FLightThreads.waitForDone();
    FHeavyThreads.clear();
    FHeavyThreads.waitForDone();
    if (FWakeRead >= 0) {
        ::close(FWakeRead);
        ::close(FWakeWrite);
    }
}

void HandlerPool::Submit(quint64 connection, QByteArray request)
{
    const Lane lane = request.size() <= LightRequestSize ? Lane::Light : Lane::Heavy;
    Start(lane, connection, std::move(request));
}

void HandlerPool::Start(Lane lane, quint64 connection, QByteArray request)
{
    QThreadPool &threads = lane == Lane::Light ? FLightThreads : FHeavyThreads;
    threads.start([this, lane, connection, request = std::move(request)]() mutable {
        std::optional<Answer> answer = FHandler(request, lane);
        if (!answer && lane == Lane::Light) {
            Start(Lane::Heavy, connection, std::move(request));
            return;
        }
        {
            const QMutexLocker lock(&FMutex);
            FAnswers.emplace_back(connection, std::move(answer).value_or(Answer{}));
        }
        // A full pipe already wakes the loop.
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(FWakeWrite, &wake, 1);
    });
}

std::vector<std::pair<quint64, Answer>> HandlerPool::TakeAnswers()
{
    char drained[256];
    while (::read(FWakeRead, drained, sizeof drained) > 0) {
    }
    const QMutexLocker lock(&FMutex);
    return std::exchange(FAnswers, {});
}
