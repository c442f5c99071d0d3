#pragma once

#include <QString>

#include <csignal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGHUP and SIGINT, which would end the process on the spot, told
// to the thread that makes this object instead, through its events, so that
// the program can end through its own close. A signal that was ignored when
// this was made (nohup, a background job of a shell) stays ignored. One at
// a time; the dispositions before come back when it goes.
class StopSignals {
public:
    // received: once for every signal that came, with its number (SIGTERM, ...).
    explicit StopSignals(std::function<void(int signalNumber)> received);
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    void readReceived();

    std::function<void(int)> received;
    int readEnd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<std::pair<int, struct sigaction>> replaced;
};

// The signal's name as the shell gives it ("SIGTERM").
QString stopSignalName(int signalNumber);

}  // namespace platform
