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

    std::uint64_t tickCount() const override { return ticks; }
    QDateTime localNow() const override { return now; }

    void advance(std::uint64_t milliseconds)
    {
        ticks += milliseconds;
        now = now.addMSecs(qint64(milliseconds));
    }

    std::uint64_t ticks = 1000000;
    QDateTime now;
};
