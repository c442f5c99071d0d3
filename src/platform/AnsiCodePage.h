#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The ANSI code page of texts handed to the drawing service and of plain
// data files: windows-1251. A character it lacks becomes "?".
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);

// The bytes of a text read from outside: in the encoding that their
// byte-order mark names (every leading mark dropped), else in the ANSI code
// page.
QString fromAnsiUnlessBom(const QByteArray &bytes);

}  // namespace platform
