#include "sheets/Sheets.h"

#include "model/Common.h"

#include <QHash>

#include <algorithm>

namespace {

using Sheets::PMarkSample;
using Sheets::TTitleElement;

// Numbers ascend among neighbours of one index; marks of different indexes
// never pass each other, so each run of one index is sorted on its own.
void SortTitleElementMarks(TTitleElement &element)
{
    auto &marks = element.MarksList;
    for (auto runBegin = marks.begin(); runBegin != marks.end();) {
        const auto runEnd = std::find_if(runBegin, marks.end(), [&](PMarkSample mark) {
            return mark->CalcData.Index != (*runBegin)->CalcData.Index;
        });
        std::stable_sort(runBegin, runEnd,
                         [](PMarkSample a, PMarkSample b) { return a->CalcData.Number < b->CalcData.Number; });
        runBegin = runEnd;
    }
}

// A member between two of its index whose numbers are 2 apart is inside a
// range, so the title writes the range with "-".
void HideInnerRangeMarks(TTitleElement &element)
{
    const auto &marks = element.MarksList;
    for (size_t i = 0; i + 2 < marks.size(); ++i) {
        const Sheets::TMarkSampleCalcData &first = marks[i]->CalcData;
        const Sheets::TMarkSampleCalcData &third = marks[i + 2]->CalcData;
        if (first.Index == third.Index && qint64(third.Number) - qint64(first.Number) == 2)
            marks[i + 1]->CalcData.HiddenInTitle = true;
    }
}

void MakeTitleText(TTitleElement &element)
{
    QString text = element.GroupName + QLatin1Char(' ');
    const auto &marks = element.MarksList;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i]->CalcData.HiddenInTitle) {
            text += QLatin1Char('-');
            continue;
        }
        text += QLatin1Char(' ') + marks[i]->TextData.Number;
        if (i + 1 < marks.size())
            text += QStringLiteral(", ");
    }
    text += QStringLiteral(". ");
    text = ReplaceUntilGone(text, QStringLiteral("--"), QStringLiteral("-"));
    text.replace(QStringLiteral(", -"), QStringLiteral("-"));
    text.replace(QStringLiteral("- "), QStringLiteral("-"));
    element.TitleText = text;
}

}  // namespace

void TSheets::MakeDrawingTitles()
{
    for (const auto &drawing : FDrawings) {
        ClearTitleElements();
        // Elements come in the order in which their descriptions first occur.
        QHash<QString, TTitleElement *> elementByDescription;
        for (PMarkSample mark : drawing->MarksList) {
            TTitleElement *&element = elementByDescription[mark->TextData.Description];
            if (!element) {
                FTitleElements.push_back(std::make_unique<TTitleElement>());
                element = FTitleElements.back().get();
                element->GroupName = mark->TextData.Description;
            }
            element->MarksList.push_back(mark);
        }

        QString title;
        for (const auto &element : FTitleElements) {
            SortTitleElementMarks(*element);
            HideInnerRangeMarks(*element);
            MakeTitleText(*element);
            title += element->TitleText;
        }
        title = ReplaceUntilGone(TrimControls(title), QStringLiteral("  "), QStringLiteral(" "));
        title.chop(1);  // the closing point
        drawing->Title = title;
    }
}
