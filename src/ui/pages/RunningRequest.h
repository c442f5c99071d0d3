#pragma once

#include <functional>
#include <memory>

class QObject;

// One output request of the main window. For its life RequestRunning is set,
// so that log lines reach the request log, and user input to the windows is
// refused: the document must not change, no second request may start and the
// window must not close while the exchange uses them. Boxes that the request
// shows take input as usual; the windows still repaint, move and show the log.
class TRunningRequest {
public:
    TRunningRequest();
    ~TRunningRequest();
    TRunningRequest(const TRunningRequest &) = delete;
    TRunningRequest &operator=(const TRunningRequest &) = delete;

    // Runs the exchange on a thread of its own while the window thread goes
    // on with its events, and returns when it has ended. What it throws is
    // thrown again here.
    void RunExchange(const std::function<void()> &exchange);

private:
    std::unique_ptr<QObject> FInputRefusal;
};
