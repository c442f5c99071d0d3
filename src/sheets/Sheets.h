#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The records of the sheet lists. They live in their own namespace because
// the table builder of the output code is also called TDrawing.
namespace Sheets {

// One mark line of the sheets text, with the numbers read from it.
struct TMarkSampleTextData {
    QString Number;  // the mark name
    QString Count;
    QString Description;
    QString Weight;        // "," as decimal separator once calculated
    QString CommonWeight;  // "," as decimal separator once calculated
    QString Note;
    QString DrawingNumber;
    QString DrawingNote;
};

struct TMarkSampleCalcData {
    QString Index;  // the mark name before its first digit
    quint32 Number = 0;
    quint32 Count = 0;
    double Weight = 0;
    double CommonWeight = 0;
    quint32 DrawingNumber = 0;
    bool HiddenInTitle = false;  // inside a range that the drawing title joins with "-"
};

struct TMarkSample {
    TMarkSampleTextData TextData;
    TMarkSampleCalcData CalcData;
};
using PMarkSample = TMarkSample *;

struct TMetalSampleTextData {
    QString Kind;
    QString ProfileName;
    QString GOST;
    QString Weight;  // "," as decimal separator once calculated
    TSteel Steel;
};

struct TMetalSampleCalcData {
    quint8 Kind = 0;
    double Weight = 0;
};

struct TMetalSample {
    TMetalSampleTextData TextData;
    TMetalSampleCalcData CalcData;
};
using PMetalSample = TMetalSample *;

struct TMetizSampleTextData {
    QString Name;
    QString GOST;
    QString Count;
    QString Weight;        // one piece
    QString CommonWeight;  // made by the calculation, not received
    TSteel Steel;
};

struct TMetizSampleCalcData {
    int Count = 0;
    double Weight = 0;  // one piece
    double CommonWeight = 0;
};

struct TMetizSample {
    TMetizSampleTextData TextData;
    TMetizSampleCalcData CalcData;
};
using PMetizSample = TMetizSample *;

// Members reference mark records that TSheets owns.
using TMarkList = std::vector<PMarkSample>;

// The marks of one index (name prefix).
struct TSheet {
    QString Index;
    double CommonWeight = 0;
    QString CommonWeightSt;
    TMarkList MarksList;
};
using PSheet = TSheet *;

// The marks of one drawing.
struct TDrawing {
    QString NumberSt;  // exactly as received
    quint32 Number = 0;
    QString Title;
    QString WeightSt;
    double Weight = 0;
    QString Note;  // the drawing note of the first member
    TMarkList MarksList;
};
using PDrawing = TDrawing *;

// The members of one drawing that share a mark description.
struct TTitleElement {
    QString GroupName;
    QString TitleText;
    TMarkList MarksList;
};
using PTitleElement = TTitleElement *;

}  // namespace Sheets

// The sheet data returned by the drawing service: the parsed mark, metal and
// fastener records, the marks grouped by index and by drawing, the merged
// metal and fastener lists and their totals. One object is refilled by
// every reply; nothing of an earlier reply survives.
class TSheets {
public:
    template <class T>
    using TOwnedList = std::vector<std::unique_ptr<T>>;

    TSheets();
    ~TSheets();
    TSheets(const TSheets &) = delete;
    TSheets &operator=(const TSheets &) = delete;

    // Data is the compressed reply body. True when it inflates to at least one
    // line; the data are then parsed, whatever the parse finds.
    bool GetIncomingData(const QByteArray &Data);
    void ClearAll();
    void ClearTitleElements();

    // The lines left after the parse: normally only the duplicate report.
    QStringList &SLCommon() { return FSLCommon; }
    const TOwnedList<Sheets::TSheet> &Sheets() const { return FSheets; }
    const TOwnedList<Sheets::TDrawing> &Drawings() const { return FDrawings; }
    const TOwnedList<Sheets::TMetalSample> &Metals() const { return FMetals; }
    const TOwnedList<Sheets::TMetizSample> &Metizes() const { return FMetizes; }
    QString AllDrawingsWeight() const;
    QString AllMetalsWeight() const;
    QString AllMetizesWeight() const;

    // The first drawing or index group named exactly so; nullptr when none.
    Sheets::PDrawing GetDrawingByNumber(const QString &text) const;
    Sheets::PSheet GetSheetByIndex(const QString &text) const;

private:
    void ParseIncomingData();

    // Reading the sections (SheetsParser.cpp).
    QList<QStringList> ReadSectionRows(qsizetype fieldCount);
    void SkipLine();
    void ParseMarks();
    void ParseMetals();
    bool ParseMetizes();
    bool CalcMarks();
    bool CalcMetals();
    bool CalcMetizes();

    // The marks by index and by drawing (SheetsGrouping.cpp).
    void SortMarksByIndex();
    void SortMarksByDrawingNumber();
    void FillSheets();
    void SortSheetsMarks();
    QStringList CheckDuplicateMarks() const;
    void FillDrawings();
    void SortDrawings();
    void SortDrawingsMarks();

    // The drawing titles (SheetsTitles.cpp).
    void MakeDrawingTitles();

    // The metal and fastener lists (SheetsMerging.cpp).
    void MergeMetals();
    void SortMetals();
    void MergeMetizes();

    void ClearMarks();
    void ClearSheets();
    void ClearDrawings();
    void ClearMetals();
    void ClearMetizes();

    QStringList FSLCommon;
    TOwnedList<Sheets::TMarkSample> FMarks;
    TOwnedList<Sheets::TDrawing> FDrawings;
    TOwnedList<Sheets::TSheet> FSheets;
    TOwnedList<Sheets::TTitleElement> FTitleElements;
    TOwnedList<Sheets::TMetalSample> FMetals;
    TOwnedList<Sheets::TMetizSample> FMetizes;
    double FAllDrawingsWeight = 0;
    double FAllMetalsWeight = 0;
    double FAllMetizesWeight = 0;
    qsizetype FReadLine = 0;  // the first line of FSLCommon not yet read
};
