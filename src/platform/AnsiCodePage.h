#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The ANSI code page of texts handed to the drawing service and of plain
// data files: windows-1251. A character it lacks becomes "?".
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);
// The text in the code page; none when a character is missing from it.
std::optional<QByteArray> toAnsiExactly(const QString &text);

// The bytes of a text read from outside: in the encoding that their
// byte-order mark names (every leading mark dropped), else in the ANSI code
// page.
QString fromAnsiUnlessBom(const QByteArray &bytes);

}  // namespace platform
