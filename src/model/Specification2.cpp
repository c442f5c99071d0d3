/*
 * Builds, clears and edits a TSpecification's positions and marks, keeping the marks sorted by
 * CompareNames. Every change to a list first calls ForgetCalculation or PositionsListChanged.
 * These set the calculation memo and both reach fields, which later decide whether an edit step
 * can start from the last calculation and how much the views and the next snapshot must take up
 * again.
 */
#include "model/Specification2.h"

#include "model/CalculationMemo.h"
#include "model/CopyPaste.h"
#include "model/DocumentSnapshot.h"
#include "model/DocumentText.h"
#include "model/Logger.h"
#include "model/ParallelTasks.h"
#include "model/RedoUndo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

namespace {

// Insertion, sorting and FindMark's binary search all use this order, so they agree on where a
// name belongs.
bool MarkNameLess(const std::unique_ptr<TMark> &a, const std::unique_ptr<TMark> &b)
{
    return CompareNames(a->Name, b->Name) < 0;
}

}  // namespace

// A null document is replaced with an empty one. FDrawing and FHTMLTables stay null here.
TSpecification::TSpecification(std::unique_ptr<pugi::xml_document> xmlDoc)
    : FRedoUndo(MakeOwned<TRedoUndo<TDocumentSnapshot>>())
    , FXMLDoc(xmlDoc ? std::move(xmlDoc) : std::make_unique<pugi::xml_document>())
    , FCopyPaste(MakeOwned<TCopyPaste>())
    , FDocumentText(MakeOwned<TDocumentText>())
    , FMemo(MakeOwned<TCalculationMemo>())
{
}

TSpecification::~TSpecification()
{
    // Clear hands the marks to DestroyInBackground instead of freeing them on this thread.
    Clear();
}

void TSpecification::ResetDom()
{
    FXMLDoc->reset();
    FXMLText.clear();
    // The root gets its four empty sections in this order.
    pugi::xml_node root = FXMLDoc->append_child("Specification");
    for (const char *section : {"Info", "Parameters", "Positions", "Marks"})
        root.append_child(section);
}

void TSpecification::Clear()
{
    ResetDom();
    FCommonWeldRatio = 0.01;
    FHeavierRatio = 1.0;
    FPositions.Clear();
    Marks_Clear();
    FDocumentText->Forget();
    Metal_Clear();
    Metiz_Clear();
    // Calculates the now empty document with the stored options, so the totals and the reach
    // describe it.
    Calculate(FCalculationOptions);
    FDrawingNumber.clear();
    FDrawingNote.clear();
}

void TSpecification::ForgetCalculation()
{
    // Invalidates the memo, so no edit step can start from the last calculation. Both reaches
    // become whole, so the views refresh and the next snapshot rewrites every record.
    FMemo->Valid = false;
    FRecalculated.SetWhole();
    FUnwritten.SetWhole();
}

void TSpecification::ClearGlobalPositions()
{
    ForgetCalculation();
    FPositions.Clear();
}

void TSpecification::PositionsListChanged()
{
    // Unlike ForgetCalculation, this keeps the memo valid and only flags it, so
    // CalculateAfterListEdit can still start from it.
    FMemo->PositionsChanged = true;
    FRecalculated.SetWhole();
    FUnwritten.SetWhole();
}

void TSpecification::AddGlobalPosition(std::unique_ptr<TPosition> p)
{
    PositionsListChanged();
    FPositions.Add(std::move(p));
}

void TSpecification::AddGlobalPositions(std::vector<std::unique_ptr<TPosition>> positions)
{
    ForgetCalculation();
    FPositions.Add(std::move(positions));
}

void TSpecification::SortGlobalPositions()
{
    PositionsListChanged();
    FPositions.Sort();
}

void TSpecification::DeleteGlobalPosition(int index)
{
    PositionsListChanged();
    FPositions.Delete(index);
}

bool TSpecification::Check_All()
{
    return Check_Positions();
}

bool TSpecification::Check_Positions()
{
    // Positions count from 1 here. Only the first sheet whose nominal area is below its real one
    // (for example 2.0 against 2.5) is reported.
    for (int i = 1; i <= FPositions.Count(); ++i) {
        const TPosition *p = FPositions.Get(i);
        if (GetProfileKind(p) == ProfileKind::Sheet && p->AreaNominal < p->AreaReal) {
            ShowWarning(QStringLiteral("Номинальная площадь позиции ") + p->Name + QStringLiteral(" меньше фактической!"));
            return false;
        }
    }
    return true;
}

void TSpecification::Marks_Add(const QString &name)
{
    auto mark = std::make_unique<TMark>(FCommonWeldRatio);
    mark->Name = name;
    Marks_Add2(std::move(mark));
}

void TSpecification::Marks_Add2(std::unique_ptr<TMark> &&mark)
{
    if (!mark)
        return;
    ForgetCalculation();
    mark->SetDocument(this);
    // A name not ordered before the last mark is appended without a search, which is the cheap
    // path for a load in sorted order. Otherwise upper_bound places the mark after any equal
    // names: adding C to A, C, D puts it between C and D.
    if (FMarks.empty() || !MarkNameLess(mark, FMarks.back()))
        FMarks.push_back(std::move(mark));
    else
        FMarks.insert(std::upper_bound(FMarks.begin(), FMarks.end(), mark, MarkNameLess), std::move(mark));
}

void TSpecification::Marks_Delete(int index)
{
    ForgetCalculation();
    // An out-of-range index erases nothing, but the calculation is still forgotten.
    if (index >= 1 && index <= Marks_GetCount())
        FMarks.erase(FMarks.begin() + (index - 1));
}

void TSpecification::Marks_Clear()
{
    ForgetCalculation();
    DestroyInBackground(std::exchange(FMarks, {}));
}

int TSpecification::FindMark(const QString &name) const
{
    // The binary search holds only while the marks are sorted. The candidate must then also match
    // the name exactly.
    const auto first = std::partition_point(FMarks.begin(), FMarks.end(),
                                            [&name](const auto &mark) { return CompareNames(mark->Name, name) < 0; });
    if (first != FMarks.end() && (*first)->Name == name)
        return int(first - FMarks.begin());
    // A mark renamed in place is found until the marks are sorted again.
    const auto found = std::find_if(FMarks.begin(), FMarks.end(), [&name](const auto &mark) { return mark->Name == name; });
    return found != FMarks.end() ? int(found - FMarks.begin()) : -1;
}

bool TSpecification::Marks_Exist(const QString &name) const
{
    return FindMark(name) >= 0;
}

void TSpecification::Marks_Sort()
{
    ForgetCalculation();
    std::stable_sort(FMarks.begin(), FMarks.end(), MarkNameLess);
}

int TSpecification::Marks_GetCount() const
{
    return int(FMarks.size());
}

PMark TSpecification::Marks_GetMarkByIndex(int index) const
{
    return index >= 1 && index <= Marks_GetCount() ? FMarks[size_t(index - 1)].get() : nullptr;
}

int TSpecification::Marks_GetMarkIndexByName(const QString &name) const
{
    // An empty name is never looked up and gives -1. The index returned counts from 0.
    return name.isEmpty() ? -1 : FindMark(name);
}

PMark TSpecification::Marks_GetMarkByName(const QString &name) const
{
    const int index = Marks_GetMarkIndexByName(name);
    // Indexes FMarks directly, because the index found counts from 0, unlike the argument of
    // Marks_GetMarkByIndex.
    return index >= 0 ? FMarks[size_t(index)].get() : nullptr;
}

void TSpecification::SetCommonWeldRatio(double ratio)
{
    // The ratio is stored for marks that Marks_Add creates later and is also pushed to each
    // existing mark.
    FCommonWeldRatio = ratio;
    for (const auto &mark : FMarks)
        mark->SetWeldRatio(ratio);
}

void TSpecification::SetUniqueFileID(const QString &id)
{
    FFileID = id;
}

QString TSpecification::GetUniqueFileID() const
{
    return FFileID;
}
