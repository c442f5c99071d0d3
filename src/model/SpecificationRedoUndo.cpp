#include "model/Specification2.h"

#include "model/CalculationMemo.h"
#include "model/Common.h"
#include "model/DocumentSnapshot.h"
#include "model/DocumentText.h"
#include "model/ParallelTasks.h"
#include "model/RecordReading.h"
#include "model/RedoUndo.h"
#include "model/XmlValues.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>

namespace {

bool canUndo(const TRedoUndo<TDocumentSnapshot> &history)
{
    return history.CurrentIndex() > 1 && history.CurrentIndex() <= history.GetCounter();
}

bool canRedo(const TRedoUndo<TDocumentSnapshot> &history)
{
    return history.CurrentIndex() < history.GetCounter();
}

// The pieces of a list that are to be read, in order.
std::vector<TTextPiece> PiecesToRead(const TPieceList &pieces, const std::vector<int> &reuse)
{
    std::vector<TTextPiece> toRead;
    size_t i = 0;
    pieces.ForEach([&](const TTextPiece &piece) {
        if (reuse[i++] < 0)
            toRead.push_back(piece);
    });
    return toRead;
}

// The index of the one record of a list that is to be read, every other one
// staying where it is; -1 when none is read, -2 when the list changes more.
int OnlyRecordRead(const std::vector<int> &reuse, size_t count)
{
    if (reuse.size() != count)
        return -2;
    int read = -1;
    for (size_t i = 0; i < reuse.size(); ++i) {
        if (reuse[i] == int(i))
            continue;
        if (reuse[i] >= 0 || read >= 0)
            return -2;
        read = int(i);
    }
    return read;
}

void AppendPieces(QByteArray &text, const std::vector<TTextPiece> &pieces)
{
    for (const TTextPiece &piece : pieces)
        text.append(piece.View());
}

// A mark as reading gives it, before the document's calculation: shown,
// with the document's weld ratio and no enumeration worked out.
void ForgetDerived(TMark &mark, double weldRatio)
{
    mark.SetWeldRatio(weldRatio);
    mark.SetIsHidden(false);
    mark.SetEnumerationAllSelected(false);
    mark.SetEnumerationText(QString());
    mark.SetEnumerationPositionsWeight(0);
    mark.SetEnumerationPositoinsCount(0);
}

}  // namespace

void TSpecification::RedoUndo_SaveCopyOfData(const TDocumentChange &change)
{
    // The record the edit names, found where the lists hold it; anything
    // else makes the snapshot look at every record.
    TCalculationReach named = TCalculationReach::Nothing();
    const int position = change.Kind == TDocumentChange::TKind::Position && change.Position
                             ? FPositions.IndexOf(change.Position->Name)
                             : -1;
    const auto mark = std::find_if(FMarks.begin(), FMarks.end(), [&change](const auto &held) {
        return change.Mark && held.get() == change.Mark;
    });
    if (position >= 0 && FPositions.Get(position + 1) == change.Position)
        named.Positions.push_back(position + 1);
    else if ((change.Kind == TDocumentChange::TKind::Mark || change.Kind == TDocumentChange::TKind::MarkPositions)
             && mark != FMarks.end())
        named.Marks.push_back(int(mark - FMarks.begin()) + 1);
    else
        named.SetWhole();
    FUnwritten.Add(named);
    FRedoUndo->SaveData(WriteSnapshot());
}

int TSpecification::RedoUndo_CurrentIndex() const
{
    return FRedoUndo->CurrentIndex();
}

int TSpecification::RedoUndo_Count() const
{
    return FRedoUndo->GetCounter();
}

TDocumentChange TSpecification::RedoUndo_Undo()
{
    if (!canUndo(*FRedoUndo))
        return TDocumentChange::WholeDocument();
    TDocumentSnapshot snapshot;
    FRedoUndo->Undo(snapshot);
    return RestoreSnapshot(snapshot);
}

TDocumentChange TSpecification::RedoUndo_Redo()
{
    if (!canRedo(*FRedoUndo))
        return TDocumentChange::WholeDocument();
    TDocumentSnapshot snapshot;
    FRedoUndo->Redo(snapshot);
    return RestoreSnapshot(snapshot);
}

void TSpecification::RedoUndo_Clear()
{
    FRedoUndo->Clear();
}

TDocumentChange TSpecification::RestoreSnapshot(const TDocumentSnapshot &snapshot)
{
    // The records that no calculation has changed since the last snapshot
    // are still what their texts were made from.
    const std::optional<TDocumentText::TChangedRecords> changed = TDocumentText::TChangedRecords::Of(FUnwritten);
    const TDocumentText::TReuse reuse = FDocumentText->Reusable(*this, snapshot, changed ? &*changed : nullptr);
    const std::vector<TTextPiece> positionPieces = PiecesToRead(snapshot.Positions(), reuse.Positions);
    const std::vector<TTextPiece> markPieces = PiecesToRead(snapshot.Marks(), reuse.Marks);

    // The head and the elements to read make one text, read as a whole
    // snapshot would be.
    QByteArray text = snapshot.Head();
    text.append("\t<Positions>\n");
    AppendPieces(text, positionPieces);
    text.append("\t</Positions>\n\t<Marks>\n");
    AppendPieces(text, markPieces);
    text.append("\t</Marks>\n</Specification>\n");
    ResetDom();
    LoadXmlText(*FXMLDoc, text);
    const pugi::xml_node root = FXMLDoc->document_element();
    const double weldRatio = FCommonWeldRatio;
    const double heavierRatio = FHeavierRatio;
    ReadHead(root);
    TDocumentRecords read =
        ReadDocumentRecords(root.child("Positions"), root.child("Marks"), FCommonWeldRatio, FCalculationOptions);
    ResetDom();

    // The usual undo or redo: one record's own fields, the ratios as they were.
    const bool sameRatios = SameBits(weldRatio, FCommonWeldRatio) && SameBits(heavierRatio, FHeavierRatio);
    std::optional<TDocumentChange> change;
    if (sameRatios && positionPieces.size() + markPieces.size() == 1) {
        const TTextPiece &piece = positionPieces.empty() ? markPieces.front() : positionPieces.front();
        change = RestoreOneRecord(read, reuse.Positions, reuse.Marks, piece);
    }
    // Or positions given back or taken away, marks given back their fields.
    if (sameRatios && !change)
        change = RestoreListsInPlace(read, reuse.Positions, reuse.Marks, positionPieces, markPieces);
    if (change) {
        FDocumentText->Restored(snapshot);
        FUnwritten = TCalculationReach::Nothing();
        return *change;
    }

    ForgetCalculation();

    std::vector<std::unique_ptr<TPosition>> oldPositions = FPositions.TakeAll();
    std::vector<std::unique_ptr<TPosition>> positions;
    positions.reserve(reuse.Positions.size());
    size_t next = 0;
    for (const int kept : reuse.Positions) {
        if (kept >= 0) {
            // Its calculation derives everything from what the file stores,
            // as reading does.
            std::unique_ptr<TPosition> p = std::move(oldPositions[size_t(kept)]);
            CalculatePosition(p.get(), FCalculationOptions);
            positions.push_back(std::move(p));
        } else {
            FDocumentText->RememberReading(*read.Positions[next], positionPieces[next]);
            positions.push_back(std::move(read.Positions[next++]));
        }
    }
    DestroyInBackground(std::move(oldPositions));
    FPositions.Add(std::move(positions));

    std::vector<std::unique_ptr<TMark>> oldMarks = std::exchange(FMarks, {});
    std::vector<std::unique_ptr<TMark>> marks;
    marks.reserve(reuse.Marks.size());
    next = 0;
    for (const int kept : reuse.Marks) {
        if (kept >= 0) {
            std::unique_ptr<TMark> mark = std::move(oldMarks[size_t(kept)]);
            ForgetDerived(*mark, FCommonWeldRatio);
            marks.push_back(std::move(mark));
        } else {
            FDocumentText->RememberReading(*read.Marks[next], markPieces[next]);
            marks.push_back(std::move(read.Marks[next++]));
        }
    }
    DestroyInBackground(std::move(oldMarks));
    SortMarksInNameOrder(marks);
    for (auto &mark : marks)
        Marks_Add2(std::move(mark));

    // Nothing derived stays, as after reading the whole text into the cleared
    // document; each mark is calculated on its own, as reading leaves it.
    ClearTotals();
    for (const auto &mark : FMarks)
        mark->Calculate();
    return TDocumentChange::WholeDocument();
}

std::optional<TDocumentChange> TSpecification::RestoreOneRecord(TDocumentRecords &read,
                                                                const std::vector<int> &positionsReuse,
                                                                const std::vector<int> &marksReuse,
                                                                const TTextPiece &piece)
{
    if (!MarksAsReadingLeavesThem())
        return std::nullopt;
    const int position = OnlyRecordRead(positionsReuse, size_t(FPositions.Count()));
    const int mark = OnlyRecordRead(marksReuse, FMarks.size());
    // Under its own name the record keeps its place in its list.
    if (position >= 0 && mark == -1) {
        TPosition *p = FPositions.Get(position + 1);
        if (read.Positions.front()->Name != p->Name)
            return std::nullopt;
        *p = std::move(*read.Positions.front());
        FDocumentText->RememberReading(*p, piece);
        return TDocumentChange::OfPosition(p);
    }
    if (mark >= 0 && position == -1) {
        std::unique_ptr<TMark> &held = FMarks[size_t(mark)];
        if (read.Marks.front()->Name != held->Name)
            return std::nullopt;
        // The mark read takes the place of the one the last calculation found.
        TCalculationMemo &memo = *FMemo;
        if (size_t(mark) < memo.Marks.size() && memo.Marks[size_t(mark)] == held.get())
            memo.Marks[size_t(mark)] = read.Marks.front().get();
        held = std::move(read.Marks.front());
        held->SetDocument(this);
        FDocumentText->RememberReading(*held, piece);
        return TDocumentChange::OfMark(held.get());
    }
    return std::nullopt;
}
