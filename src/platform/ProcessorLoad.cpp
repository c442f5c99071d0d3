/*
 * Counts idle processors from the runnable-thread figure in the load file. A caller can replace
 * the file's path, and an empty path restores /proc/loadavg.
 */
#include "platform/ProcessorLoad.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>

namespace platform {

namespace {

QString loadFile = QStringLiteral("/proc/loadavg");

// The threads ready to run, 0 when the file does not say.
int runnableThreads()
{
    QFile file(loadFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArrayList fields = file.read(256).split(' ');
    bool ok = false;
    const int runnable = fields.size() > 3 ? fields[3].split('/').value(0).toInt(&ok) : 0;
    return ok && runnable > 0 ? runnable : 0;
}

}  // namespace

int idleProcessorCount(int processors)
{
    const int runnable = runnableThreads();
    // A load that cannot be read counts as 1 runnable thread. For example, 8 processors with a
    // fourth field of 3/512 give 5 idle, and an unknown load gives 7.
    return std::max(0, processors - (runnable > 0 ? runnable : 1));
}

void setProcessorLoadFile(const QString &path)
{
    loadFile = path.isEmpty() ? QStringLiteral("/proc/loadavg") : path;
}

}  // namespace platform
