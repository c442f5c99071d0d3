/*
 * Builds a request text in three sections, each closed by a "-" line, with CR LF line ends, and
 * encodes it in the ANSI code page.
 */
#include "sheets/SheetsRequestText.h"

#include "platform/AnsiCodePage.h"

QByteArray SheetsRequestText(const QStringList &marksResults, const QStringList &metalResults,
                             const QStringList &metizResults)
{
    const QString lineEnd = QStringLiteral("\r\n");
    const QString sectionEnd = QStringLiteral("-\r\n");
    QString text;
    for (const QString &result : marksResults)
        text += result + lineEnd;
    text += sectionEnd;
    for (const QString &result : metalResults)
        text += result + lineEnd;
    text += sectionEnd;
    for (const QString &result : metizResults)
        if (!result.isEmpty())
            text += result + lineEnd;
    text += sectionEnd;
    return platform::toAnsi(text);
}
