/*
 * Builds a page of up to four tables (specification, marks to make, metal takeoff and fasteners)
 * as a list of lines in FInstructions. HTML_Begin opens the page, and each table then runs its
 * Begin, AddHeader, per-row adders and End in that order. HTML_End rewrites the empty cells,
 * closes the page, converts it to the ANSI code page, appends it to the stream and clears the
 * list. In the specification, a mark's name and weight cells span all its rows. Their line indices
 * are kept in FNameLine and FWeightLine, and SetRowSpan patches the placeholder once the rows have
 * been counted. FOptions decides which positions appear and how the metal table groups.
 */
#include "output/HTMLTables.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "model/Specification2.h"
#include "platform/AnsiCodePage.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Written into the rowspan attribute of a spanning cell and replaced by the row count in
// SetRowSpan.
const QString RowSpanPlaceholder = QStringLiteral("??rowspan_value??");
const QString EmptyCell = QStringLiteral("<td></td>");
// The header has 11 columns; without the name and weight cells that span from the mark's first
// row, 9 remain.
constexpr int SpecificationRowCells = 9;  // a mark's row without its two spanning cells

// Document text as cell content: only the three characters that would
// otherwise be read as markup are replaced.
QString HtmlText(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    result.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    result.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return result;
}

// A curved profile gives its kind symbol and public name. A plain one gives its symbol and name,
// plus "x" and the width when it is a sheet and the width is asked for.
QString SectionText(const TPosition &p, bool withSheetWidth)
{
    const TProfile &profile = p.Profile;
    if (profile.IsCurved)
        return GetProfileKindSymbol(profile.Curved.Kind) + profile.Curved.PublicName;
    QString text = GetProfileKindSymbol(profile.Usual.Kind) + profile.Usual.Name;
    if (withSheetWidth && profile.Usual.Kind == ProfileKind::Sheet)
        text += QLatin1Char('x') + FloatToStrBlank(p.Width);
    return text;
}

// No escaping here: callers pass text through HtmlText or give numbers.
QString Cell(const QString &text)
{
    return QStringLiteral("<td>") + text + QStringLiteral("</td>");
}

// The section cell of the metal rows and of the enumerated marks; it has two
// blanks before the class, unlike that of the ordinary marks.
QString SectionCell(const QString &sectionText)
{
    return QStringLiteral("<td  class=\"left\">") + HtmlText(sectionText) + QStringLiteral("</td>");
}

}  // namespace

THTMLTables::THTMLTables(const TSpecification &document)
    : FDocument(document)
{
}

// Null when the name is not in the document's global positions, or when it is a piece item and
// fasteners are not counted in marks. Such positions get no row and do not add to the span.
const TPosition *THTMLTables::RowPosition(const TMarkPosition &markPosition) const
{
    const TPosition *p = FDocument.FindGlobalPosition(markPosition.Name);
    if (!p || (IsPieceItem(p) && !FOptions.Calculation.ConsiderMetizInMark))
        return nullptr;
    return p;
}

THTMLTables::~THTMLTables()
{
    Clear();
}

void THTMLTables::Clear()
{
    FInstructions.clear();
    FSLCommon.clear();
}

void THTMLTables::AddLine(const QString &line)
{
    FInstructions.append(line);
}

// Returns the index of the line just added, so SetRowSpan can patch it later; the indices hold
// because lines are only appended until HTML_End.
int THTMLTables::AddSpanningCell(const QString &text)
{
    AddLine(QStringLiteral("<td rowspan=\"") + RowSpanPlaceholder + QStringLiteral("\">") + text + QStringLiteral("</td>"));
    return int(FInstructions.size()) - 1;
}

void THTMLTables::AddRow(const QStringList &cellLines, const QString &rowStart)
{
    AddLine(rowStart);
    FInstructions.append(cellLines);
    AddLine(QStringLiteral("</tr>"));
}

void THTMLTables::AddTotalRow(const QStringList &cellLines)
{
    AddRow(cellLines, QStringLiteral("<tr class=\"bold\">"));
}

// The declared windows-1251 charset is what the page claims for the bytes that platform::toAnsi
// produces in HTML_End.
void THTMLTables::HTML_Begin()
{
    FInstructions.append({
        QStringLiteral("<html>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("#separator {"),
        QStringLiteral("float: left;"),
        QStringLiteral("margin-right: 30px;"),
        QStringLiteral("display: inline"),
        QStringLiteral("}"),
        QStringLiteral("td {"),
        QStringLiteral("text-align: center;"),
        QStringLiteral("}"),
        QStringLiteral(".left {"),
        QStringLiteral("text-align: left;"),
        QStringLiteral("}"),
        QStringLiteral(".bold {"),
        QStringLiteral("font-weight: bold;"),
        QStringLiteral("}"),
        QStringLiteral("h2 {"),
        QStringLiteral("color: red;"),
        QStringLiteral("font-weight: bold;"),
        QStringLiteral("}"),
        QStringLiteral("</style>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
        QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"ru\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<h1>Выделите данные в таблице, скопируйте в буфер обмена и вставьте в Excel, Word. </h1>"),
        QStringLiteral("<h2></h2>"),
    });
}

void THTMLTables::HTML_End(QByteArray &stream)
{
    // Every empty cell gets a no-break space, so that the pasted table keeps
    // its cells; text from the document may hold line breaks of its own, so
    // the page is split into lines again.
    const QString page = ReplaceUntilGone(FInstructions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                          QStringLiteral("></td>"), QStringLiteral(">&nbsp</td>"));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Splitting on any of CRLF, CR or LF lets line breaks inside document text become separate
    // lines.
    FInstructions = page.split(lineBreak);
    FInstructions.removeLast();  // after the final line end
    FInstructions.append({QStringLiteral("</body>"), QStringLiteral("</html>")});

    // Each line ends with CRLF, the last one included.
    stream.append(platform::toAnsi(FInstructions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // The next page starts from an empty list; FSLCommon is left as it is.
    FInstructions.clear();
}

void THTMLTables::AddTableFrameBegin()
{
    AddLine(QStringLiteral("<div id=\"separator\">"));
    AddLine(QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\">"));
}

void THTMLTables::AddTableFrameEnd()
{
    AddLine(QStringLiteral("</table>"));
    AddLine(QStringLiteral("</div>"));
}

// ---- Specification of shipping elements ----

void THTMLTables::Spec_Begin()
{
    AddTableFrameBegin();
}

void THTMLTables::Spec_AddHeader()
{
    AddRow({QStringLiteral("<th colspan=\"11\">Спецификация на отправочные элементы</th>")});
    AddRow({
        QStringLiteral("<th rowspan=\"2\">Марка</th>"),
        QStringLiteral("<th rowspan=\"2\">Поз.</th>"),
        QStringLiteral("<th colspan=\"2\">Кол-во штук</th>"),
        QStringLiteral("<th rowspan=\"2\" width=\"auto\">Сечение</th>"),
        QStringLiteral("<th rowspan=\"2\">Длина, мм</th>"),
        QStringLiteral("<th colspan=\"3\">Масса, кг</th>"),
        QStringLiteral("<th rowspan=\"2\">Марка стали</th>"),
        QStringLiteral("<th rowspan=\"2\">Примечание</th>"),
    });
    AddRow({
        QStringLiteral("<th>т</th>"),
        QStringLiteral("<th>н</th>"),
        QStringLiteral("<th>шт.</th>"),
        QStringLiteral("<th>общ.</th>"),
        QStringLiteral("<th>элем.</th>"),
    });
}

void THTMLTables::Spec_AddMark(const TMark &mark)
{
    // A mark with at least one enumerated position takes the enumerated layout.
    if (mark.EnumerationPositoinsCount() < 1)
        Spec_AddUsualMark(mark);
    else
        Spec_AddEnumeratedMark(mark);
}

void THTMLTables::Spec_End()
{
    AddTableFrameEnd();
}

void THTMLTables::Spec_AddPositionRow(const TMark &mark, const TMarkPosition &markPosition, const TPosition &p,
                                      TPositionRowLayout layout)
{
    AddLine(QStringLiteral("<tr>"));
    // Only the first row of a usual mark opens the spanning name cell, and its line index is kept
    // for SetRowSpan.
    if (layout == TPositionRowLayout::FirstOfMark)
        FNameLine = AddSpanningCell(HtmlText(mark.Name));
    AddLine(Cell(HtmlText(markPosition.Name)));
    AddLine(Cell(IntToStrBlank(markPosition.Count_T)));
    AddLine(Cell(IntToStrBlank(markPosition.Count_N)));
    // Enumerated rows use the two-blank section cell without sheet width; the other rows add the
    // width of sheets.
    if (layout == TPositionRowLayout::Enumerated)
        AddLine(SectionCell(SectionText(p, false)));
    else
        AddLine(QStringLiteral("<td class=\"left\">") + HtmlText(SectionText(p, true)) + QStringLiteral("</td>"));
    AddLine(Cell(FloatToStrBlank(p.Length)));
    AddLine(Cell(FloatToStrBlank(p.Weight)));
    AddLine(Cell(FloatToStrBlank(markPosition.CommonWeight)));
    // The spanning weight cell follows the three weight columns, which keeps the header order:
    // weight of one, total, then the mark's weight.
    if (layout == TPositionRowLayout::FirstOfMark)
        FWeightLine = AddSpanningCell(FloatToStrBlank(mark.Weight()));
    AddLine(Cell(HtmlText(GetSteelName(&p))));
    AddLine(Cell(HtmlText(p.Note)));
    AddLine(QStringLiteral("</tr>"));
}

int THTMLTables::Spec_AddPositionRows(const TMark &mark, bool enumerated)
{
    int rows = 0;
    for (const auto &markPosition : mark.PositionsList()) {
        // Enumerated positions are left out here; Spec_AddCrossTNPositions writes some of them
        // afterwards.
        if (enumerated && markPosition->IsEnumerated)
            continue;
        const TPosition *p = RowPosition(*markPosition);
        if (!p)
            continue;
        TPositionRowLayout layout = TPositionRowLayout::Enumerated;
        // Skipped positions do not count, so the first position found becomes FirstOfMark. If none
        // is found, no name or weight cell is written and both line indices stay -1.
        if (!enumerated)
            layout = rows == 0 ? TPositionRowLayout::FirstOfMark : TPositionRowLayout::Usual;
        Spec_AddPositionRow(mark, *markPosition, *p, layout);
        ++rows;
    }
    return rows;
}

int THTMLTables::Spec_AddClosingRows(const TMark &mark, bool withWeldRow)
{
    int rows = 0;
    // E.g. an empty-position count of 2 writes two rows of 9 empty cells and adds 2 to the span.
    if (FOptions.EnableEmptyRows) {
        const int emptyRows = mark.EmptyMarkPositionsCount();
        AddEmptyRows(emptyRows, SpecificationRowCells);
        // A count below 1 writes no rows, so it must not shrink the span.
        rows += std::max(emptyRows, 0);
    }
    // The weld row appears only when the weld weight exceeds HTMLNegligibleAmount, and it counts
    // as one spanned row.
    if (withWeldRow && mark.WeldWeight() > HTMLNegligibleAmount) {
        Spec_AddWeldRow(mark.WeldWeight());
        ++rows;
    }
    return rows;
}

void THTMLTables::Spec_AddUsualMark(const TMark &mark)
{
    // Reset so that a mark with no written rows leaves SetRowSpan nothing to patch.
    FNameLine = -1;
    FWeightLine = -1;
    int rows = Spec_AddPositionRows(mark, false);
    rows += Spec_AddClosingRows(mark, true);
    // E.g. 3 position rows, 1 empty row and a weld row give rowspan 5 to both cells.
    SetRowSpan(FNameLine, FWeightLine, rows);
}

void THTMLTables::Spec_AddEnumeratedMark(const TMark &mark)
{
    AddLine(QStringLiteral("<tr>"));
    FNameLine = AddSpanningCell(HtmlText(mark.Name));
    // The row stays 11 columns wide: the name span, 7 text columns, the weight span and 2 empty
    // cells; otherwise 6 text columns plus the enumerated weight.
    if (mark.EnumerationAllSelected()) {
        AddLine(QStringLiteral("<td colspan=\"7\">") + HtmlText(mark.EnumerationText()) + QStringLiteral("</td>"));
    } else {
        AddLine(QStringLiteral("<td colspan=\"6\">") + HtmlText(mark.EnumerationText()) + QStringLiteral("</td>"));
        AddLine(Cell(FloatToStrBlank(mark.EnumerationPositionsWeight())));
    }
    FWeightLine = AddSpanningCell(FloatToStrBlank(mark.Weight()));
    AddLine(EmptyCell);
    AddLine(EmptyCell);
    AddLine(QStringLiteral("</tr>"));
    // The enumeration row itself is the first of the spanned rows.
    int rows = 1;
    rows += Spec_AddPositionRows(mark, true);
    rows += Spec_AddCrossTNPositions(mark);
    // When all positions are selected, the mark gets no weld row.
    rows += Spec_AddClosingRows(mark, !mark.EnumerationAllSelected());
    SetRowSpan(FNameLine, FWeightLine, rows);
}

int THTMLTables::Spec_AddCrossTNPositions(const TMark &mark)
{
    if (mark.EnumerationMarkName().isEmpty())
        return 0;
    // No row is added when the named source mark does not exist.
    const TMark *source = FDocument.Marks_GetMarkByName(mark.EnumerationMarkName());
    if (!source)
        return 0;
    int rows = 0;
    for (const auto &markPosition : mark.PositionsList()) {
        if (!markPosition->IsEnumerated)
            continue;
        const TMarkPosition *sourcePosition = source->GetMarkPositionbyName(markPosition->Name);
        // Only positions whose counts appear swapped in the source mark qualify, with unequal
        // counts. E.g. T=2, N=1 here and T=1, N=2 in the source writes a row, while T=N=1 is
        // skipped.
        if (!sourcePosition || sourcePosition->Count_T != markPosition->Count_N
            || sourcePosition->Count_N != markPosition->Count_T || markPosition->Count_T == markPosition->Count_N)
            continue;
        // 9 cells, as in every spanned row after the first.
        AddRow({Cell(HtmlText(markPosition->Name)), Cell(IntToStrBlank(markPosition->Count_T)),
                Cell(IntToStrBlank(markPosition->Count_N)), EmptyCell, EmptyCell, EmptyCell, EmptyCell, EmptyCell,
                EmptyCell});
        ++rows;
    }
    return rows;
}

void THTMLTables::AddEmptyRows(int rows, int cells)
{
    if (rows < 1 || cells < 1)
        return;
    // One list of copies of the empty cell, reused for each row.
    const QStringList emptyCells(cells, EmptyCell);
    for (int row = 0; row < rows; ++row)
        AddRow(emptyCells);
}

void THTMLTables::Spec_AddWeldRow(double weight)
{
    // In the 9-cell layout the label stands in the section column and the weight in the
    // total-weight column.
    AddRow({EmptyCell, EmptyCell, EmptyCell, QStringLiteral("<td>На сварку:</td>"), EmptyCell, EmptyCell,
            QStringLiteral("<td>") + FloatToStrDot(weight) + QStringLiteral("</td>"), EmptyCell, EmptyCell});
}

void THTMLTables::SetRowSpan(int nameLine, int weightLine, int rowCount)
{
    for (const int line : {nameLine, weightLine}) {
        // A line index of -1, from a mark that wrote no spanning cell, is skipped.
        if (line < 0 || line >= FInstructions.size())
            continue;
        // Only the attribute: the cell text after it may be a name that
        // happens to hold the placeholder.
        QString &text = FInstructions[line];
        const qsizetype at = text.indexOf(RowSpanPlaceholder);
        if (at >= 0)
            text.replace(at, RowSpanPlaceholder.size(), QString::number(rowCount));
    }
}

// ---- Marks required to make ----

void THTMLTables::Marks_Begin()
{
    AddTableFrameBegin();
}

void THTMLTables::Marks_AddHeader()
{
    AddRow({QStringLiteral("<th colspan=\"4\">Требуется изготовить</th>")});
    AddRow({
        QStringLiteral("<th rowspan=\"2\">Отправов. марка</th>"),
        QStringLiteral("<th rowspan=\"2\">Кол-во</th>"),
        QStringLiteral("<th colspan=\"2\">Масса, кг</th>"),
    });
    AddRow({QStringLiteral("<th>шт.</th>"), QStringLiteral("<th>всех</th>")});
}

void THTMLTables::Marks_AddMark(const TMark &mark)
{
    AddRow({Cell(HtmlText(mark.Name)), Cell(QString::number(mark.Count())), Cell(FloatToStrDot(mark.Weight())),
            Cell(FloatToStrDot(mark.CommonWeight()))});
}

void THTMLTables::Marks_AddPseudoMark(const TMark &mark)
{
    // E.g. "3|5|" splits into "3", "5" and an empty last part, which is dropped; rows Name-1 with
    // 3 and Name-2 with 5 follow.
    FSLCommon = mark.PseudoMarkCountList().split(QLatin1Char('|'));
    if (FSLCommon.last().isEmpty())
        FSLCommon.removeLast();  // a closing "|" ends the last count
    for (qsizetype k = 1; k <= FSLCommon.size(); ++k) {
        AddRow({Cell(HtmlText(mark.Name) + QLatin1Char('-') + QString::number(k)), Cell(HtmlText(FSLCommon.at(k - 1))),
                Cell(QStringLiteral(" - ")), Cell(QStringLiteral(" - "))});
    }
}

void THTMLTables::Marks_End(double commonWeight)
{
    // Two empty rows, the bold total row and one more empty row close the marks table.
    AddEmptyRows(2, 4);
    AddTotalRow({QStringLiteral("<td colspan=\"3\">Итого</td>"), Cell(FloatToStrDot(commonWeight))});
    AddEmptyRows(1, 4);
    AddTableFrameEnd();
}

// ---- Metal takeoff ----

void THTMLTables::Metals_Begin()
{
    AddTableFrameBegin();
}

void THTMLTables::Metals_AddHeader()
{
    AddRow({QStringLiteral("<th colspan=\"3\">Выборка металла</th>")});
    AddRow({
        QStringLiteral("<th>Профиль</th>"),
        FOptions.Calculation.MetalSampleByProfile ? QStringLiteral("<th>ГОСТ</th>") : QStringLiteral("<th>Сталь</th>"),
        QStringLiteral("<th>Масса, кг</th>"),
    });
}

void THTMLTables::Metals_AddMetal(const TMetal &metal)
{
    // Grouping by profile shows the standard; otherwise the steel name and its information, joined
    // by a space.
    const QString standard = FOptions.Calculation.MetalSampleByProfile
                                 ? metal.GOST
                                 : metal.Steel.Name + QLatin1Char(' ') + metal.Steel.Info;
    AddRow({SectionCell(GetProfileKindSymbol(metal.Kind) + metal.ProfileName), Cell(HtmlText(standard)),
            Cell(FloatToStrDot(metal.Weight))});
}

void THTMLTables::Metals_End(double metalWeight, double weldWeight)
{
    AddEmptyRows(1, 3);
    // The weld row stands before the total and fills the 3 columns: label, empty, weight.
    AddRow({QStringLiteral("<td>На сварку</td>"), EmptyCell,
            QStringLiteral("<td>") + FloatToStrDot(weldWeight) + QStringLiteral("</td>")});
    AddTotalRow({QStringLiteral("<td colspan=\"2\">Итого</td>"), Cell(FloatToStrDot(metalWeight))});
    AddTableFrameEnd();
}

// ---- Fasteners ----

void THTMLTables::Metizes_Begin()
{
    AddTableFrameBegin();
}

void THTMLTables::Metizes_AddHeader()
{
    AddRow({QStringLiteral("<th colspan=\"6\">Ведомость метизов</th>")});
    AddRow({
        QStringLiteral("<th rowspan=\"2\">Обозначение</th>"),
        QStringLiteral("<th rowspan=\"2\">ГОСТ</th>"),
        QStringLiteral("<th rowspan=\"2\">Кол-во</th>"),
        QStringLiteral("<th colspan=\"2\">Масса, кг</th>"),
        QStringLiteral("<th rowspan=\"2\">Примечания</th>"),
    });
    AddRow({QStringLiteral("<th>шт.</th>"), QStringLiteral("<th>всех</th>")});
}

void THTMLTables::Metizes_AddMetiz(const TMetiz &metiz)
{
    AddRow({Cell(HtmlText(metiz.Name)), Cell(HtmlText(metiz.GOST)), Cell(QString::number(metiz.Count)),
            Cell(FloatToStrDot(metiz.Weight)), Cell(FloatToStrDot(metiz.CommonWeight)), Cell(HtmlText(metiz.Note))});
}

void THTMLTables::Metizes_End(double metizWeight)
{
    AddEmptyRows(2, 6);
    // The label spans 4 columns, the weight and an empty note cell complete the 6.
    AddTotalRow({QStringLiteral("<td colspan=\"4\">Итого</td>"), Cell(FloatToStrDot(metizWeight)), EmptyCell});
    AddTableFrameEnd();
}
