/*
 * Reads the three sections of the sheets text from FSLCommon, starting at FReadLine: marks, metal
 * and fasteners, each ending at a line that is exactly "-". A line becomes a record only when its
 * TAB count equals the section's field count. The fields are stored as text first; the Calc
 * methods then read numbers from them and rewrite their decimal points to commas. Each section
 * reader leaves FReadLine on its "-" line, so the next parser starts by skipping it.
 */
#include "sheets/Sheets.h"
#include "sheets/SheetsTexts.h"

#include "model/Common.h"
#include "model/Logger.h"

namespace {

const QString SectionEnd = QStringLiteral("-");
constexpr qsizetype MarkFieldCount = 8;
constexpr qsizetype MetalFieldCount = 6;
constexpr qsizetype MetizFieldCount = 6;

// Every TAB ends a field; what follows the last TAB is not a field.
QStringList SplitFields(const QString &line)
{
    // The piece after the last TAB is dropped: "a\tb\t" splits into "a", "b", "" and keeps "a",
    // "b". A line with n TABs therefore gives n fields.
    QStringList fields = line.split(QLatin1Char('\t'));
    fields.removeLast();
    for (QString &field : fields)
        field = TrimControls(field);
    return fields;
}

}  // namespace

QList<QStringList> TSheets::ReadSectionRows(qsizetype fieldCount)
{
    QList<QStringList> rows;
    bool skippedLine = false;
    // The loop stops on the section end without passing it, or at the end of the text. Lines with
    // another TAB count are dropped, so a section of only such lines gives no rows.
    for (; FReadLine < FSLCommon.size() && FSLCommon.at(FReadLine) != SectionEnd; ++FReadLine) {
        const QString &line = FSLCommon.at(FReadLine);
        if (line.count(QLatin1Char('\t')) == fieldCount)
            rows.append(SplitFields(line));
        else
            skippedLine = true;
    }
    // One box per section: a damaged reply must not bury the user in boxes.
    if (skippedLine)
        ShowWarning(QStringLiteral("Парсинг входящих данных - Количество текстовых полей отлично от заданного!"));
    return rows;
}

void TSheets::SkipLine()
{
    // The guard keeps FReadLine at the list size when a text that is cut short leaves nothing to
    // skip.
    if (FReadLine < FSLCommon.size())
        ++FReadLine;
}

void TSheets::ParseMarks()
{
    for (const QStringList &f : ReadSectionRows(MarkFieldCount)) {
        auto mark = std::make_unique<Sheets::TMarkSample>();
        // f holds exactly MarkFieldCount entries, because only lines with that many TABs become
        // rows.
        mark->TextData = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
        FMarks.push_back(std::move(mark));
    }
}

void TSheets::ParseMetals()
{
    SkipLine();  // the end of the marks
    for (const QStringList &f : ReadSectionRows(MetalFieldCount)) {
        auto metal = std::make_unique<Sheets::TMetalSample>();
        // The last two fields form the steel: its name, then its info.
        metal->TextData = {f[0], f[1], f[2], f[3], {f[4], f[5]}};
        FMetals.push_back(std::move(metal));
    }
}

bool TSheets::ParseMetizes()
{
    SkipLine();  // the end of the metal
    // With no line left after the metal section there is no fastener section, and the false result
    // keeps CalcMetizes and MergeMetizes from running.
    if (FReadLine >= FSLCommon.size())
        return false;
    for (const QStringList &f : ReadSectionRows(MetizFieldCount)) {
        auto metiz = std::make_unique<Sheets::TMetizSample>();
        // The total weight is left empty here, because CalcMetizes computes it.
        metiz->TextData = {f[0], f[1], f[2], f[3], QString(), {f[4], f[5]}};
        FMetizes.push_back(std::move(metiz));
    }
    SkipLine();  // the end of the fasteners
    return true;
}

bool TSheets::CalcMarks()
{
    for (const auto &mark : FMarks) {
        Sheets::TMarkSampleTextData &text = mark->TextData;
        Sheets::TMarkSampleCalcData &calc = mark->CalcData;
        // The numbers are read before the texts are rewritten below, where "12.5" becomes "12,5".
        calc.Index = GetNamePrefix(text.Number);
        calc.Number = quint32(GetNameNumber(text.Number));
        calc.Count = quint32(StrToIntSafe(text.Count));
        calc.Weight = StrToFloatSafe(text.Weight);
        calc.CommonWeight = StrToFloatSafe(text.CommonWeight);
        calc.DrawingNumber = quint32(GetNameNumber(text.DrawingNumber));
        calc.HiddenInTitle = false;
        text.Weight = WithCommaSeparator(text.Weight);
        text.CommonWeight = WithCommaSeparator(text.CommonWeight);
    }
    // True when there are marks to group.
    return !FMarks.empty();
}

bool TSheets::CalcMetals()
{
    for (const auto &metal : FMetals) {
        metal->CalcData.Kind = quint8(StrToIntSafe(metal->TextData.Kind));
        metal->CalcData.Weight = StrToFloatSafe(metal->TextData.Weight);
        metal->TextData.Weight = WithCommaSeparator(metal->TextData.Weight);
    }
    return !FMetals.empty();
}

bool TSheets::CalcMetizes()
{
    for (const auto &metiz : FMetizes) {
        Sheets::TMetizSampleCalcData &calc = metiz->CalcData;
        calc.Count = StrToIntSafe(metiz->TextData.Count);
        calc.Weight = StrToFloatSafe(metiz->TextData.Weight);
        // For example, count 4 and piece weight 0.25 give a total of 1, stored as a comma text.
        calc.CommonWeight = calc.Count * calc.Weight;
        metiz->TextData.CommonWeight = WithCommaSeparator(FloatToStrBlank(calc.CommonWeight));
        metiz->TextData.Weight = WithCommaSeparator(metiz->TextData.Weight);
    }
    return !FMetizes.empty();
}
