/*
 * Builds sheet-data replies for the sheet-list tests. The line helpers make TAB-terminated rows
 * for marks, metal and fasteners. SheetsText joins these rows into three sections, each closed by
 * a "-" line. CompressedReply turns that text into the compressed bytes that ShowSheets takes, and
 * MarkNames reads mark numbers back from a parsed list.
 */
#pragma once

#include "model/Common.h"
#include "platform/AnsiCodePage.h"
#include "sheets/Sheets.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Builders of sheet-data replies for the sheet-list tests.
namespace fixtures {

// One data line: every field followed by a TAB.
inline QString SheetsLine(const QStringList &fields)
{
    QString line;
    // Every field gets a TAB after it, the last one too, so {"a", "b"} gives "a\tb\t". An empty
    // list gives an empty line.
    for (const QString &field : fields)
        line += field + QLatin1Char('\t');
    return line;
}

inline QString MarkLine(const QString &name, const QString &drawing, const QString &commonWeight = QStringLiteral("1"),
                        const QString &description = QStringLiteral("Балка"))
{
    // The common weight fills the fourth and the fifth field. The eighth field is the drawing's
    // note, so drawing "2" gets "Примечание 2". The sixth field, left empty here, is the column
    // that the mark lists show as the mark's note.
    return SheetsLine({name, QStringLiteral("1"), description, commonWeight, commonWeight, QString(), drawing,
                       QStringLiteral("Примечание ") + drawing});
}

inline QString MetalLine(const QString &kind, const QString &profile, const QString &weight,
                         const QString &steel = QStringLiteral("C245"))
{
    return SheetsLine({kind, profile, QStringLiteral("ГОСТ 8509-93"), weight, steel, QStringLiteral("ГОСТ 27772-88")});
}

inline QString MetizLine(const QString &name, const QString &count, const QString &weight,
                         const QString &gost = QStringLiteral("ГОСТ 7798-70"))
{
    return SheetsLine({name, gost, count, weight, QStringLiteral("5.8"), QString()});
}

// The three sections, each closed by "-", lines ended by CR LF.
inline QString SheetsText(const QStringList &marks, const QStringList &metals = {}, const QStringList &metizes = {})
{
    QString text;
    // The "-" line is written even for an empty section, so SheetsText({}) still yields "-\r\n"
    // three times.
    for (const QStringList *section : {&marks, &metals, &metizes}) {
        for (const QString &line : *section)
            text += line + QStringLiteral("\r\n");
        text += QStringLiteral("-\r\n");
    }
    return text;
}

inline QByteArray CompressedReply(const QString &text)
{
    QByteArray body;
    // The text goes through platform::toAnsi before CompressStream, so the Cyrillic fields reach
    // the reader in that code page.
    CompressStream(platform::toAnsi(text), body);
    return body;
}

inline QStringList MarkNames(const Sheets::TMarkList &marks)
{
    QStringList names;
    // The mark numbers come out in list order, so tests can compare them as they are.
    for (Sheets::PMarkSample mark : marks)
        names << mark->TextData.Number;
    return names;
}

}  // namespace fixtures
