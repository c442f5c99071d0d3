#pragma once

#include "platform/Clock.h"

// A clock that tests move by hand; installed for the life of the object.
class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(const QDateTime &start = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7, 45)))
        : now(start)
    {
        platform::setClock(this);
    }
    ~FixedClock() override { platform::setClock(nullptr); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    // Each reading of the tick counter moves it by stepPerReading first: every
    // step then seems to take that long, as on a large document.
    std::uint64_t tickCount() const override { return ticks += stepPerReading; }
    QDateTime localNow() const override { return now; }

    void advance(std::uint64_t milliseconds)
    {
        ticks += milliseconds;
        now = now.addMSecs(qint64(milliseconds));
    }

    mutable std::uint64_t ticks = 1000000;
    std::uint64_t stepPerReading = 0;
    QDateTime now;
};
