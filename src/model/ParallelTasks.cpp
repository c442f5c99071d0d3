#include "model/ParallelTasks.h"

#include "platform/ProcessorLoad.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Shared with the pool threads, which may pick a run up after the caller
// has returned: they then find no task left and touch nothing else.
struct TRun {
    TRun(int count, const std::function<void(int)> &task)
        : Count(count), Task(task), Errors(size_t(count))
    {
    }

    void Work()
    {
        for (int i = Next.fetch_add(1); i < Count; i = Next.fetch_add(1)) {
            try {
                Task(i);
            } catch (...) {
                Errors[size_t(i)] = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(Mutex);
            if (++Done == Count)
                AllDone.notify_all();
        }
    }

    const int Count;
    const std::function<void(int)> Task;
    std::atomic<int> Next{0};
    std::vector<std::exception_ptr> Errors;  // each written by its task only
    std::mutex Mutex;
    std::condition_variable AllDone;
    int Done = 0;
};

// One thread, so that background tasks neither hold up the pool that
// RunTasks uses nor contend with one another. Its end waits for them.
struct TBackgroundPool : QThreadPool {
    TBackgroundPool() { setMaxThreadCount(1); }
};

}  // namespace

int TaskThreadCount()
{
    // Threads beyond the idle processors would wait for one, and the caller
    // for them: on a busy machine the work stays on the caller.
    const int idle = platform::idleProcessorCount(QThread::idealThreadCount());
    return std::clamp(1 + idle, 1, std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
}

void RunTasks(int count, const std::function<void(int)> &task)
{
    if (count <= 0)
        return;
    const auto run = std::make_shared<TRun>(count, task);
    const int helpers = count > 1 ? std::min(count, TaskThreadCount()) - 1 : 0;
    for (int i = 0; i < helpers; ++i)
        QThreadPool::globalInstance()->start([run] { run->Work(); });
    run->Work();
    {
        std::unique_lock<std::mutex> lock(run->Mutex);
        run->AllDone.wait(lock, [&run] { return run->Done == run->Count; });
    }
    for (const std::exception_ptr &error : run->Errors)
        if (error)
            std::rethrow_exception(error);
}

void RunInBackground(std::function<void()> task)
{
    static TBackgroundPool background;
    if (TaskThreadCount() > 1)
        background.start(std::move(task));
    else
        task();
}
