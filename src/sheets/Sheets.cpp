/*
 * Fills one TSheets from a compressed reply. The body is inflated, converted from the ANSI code
 * page and split into lines, and the lines are read section by section into mark, metal and
 * fastener records, which are then grouped and merged. FReadLine is the cursor that the section
 * readers share and advance through FSLCommon. After the parse the read lines are cut away and the
 * duplicate-mark report is appended. FSheets and FDrawings hold raw pointers into FMarks, so
 * ClearAll empties all three together.
 */
#include "sheets/Sheets.h"

#include "model/Common.h"
#include "platform/AnsiCodePage.h"
#include "sheets/SheetsTexts.h"

#include <algorithm>

TSheets::TSheets() = default;

// ClearAll leaves the title elements alone, because MakeDrawingTitles rebuilds them for each
// drawing, so they are emptied separately here.
TSheets::~TSheets()
{
    ClearAll();
    ClearTitleElements();
}

bool TSheets::GetIncomingData(const QByteArray &Data)
{
    // Earlier data is dropped before anything else, so a reply that fails to inflate or gives no
    // lines leaves the object empty.
    ClearAll();
    QByteArray text;
    if (!DecompressStream(Data, text))
        return false;
    // An empty inflated text gives no lines and so returns false.
    FSLCommon = SplitTextLines(platform::fromAnsi(text));
    if (FSLCommon.isEmpty())
        return false;
    ParseIncomingData();
    return true;
}

void TSheets::ParseIncomingData()
{
    // The sections are read in order from the top: marks, metal, fasteners, each ending at a "-"
    // line.
    FReadLine = 0;
    QStringList duplicateReport;

    ParseMarks();
    // Grouping runs only when at least one mark was read. CheckDuplicateMarks needs FillSheets and
    // SortSheetsMarks first, because it compares neighbours within each sorted index group. The
    // titles need FillDrawings first.
    if (CalcMarks()) {
        FillSheets();
        SortSheetsMarks();
        duplicateReport = CheckDuplicateMarks();
        FillDrawings();
        MakeDrawingTitles();
        SortDrawings();
        SortDrawingsMarks();
    }

    ParseMetals();
    if (CalcMetals()) {
        MergeMetals();
        SortMetals();
    }

    // ParseMetizes is false when no line remains after the metal section, so a text cut short
    // there gives no fastener records and no merge.
    if (ParseMetizes() && CalcMetizes())
        MergeMetizes();

    // The report is kept apart until the end, so that a text cut short never
    // reads report lines as data of a later section.
    FSLCommon.remove(0, FReadLine);
    // FReadLine is reset so that it indexes the shortened list. For example, 10 lines all read
    // leave only the report.
    FReadLine = 0;
    FSLCommon += duplicateReport;
}

void TSheets::ClearAll()
{
    FSLCommon.clear();
    FReadLine = 0;
    ClearSheets();
    ClearDrawings();
    ClearMarks();
    ClearMetals();
    ClearMetizes();
    // The totals are summed by FillDrawings, MergeMetals and MergeMetizes; until then they read as
    // zero.
    FAllDrawingsWeight = 0;
    FAllMetalsWeight = 0;
    FAllMetizesWeight = 0;
}

void TSheets::ClearTitleElements()
{
    FTitleElements.clear();
}

void TSheets::ClearMarks()
{
    FMarks.clear();
}

void TSheets::ClearSheets()
{
    FSheets.clear();
}

void TSheets::ClearDrawings()
{
    FDrawings.clear();
}

void TSheets::ClearMetals()
{
    FMetals.clear();
}

void TSheets::ClearMetizes()
{
    FMetizes.clear();
}

QString TSheets::AllDrawingsWeight() const
{
    return FloatToStrComma(FAllDrawingsWeight);
}

QString TSheets::AllMetalsWeight() const
{
    return FloatToStrComma(FAllMetalsWeight);
}

QString TSheets::AllMetizesWeight() const
{
    return FloatToStrComma(FAllMetizesWeight);
}

namespace {

// Linear search with std::find_if over the owned list, comparing the text that keyOf takes from
// each record. The result is the raw pointer held by the list's unique_ptr and stays valid only
// until that list is cleared.
template <class List, class KeyOf>
auto FindFirst(const List &list, const QString &text, KeyOf keyOf) -> decltype(list.front().get())
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto &item) { return keyOf(*item) == text; });
    return found == list.end() ? nullptr : found->get();
}

}  // namespace

Sheets::PDrawing TSheets::GetDrawingByNumber(const QString &text) const
{
    return FindFirst(FDrawings, text, [](const Sheets::TDrawing &drawing) { return drawing.NumberSt; });
}

Sheets::PSheet TSheets::GetSheetByIndex(const QString &text) const
{
    return FindFirst(FSheets, text, [](const Sheets::TSheet &sheet) { return sheet.Index; });
}
