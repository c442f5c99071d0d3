/*
 * Formats the local clock's current date as year-month-day and its time as hours:minutes:seconds,
 * optionally with milliseconds.
 */
#include "model/Common.h"

#include "platform/Clock.h"

namespace {

QString dateText(const QDate &date)
{
    return QString::number(date.year()) + QLatin1Char('-') + TwoDigits(date.month()) + QLatin1Char('-')
           + TwoDigits(date.day());
}

QString timeText(const QTime &time)
{
    return TwoDigits(time.hour()) + QLatin1Char(':') + TwoDigits(time.minute()) + QLatin1Char(':')
           + TwoDigits(time.second());
}

QString timeTextMs(const QTime &time)
{
    return timeText(time) + QLatin1Char('.') + QString::number(time.msec());
}

}  // namespace

QString TwoDigits(int n)
{
    // Pads one-digit values: 7 gives "07", 12 gives "12".
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

QString GetDateStr()
{
    return dateText(platform::clock().localNow().date());
}

QString GetTimeStr()
{
    return timeText(platform::clock().localNow().time());
}

QString GetTimeStrMs()
{
    return timeTextMs(platform::clock().localNow().time());
}

QString GetDateTimeStr()
{
    // Read once, so the date and the time part come from the same instant, even across midnight.
    const QDateTime now = platform::clock().localNow();
    return dateText(now.date()) + QLatin1Char(' ') + timeTextMs(now.time());
}
