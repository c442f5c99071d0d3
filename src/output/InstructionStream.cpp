/*
 * Turns the drawing items of three lists into text instructions and appends them to a byte stream.
 * Draw first writes one text style line from the style most recently stored by Spec_AddTextStyle.
 * It then walks the specification, totals and metizes lists, sending each item of an allowed kind
 * through DrawItem to its table-specific drawer, and writes the totals lines right after the
 * totals items. The drawers turn stored line, caption and picture entries into instructions
 * through WriteLine, WriteText and WriteCircle, which append to FInstructions. Draw then converts
 * every line to ANSI with CR LF and empties the list.
 */
#include "output/Drawing.h"

#include "model/Common.h"
#include "platform/AnsiCodePage.h"

#include <initializer_list>
#include <algorithm>

// One instruction per line, fields separated by "|": the text style, then
// lines ("1"), texts ("2") and circles ("3"). Coordinates are written times
// the drawing scale with y upward.

namespace {

// MiddleJustification is the vertical field of every caption; the other two choose its horizontal
// field.
constexpr int MiddleJustification = 2;
constexpr int CentreJustification = 1;
constexpr int LeftJustification = 0;

// Scales both coordinates and negates y, so x = 2, y = 3 at scale 10 gives 20 and -30 joined by a
// colon; two such points joined by ';' form a segment.
QString Point(double x, double y, double scale)
{
    return FloatToStrDot(x * scale) + QLatin1Char(':') + FloatToStrDot(-y * scale);
}

// A caption is one field of one line: a separator or a line break inside it
// would break the instruction apart.
QString TextField(const QString &text)
{
    // Separators are removed, not replaced, so "a|b" becomes "ab", while each CR and each LF
    // becomes one space, so a CR LF break turns into two spaces.
    QString field = TDrawing::StripSeparators(text);
    field.replace(QLatin1Char('\r'), QLatin1Char(' '));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return field;
}

// Linear search of a short literal list; an empty list matches no kind.
bool HasKind(std::initializer_list<int> kinds, int kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

QString TDrawing::StripSeparators(const QString &s)
{
    // Works on a copy, so the argument is unchanged; every '|' is dropped.
    return QString(s).remove(QLatin1Char('|'));
}

void TDrawing::Spec_AddTextStyle(const QString &name, int flags1, double height, double width, double angle,
                                 int flags2, double lastHeight, const QString &fontName, const QString &bigFontname)
{
    // Only the text fields are stripped, since they become fields of the style line; the numbers
    // are stored as given and kept until the next call, so Draw writes the last style stored.
    FTextStyle.Name = StripSeparators(name);
    FTextStyle.Flags1 = flags1;
    FTextStyle.Height = height;
    FTextStyle.Width = width;
    FTextStyle.Angle = angle;
    FTextStyle.Flags2 = flags2;
    FTextStyle.LastHeight = lastHeight;
    FTextStyle.FontName = StripSeparators(fontName);
    FTextStyle.BigFontname = StripSeparators(bigFontname);
}

void TDrawing::WriteTextStyle()
{
    // The style line, unlike the other instructions, has no kind prefix; Draw writes it before any
    // item.
    const QStringList fields = {FTextStyle.Name,
                                QString::number(FTextStyle.Flags1),
                                FloatToStrDot(FTextStyle.Height),
                                FloatToStrDot(FTextStyle.Width),
                                FloatToStrDot(FTextStyle.Angle),
                                QString::number(FTextStyle.Flags2),
                                FloatToStrDot(FTextStyle.LastHeight),
                                FTextStyle.FontName,
                                FTextStyle.BigFontname};
    // Every comma in the joined line becomes a dot, in the name and font names as well as in the
    // numbers.
    FInstructions.append(fields.join(QLatin1Char('|')).replace(QLatin1Char(','), QLatin1Char('.')));
}

void TDrawing::WriteLine(double x1, double y1, double x2, double y2, double w)
{
    const double scale = FOptions.Scale;
    // The width is scaled like the coordinates: w = 0.5 at scale 10 gives 5.
    FInstructions.append(QStringLiteral("1|") + FloatToStrDot(w * scale) + QLatin1Char('|') + Point(x1, y1, scale) +
                         QLatin1Char(';') + Point(x2, y2, scale));
}

void TDrawing::WriteCircle(double x, double y, double r)
{
    const double scale = FOptions.Scale;
    FInstructions.append(QStringLiteral("3|") + FloatToStrDot(r * scale) + QLatin1Char('|') + Point(x, y, scale));
}

void TDrawing::WriteText(const QString &text, const QString &styleName, double height, double widthFactor,
                         double obliqueAngle, double rotation, int verticalJustification,
                         int horizontalJustification, double x1, double y1, double x2, double y2)
{
    const double scale = FOptions.Scale;
    // Height and both points are scaled; width factor, oblique angle and rotation are written as
    // given. Only the text goes through TextField; the style name is written unchanged.
    const QStringList fields = {QStringLiteral("2"),
                                TextField(text),
                                FloatToStrDot(height * scale),
                                FloatToStrDot(widthFactor),
                                FloatToStrDot(obliqueAngle),
                                FloatToStrDot(rotation),
                                styleName,
                                QString::number(verticalJustification),
                                QString::number(horizontalJustification),
                                Point(x1, y1, scale) + QLatin1Char(';') + Point(x2, y2, scale)};
    FInstructions.append(fields.join(QLatin1Char('|')));
}

void TDrawing::WriteCaption(const QString &text, const TCaptionEntry &entry, bool leftAligned)
{
    // A caption entry holds the second point in [0] and [1], the height in [2] and the rotation in
    // [3]; the first point is 0,0 and the vertical justification is middle for every caption.
    WriteText(text, FTextStyle.Name, entry[2], FTextStyle.Width, FTextStyle.Angle, entry[3], MiddleJustification,
              leftAligned ? LeftJustification : CentreJustification, 0, 0, entry[0], entry[1]);
}

void TDrawing::WriteLineEntry(const TLineEntry &line)
{
    // A line entry holds start x, start y, end x, end y and the width, in that order.
    WriteLine(line[0], line[1], line[2], line[3], line[4]);
}

void TDrawing::WritePicture(int kind, const TProfilePictureInfo &picture)
{
    // The number of primitives comes from the picture kind, not from the picture's own size;
    // circle kinds read centre x, y and radius from each entry, other kinds read it as a line
    // entry.
    const int count = GetProfilePicturePrimitivesCount(kind);
    for (int i = 0; i < count; ++i) {
        const TLineEntry &primitive = picture[std::size_t(i)];
        if (IsCirclePicture(kind))
            WriteCircle(primitive[0], primitive[1], primitive[2]);
        else
            WriteLineEntry(primitive);
    }
}

template <class Part>
void TDrawing::WriteFixedPart(const Part &part)
{
    // Lines come before captions; caption i is placed by CaptionsInfo[i], so the two lists are
    // paired by index.
    for (const TLineEntry &line : part.LinesInfo)
        WriteLineEntry(line);
    for (std::size_t i = 0; i < part.Captions.size(); ++i)
        WriteCaption(Caption(part.Captions[i]), part.CaptionsInfo[i]);
}

void TDrawing::Spec_DrawHeader(const TDrawingItem &item)
{
    // A null record draws nothing; the other drawers below do the same.
    if (const auto *part = item.Record<TSpecHeader>())
        WriteFixedPart(*part);
}

void TDrawing::Spec_DrawMark(const TDrawingItem &item)
{
    const auto *data = item.Record<TMarkDataForSpecificationTable>();
    if (!data)
        return;
    for (const TLineEntry &line : data->VerticalLinesInfo)
        WriteLineEntry(line);
    // A horizontal line with a negative width is skipped: it stays stored and is moved, but never
    // written.
    for (const TLineEntry &line : data->HorizontalLinesInfo)
        if (line[4] >= 0)
            WriteLineEntry(line);

    // The weld texts are empty unless the mark has a weld row; all four texts, empty ones too, are
    // written as far as MarkCaptionsInfo has entries.
    const bool weldRow = data->CountWeldRow >= 1;
    const QString markTexts[4] = {data->MarkName, data->MarkWeight,
                                  weldRow ? Caption(WeldCaption) + data->MarkWeldPercent : QString(),
                                  weldRow ? data->MarkWeldWeight : QString()};
    for (std::size_t i = 0; i < 4 && i < data->MarkCaptionsInfo.size(); ++i)
        WriteCaption(markTexts[i], data->MarkCaptionsInfo[i]);

    if (!data->EnumText.isEmpty()) {
        const QStringList lines = SplitTextLines(data->EnumText);
        const auto &entries = data->MarkEnumCaptionsInfo;
        for (qsizetype i = 0; i < lines.size() && std::size_t(i) < entries.size(); ++i)
            WriteCaption(lines.at(i), entries[std::size_t(i)]);
        // The enumeration weight takes the entry after the last text line: 3 lines and 4 entries
        // put the lines in entries 0 to 2 and the weight in 3, while 4 lines and 4 entries leave
        // no entry and the weight is not written.
        if (!data->EnumWeight.isEmpty() && std::size_t(lines.size()) < entries.size())
            WriteCaption(data->EnumWeight, entries[std::size_t(lines.size())]);
    }

    // Empty position captions are skipped; columns 3, 4, 9, 10 and 11 are left-aligned, the rest
    // centred.
    for (const TMarkPositionDataForDrawing &row : data->Positions)
        for (std::size_t i = 0; i < row.Captions.size(); ++i)
            if (!row.Captions[i].isEmpty())
                WriteCaption(row.Captions[i], row.CaptionsInfo[i], HasKind({3, 4, 9, 10, 11}, int(i)));
    // The pictures of all rows follow the captions of all rows, in a second pass.
    for (const TMarkPositionDataForDrawing &row : data->Positions)
        WritePicture(row.ProfilePicture, row.ProfilePictureInfo);
}

void TDrawing::Spec_DrawBreakDown1(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TSpecBreakDown1>())
        WriteFixedPart(*part);
}

void TDrawing::Spec_DrawBreakDown2(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TSpecBreakDown2>())
        WriteFixedPart(*part);
}

void TDrawing::Marks_DrawHeader(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TMarksHeader>())
        WriteFixedPart(*part);
}

void TDrawing::Marks_DrawMark(const TDrawingItem &item)
{
    const auto *row = item.Record<TMarkDataForRequiredToMakeTable>();
    if (!row)
        return;
    // Only the first horizontal line of the row is written; every caption, empty ones too, is
    // centred.
    if (!row->HorizontalLinesInfo.empty())
        WriteLineEntry(row->HorizontalLinesInfo.front());
    for (std::size_t i = 0; i < row->Captions.size(); ++i)
        WriteCaption(row->Captions[i], row->CaptionsInfo[i]);
}

void TDrawing::Marks_DrawContainer(const TDrawingItem &item)
{
    if (const auto *lines = item.Record<TMarksContainerLinesInfo>())
        for (const TLineEntry &line : *lines)
            WriteLineEntry(line);
}

void TDrawing::Metals_DrawHeader(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TMetalsHeader>())
        WriteFixedPart(*part);
}

void TDrawing::Metals_DrawProfile(const TDrawingItem &item)
{
    const auto *row = item.Record<TDataForProfilesTable>();
    if (!row)
        return;
    if (!row->HorizontalLinesInfo.empty())
        WriteLineEntry(row->HorizontalLinesInfo.front());
    // Empty captions are skipped and only the first column is left-aligned.
    for (std::size_t i = 0; i < row->Captions.size(); ++i)
        if (!row->Captions[i].isEmpty())
            WriteCaption(row->Captions[i], row->CaptionsInfo[i], i == 0);
    WritePicture(row->ProfilePicture, row->ProfilePictureInfo);
}

void TDrawing::Metizes_DrawHeader(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TMetizesHeader>())
        WriteFixedPart(*part);
}

void TDrawing::Metizes_DrawMetiz(const TDrawingItem &item)
{
    const auto *row = item.Record<TMetizDataForMetizesTable>();
    if (!row)
        return;
    if (!row->HorizontalLinesInfo.empty())
        WriteLineEntry(row->HorizontalLinesInfo.front());
    // Every caption is written; columns 0 and 5 are left-aligned.
    for (std::size_t i = 0; i < row->Captions.size(); ++i)
        WriteCaption(row->Captions[i], row->CaptionsInfo[i], i == 0 || i == 5);
}

void TDrawing::Common_DrawBottom(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TCommonBottom>())
        WriteFixedPart(*part);
}

void TDrawing::Common_DrawBreakDown1(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TCommonBreakDown1>())
        WriteFixedPart(*part);
}

void TDrawing::Common_DrawBreakDown2(const TDrawingItem &item)
{
    if (const auto *part = item.Record<TCommonBreakDown2>())
        WriteFixedPart(*part);
}

void TDrawing::DrawTotalsLines()
{
    // Writes the first FLinesForTotalCount lines, never more than are stored.
    for (int i = 0; i < FLinesForTotalCount && i < int(FLinesForTotalTables.size()); ++i)
        WriteLineEntry(FLinesForTotalTables[std::size_t(i)]);
}

void TDrawing::DrawItem(const TDrawingItem &item)
{
    switch (item.ID) {
    case DrawingKind::SpecHeader: Spec_DrawHeader(item); break;
    case DrawingKind::SpecMark: Spec_DrawMark(item); break;
    case DrawingKind::SpecBreakDown1: Spec_DrawBreakDown1(item); break;
    case DrawingKind::SpecBreakDown2: Spec_DrawBreakDown2(item); break;
    case DrawingKind::MarksHeader: Marks_DrawHeader(item); break;
    case DrawingKind::MarksMark: Marks_DrawMark(item); break;
    case DrawingKind::MarksContainer: Marks_DrawContainer(item); break;
    case DrawingKind::MetalsHeader: Metals_DrawHeader(item); break;
    case DrawingKind::MetalsProfile: Metals_DrawProfile(item); break;
    case DrawingKind::MetizesHeader: Metizes_DrawHeader(item); break;
    case DrawingKind::MetizesMetiz: Metizes_DrawMetiz(item); break;
    case DrawingKind::CommonBottom: Common_DrawBottom(item); break;
    case DrawingKind::CommonBreakDown1: Common_DrawBreakDown1(item); break;
    case DrawingKind::CommonBreakDown2: Common_DrawBreakDown2(item); break;
    default: break;  // the empty row draws nothing
    }
}

void TDrawing::Draw(QByteArray &stream)
{
    using namespace DrawingKind;
    WriteTextStyle();
    // Each list draws only the kinds named for it, in list order; an item of another kind is
    // skipped even when DrawItem could draw it, so CommonBottom is drawn from the totals and
    // metizes lists, the common break-downs only from the totals list.
    const auto drawList = [this](const TDrawingItems &list, std::initializer_list<int> kinds) {
        for (const auto &item : list)
            if (HasKind(kinds, item->ID))
                DrawItem(*item);
    };
    drawList(FSpecification, {SpecHeader, SpecMark, SpecBreakDown1, SpecBreakDown2});
    drawList(FTotals, {MarksHeader, MarksMark, MarksContainer, MetalsHeader, MetalsProfile, CommonBottom,
                       CommonBreakDown1, CommonBreakDown2});
    // The totals lines come after all totals items and before the metizes items.
    DrawTotalsLines();
    drawList(FMetizes, {MetizesHeader, MetizesMetiz, CommonBottom});

    // Each line is converted to ANSI with its CR LF; the list is then emptied so the next Draw
    // starts afresh, while the stored text style is kept.
    for (const QString &line : std::as_const(FInstructions))
        stream.append(platform::toAnsi(line + QStringLiteral("\r\n")));
    FInstructions.clear();
}
