/*
 * Turns the stop signals into bytes on a non-blocking pipe: the handler writes each signal's
 * number, and a notifier on the read end lets the object's thread drain them and call the callback
 * once per byte. The handler can reach only the file-scope write end, so the assert allows one
 * object at a time.
 */
#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Written by the handler, which may run on any thread between any two
// instructions: a pipe is all it may touch.
volatile sig_atomic_t writeEnd = -1;

void handleStop(int signalNumber)
{
    // Kept and put back so that the interrupted code still sees its own errno.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a stop.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> received) : received(std::move(received))
{
    Q_ASSERT(writeEnd < 0);
    int ends[2];
    // Non-blocking so that a full pipe fails the handler's write instead of blocking it.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("No pipe for the stop signals, which end the program at once: %s", strerror(errno));
        // No handler is installed then, so the signals keep their earlier effect.
        return;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { readReceived(); });

    struct sigaction stop {};
    stop.sa_handler = handleStop;
    sigemptyset(&stop.sa_mask);
    // Slow system calls that a stop interrupts resume instead of failing with EINTR.
    stop.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction before {};
        if (::sigaction(signalNumber, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        // Only signals really replaced are kept, and only those are restored later.
        if (::sigaction(signalNumber, &stop, nullptr) == 0)
            replaced.emplace_back(signalNumber, before);
    }
}

StopSignals::~StopSignals()
{
    for (const auto &[signalNumber, before] : replaced)
        ::sigaction(signalNumber, &before, nullptr);
    if (readEnd < 0)
        return;
    notifier.reset();
    const int end = writeEnd;
    // Cleared before the close, so that a late handler writes to -1, not to a reused descriptor.
    writeEnd = -1;
    ::close(end);
    ::close(readEnd);
}

void StopSignals::readReceived()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    // Reads until the pipe is empty (EAGAIN), e.g. 20 queued bytes as 16, then 4.
    while ((count = ::read(readEnd, numbers, sizeof numbers)) > 0) {
        for (ssize_t index = 0; index < count; ++index)
            received(numbers[index]);
    }
}

QString stopSignalName(int signalNumber)
{
    // sigabbrev_np gives the name without the prefix: 15 gives "TERM".
    return QStringLiteral("SIG") + QString::fromLatin1(::sigabbrev_np(signalNumber));
}

}  // namespace platform
