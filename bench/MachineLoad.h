#pragma once

#include <QFile>
#include <QString>

// The machine's load average over the last minute: on a shared machine it
// says how far the times can be trusted.
inline QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().split(' ').value(0))
                                          : QStringLiteral("unknown");
}
