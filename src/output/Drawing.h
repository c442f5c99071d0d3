/*
 * Collects the items of the four tables in three owned lists, places them on the sheet and writes
 * them out as drawing-instruction text. The specification table goes to FSpecification. The marks
 * and metal tables, with their empty rows and the bottoms of tables 1 and 2, go to FTotals. The
 * fastener table and its bottom go to FMetizes. SetOptions is called first, because the builders
 * read FOptions and FLanguage: Metals_AddHeader picks its column caption from the options. The
 * builders then append items at their own origin with a fixed height, ProcessAllData arranges the
 * lists and Draw appends the text. Clear empties the lists between drawings.
 */
#pragma once

#include "output/DrawingData.h"
#include "output/OutputOptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <variant>
#include <vector>

// The drawing output of the four tables: items built at their own origins,
// arranged on the sheet and written as drawing-instruction text.

// Item kinds.
namespace DrawingKind {
// The hundreds digit groups the kinds by table: 1xx specification, 2xx marks, 3xx metal, 4xx
// fasteners, 5xx rows shared by the tables.
inline constexpr int SpecHeader = 101;
inline constexpr int SpecMark = 102;
inline constexpr int SpecBreakDown1 = 103;
inline constexpr int SpecBreakDown2 = 104;
inline constexpr int MarksHeader = 201;
inline constexpr int MarksMark = 202;
inline constexpr int MarksContainer = 203;
inline constexpr int MetalsHeader = 301;
inline constexpr int MetalsProfile = 302;
inline constexpr int MetizesHeader = 401;
inline constexpr int MetizesMetiz = 402;
// The shared kinds are not tied to one list: Common_AddBottom puts a bottom into FMetizes for
// table 3 and into FTotals otherwise.
inline constexpr int CommonBottom = 501;
inline constexpr int CommonBreakDown1 = 502;
inline constexpr int CommonBreakDown2 = 503;
// The only kind whose item holds std::monostate instead of a record; Record<T>() returns nullptr
// for every T on it.
inline constexpr int CommonEmptyRow = 504;
}  // namespace DrawingKind

// The single text style of the drawing, readable through TextStyle(); its fields carry the names
// of the parameters of Spec_AddTextStyle.
struct TTextStyle {
    QString Name;
    double Height = 0;
    double Width = 0;
    double Angle = 0;
    int Flags1 = 0;
    int Flags2 = 0;
    double LastHeight = 0;
    QString FontName;
    QString BigFontname;
};

// The record of an item, owned by it; empty for the empty row 504.
using TDrawingItemData = std::variant<std::monostate, std::unique_ptr<TSpecHeader>,
                                      std::unique_ptr<TMarkDataForSpecificationTable>, std::unique_ptr<TSpecBreakDown1>,
                                      std::unique_ptr<TSpecBreakDown2>, std::unique_ptr<TMarksHeader>,
                                      std::unique_ptr<TMarkDataForRequiredToMakeTable>,
                                      std::unique_ptr<TMarksContainerLinesInfo>, std::unique_ptr<TMetalsHeader>,
                                      std::unique_ptr<TDataForProfilesTable>, std::unique_ptr<TMetizesHeader>,
                                      std::unique_ptr<TMetizDataForMetizesTable>, std::unique_ptr<TCommonBottom>,
                                      std::unique_ptr<TCommonBreakDown1>, std::unique_ptr<TCommonBreakDown2>>;

// ID is a DrawingKind value, and Data holds the record type its builder pairs with it, e.g.
// SpecHeader with TSpecHeader. X and Y stay 0 until the movers shift the item. Height is set once
// when the item is appended: 33 for the specification header, 28 for the other headers, 14 for
// bottoms and 7 for container and empty rows.
struct TDrawingItem {
    int ID = 0;
    TDrawingItemData Data;
    double X = 0;  // top left corner on the sheet
    double Y = 0;
    double Height = 0;

    // The record when it is of type T, else nullptr.
    template <class T>
    T *Record() const
    {
        // get_if yields null for any other alternative, monostate included, so a mismatched kind
        // gives nullptr instead of throwing; callers must check the result.
        const auto *held = std::get_if<std::unique_ptr<T>>(&Data);
        return held ? held->get() : nullptr;
    }
};

using TDrawingItems = std::vector<std::unique_ptr<TDrawingItem>>;

class TDrawing {
public:
    TDrawing();
    ~TDrawing();
    // The item lists own their records through unique_ptr, so a drawing can only be moved between
    // owners by pointer, never copied.
    TDrawing(const TDrawing &) = delete;
    TDrawing &operator=(const TDrawing &) = delete;

    // Empties the three lists, the total-table lines and the instruction list; options, language,
    // text style and the arranged heights keep their values.
    void Clear();

    // The settings of the next drawing: its language, the metal grouping,
    // the sheet and the scale.
    void SetOptions(const TOutputOptions &options);
    // 1 Russian, 2 Ukrainian, 3 English; anything else draws Russian.
    void SetLanguage(int language);
    // Always 1..3, because SetLanguage replaces any other value by 1.
    int Language() const { return FLanguage; }

    // ---- Text fitting ----
    static double FitTextHeight(const QString &text, double height, double maxWidth);
    // Breaks the text into lines of the column; the 8 mm rows they take.
    static int WrapText(QString &text, int &linesCount, double height, double width, double lineFactor);
    static int CalcMarkRowsCount(TMarkDataForSpecificationTable &data);
    static int SumRowCounters(const TMarkDataForSpecificationTable &data);
    static int GetProfilePicturePrimitivesCount(int kind);
    static void Spec_PlaceProfilePicture(TMarkPositionDataForDrawing &row, const TProfilePictureInfo &picture,
                                         double dx, double dy);
    static void Metals_PlaceProfilePicture(TDataForProfilesTable &row, const TProfilePictureInfo &picture,
                                           double dx, double dy);

    // ---- Builders of the items (each appends one) ----
    void Spec_AddHeader();
    // The item takes ownership of the block; the caller's pointer is empty afterwards.
    void Spec_AddMark(std::unique_ptr<TMarkDataForSpecificationTable> data);
    void Marks_AddHeader();
    void Marks_AddMark(std::unique_ptr<TMarkDataForRequiredToMakeTable> row);
    void Marks_Container();
    void Metals_AddHeader();
    void Metals_AddProfile(std::unique_ptr<TDataForProfilesTable> row);
    void Metizes_AddHeader();
    void Metizes_AddMetiz(std::unique_ptr<TMetizDataForMetizesTable> row);
    // Table 1 marks, 2 metal, 3 fasteners.
    void Common_AddBottom(int table, double value);
    // A 7 mm row in FTotals that carries no record.
    void Common_AddEmptyRow();

    // ---- Arrangement on the sheet ----
    void ProcessAllData();

    // ---- Instruction text ----
    void Spec_AddTextStyle(const QString &name, int flags1, double height, double width, double angle, int flags2,
                           double lastHeight, const QString &fontName, const QString &bigFontname);
    static QString StripSeparators(const QString &s);
    // Appends the instruction text of the items to the stream.
    void Draw(QByteArray &stream);

    // Read-only views in build order; the items stay owned by the drawing.
    const TDrawingItems &Specification() const { return FSpecification; }
    const TDrawingItems &Totals() const { return FTotals; }
    const TDrawingItems &Metizes() const { return FMetizes; }
    const TTextStyle &TextStyle() const { return FTextStyle; }
    bool IsTablesAreArranged() const { return FIsTablesAreArranged; }
    double TotalTable1Height() const { return FTotalTable1Height; }
    double TotalTable2Height() const { return FTotalTable2Height; }
    double MaxTotalTablesHeight() const { return FMaxTotalTablesHeight; }
    int LinesForTotalCount() const { return FLinesForTotalCount; }
    const TLinesInfo &LinesForTotalTables() const { return FLinesForTotalTables; }
    const std::array<double, 2> &SpecColumnHeights() const { return FSpecColumnHeights; }
    bool IsHandBreakdownSpecTable() const { return FIsHandBreakdownSpecTable; }

private:
    // Clearing the vector destroys each item and, through its unique_ptr, its record.
    static void FreeItems(TDrawingItems &list);
    // The returned reference points at the heap item, so later appends that reallocate the vector
    // leave it valid; only clearing the list ends it.
    TDrawingItem &AppendItem(TDrawingItems &list, int id, TDrawingItemData data, double height);
    // The caption of a fixed part in the drawing language.
    const QString &Caption(const TLanguageTexts &texts) const;

    // Arrangement steps.
    void StackItems();
    void ArrangeTotalTables();
    void BuildLinesForTotalTables();
    void BuildLinesForSplitMarksTable();
    void BuildLinesForSplitMetalsTable();
    void ArrangeSpecificationTable();
    void ArrangeMetizesTable();
    double SheetHeight() const;

    // Continuation rows.
    void Spec_InsertBreakDown1(int index, double x, double y);
    void Spec_InsertBreakDown2(int index, double x, double y);
    void Common_InsertBreakDown1(int index, double x, double y);
    void Common_InsertBreakDown2(int index, double x, double y);

    // Movers.
    static void MoveItems(TDrawingItems &list, int fromIndex, double dx, double dy);
    void MoveSpecificationItems(int fromIndex, double dx, double dy);
    void MoveTotalsItems(int fromIndex, double dx, double dy);
    void MoveMetizesItems(int fromIndex, double dx, double dy);
    void MoveTotalsLines(double dx, double dy);
    static void MoveItemGeometry(TDrawingItem &item, double dx, double dy);
    static void Spec_MoveHeader(TDrawingItem &item, double dx, double dy);
    static void Spec_MoveMark(TDrawingItem &item, double dx, double dy);
    static void Spec_MoveBreakDown1(TDrawingItem &item, double dx, double dy);
    static void Spec_MoveBreakDown2(TDrawingItem &item, double dx, double dy);
    static void Marks_MoveHeader(TDrawingItem &item, double dx, double dy);
    static void Marks_MoveMark(TDrawingItem &item, double dx, double dy);
    static void Marks_MoveContainer(TDrawingItem &item, double dx, double dy);
    static void Metals_MoveHeader(TDrawingItem &item, double dx, double dy);
    static void Metals_MoveProfile(TDrawingItem &item, double dx, double dy);
    static void Metizes_MoveHeader(TDrawingItem &item, double dx, double dy);
    static void Metizes_MoveMetiz(TDrawingItem &item, double dx, double dy);
    static void Common_MoveBottom(TDrawingItem &item, double dx, double dy);
    static void Common_MoveBreakDown1(TDrawingItem &item, double dx, double dy);
    static void Common_MoveBreakDown2(TDrawingItem &item, double dx, double dy);

    // Writers of single instructions.
    void WriteTextStyle();
    void WriteLine(double x1, double y1, double x2, double y2, double w);
    void WriteCircle(double x, double y, double r);
    void WriteText(const QString &text, const QString &styleName, double height, double widthFactor,
                   double obliqueAngle, double rotation, int verticalJustification, int horizontalJustification,
                   double x1, double y1, double x2, double y2);
    // A caption at its entry, in the drawing's style; centred or left-aligned.
    void WriteCaption(const QString &text, const TCaptionEntry &entry, bool leftAligned = false);
    void WriteLineEntry(const TLineEntry &line);
    void WritePicture(int kind, const TProfilePictureInfo &picture);
    template <class Part>
    void WriteFixedPart(const Part &part);

    // Emitters, one per drawable kind.
    void DrawItem(const TDrawingItem &item);
    void Spec_DrawHeader(const TDrawingItem &item);
    void Spec_DrawMark(const TDrawingItem &item);
    void Spec_DrawBreakDown1(const TDrawingItem &item);
    void Spec_DrawBreakDown2(const TDrawingItem &item);
    void Marks_DrawHeader(const TDrawingItem &item);
    void Marks_DrawMark(const TDrawingItem &item);
    void Marks_DrawContainer(const TDrawingItem &item);
    void Metals_DrawHeader(const TDrawingItem &item);
    void Metals_DrawProfile(const TDrawingItem &item);
    void Metizes_DrawHeader(const TDrawingItem &item);
    void Metizes_DrawMetiz(const TDrawingItem &item);
    void Common_DrawBottom(const TDrawingItem &item);
    void Common_DrawBreakDown1(const TDrawingItem &item);
    void Common_DrawBreakDown2(const TDrawingItem &item);
    void DrawTotalsLines();

    // Marks and metal items, their empty rows and the bottoms of tables 1 and 2, in the order the
    // builders were called.
    TDrawingItems FTotals;
    // Fastener header, rows and the bottom of table 3.
    TDrawingItems FMetizes;
    TDrawingItems FSpecification;
    // Output lines collected while writing; Clear empties it.
    QStringList FInstructions;
    TOutputOptions FOptions;
    // 1-based index into the three caption columns; Caption reads column FLanguage - 1, so the
    // default 1 selects the Russian texts.
    int FLanguage = 1;
    TTextStyle FTextStyle;
    bool FIsTablesAreArranged = false;
    double FTotalTable1Height = 0;
    double FTotalTable2Height = 0;
    double FMaxTotalTablesHeight = 0;
    int FLinesForTotalCount = 0;
    TLinesInfo FLinesForTotalTables;
    std::array<double, 2> FSpecColumnHeights{};
    bool FIsHandBreakdownSpecTable = false;
};
