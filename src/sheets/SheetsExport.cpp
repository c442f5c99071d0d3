/*
 * Turns each record kind into the column texts its list shows, using the texts as parsing and
 * merging left them. Such rows are then joined into tab-separated lines for export.
 */
#include "sheets/SheetsExport.h"

#include "model/Common.h"

QStringList DrawingsListRow(const Sheets::TDrawing &drawing)
{
    return {drawing.NumberSt, drawing.Title, drawing.WeightSt, drawing.Note};
}

QStringList SheetsListRow(const Sheets::TSheet &sheet)
{
    return {sheet.Index, sheet.CommonWeightSt, QString()};
}

QStringList MarkListRow(const Sheets::TMarkSample &mark)
{
    const Sheets::TMarkSampleTextData &text = mark.TextData;
    // The drawing note is not a column of the mark list; the mark's own note comes last.
    return {text.Number, text.Count, text.Description, text.Weight, text.CommonWeight, text.DrawingNumber, text.Note};
}

QStringList MetalListRow(const Sheets::TMetalSample &metal)
{
    const Sheets::TMetalSampleTextData &text = metal.TextData;
    return {text.ProfileName, text.GOST, text.Weight, text.Steel.Name, text.Steel.Info};
}

QStringList MetizListRow(const Sheets::TMetizSample &metiz)
{
    const Sheets::TMetizSampleTextData &text = metiz.TextData;
    return {text.Name, text.GOST, text.Weight, text.Count, text.CommonWeight, text.Steel.Name, text.Steel.Info};
}

QStringList ListItemsToLines(const QList<QStringList> &rows)
{
    QStringList lines;
    if (rows.isEmpty())
        return lines;
    for (const QStringList &row : rows) {
        QString line;
        for (const QString &column : row)
            line += column + QLatin1Char('\t');
        // The TAB appended after the last column is trimmed here, so {"A", "", ""} gives "A\t\t\t"
        // and then "A".
        lines.append(TrimControls(line));
    }
    lines.append(QString());
    return lines;
}

void AddKindSymbols(QStringList &lines, const TSheets::TOwnedList<Sheets::TMetalSample> &metals)
{
    // Stops at the shorter of the two lists, so the empty line that ListItemsToLines appends at
    // the end gets no symbol.
    for (qsizetype i = 0; i < lines.size() && size_t(i) < metals.size(); ++i)
        lines[i].prepend(GetProfileKindSymbol(metals[size_t(i)]->CalcData.Kind));
}
