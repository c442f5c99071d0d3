#pragma once

#include "model/Common.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// What the benches that measure one size per process share: timing by
// medians, the process's memory, the line of figures a child process hands
// its parent, and the numbers of the tables.
namespace bench {

inline QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

[[noreturn]] inline void Fail(const QString &what)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << what << Qt::endl;
    std::exit(1);
}

inline void Expect(bool condition, const QString &what)
{
    if (!condition)
        Fail(what);
}

inline int PositiveSize(const QString &text)
{
    const int size = StrToIntSafe(text);
    if (size < 1)
        Fail(QStringLiteral("not a positive number: %1").arg(text));
    return size;
}

// The number after an option, taken out of the arguments; the fallback when
// the option is not there.
inline int TakeNumberOption(QStringList &arguments, const QString &option, int fallback)
{
    const qsizetype at = arguments.indexOf(option);
    if (at < 0)
        return fallback;
    const int value = PositiveSize(arguments.value(at + 1));
    arguments.remove(at, 2);
    return value;
}

// ---- Timing ----

struct TRunPlan {
    int MinRuns;
    qint64 BudgetNs;  // keep repeating while the runs took less
    int MaxRuns;
};

inline constexpr TRunPlan MedianPlan{5, 1000000000, 200};
inline constexpr TRunPlan OncePlan{1, 0, 1};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double MsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of repeated runs of a step that times itself (from a moment
// inside it that its caller cannot reach): timed gives its milliseconds.
// The steps after and before each run (checking it, putting the state
// back, preparing the next) are not timed.
inline double MedianOfMs(const TRunPlan &plan, const std::function<double()> &timed,
                         const std::function<void()> &restore = [] {}, const std::function<void()> &prepare = [] {})
{
    std::vector<double> runs;
    QElapsedTimer total;
    total.start();
    while (int(runs.size()) < plan.MinRuns || (total.nsecsElapsed() < plan.BudgetNs && int(runs.size()) < plan.MaxRuns)) {
        prepare();
        runs.push_back(timed());
        restore();
    }
    return Median(std::move(runs));
}

// The median of repeated runs of the timed step, from its start to its end.
inline double MedianMs(const TRunPlan &plan, const std::function<void()> &timed,
                       const std::function<void()> &restore = [] {}, const std::function<void()> &prepare = [] {})
{
    return MedianOfMs(
        plan,
        [&timed] {
            QElapsedTimer timer;
            timer.start();
            timed();
            return MsSince(timer);
        },
        restore, prepare);
}

// ---- Memory ----

// The peak resident set of this process so far.
inline double PeakResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return StrToFloatSafe(QString::fromLatin1(line.mid(6)).remove(QLatin1String("kB")).trimmed()) / 1024;
    }
    return 0;
}

// The bytes the allocator has handed out and not had back (main arena: the
// undo history is made on the main thread).
inline double HeapInUseBytes()
{
#ifdef __GLIBC__
    return double(mallinfo2().uordblks);
#else
    return 0;
#endif
}

// The time to fill memory the process has never had, per MB. On a virtual
// machine each new page may cost far more than its filling.
inline double FreshMemoryMsPerMb()
{
    constexpr qsizetype megabytes = 16;
    QElapsedTimer timer;
    timer.start();
    const QByteArray block(megabytes * 1048576, '\1');
    return MsSince(timer) / megabytes;
}

// Freed memory stays with the process, so that steps are timed alike however
// the allocator would hand pages back and forth.
inline void KeepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1048576);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
}

// ---- The figures a child process hands over ----

template <class Figures>
struct TField {
    const char *Key;
    double Figures::*Value;
};

inline constexpr char FiguresTag[] = "figures";

template <class Figures>
QString FiguresLine(const Figures &figures, std::span<const TField<Figures>> fields)
{
    QStringList parts{QString::fromLatin1(FiguresTag)};
    for (const TField<Figures> &field : fields)
        parts << QString::fromLatin1(field.Key) + QLatin1Char('=') + FloatToStrDot(figures.*field.Value);
    return parts.join(QLatin1Char(' '));
}

template <class Figures>
std::optional<Figures> ParseFiguresLine(const QString &line, std::span<const TField<Figures>> fields)
{
    const QStringList parts = line.trimmed().split(QLatin1Char(' '));
    if (parts.value(0) != QLatin1String(FiguresTag) || parts.size() != 1 + qsizetype(fields.size()))
        return std::nullopt;
    Figures figures;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString prefix = QString::fromLatin1(fields[i].Key) + QLatin1Char('=');
        double value = 0;
        if (!parts[qsizetype(i) + 1].startsWith(prefix) || !ParseFloat(parts[qsizetype(i) + 1].mid(prefix.size()), value))
            return std::nullopt;
        figures.*fields[i].Value = value;
    }
    return figures;
}

// Each figure the median of those of several runs.
template <class Figures>
Figures MedianFigures(const std::vector<Figures> &runs, std::span<const TField<Figures>> fields)
{
    Figures median;
    for (const TField<Figures> &field : fields) {
        std::vector<double> values;
        for (const Figures &run : runs)
            values.push_back(run.*field.Value);
        median.*field.Value = Median(std::move(values));
    }
    return median;
}

// Runs this program again with the arguments and reads the figures it prints.
template <class Figures>
Figures MeasureInChild(const QStringList &arguments, std::span<const TField<Figures>> fields)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        Fail(QStringLiteral("the run with %1 failed").arg(arguments.join(QLatin1Char(' '))));
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (const auto figures = ParseFiguresLine<Figures>(line, fields))
            return *figures;
    }
    Fail(QStringLiteral("the run with %1 gave no figures").arg(arguments.join(QLatin1Char(' '))));
}

// ---- Numbers in the tables ----

inline QString Fixed(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

inline QString Thousands(double value)
{
    QString digits = QString::number(qint64(value));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

inline QString Verdict(bool holds)
{
    return holds ? QStringLiteral("holds") : QStringLiteral("MISSED");
}

}  // namespace bench
