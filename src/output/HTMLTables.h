#pragma once

#include "model/Records.h"
#include "output/OutputOptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TMark;
class TSpecification;

// Masses below this count as none: such rows and weld rows are left out.
inline constexpr double HTMLNegligibleAmount = 1e-6;

// The four tables of the document as one HTML page with Russian captions,
// meant to be selected in a browser and pasted into a spreadsheet. The page
// is kept as lines; every table cell is one line. Texts from the document
// are written with "&", "<" and ">" as character references.
class THTMLTables {
public:
    // The document is where the enumeration marks of the cross rows are found.
    explicit THTMLTables(const TSpecification &document);
    ~THTMLTables();
    THTMLTables(const THTMLTables &) = delete;
    THTMLTables &operator=(const THTMLTables &) = delete;

    void Clear();
    // The settings of the next page, its language among them.
    void SetOptions(const TOutputOptions &options)
    {
        FOptions = options;
        SetLanguage(quint16(int(options.Language) + 1));
    }
    void SetLanguage(quint16 value) { FLanguage = value; }

    void HTML_Begin();
    // Finishes the page, appends it to the stream as ANSI text with CR LF
    // line ends and empties the page.
    void HTML_End(QByteArray &stream);

    void Spec_Begin();
    void Spec_AddHeader();
    void Spec_AddMark(const TMark &mark);
    void Spec_End();

    void Marks_Begin();
    void Marks_AddHeader();
    void Marks_AddMark(const TMark &mark);
    void Marks_AddPseudoMark(const TMark &mark);
    void Marks_End(double commonWeight);

    void Metals_Begin();
    void Metals_AddHeader();
    void Metals_AddMetal(const TMetal &metal);
    void Metals_End(double metalWeight, double weldWeight);

    void Metizes_Begin();
    void Metizes_AddHeader();
    void Metizes_AddMetiz(const TMetiz &metiz);
    void Metizes_End(double metizWeight);

private:
    enum class TPositionRowLayout {
        FirstOfMark,  // with the mark's name and weight cells that span its rows
        Usual,
        Enumerated,   // the section without the sheet width
    };

    // A mark position gives a row when its position exists and is not a
    // piece item left out of the marks.
    const TPosition *RowPosition(const TMarkPosition &markPosition) const;
    void Spec_AddUsualMark(const TMark &mark);
    void Spec_AddEnumeratedMark(const TMark &mark);
    // The enumerated positions whose two counts are those of the enumeration
    // mark swapped; returns the number of rows written.
    int Spec_AddCrossTNPositions(const TMark &mark);
    // The rows of the mark positions that give one; returns their count.
    int Spec_AddPositionRows(const TMark &mark, bool enumerated);
    void Spec_AddPositionRow(const TMark &mark, const TMarkPosition &markPosition, const TPosition &p,
                             TPositionRowLayout layout);
    // The empty rows and the weld row that end a mark; returns their count.
    int Spec_AddClosingRows(const TMark &mark, bool withWeldRow);
    void AddEmptyRows(int rows, int cells);
    void Spec_AddWeldRow(double weight);
    // Lines outside the page (a mark without rows has no spanning cells) are left alone.
    void SetRowSpan(int nameLine, int weightLine, int rowCount);

    void AddLine(const QString &line);
    void AddRow(const QStringList &cellLines, const QString &rowStart = QStringLiteral("<tr>"));
    void AddTotalRow(const QStringList &cellLines);
    // Returns the index of the cell's line.
    int AddSpanningCell(const QString &text);
    void AddTableFrameBegin();
    void AddTableFrameEnd();

    const TSpecification &FDocument;
    TOutputOptions FOptions;
    quint16 FLanguage = 0;  // kept for the page's language; the captions are Russian
    QStringList FInstructions;
    QStringList FSLCommon;  // the counts of one mark's pseudo-marks
    // The line of the mark's name cell and that of its weight cell while the
    // mark is being written; -1 before they are written.
    int FNameLine = -1;
    int FWeightLine = -1;
};
