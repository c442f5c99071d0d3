/*
 * Writes the specification as an HTML page through THTMLTables, with the same tables in the same
 * order as the drawing. The page is recalculated and cleared on every call. Marks, metals and
 * metizes whose amounts fall below HTMLNegligibleAmount are left out, and a mark that is hidden is
 * left out too.
 */
#include "model/Logger.h"
#include "model/Specification2.h"
#include "output/HTMLTables.h"

namespace {

bool IsMarkShown(const TMark &mark)
{
    return mark.Weight() >= HTMLNegligibleAmount && !mark.IsHidden();
}

}  // namespace

void TSpecification::DrawSpecificationHTML(QByteArray &stream, const TOutputOptions &options)
{
    if (FMarks.empty())
        return;
    // The builder's class lives here, outside the model, so it is made on first use.
    if (!FHTMLTables)
        FHTMLTables = TOwned<THTMLTables>(new THTMLTables(*this), [](THTMLTables *tables) { delete tables; });
    THTMLTables &html = *FHTMLTables;

    WriteLog(QStringLiteral("Обсчет данных"));
    Calculate(options.Calculation);
    // The builder is cleared and configured before HTML_Begin, so each call writes a fresh page.
    html.Clear();
    html.SetOptions(options);
    html.HTML_Begin();

    WriteLog(QStringLiteral("Создание основной таблицы спецификации"));
    html.Spec_Begin();
    html.Spec_AddHeader();
    for (const auto &mark : FMarks)
        if (IsMarkShown(*mark))
            html.Spec_AddMark(*mark);
    html.Spec_End();

    WriteLog(QStringLiteral("Создание итоговой таблицы с марками"));
    html.Marks_Begin();
    html.Marks_AddHeader();
    for (const auto &mark : FMarks)
        if (IsMarkShown(*mark))
            html.Marks_AddMark(*mark);
    for (const auto &mark : FMarks)
        if (IsMarkShown(*mark) && !mark->PseudoMarkCountList().isEmpty())
            html.Marks_AddPseudoMark(*mark);
    html.Marks_End(FCommonWeight);

    WriteLog(QStringLiteral("Создание итоговой таблицы с выборкой металла"));
    html.Metals_Begin();
    html.Metals_AddHeader();
    for (const auto &metal : FMetals)
        if (metal->Weight >= HTMLNegligibleAmount)
            html.Metals_AddMetal(*metal);
    html.Metals_End(FCommonMetalWeight, FCommonWeldWeight);

    if (!FMetizes.empty()) {
        WriteLog(QStringLiteral("Создание итоговой таблицы с выборкой метизов"));
        html.Metizes_Begin();
        html.Metizes_AddHeader();
        // Here metizes are filtered by their Weight, not by their common weight.
        for (const auto &metiz : FMetizes)
            if (metiz->Weight >= HTMLNegligibleAmount)
                html.Metizes_AddMetiz(*metiz);
        html.Metizes_End(FCommonMetizWeight);
    }

    // The finished page is written into the stream only here, at the end.
    html.HTML_End(stream);
}
