/*
 * Splits text into lines, treating CR, LF and CR LF each as one line end.
 */
#include "sheets/SheetsTexts.h"

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype begin = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        lines.append(text.mid(begin, i - begin));
        ++i;
        // A CR directly followed by LF is one line end: "a\r\r\nb" gives "a", "", "b".
        if (c == QLatin1Char('\r') && i < text.size() && text.at(i) == QLatin1Char('\n'))
            ++i;
        begin = i;
    }
    // A final line end adds no empty line after it, and an empty text gives no lines at all.
    if (begin < text.size())
        lines.append(text.mid(begin));
    return lines;
}
