#pragma once

#include <QString>
#include <QStringList>

// The lines of a text broken at CR LF, CR or LF; a break at the very end
// adds no empty line, and an empty text has no lines.
QStringList SplitTextLines(const QString &text);
