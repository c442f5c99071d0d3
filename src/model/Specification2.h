#pragma once

#include "model/CalculationOptions.h"
#include "model/CalculationReach.h"
#include "model/DocumentChange.h"
#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "model/Records.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}
template <class Snapshot>
class TRedoUndo;
class TDocumentSnapshot;
struct TCalculationMemo;
struct TDocumentRecords;
class TTextPiece;
class TCopyPaste;
class TDocumentText;
class TDrawing;
struct TMarkDataForSpecificationTable;
class THTMLTables;
struct TOutputOptions;

// An object the document owns whose class lives in another unit: whoever
// makes it hands over the way to free it, so this header needs no other.
template <class T>
using TOwned = std::unique_ptr<T, void (*)(T *)>;

template <class T>
TOwned<T> MakeOwned()
{
    return TOwned<T>(new T(), [](T *object) { delete object; });
}

// A document: its positions and marks, the metal and fastener takeoffs,
// totals, the heavier ratio, the drawing number and note, the file
// identifier and the XML document through which the file and the undo
// snapshots are written and read. Indexes given count from 1; indexes
// returned count from 0 and are -1 for an absent name.
class TSpecification {
public:
    // Takes over the XML document; every document object needs its own.
    explicit TSpecification(std::unique_ptr<pugi::xml_document> xmlDoc);
    ~TSpecification();
    TSpecification(const TSpecification &) = delete;
    TSpecification &operator=(const TSpecification &) = delete;

    void Clear();
    bool Check_All();
    bool Check_Positions();

    // The positions list. Callers make a name unique before they add it and
    // sort the list after renaming a position in place.
    void ClearGlobalPositions();
    void AddGlobalPosition(std::unique_ptr<TPosition> p);
    void AddGlobalPositions(std::vector<std::unique_ptr<TPosition>> positions);
    void SortGlobalPositions();
    void DeleteGlobalPosition(int index);
    bool GlobalPositionExists(const QString &name) const { return FPositions.Exists(name); }
    int GlobalPositionsCount() const { return FPositions.Count(); }
    PPosition GetGlobalPosition(int index) const { return FPositions.Get(index); }
    PPosition FindGlobalPosition(const QString &name) const { return FPositions.Find(name); }
    int GlobalPositionIndex(const QString &name) const { return FPositions.IndexOf(name); }
    void MarkDuplicatePositions() { FPositions.MarkDuplicates(); }

    // The factor labelled "Утяжелить в" … "раз"; kept with the document only.
    void SetHeavierRatio(double value) { FHeavierRatio = value; }
    double GetHeavierRatio() const { return FHeavierRatio; }

    void Marks_Add(const QString &name);
    // The mark is then calculated from this document. Taken from the
    // caller's pointer, as a load adds marks by the thousand.
    void Marks_Add2(std::unique_ptr<TMark> &&mark);
    void Marks_Delete(int index);
    void Marks_Clear();
    bool Marks_Exist(const QString &name) const;
    void Marks_Sort();
    int Marks_GetCount() const;
    PMark Marks_GetMarkByIndex(int index) const;
    int Marks_GetMarkIndexByName(const QString &name) const;
    PMark Marks_GetMarkByName(const QString &name) const;

    void Metal_Clear();
    void Metiz_Clear();
    // Both merge the row into one of the same key when there is one.
    void Metal_Add(std::unique_ptr<TMetal> metal);
    void Metiz_Add(std::unique_ptr<TMetiz> metiz);
    // Rows match by the grouping of the last calculation.
    int Metal_IsExist(const TMetal &metal) const;
    int Metiz_IsExist(const TMetiz &metiz) const;
    int Metal_GetCount() const;
    int Metiz_GetCount() const;
    PMetal Metal_GetMetalByIndex(int index) const;
    PMetiz Metiz_GetMetizByIndex(int index) const;
    void Metal_Sort();
    void Metiz_Sort();

    // Recalculates everything derived; the options stay with the document for
    // the marks that recalculate themselves until the next calculation.
    void Calculate(const TCalculationOptions &options);
    const TCalculationOptions &CalculationOptions() const { return FCalculationOptions; }
    // The edit step: what Calculate would give after one edit, recalculating
    // only what the edit touches, when nothing else has changed since the
    // last calculation (or edit step). Anything else, other options among
    // it, falls back to Calculate.
    // The fields of one position have changed, its name not.
    void CalculateAfterPositionEdit(const TPosition *p, const TCalculationOptions &options);
    // The count, settings, enumeration or mark position counts and flags of
    // one mark have changed, or it was hidden or shown; not its name, nor
    // which positions it has.
    void CalculateAfterMarkEdit(const TMark *mark, const TCalculationOptions &options);
    // Positions were added, removed or renamed, and marks may have lost mark
    // positions (UpdateMarksPositionsInfo) or been read again in their
    // places with other fields; nothing else, the marks' names and order
    // among it.
    void CalculateAfterListEdit(const TCalculationOptions &options);
    // The calculation for a change: the edit step where the change names one
    // position's or one mark's own fields, the step after a change of the
    // positions list, else Calculate.
    void CalculateAfter(const TDocumentChange &change, const TCalculationOptions &options);
    // What the calculations have changed since the views of the document
    // were last told (ClearRecalculated): everything after a whole
    // calculation or a change of the lists, else what edit steps touched.
    const TCalculationReach &Recalculated() const { return FRecalculated; }
    // How many calculations (whole ones and edit steps) the document has
    // run: one per edit, undo or redo is all a step of the user needs.
    quint64 Calculations() const { return FCalculations; }
    void ClearRecalculated() { FRecalculated = TCalculationReach::Nothing(); }
    // Every mark position whose position is gone leaves its mark; true when
    // one did. Nothing else is calculated: the end of the edit does that.
    bool UpdateMarksPositionsInfo();
    void CalculateGlobalPositionsReferenceCount();
    void SetCommonWeldRatio(double ratio);
    void SetUniqueFileID(const QString &id);
    QString GetUniqueFileID() const;

    // Enumeration of positions that repeat another mark.
    QString Marks_GetList() const;
    void Marks_CorrectEnumerationInMark(PMark mark);
    void Marks_GenerateEnumerationTextInMark(PMark mark);
    void Marks_ProcessEnumeration();

    // The document's rows of the sheets text, lines joined by CR LF.
    QString Sheets_GetMarksList() const;
    QString Sheets_GetMetal() const;
    QString Sheets_GetMetizes() const;

    // The four tables as drawing-instruction text appended to the stream.
    void DrawSpecification(QByteArray &stream, const TOutputOptions &options);
    void Marks_GetInfoForDrawing_CrossTNPositions(PMark mark, TMarkDataForSpecificationTable *data) const;

    // The document's text as the file holds it, in pieces that the undo
    // snapshots share; taken on this thread, it can be written on any.
    TDocumentSnapshot Snapshot();
    // The document file; a load ends with a calculation.
    bool SaveToFile(const QString &fileName);
    bool LoadFromFile(const QString &fileName, const TCalculationOptions &options);
    void XML_SaveData();
    void XML_LoadData();

    // The four tables as an HTML page appended to the stream; nothing when
    // the document has no marks.
    void DrawSpecificationHTML(QByteArray &stream, const TOutputOptions &options);

    // The undo history. An edit that names what it changed since the last
    // snapshot (the named records and nothing else, apart from what the
    // calculations changed) costs a snapshot only those records.
    void RedoUndo_SaveCopyOfData(const TDocumentChange &change = TDocumentChange::WholeDocument());
    int RedoUndo_CurrentIndex() const;
    int RedoUndo_Count() const;
    // Neither step recalculates; each says what it changed, for the caller's
    // CalculateAfter.
    TDocumentChange RedoUndo_Undo();
    TDocumentChange RedoUndo_Redo();
    void RedoUndo_Clear();

    double CommonWeight() const { return FCommonWeight; }
    double CommonWeldWeight() const { return FCommonWeldWeight; }
    double CommonMetalWeight() const { return FCommonMetalWeight; }
    double CommonMetizWeight() const { return FCommonMetizWeight; }
    double CommonWeldRatio() const { return FCommonWeldRatio; }
    QString DrawingNumber() const { return FDrawingNumber; }
    void SetDrawingNumber(const QString &value) { FDrawingNumber = value; }
    QString DrawingNote() const { return FDrawingNote; }
    void SetDrawingNote(const QString &value) { FDrawingNote = value; }
    TCopyPaste *CopyPaste() const { return FCopyPaste.get(); }

private:
    // The merge key of a metal row (which texts count follows
    // MetalSampleByProfile) and of a fastener row.
    struct TMetalKey {
        quint8 Kind = 0;
        QString ProfileName;
        QString First;
        QString Second;
        bool operator==(const TMetalKey &other) const = default;
        friend size_t qHash(const TMetalKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.Kind, key.ProfileName, key.First, key.Second);
        }
    };
    using TMetizKey = std::pair<QString, QString>;
    static TMetalKey MetalKey(const TMetal &metal, bool byProfile);
    static TMetizKey MetizKey(const TMetiz &metiz);
    // The index of the first mark of this name, -1 when none.
    int FindMark(const QString &name) const;
    void RebuildMetalIndex();
    void RebuildMetizIndex();
    // Both give the row that the addition went to.
    int MergeMetal(std::unique_ptr<TMetal> metal);
    int MergeMetiz(std::unique_ptr<TMetiz> metiz);
    // first: the mark's first mark position in the calculation's list of
    // them; rowOfPosition remembers the row of each position for this takeoff.
    void AddMarkToTakeoff(const TMark &mark, size_t first, QHash<const TPosition *, int> &rowOfPosition);
    // The metal and fastener rows of the visible marks, in their order.
    void MakeTakeoff();
    // No totals and no takeoff rows.
    void ClearTotals();
    // The totals of the marks, and those of the takeoff, from scratch in list order.
    void SumMarks();
    void SumTakeoff();
    // The positions of a mark's mark positions, as the last calculation found them.
    std::span<TPosition *const> MarkPositionsOf(size_t mark) const;
    // The enumeration of one mark, settled: a second one changes nothing.
    void ProcessEnumerationIn(PMark mark);
    // Lists change: the last calculation no longer describes the document.
    void ForgetCalculation();
    // Positions came, went or were renamed: only the step after a change of
    // the list can start from the last calculation.
    void PositionsListChanged();
    // The positions that the last calculation found and the list no longer
    // holds under the same name (Removed, in address order: they may be
    // freed), and those it holds that the calculation did not find.
    struct TPositionsDiff {
        std::vector<PPosition> Removed;
        std::vector<PPosition> Added;
    };
    TPositionsDiff PositionsDiff() const;
    // The marks are those of the last calculation, with its mark positions.
    bool MarksAsCalculated() const;
    // UpdateMarksPositionsInfo looking up only the mark positions whose
    // position the last calculation did not find or that went since.
    bool UpdateMarksPositionsInfoAsCalculated();
    bool ListStepApplies(const TCalculationOptions &options) const;
    // The takeoff rows made again, as MakeTakeoff makes them, from the rows
    // the mark positions of unchanged marks went to.
    void RebuildTakeoff(const std::vector<char> &changed);
    // The options are those of the last calculation, to the bit.
    bool SameOptions(const TCalculationOptions &options) const;
    // What an edit step recalculated, for the views and the next snapshot.
    void Reached(const TCalculationReach &step);
    // The snapshot, written anew for the records whose fields may have
    // changed since the last one (every record when that is not known).
    TDocumentSnapshot WriteSnapshot();
    // Edit steps: whether the last calculation still describes the document
    // but for one edit.
    bool EditStepApplies(const TCalculationOptions &options) const;
    // The index (from 0) where the last calculation found the position,
    // under its name; -1 when it is not there.
    int CalculatedIndex(const TPosition *p) const;
    // The enumeration of the touched marks; they go into the reach.
    void ProcessEnumerationAfterEdit(const std::vector<char> &touched, TCalculationReach &reach);
    // The row made again from every mark position that went to it, in order.
    void RemakeRow(TMetal *row);
    void RemakeRow(TMetiz *row);
    // The rows of these mark positions made again, or the whole takeoff when
    // p (one of their positions) no longer belongs to its row; the reach
    // gets which.
    void RemakeRows(const std::vector<size_t> &markPositions, TCalculationReach &reach);
    // The position of every mark position of every mark, in mark order
    // (null where none has the name).
    std::vector<TPosition *> MarkPositionsPositions() const;
    void CountReferences(const std::vector<TPosition *> &positions);
    // The empty DOM of a cleared document.
    void ResetDom();
    // What the file stores before the lists, from the root element.
    void ReadHead(const pugi::xml_node &root);
    // The records of the DOM into the document, the marks not calculated.
    // fileText: the text the DOM was parsed from in place, unchanged, whose
    // elements may then serve as the records' texts.
    void ReadRecords(const QByteArray *fileText = nullptr);
    // Gives the document the records that reading the snapshot's text gives,
    // reading only the elements whose records it does not have. Where the
    // snapshot differs in one record's own fields only, they are put back
    // into that record and the last calculation is kept for the edit step
    // the returned change names; else nothing derived stays, as after
    // reading the whole text, and the change is the whole document.
    TDocumentChange RestoreSnapshot(const TDocumentSnapshot &snapshot);
    // Reading shows every mark and gives it the document's weld ratio: while
    // no mark is hidden or has another ratio, kept marks are as reading
    // leaves them.
    bool MarksAsReadingLeavesThem() const;
    // The one record that the records read differ in, put back in place.
    std::optional<TDocumentChange> RestoreOneRecord(TDocumentRecords &read, const std::vector<int> &positionsReuse,
                                                    const std::vector<int> &marksReuse, const TTextPiece &piece);
    // The positions read put into the list in place of those not kept, and
    // the marks read in place of those of their names, for the step after
    // a change of the positions list; nothing when the marks' list would
    // change or the kept records would move.
    std::optional<TDocumentChange> RestoreListsInPlace(TDocumentRecords &read, const std::vector<int> &positionsReuse,
                                                       const std::vector<int> &marksReuse,
                                                       const std::vector<TTextPiece> &positionPieces,
                                                       const std::vector<TTextPiece> &markPieces);

    double FCommonWeight = 0;
    double FCommonWeldWeight = 0;
    double FCommonMetalWeight = 0;
    double FCommonMetizWeight = 0;
    double FCommonWeldRatio = 0.01;
    double FHeavierRatio = 1.0;
    TCalculationOptions FCalculationOptions;
    TPositionsList FPositions;
    std::vector<std::unique_ptr<TMark>> FMarks;
    std::vector<std::unique_ptr<TMetal>> FMetals;
    std::vector<std::unique_ptr<TMetiz>> FMetizes;
    TOwned<TRedoUndo<TDocumentSnapshot>> FRedoUndo{nullptr, nullptr};
    std::unique_ptr<pugi::xml_document> FXMLDoc;
    QByteArray FXMLText;  // a loaded file's text, which the DOM was parsed in
    TOwned<TCopyPaste> FCopyPaste{nullptr, nullptr};
    TOwned<TDrawing> FDrawing{nullptr, nullptr};
    TOwned<THTMLTables> FHTMLTables{nullptr, nullptr};
    TOwned<TDocumentText> FDocumentText{nullptr, nullptr};  // the file and snapshot text
    TOwned<TCalculationMemo> FMemo{nullptr, nullptr};
    TCalculationReach FRecalculated;  // since the views were last told
    TCalculationReach FUnwritten;     // since the last snapshot
    quint64 FCalculations = 0;
    QString FFileID;
    QString FDrawingNumber;
    QString FDrawingNote;

    // Row of each merge key, so that merging stays cheap for large documents.
    QHash<TMetalKey, int> FMetalIndex;
    bool FMetalIndexByProfile = false;  // the grouping the metal index was built for
    QHash<TMetizKey, int> FMetizIndex;
};
