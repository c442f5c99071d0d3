/*
 * Builds three tab-separated text tables from the specification: one row per entry of FMarks,
 * FMetals or FMetizes. Each row is a list of fields, every one followed by a TAB, and the rows are
 * joined by CR LF. Any entry whose weight FloatToStrBlank returns as empty text gets no row. Free
 * text goes through TextField first, so a row always has the same number of columns.
 */
#include "model/Specification2.h"

#include "model/Common.h"

#include <QStringList>

namespace {

// A text of the document as one field: a TAB or a line break inside it would
// split the line and shift every later field, so they go as blanks.
QString TextField(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

QString FieldsLine(const QStringList &fields)
{
    QString line;
    for (const QString &field : fields)
        line += field + QLatin1Char('\t');
    return line;
}

QString JoinedLines(const QStringList &lines)
{
    // CR LF goes only between rows, with none after the last one. A list with no rows gives empty
    // text.
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

QString TSpecification::Sheets_GetMarksList() const
{
    QStringList lines;
    for (const auto &mark : FMarks) {
        const QString weight = FloatToStrBlank(mark->Weight());
        if (weight.isEmpty())
            continue;  // weighs nothing
        // The drawing's number and note are repeated on every mark row, so each row carries them
        // by itself.
        lines.append(FieldsLine({TextField(mark->Name), QString::number(mark->Count()), TextField(mark->Description),
                                 weight, FloatToStrBlank(mark->CommonWeight()), TextField(mark->Note),
                                 TextField(FDrawingNumber), TextField(FDrawingNote)}));
    }
    return JoinedLines(lines);
}

QString TSpecification::Sheets_GetMetal() const
{
    QStringList lines;
    for (const auto &metal : FMetals) {
        const QString weight = FloatToStrBlank(metal->Weight);
        if (weight.isEmpty())
            continue;
        lines.append(FieldsLine({QString::number(metal->Kind), TextField(metal->ProfileName), TextField(metal->GOST),
                                 weight, TextField(metal->Steel.Name), TextField(metal->Steel.Info)}));
    }
    return JoinedLines(lines);
}

QString TSpecification::Sheets_GetMetizes() const
{
    QStringList lines;
    for (const auto &metiz : FMetizes) {
        const QString weight = FloatToStrBlank(metiz->Weight);
        if (weight.isEmpty())
            continue;
        lines.append(FieldsLine({TextField(metiz->Name), TextField(metiz->GOST), QString::number(metiz->Count), weight,
                                 TextField(metiz->Steel.Name), TextField(metiz->Steel.Info)}));
    }
    return JoinedLines(lines);
}
