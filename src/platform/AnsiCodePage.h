#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The ANSI code page of texts handed to the drawing service and of plain
// data files: windows-1251. A character it lacks becomes "?".
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);

}  // namespace platform
