#include "HandlerPool.h"

#include <QMutexLocker>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Decrypting and drawing are the work; more threads than cores gain nothing.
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
    FThreads.setMaxThreadCount(qBound(MinThreads, QThread::idealThreadCount(), MaxThreads));
}

HandlerPool::~HandlerPool()
{
    FThreads.clear();
    FThreads.waitForDone();
    if (FWakeRead >= 0) {
        ::close(FWakeRead);
        ::close(FWakeWrite);
    }
}

void HandlerPool::Submit(quint64 connection, QByteArray request)
{
    FThreads.start([this, connection, request = std::move(request)] {
        Answer answer = FHandler(request);
        {
            const QMutexLocker lock(&FMutex);
            FAnswers.emplace_back(connection, std::move(answer));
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
