/*
 * Helpers for plain text: trimming blanks and control characters from both ends, greedy word
 * wrapping, repeated replacement, splitting on any line break, and comparison that ignores case
 * for Latin letters only.
 */
#include "model/Common.h"

#include <QStringList>

#include <algorithm>

QString TrimControls(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Every code unit at or below the blank (controls included) is trimmed; an all-blank text
    // gives an empty one.
    while (begin < end && s.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= ' ')
        --end;
    return s.mid(begin, end - begin);
}

void WrapWords(const QString &text, int maxLen, int &lineCount, QString &result)
{
    QString words = TrimControls(text);
    words.replace(QLatin1Char(' '), QLatin1Char('\n'));
    words.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    words.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // With no blank or break inside, the text comes back as it was given, untrimmed, as one line.
    if (!words.contains(QLatin1Char('\n'))) {
        lineCount = 1;
        result = text;
        return;
    }
    const QStringList entries = words.split(QLatin1Char('\n'));
    QStringList lines{entries.first()};
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const QString candidate = lines.last() + QLatin1Char(' ') + entries.at(i);
        // Greedy: "ab cd ef" with maxLen 5 joins "ab cd" (5), then "ab cd ef" (8) is too long, so
        // "ef" starts a second line. A word longer than maxLen stays whole on a line of its own.
        if (candidate.size() > maxLen)
            lines.append(entries.at(i));
        else
            lines.last() = candidate;
    }
    lineCount = int(lines.size());
    result = TrimControls(lines.join(QStringLiteral("\r\n")));
}

QString ReplaceUntilGone(const QString &s, const QString &oldText, const QString &newText)
{
    QString result = s;
    if (oldText.isEmpty())
        return result;
    // A replacement that holds the old text would never end: replace once.
    if (newText.contains(oldText))
        return result.replace(oldText, newText);
    // Repeats until the old text is gone: "    " with "  " → " " becomes "  ", then " ".
    while (result.contains(oldText))
        result.replace(oldText, newText);
    return result;
}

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
        // CR LF is one break; a break at the very end adds no empty last line, but "a\n\nb" gives
        // "a", "", "b".
        if (c == QLatin1Char('\r') && i < text.size() && text.at(i) == QLatin1Char('\n'))
            ++i;
        begin = i;
    }
    if (begin < text.size())
        lines.append(text.mid(begin));
    return lines;
}

int CompareText(QStringView a, QStringView b)
{
    // Only a–z are folded; Cyrillic and other letters compare by code unit, and a prefix sorts
    // first.
    const auto upper = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = upper(a.at(i));
        const char16_t y = upper(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
