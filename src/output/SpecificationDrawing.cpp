/*
 * Builds the drawn specification. It recalculates the model, then feeds a TDrawing (made on first
 * use and cleared on every call) with the main table of mark blocks and the table of marks
 * required to make, including pseudo-mark rows. It adds the metal sample table and, when there are
 * metizes, the metizes table. Finally it lays the tables out and writes the drawing into the
 * stream. The IsShown filter applies to every mark-based table.
 */
#include "model/Specification2.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "output/Drawing.h"

namespace {

// Marks that are hidden or weigh under 1e-6 are left out of every table.
bool IsShown(const TMark &mark)
{
    return mark.Weight() >= 1e-6 && !mark.IsHidden();
}

std::unique_ptr<TDataForProfilesTable> MetalRow(const TMetal &metal, bool byProfile)
{
    auto row = std::make_unique<TDataForProfilesTable>();
    row->ProfilePicture = metal.Kind;
    row->Captions[0] = metal.ProfileName;
    // With sampling by profile, caption 1 holds the standard and caption 2 is blank; otherwise
    // they hold the steel name and the steel info.
    row->Captions[1] = byProfile ? metal.GOST : metal.Steel.Name;
    row->Captions[2] = byProfile ? QString() : metal.Steel.Info;
    row->Captions[3] = FloatToStrDot(metal.Weight);
    if (metal.Kind == ProfileKind::BentOneFlange || metal.Kind == ProfileKind::BentTwoFlanges)
        row->Captions[4] = QStringLiteral("Гн.");
    return row;
}

std::unique_ptr<TMetizDataForMetizesTable> MetizRow(const TMetiz &metiz)
{
    auto row = std::make_unique<TMetizDataForMetizesTable>();
    row->Captions = {metiz.Name,
                     metiz.GOST,
                     QString::number(metiz.Count),
                     FloatToStrDot(metiz.Weight),
                     FloatToStrDot(metiz.CommonWeight),
                     QString(metiz.Note).replace(QLatin1Char('|'), QStringLiteral(", "))};
    return row;
}

}  // namespace

// For a mark enumerated from another mark, adds a row for each enumerated position whose two
// counts are exchanged in that mark. For example, T 2, N 1 here against T 1, N 2 there adds a row;
// equal counts such as 1 and 1 never do. The row holds only the name and the counts.
void TSpecification::Marks_GetInfoForDrawing_CrossTNPositions(PMark mark, TMarkDataForSpecificationTable *data) const
{
    if (!mark || !data || mark->EnumerationMarkName().isEmpty())
        return;
    const TMark *source = Marks_GetMarkByName(mark->EnumerationMarkName());
    if (!source)
        return;
    for (const auto &markPosition : mark->PositionsList()) {
        if (!markPosition->IsEnumerated)
            continue;
        const TMarkPosition *sourcePosition = source->GetMarkPositionbyName(markPosition->Name);
        if (!sourcePosition)
            continue;
        // The source holds the position with its two counts exchanged.
        if (markPosition->Count_N == sourcePosition->Count_T && sourcePosition->Count_N == markPosition->Count_T &&
            markPosition->Count_T != markPosition->Count_N) {
            TMarkPositionDataForDrawing row;
            row.Captions[0] = markPosition->Name;
            row.Captions[1] = IntToStrBlank(markPosition->Count_T);
            row.Captions[2] = IntToStrBlank(markPosition->Count_N);
            data->Positions.push_back(row);
            // Each added row raises the position count that the block's row count depends on.
            ++data->CountPositions;
        }
    }
}

void TSpecification::DrawSpecification(QByteArray &stream, const TOutputOptions &options)
{
    if (FMarks.empty())
        return;
    WriteLog(QStringLiteral("Обсчет данных"));
    Calculate(options.Calculation);

    // The drawing object is reused across calls, so Clear resets it before each run.
    if (!FDrawing)
        FDrawing = MakeOwned<TDrawing>();
    TDrawing &drawing = *FDrawing;
    drawing.Clear();
    drawing.SetOptions(options);
    // The italic option passes 15 in place of 0 for the style's slant argument.
    drawing.Spec_AddTextStyle(QStringLiteral("MyStyle"), 0, 1, 0.7, options.EnableItalicFont ? 15 : 0, 0, 0,
                              QStringLiteral("romand.shx"), QString());

    WriteLog(QStringLiteral("Создание основной таблицы спецификации"));
    drawing.Spec_AddHeader();
    for (const auto &mark : FMarks) {
        if (!IsShown(*mark))
            continue;
        std::unique_ptr<TMarkDataForSpecificationTable> data = mark->GetInfoForSpecificationTable(options);
        // A mark without data stops the whole drawing after the warning, and the stream gets
        // nothing.
        if (!data) {
            ShowWarning(QStringLiteral("Не могу получить данные для отрисовки марки ") + mark->Name);
            return;
        }
        // Every mark gets the same overall weld ratio, times 100, with a percent sign.
        if (options.WANMode)
            data->MarkWeldPercent = QStringLiteral(" ") + FloatToStrDot(FCommonWeldRatio * 100) + QStringLiteral("%");
        Marks_GetInfoForDrawing_CrossTNPositions(mark.get(), data.get());
        drawing.Spec_AddMark(std::move(data));
    }

    WriteLog(QStringLiteral("Создание итоговой таблицы с марками"));
    drawing.Marks_AddHeader();
    for (const auto &mark : FMarks)
        if (IsShown(*mark))
            drawing.Marks_AddMark(mark->GetInfoForRequiredToMakeTable());
    for (const auto &mark : FMarks) {
        if (!IsShown(*mark) || mark->PseudoMarkCountList().isEmpty())
            continue;
        // A '|'-separated list yields one row per entry, named after the mark: "A|B" for mark K
        // gives rows K-1 with A and K-2 with B.
        const QStringList counts = SplitTextLines(mark->PseudoMarkCountList().replace(QLatin1Char('|'), QStringLiteral("\r\n")));
        for (qsizetype k = 0; k < counts.size(); ++k) {
            auto row = std::make_unique<TMarkDataForRequiredToMakeTable>();
            row->Captions = {mark->Name + QLatin1Char('-') + QString::number(k + 1), counts.at(k),
                             QStringLiteral("-"), QStringLiteral("-")};
            drawing.Marks_AddMark(std::move(row));
        }
    }
    // Two blank rows come before the bottom row with the overall weight.
    for (int i = 0; i < 2; ++i)
        drawing.Marks_AddMark(std::make_unique<TMarkDataForRequiredToMakeTable>());
    drawing.Common_AddBottom(1, FCommonWeight);
    drawing.Marks_Container();
    drawing.Common_AddEmptyRow();

    WriteLog(QStringLiteral("Создание итоговой таблицы с выборкой металла"));
    drawing.Metals_AddHeader();
    for (const auto &metal : FMetals)
        if (metal->Weight >= 1e-6)
            drawing.Metals_AddProfile(MetalRow(*metal, options.Calculation.MetalSampleByProfile));
    // The metal sample always ends with two rows after the metals: a blank row, then either the
    // weld row or a second blank.
    drawing.Metals_AddProfile(std::make_unique<TDataForProfilesTable>());
    if (FCommonWeldWeight > 1e-6) {
        auto weldRow = std::make_unique<TDataForProfilesTable>();
        // The weld caption is chosen by language, counting from 1.
        weldRow->Captions[0] = WeldCaption[std::size_t(drawing.Language() - 1)];
        weldRow->Captions[3] = FloatToStrDot(FCommonWeldWeight);
        drawing.Metals_AddProfile(std::move(weldRow));
    } else {
        drawing.Metals_AddProfile(std::make_unique<TDataForProfilesTable>());
    }
    drawing.Common_AddBottom(2, FCommonMetalWeight + FCommonWeldWeight);

    if (!FMetizes.empty()) {
        WriteLog(QStringLiteral("Создание итоговой таблицы с выборкой метизов"));
        drawing.Metizes_AddHeader();
        for (const auto &metiz : FMetizes)
            if (metiz->CommonWeight >= 1e-6)
                drawing.Metizes_AddMetiz(MetizRow(*metiz));
        for (int i = 0; i < 2; ++i)
            drawing.Metizes_AddMetiz(std::make_unique<TMetizDataForMetizesTable>());
        drawing.Common_AddBottom(3, RoundValue(FCommonMetizWeight, -2));
    }

    WriteLog(QStringLiteral("Обработка таблиц"));
    // Layout runs only after every table is complete, because it depends on all of their heights.
    drawing.ProcessAllData();
    WriteLog(QStringLiteral("Размещение таблиц"));
    drawing.Draw(stream);
}
