#pragma once

#include <QDateTime>
#include <cstdint>

namespace platform {

// The millisecond tick counter and the local clock. Everything that depends
// on time asks here, so that tests can put in a clock of their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t tickCount() const = 0;  // milliseconds, monotonic
    virtual QDateTime localNow() const = 0;
};

// The clock in use; the system clock unless a test installed another.
const Clock &clock();

// Installs a clock (nullptr restores the system clock). The caller keeps
// ownership and must keep it alive while it is installed.
void setClock(const Clock *replacement);

}  // namespace platform
