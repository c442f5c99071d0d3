/*
 * Groups the parsed marks twice. FillSheets sorts FMarks by index and cuts it into runs of one
 * index; FillDrawings sorts it by drawing number text and cuts it into drawings. Both keep raw
 * pointers into FMarks and sum each mark's CommonWeight into its group. Since FillDrawings sorts
 * FMarks again, FMarks ends up in drawing order, while each group keeps its own pointer list. Each
 * group's list is then sorted by mark number, which is what CheckDuplicateMarks relies on.
 */
#include "sheets/Sheets.h"

#include "model/Common.h"

#include <algorithm>

// Every order here is stable: items with equal keys keep their order.

namespace {

void SortByMarkNumber(Sheets::TMarkList &marks)
{
    std::stable_sort(marks.begin(), marks.end(), [](Sheets::PMarkSample a, Sheets::PMarkSample b) {
        return a->CalcData.Number < b->CalcData.Number;
    });
}

}  // namespace

void TSheets::SortMarksByIndex()
{
    std::stable_sort(FMarks.begin(), FMarks.end(),
                     [](const auto &a, const auto &b) { return a->CalcData.Index < b->CalcData.Index; });
}

void TSheets::SortMarksByDrawingNumber()
{
    // This compares the drawing number text, not the number read from it, so "10" sorts before
    // "9". SortDrawings puts the drawings into numeric order afterwards.
    std::stable_sort(FMarks.begin(), FMarks.end(), [](const auto &a, const auto &b) {
        return a->TextData.DrawingNumber < b->TextData.DrawingNumber;
    });
}

void TSheets::FillSheets()
{
    SortMarksByIndex();
    for (const auto &mark : FMarks) {
        // A new group starts wherever the index changes. This gives exactly one group per index
        // only because FMarks was sorted by index just before.
        if (FSheets.empty() || FSheets.back()->Index != mark->CalcData.Index) {
            auto sheet = std::make_unique<Sheets::TSheet>();
            sheet->Index = mark->CalcData.Index;
            FSheets.push_back(std::move(sheet));
        }
        Sheets::TSheet &sheet = *FSheets.back();
        sheet.MarksList.push_back(mark.get());
        sheet.CommonWeight += mark->CalcData.CommonWeight;
    }
    for (const auto &sheet : FSheets)
        sheet->CommonWeightSt = FloatToStrComma(sheet->CommonWeight);
}

void TSheets::SortSheetsMarks()
{
    for (const auto &sheet : FSheets)
        SortByMarkNumber(sheet->MarksList);
}

QStringList TSheets::CheckDuplicateMarks() const
{
    QStringList report;
    for (const auto &sheet : FSheets) {
        const Sheets::TMarkList &marks = sheet->MarksList;
        // Only neighbours are compared, so a repeated name is reported where the sort by number
        // placed its copies side by side. Each adjacent equal pair gives one line, so three copies
        // give two lines.
        for (size_t i = 1; i < marks.size(); ++i) {
            const Sheets::TMarkSampleTextData &first = marks[i - 1]->TextData;
            const Sheets::TMarkSampleTextData &second = marks[i]->TextData;
            if (first.Number == second.Number)
                report.append(QStringLiteral("Марка ") + first.Number + QStringLiteral(" встречается в чертежах ")
                              + first.DrawingNumber + QStringLiteral(" и ") + second.DrawingNumber
                              + QStringLiteral("!"));
        }
    }
    return report;
}

void TSheets::FillDrawings()
{
    SortMarksByDrawingNumber();
    for (const auto &mark : FMarks) {
        // Drawings are split by their exact text, so "01" and "1" become separate drawings even
        // though both read as number 1.
        if (FDrawings.empty() || FDrawings.back()->NumberSt != mark->TextData.DrawingNumber) {
            auto drawing = std::make_unique<Sheets::TDrawing>();
            drawing->NumberSt = mark->TextData.DrawingNumber;
            drawing->Number = quint32(GetNameNumber(drawing->NumberSt));
            drawing->Note = mark->TextData.DrawingNote;
            FDrawings.push_back(std::move(drawing));
        }
        Sheets::TDrawing &drawing = *FDrawings.back();
        drawing.MarksList.push_back(mark.get());
        drawing.Weight += mark->CalcData.CommonWeight;
    }
    FAllDrawingsWeight = 0;
    for (const auto &drawing : FDrawings) {
        drawing->WeightSt = FloatToStrComma(drawing->Weight);
        FAllDrawingsWeight += drawing->Weight;
    }
}

void TSheets::SortDrawings()
{
    // The sort is stable, so drawings with equal numbers, such as "01" and "1", keep the text
    // order that FillDrawings gave them.
    std::stable_sort(FDrawings.begin(), FDrawings.end(),
                     [](const auto &a, const auto &b) { return a->Number < b->Number; });
}

void TSheets::SortDrawingsMarks()
{
    for (const auto &drawing : FDrawings)
        SortByMarkNumber(drawing->MarksList);
}
