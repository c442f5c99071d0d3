#pragma once

#include <QString>

namespace platform {

// The processors that no thread waits for right now: the count given less
// the threads ready to run, this one included, as the system's load file
// reports them ("0.50 0.40 0.30 2/190 4711": two). All but this thread's
// own when the file cannot be read.
int idleProcessorCount(int processors);

// Reads the load from this file instead (empty: the system's again), so
// that tests can make a busy machine look idle and the other way round.
void setProcessorLoadFile(const QString &path);

}  // namespace platform
