/*
 * Tests the HTML page that a specification document writes. Each test builds a document through
 * the fixtures, renders it with DrawSpecificationHTML and compares table cells against expected
 * rows. DrawPage decodes the windows-1251 bytes, splits them on CR LF and groups the cell lines
 * into tables and rows. Body drops a table's header rows. Cells, EmptyCells, Spanning, Section and
 * Section2 build expected cell lines in exactly the text form the page uses, because rows are
 * compared as whole strings. The shared options member is reset by init before every slot, so a
 * setting changed in one test never reaches another.
 */
#include "model/Specification2.h"
#include "output/OutputOptions.h"
#include "platform/AnsiCodePage.h"
#include "support/DocumentFixture.h"
#include "support/ModelFixtures.h"

#include <QtTest>

#include <initializer_list>

using fixtures::MakeBent;
using fixtures::MakeUsual;
using fixtures::NewDocument;
using fixtures::NewMark;

namespace {

using TRow = QStringList;    // the cell lines of one row
using TTable = QList<TRow>;  // header rows included

// The page as the service receives it, split into lines and tables.
struct TPage {
    // The raw output, kept so tests can check encoding and line endings on the bytes themselves.
    QByteArray bytes;
    // The decoded page split on CR LF, without the empty string that the final CR LF would leave
    // behind.
    QStringList lines;
    // One table for each separator div, in page order.
    QList<TTable> tables;
};

// Renders into a fresh byte array, then parses it. A separator div opens a new table, a line
// starting with <tr opens a new row, and every line until </tr> becomes one cell line of that row.
// Lines outside rows are ignored. Rows are appended to the last table, so the parse assumes each
// row comes after a separator div.
TPage DrawPage(TSpecification &document, const TOutputOptions &options)
{
    TPage page;
    document.DrawSpecificationHTML(page.bytes, options);
    // Decoding before splitting lets Cyrillic cell text compare directly with QString literals.
    page.lines = platform::fromAnsi(page.bytes).split(QStringLiteral("\r\n"));
    // Every line ends in CR LF, so splitting leaves one empty string at the end. Dropping it keeps
    // the indexes and counts equal to the page's real lines.
    if (!page.lines.isEmpty() && page.lines.last().isEmpty())
        page.lines.removeLast();
    bool inRow = false;
    for (const QString &line : std::as_const(page.lines)) {
        if (line == QLatin1String("<div id=\"separator\">")) {
            page.tables.append(TTable());
        } else if (line.startsWith(QLatin1String("<tr"))) {
            page.tables.last().append(TRow());
            inRow = true;
        } else if (line == QLatin1String("</tr>")) {
            inRow = false;
        } else if (inRow) {
            page.tables.last().last().append(line);
        }
    }
    return page;
}

// The rows below the header.
TTable Body(const TTable &table, int headerRows)
{
    // Keeps the rows from index headerRows on. If the table has no more rows than that, the result
    // is empty.
    return table.mid(headerRows);
}

// Expected cells: plain texts become data cells (an empty text the no-break
// space that the page gives every empty cell), texts that start with "<" are
// whole cell lines.
TRow Cells(std::initializer_list<QString> cells)
{
    TRow row;
    // For example, Cells({"М1", ""}) gives <td>М1</td> and <td>&nbsp</td>, while "<td
    // colspan=...>" is taken as it stands.
    for (const QString &cell : cells) {
        if (cell.startsWith(QLatin1Char('<')))
            row << cell;
        else
            row << QStringLiteral("<td>") + (cell.isEmpty() ? QStringLiteral("&nbsp") : cell) + QStringLiteral("</td>");
    }
    return row;
}

// count identical no-break-space data cells, the form an empty row of count columns takes on the
// page.
TRow EmptyCells(int count)
{
    return TRow(count, QStringLiteral("<td>&nbsp</td>"));
}

// The cell form used for the mark name and mark mass at the start of a block: Spanning("М1", 4)
// gives <td rowspan="4">М1</td>.
QString Spanning(const QString &text, int rows)
{
    return QStringLiteral("<td rowspan=\"%1\">%2</td>").arg(rows).arg(text);
}

// A left-aligned cell, the form of the section column in ordinary position rows.
QString Section(const QString &text)
{
    return QStringLiteral("<td class=\"left\">") + text + QStringLiteral("</td>");
}

// The section cell of the enumerated marks and the metal rows.
QString Section2(const QString &text)
{
    // Differs from Section only by the doubled space before class. It must match the page byte for
    // byte, since cells are compared as exact strings.
    return QStringLiteral("<td  class=\"left\">") + text + QStringLiteral("</td>");
}

// The closing weld row of a mark block: nine cells, with the label in the fourth and the weld mass
// in the seventh.
TRow WeldRow(const QString &weight)
{
    return Cells({"", "", "", "На сварку:", "", "", weight, "", ""});
}

// The header rows that Body skips for each table: three in the specification, marks and fastener
// tables, two in the metal table.
constexpr int SpecHeaderRows = 3;
constexpr int MarksHeaderRows = 3;
constexpr int MetalHeaderRows = 2;
constexpr int FastenerHeaderRows = 3;

// An angle of 2 kg per metre and a sheet of 15.7 kg, 1 m long each.
void AddAngleAndSheet(TSpecification &document)
{
    // Position 1 is the angle and position 2 the sheet. Every mark in the tests below refers to
    // them by these names.
    document.AddGlobalPosition(MakeUsual("1", 1, 2.0, 1000, 0, "50x5"));
    document.AddGlobalPosition(MakeUsual("2", 6, 78.5, 1000, 200, "10"));
}

}  // namespace

// QtTest runs init before each slot, and each _data slot supplies the rows for the slot of the
// same name without the suffix.
class HTMLTablesTest : public QObject {
    Q_OBJECT

private slots:
    // The designated initializer leaves every other option at its default, so settings changed by
    // one test do not carry over.
    void init() { options = {.Calculation = {.RoundingType = TRoundingType(1)}}; }  // masses to tenths

    void documentWithoutMarksWritesNothing();
    void pageFrameAndEncoding();
    void ordinaryMarkWithEmptyAndWeldRows();
    void enumeratedMarks();
    void emptyRows_data();
    void emptyRows();
    void pieceItems_data();
    void pieceItems();
    void marksTableWithPseudoMarks();
    void metalTable_data();
    void metalTable();
    void documentTextIsEscaped();

private:
    // Given both to NewDocument as the calculation settings and to DrawSpecificationHTML as the
    // output settings.
    TOutputOptions options;
};

// With positions but no marks, the stream is left exactly as it was: nothing is written and
// nothing is cleared.
void HTMLTablesTest::documentWithoutMarksWritesNothing()
{
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    QByteArray stream("before");
    document->DrawSpecificationHTML(stream, options);
    QCOMPARE(stream, QByteArray("before"));
}

// Checks the page frame: output is appended after existing bytes, every line ends in CR LF, text
// is windows-1251, and the fixed head lines sit at known indexes.
void HTMLTablesTest::pageFrameAndEncoding()
{
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    NewMark(*document, "М1", 1, {{"1", 1, 0}});
    QByteArray stream("x");
    document->DrawSpecificationHTML(stream, options);
    // The leading x shows that the page is appended. It is then removed so the rest can be
    // compared with a second rendering.
    QVERIFY(stream.startsWith("x<html>\r\n"));
    stream.remove(0, 1);

    // CR LF after every line, the last one too; windows-1251 without a mark.
    QVERIFY(stream.endsWith("</table>\r\n</div>\r\n</body>\r\n</html>\r\n"));
    // Equal counts of LF, CR and CR LF mean that no bare CR or LF appears anywhere.
    QCOMPARE(stream.count('\n'), stream.count("\r\n"));
    QCOMPARE(stream.count('\r'), stream.count("\r\n"));
    // The header is searched for as ANSI bytes because the stream itself is not decoded here.
    QVERIFY(stream.contains(platform::toAnsi(QStringLiteral("<th colspan=\"11\">Спецификация на отправочные элементы</th>"))));
    QVERIFY(stream.contains("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"));

    const TPage page = DrawPage(*document, options);
    QCOMPARE(page.bytes, stream);  // a second page starts from a clean state
    QCOMPARE(page.lines.indexOf(QStringLiteral("</style>")), 20);
    QCOMPARE(page.lines.indexOf(QStringLiteral("<body>")), 25);
    QCOMPARE(page.lines.at(26), QStringLiteral("<h1>Выделите данные в таблице, скопируйте в буфер обмена и вставьте в Excel, Word. </h1>"));
    QCOMPARE(page.lines.at(27), QStringLiteral("<h2></h2>"));
    QCOMPARE(page.lines.at(28), QStringLiteral("<div id=\"separator\">"));
    QCOMPARE(page.lines.at(29), QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\">"));
    QCOMPARE(page.tables.size(), 3);  // no fasteners, no fastener table
    QCOMPARE(page.tables.at(0).at(2), TRow({"<th>т</th>", "<th>н</th>", "<th>шт.</th>", "<th>общ.</th>", "<th>элем.</th>"}));
    QCOMPARE(page.tables.at(1).at(0), TRow({"<th colspan=\"4\">Требуется изготовить</th>"}));
    QCOMPARE(page.tables.at(2).at(1), TRow({"<th>Профиль</th>", "<th>ГОСТ</th>", "<th>Масса, кг</th>"}));
}

// One mark with two positions shows the block layout. The mark name and mass cells span every row
// of the block, including the empty row and the weld row after the positions.
void HTMLTablesTest::ordinaryMarkWithEmptyAndWeldRows()
{
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    // 3 x 2 + 2 x 15.7 = 37.4 kg; weld 0.374 → 0.4; mark 37.8, two of them 75.6.
    NewMark(*document, "М1", 2, {{"1", 3, 0}, {"2", 1, 1}});
    const TPage page = DrawPage(*document, options);
    QCOMPARE(page.tables.size(), 3);

    const TTable spec = Body(page.tables.at(0), SpecHeaderRows);
    QCOMPARE(spec.size(), 4);
    // Only the first row carries the two spanning cells, so it has eleven cells while the others
    // have nine. Position 1 gives 3 x 2 = 6 kg.
    QCOMPARE(spec.at(0), Cells({Spanning("М1", 4), "1", "3", "", Section("L50x5"), "1000", "2", "6", Spanning("37.8", 4), "C245", ""}));
    // Both count columns hold 1 here, and together they give 2 x 15.7 = 31.4 kg for this position.
    QCOMPARE(spec.at(1), Cells({"2", "1", "1", Section("-10x200"), "1000", "15.7", "31.4", "C245", ""}));
    QCOMPARE(spec.at(2), EmptyCells(9));
    QCOMPARE(spec.at(3), WeldRow("0.4"));

    const TTable marks = Body(page.tables.at(1), MarksHeaderRows);
    // Two marks of 37.8 make 75.6. The table ends with two empty rows, the total row and one more
    // empty row.
    QCOMPARE(marks, TTable({Cells({"М1", "2", "37.8", "75.6"}), EmptyCells(4), EmptyCells(4),
                            Cells({"<td colspan=\"3\">Итого</td>", "75.6"}), EmptyCells(4)}));

    // The total is the metal alone; the weld has a row of its own.
    const TTable metal = Body(page.tables.at(2), MetalHeaderRows);
    // With two marks: 2 x 6 = 12 kg of angle and 2 x 31.4 = 62.8 kg of sheet, 74.8 in all. The
    // weld of 2 x 0.4 = 0.8 kg is listed separately.
    QCOMPARE(metal, TTable({Cells({Section2("L50x5"), "ГОСТ 8509-93", "12"}), Cells({Section2("-10"), "ГОСТ 8509-93", "62.8"}),
                            EmptyCells(3), Cells({"На сварку", "", "0.8"}), Cells({"<td colspan=\"2\">Итого</td>", "74.8"})}));
}

// A mark that repeats positions of another gets a text row in their place. Repeating some gives a
// Поз. row plus the remaining positions; repeating all gives an Обратна row and no weld row.
void HTMLTablesTest::enumeratedMarks()
{
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    document->AddGlobalPosition(MakeBent("3", 12, 8.5, 1000, "160x60x4"));
    document->AddGlobalPosition(MakeUsual("4", 6, 94.2, 1000, 100, "12"));  // 9.42 → 9.4 kg
    NewMark(*document, "М1", 1, {{"1", 2, 0}, {"2", 1, 0}, {"3", 1, 0}});
    // Positions 1 and 2 repeat М1 (1 with its counts swapped), 3 and 4 are its own.
    PMark partial = NewMark(*document, "М2", 1, {{"1", 0, 2}, {"2", 1, 0}, {"3", 1, 0}, {"4", 1, 0}});
    // Only the positions flagged IsEnumerated are folded into the enumeration text. Positions 3
    // and 4 stay ordinary rows.
    partial->SetEnumerationMarkName("М1");
    partial->GetMarkPositionbyName("1")->IsEnumerated = true;
    partial->GetMarkPositionbyName("2")->IsEnumerated = true;
    // Every position of М1 mirrored.
    PMark all = NewMark(*document, "М3", 1, {{"1", 0, 2}, {"2", 0, 1}, {"3", 0, 1}});
    all->SetEnumerationMarkName("М1");
    for (const auto &markPosition : all->PositionsList())
        markPosition->IsEnumerated = true;

    const TTable spec = Body(DrawPage(*document, options).tables.at(0), SpecHeaderRows);
    // М1 has five rows: three positions, the empty row and the weld row. М2 has six and М3 has
    // five, as the slices below check.
    QCOMPARE(spec.size(), 5 + 6 + 5);

    // М2: 4 + 15.7 + 8.5 + 9.4 = 37.6 kg, weld 0.4, mark 38; the repeated part 19.7.
    const TTable partialRows = spec.mid(5, 6);
    // 19.7 is 4 + 15.7 from positions 1 and 2, and 38 is 37.6 plus the 0.4 weld. The text cell
    // spans six columns, so this row has fewer cells.
    QCOMPARE(partialRows.at(0), Cells({Spanning("М2", 6), "<td colspan=\"6\">Поз. 1, 2 по М1</td>", "19.7", Spanning("38", 6), "", ""}));
    QCOMPARE(partialRows.at(1), Cells({"3", "1", "", Section2("гн.[160x60x4"), "1000", "8.5", "8.5", "C255", ""}));
    QCOMPARE(partialRows.at(2), Cells({"4", "1", "", Section2("-12"), "1000", "9.4", "9.4", "C245", ""}));
    QCOMPARE(partialRows.at(3), Cells({"1", "", "2", "", "", "", "", "", ""}));  // counts swapped against М1
    QCOMPARE(partialRows.at(4), EmptyCells(9));
    QCOMPARE(partialRows.at(5), WeldRow("0.4"));

    // М3: the text across seven columns, three mirrored rows, no weld row.
    const TTable allRows = spec.mid(11);
    // 28.5 is М1's mass: 4 + 15.7 + 8.5 = 28.2 kg of metal plus a weld of 0.282, rounded to 0.3.
    QCOMPARE(allRows.at(0), Cells({Spanning("М3", 5), "<td colspan=\"7\">Обратна М1</td>", Spanning("28.5", 5), "", ""}));
    // Mirrored rows keep only the position name and a count in the third column. Every other cell
    // is empty.
    QCOMPARE(allRows.at(1), Cells({"1", "", "2", "", "", "", "", "", ""}));
    QCOMPARE(allRows.at(2), Cells({"2", "", "1", "", "", "", "", "", ""}));
    QCOMPARE(allRows.at(3), Cells({"3", "", "1", "", "", "", "", "", ""}));
    QCOMPARE(allRows.at(4), EmptyCells(9));
}

// Each row gives the empty-rows switch, the count set on the mark and the number of empty rows
// expected in the block. A switched-off setting, zero or a negative count all give none.
void HTMLTablesTest::emptyRows_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("emptyRows");

    QTest::newRow("two") << true << 2 << 2;
    QTest::newRow("switched off") << false << 2 << 0;
    QTest::newRow("none") << true << 0 << 0;
    QTest::newRow("negative from a file") << true << -5 << 0;
}

// With the weld row turned off, the block is one position row plus the empty rows, so both
// spanning cells span 1 + emptyRows.
void HTMLTablesTest::emptyRows()
{
    QFETCH(bool, enabled);
    QFETCH(int, count);
    QFETCH(int, emptyRows);
    options.EnableEmptyRows = enabled;
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    PMark mark = NewMark(*document, "М1", 1, {{"1", 1, 0}});
    mark->SetWeldPresence(false);
    mark->SetEmptyMarkPositionsCount(count);

    const TTable spec = Body(DrawPage(*document, options).tables.at(0), SpecHeaderRows);
    QCOMPARE(spec.size(), 1 + emptyRows);
    QCOMPARE(spec.at(0).first(), Spanning("М1", 1 + emptyRows));
    // Cell 8 of the first row is the spanning mark mass: 2 kg from one metre of position 1.
    QCOMPARE(spec.at(0).at(8), Spanning("2", 1 + emptyRows));
    for (int row = 1; row <= emptyRows; ++row)
        QCOMPARE(spec.at(row), EmptyCells(9));
}

// Whether piece items count toward the mark mass changes both the span and the mass shown: 2 when
// left out, 2.5 when counted.
void HTMLTablesTest::pieceItems_data()
{
    QTest::addColumn<bool>("considerMetizInMark");
    QTest::addColumn<QList<TRow>>("positionRows");

    // 4 bolts of 0.12 kg: 0.48 kg, in the mark's mass only when counted.
    QTest::newRow("left out") << false
                              << QList<TRow>{Cells({Spanning("М1", 2), "1", "1", "", Section("L50x5"), "1000", "2", "2", Spanning("2", 2), "C245", ""})};
    // 2 + 0.48 = 2.48 kg, shown to tenths as 2.5. The bolt row adds a third row to the span.
    QTest::newRow("counted") << true
                             << QList<TRow>{Cells({Spanning("М1", 3), "1", "1", "", Section("L50x5"), "1000", "2", "2", Spanning("2.5", 3), "C245", ""}),
                                            Cells({"5", "4", "", Section("Болт М16"), "", "0.12", "0.48", "C245", "с гайкой|и шайбой"})};
}

// Adds a bolt as position 5, with a standard and a note containing |, to a mark that uses it four
// times.
void HTMLTablesTest::pieceItems()
{
    QFETCH(bool, considerMetizInMark);
    QFETCH(QList<TRow>, positionRows);
    options.Calculation.ConsiderMetizInMark = considerMetizInMark;
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    auto bolt = MakeUsual("5", 13, 0.12, 0, 0, "Болт М16");
    bolt->Profile.Usual.GOST = "ГОСТ 7798-70";
    bolt->Note = "с гайкой|и шайбой";
    document->AddGlobalPosition(std::move(bolt));
    NewMark(*document, "М1", 1, {{"1", 1, 0}, {"5", 4, 0}});

    const TPage page = DrawPage(*document, options);
    const TTable spec = Body(page.tables.at(0), SpecHeaderRows);
    QCOMPARE(spec.mid(0, positionRows.size()), positionRows);
    QCOMPARE(spec.size(), positionRows.size() + 1);  // the empty row; the weld rounds to 0

    // The fastener list does not depend on the setting.
    QCOMPARE(page.tables.size(), 4);
    QCOMPARE(page.tables.at(3).at(0), TRow({"<th colspan=\"6\">Ведомость метизов</th>"}));
    // The fastener table lists the bolt at 4 x 0.12 = 0.48 kg, then two empty rows and the total.
    // The note keeps its | unchanged.
    QCOMPARE(Body(page.tables.at(3), FastenerHeaderRows),
             TTable({Cells({"Болт М16", "ГОСТ 7798-70", "4", "0.12", "0.48", "с гайкой|и шайбой"}), EmptyCells(6), EmptyCells(6),
                     Cells({"<td colspan=\"4\">Итого</td>", "0.48", ""})}));
}

// Pseudo marks from SetPseudoMarkCountList are listed after the real marks, with a dash in both
// mass columns. The hidden mark and the mark whose position is missing get no row of their own.
void HTMLTablesTest::marksTableWithPseudoMarks()
{
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    NewMark(*document, "Б1", 1, {{"1", 1, 0}})->SetPseudoMarkCountList("3|5");
    // The empty part after the trailing | adds no pseudo mark, so Б2 gets only Б2-1.
    NewMark(*document, "Б2", 0, {{"1", 1, 0}})->SetPseudoMarkCountList("7|");
    PMark hidden = NewMark(*document, "Н1", 2, {{"2", 1, 0}});
    hidden->SetIsHidden(true);
    hidden->SetPseudoMarkCountList("9");
    NewMark(*document, "П1", 1, {{"99", 1, 0}})->SetPseudoMarkCountList("4");  // position missing: no mass

    const TPage page = DrawPage(*document, options);
    const TTable marks = Body(page.tables.at(1), MarksHeaderRows);
    // The total of 2 counts Б1 once and Б2 zero times. Б2 still shows its unit mass of 2.
    QCOMPARE(marks, TTable({Cells({"Б1", "1", "2", "2"}), Cells({"Б2", "0", "2", "0"}),
                            Cells({"Б1-1", "3", " - ", " - "}), Cells({"Б1-2", "5", " - ", " - "}), Cells({"Б2-1", "7", " - ", " - "}),
                            EmptyCells(4), EmptyCells(4), Cells({"<td colspan=\"3\">Итого</td>", "2"}), EmptyCells(4)}));

    // Only the marks shown have rows in the specification.
    QStringList specMarks;
    // A row that starts with a rowspan cell opens a mark block, so collecting these rows lists the
    // marks in the specification.
    for (const TRow &row : Body(page.tables.at(0), SpecHeaderRows))
        if (row.first().startsWith(QLatin1String("<td rowspan")))
            specMarks << row.first();
    // Each shown mark spans two rows: its position and the empty row. As in pieceItems, the weld
    // of 2 kg rounds to 0.
    QCOMPARE(specMarks, QStringList({Spanning("Б1", 2), Spanning("Б2", 2)}));
}

// Whether the metal table groups by profile decides the second header cell and the standard
// written beside each section.
void HTMLTablesTest::metalTable_data()
{
    QTest::addColumn<bool>("byProfile");
    QTest::addColumn<QString>("headerCell");
    QTest::addColumn<QString>("standard");

    QTest::newRow("by profile") << true << "<th>ГОСТ</th>" << "ГОСТ 8509-93";
    QTest::newRow("by steel") << false << "<th>Сталь</th>" << "C245 ГОСТ 27772-88";
}

void HTMLTablesTest::metalTable()
{
    QFETCH(bool, byProfile);
    QFETCH(QString, headerCell);
    QFETCH(QString, standard);
    options.Calculation.MetalSampleByProfile = byProfile;
    auto document = NewDocument(options.Calculation);
    AddAngleAndSheet(*document);
    document->AddGlobalPosition(MakeUsual("9", 1, 0, 1000, 0, "100x8"));  // weighs nothing
    NewMark(*document, "М1", 3, {{"1", 1, 0}, {"9", 1, 0}})->SetWeldPresence(false);

    const TTable metal = DrawPage(*document, options).tables.at(2);
    QCOMPARE(metal.at(1).at(1), headerCell);
    // Position 9 weighs nothing and gets no row. Three marks of 2 kg give 6 kg, and the weld row
    // still appears with 0.
    QCOMPARE(Body(metal, MetalHeaderRows), TTable({Cells({Section2("L50x5"), standard, "6"}), EmptyCells(3),
                                                   Cells({"На сварку", "", "0"}), Cells({"<td colspan=\"2\">Итого</td>", "6"})}));
}

// Document text holding HTML special characters is escaped in every table. A mark name equal to
// the rowspan placeholder text comes out unchanged, and a bare CR in a note still ends its line
// with CR LF.
void HTMLTablesTest::documentTextIsEscaped()
{
    auto document = NewDocument(options.Calculation);
    auto p = MakeUsual("<b>&", 1, 2.0, 1000, 0, "50x5<i>");
    p->Profile.Usual.Steel.Name = "C&245";
    p->Profile.Usual.GOST = "<ГОСТ>";
    p->Note = "a|b<c>\rd";  // a stray line break from a file still ends its line with CR LF
    document->AddGlobalPosition(std::move(p));
    // A name that holds the placeholder of the row span keeps it.
    const QString placeholderName = QStringLiteral("??rowspan_value??");
    PMark mark = NewMark(*document, placeholderName, 1, {{"<b>&", 1, 0}});
    mark->SetWeldPresence(false);
    mark->SetPseudoMarkCountList("<2>");

    const TPage page = DrawPage(*document, options);
    // The note's CR splits its cell over two page lines, so the expected row gets a second cell
    // line holding d</td>.
    QCOMPARE(Body(page.tables.at(0), SpecHeaderRows).at(0),
             Cells({Spanning(placeholderName, 2), "&lt;b&gt;&amp;", "1", "", Section("L50x5&lt;i&gt;"), "1000", "2", "2",
                    Spanning("2", 2), "C&amp;245", "<td>a|b&lt;c&gt;"}) << "d</td>");
    QCOMPARE(Body(page.tables.at(1), MarksHeaderRows).at(1), Cells({placeholderName + "-1", "&lt;2&gt;", " - ", " - "}));
    QCOMPARE(Body(page.tables.at(2), MetalHeaderRows).at(0), Cells({Section2("L50x5&lt;i&gt;"), "&lt;ГОСТ&gt;", "2"}));
    // No raw tag from the document text survives anywhere in the bytes.
    QVERIFY(!page.bytes.contains("<b>"));
    QVERIFY(!page.bytes.contains("<i>"));
    QCOMPARE(page.bytes.count('\r'), page.bytes.count("\r\n"));
}

QTEST_GUILESS_MAIN(HTMLTablesTest)
#include "tst_htmltables.moc"
