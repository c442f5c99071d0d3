/*
 * Creates, clears and configures the drawing and appends the fixed-height items of each table to
 * their list. Each builder copies a constant fixed part from DrawingConstants.cpp into a fresh
 * record and hands it to AppendItem. The copy lets later moves and caption changes touch only the
 * item.
 */
#include "output/Drawing.h"

#include "model/Common.h"

TDrawing::TDrawing() = default;

TDrawing::~TDrawing()
{
    Clear();
}

void TDrawing::Clear()
{
    FreeItems(FSpecification);
    FreeItems(FTotals);
    FreeItems(FMetizes);
    FLinesForTotalTables.clear();
    FLinesForTotalCount = 0;
    FInstructions.clear();
}

void TDrawing::FreeItems(TDrawingItems &list)
{
    list.clear();  // every item frees its record with it
}

void TDrawing::SetOptions(const TOutputOptions &options)
{
    FOptions = options;
    // The option's value is taken as zero-based and becomes 1..3; SetLanguage maps anything else
    // to 1.
    SetLanguage(int(options.Language) + 1);
}

void TDrawing::SetLanguage(int language)
{
    // A language outside the three columns can only come from an edited
    // settings file: draw the Russian captions then.
    FLanguage = language >= 1 && language <= 3 ? language : 1;
}

const QString &TDrawing::Caption(const TLanguageTexts &texts) const
{
    // FLanguage is held in 1..3, so the index is always 0..2.
    return texts[std::size_t(FLanguage - 1)];
}

TDrawingItem &TDrawing::AppendItem(TDrawingItems &list, int id, TDrawingItemData data, double height)
{
    auto item = std::make_unique<TDrawingItem>();
    item->ID = id;
    item->Data = std::move(data);
    item->Height = height;
    list.push_back(std::move(item));
    return *list.back();
}

void TDrawing::Spec_AddHeader()
{
    AppendItem(FSpecification, DrawingKind::SpecHeader, std::make_unique<TSpecHeader>(SpecHeaderConst), 33);
}

void TDrawing::Marks_AddHeader()
{
    AppendItem(FTotals, DrawingKind::MarksHeader, std::make_unique<TMarksHeader>(MarksHeaderConst), 28);
}

void TDrawing::Marks_Container()
{
    AppendItem(FTotals, DrawingKind::MarksContainer, std::make_unique<TMarksContainerLinesInfo>(MarksContainerConst), 7);
}

void TDrawing::Metals_AddHeader()
{
    auto header = std::make_unique<TMetalsHeader>(MetalsHeaderConst);
    // Metals_AddHeader reads the options, so SetOptions must come before it.
    header->Captions[2] =
        FOptions.Calculation.MetalSampleByProfile ? MetalsHeaderStandardCaption : MetalsHeaderSteelCaption;
    AppendItem(FTotals, DrawingKind::MetalsHeader, std::move(header), 28);
}

void TDrawing::Metizes_AddHeader()
{
    AppendItem(FMetizes, DrawingKind::MetizesHeader, std::make_unique<TMetizesHeader>(MetizesHeaderConst), 28);
}

void TDrawing::Common_AddBottom(int table, double value)
{
    auto bottom = std::make_unique<TCommonBottom>(CommonBottomConst);
    const QString total = FloatToStrDot(value);
    bottom->Captions[1] = {total, total, total};
    // The total lands at the centre of each table's last column: 78 in 66..90 for marks, 75 in
    // 60..90 for metal, 143 in 131..155 for fasteners.
    const double x = table == 1 ? 78 : (table == 2 ? 75 : 143);
    bottom->CaptionsInfo[1] = {x, 7, 3.5, 0};
    // Only the fastener table is 185 mm wide, so it alone needs the wider frame.
    if (table == 3)
        bottom->LinesInfo = MetizesBottomLinesConst;
    AppendItem(table == 3 ? FMetizes : FTotals, DrawingKind::CommonBottom, std::move(bottom), 14);
}

void TDrawing::Common_AddEmptyRow()
{
    AppendItem(FTotals, DrawingKind::CommonEmptyRow, std::monostate{}, 7);
}
