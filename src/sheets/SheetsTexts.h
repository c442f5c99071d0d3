#pragma once

#include <QString>
#include <QStringList>

// The lines of a text: each ends at CR LF, CR or LF; a break at the very end
// adds no empty line, and an empty text has no lines.
QStringList SplitTextLines(const QString &text);

// A number text of the sheets text as the sheet lists show it.
inline QString WithCommaSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}
