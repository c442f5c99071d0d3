/*
 * Gives the installed clock or, when none is installed, a system clock. The system clock's tick
 * count is the milliseconds since its first use through clock(). setClock swaps the pointer with
 * no locking.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { timer.start(); }
    std::uint64_t tickCount() const override { return static_cast<std::uint64_t>(timer.elapsed()); }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer timer;
};

const Clock *installed = nullptr;

}  // namespace

const Clock &clock()
{
    static const SystemClock systemClock;
    return installed ? *installed : systemClock;
}

void setClock(const Clock *replacement)
{
    installed = replacement;
}

}  // namespace platform
