#include "model/Specification2.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/MetalOrder.h"
#include "model/Settings.h"

#include <algorithm>
#include <limits>

namespace {

// Pieces per mark times the number of marks; 64 bits hold every product of
// two 32-bit counts but the most extreme, which stop at the limit.
qint64 MultipliedCount(qint64 perMark, quint32 markCount)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(perMark, qint64(markCount), &product))
        return perMark < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return product;
}

qint64 AddedCount(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

// Maps each merge key to its first row.
template <class Rows, class Index, class KeyOf>
void RebuildIndex(const Rows &rows, Index &index, KeyOf keyOf)
{
    index.clear();
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto key = keyOf(*rows[size_t(i)]);
        if (!index.contains(key))
            index.insert(key, i);
    }
}

}  // namespace

TSpecification::TMetalKey TSpecification::MetalKey(const TMetal &metal)
{
    if (MetalSampleByProfile)
        return {metal.Kind, metal.ProfileName, metal.GOST, QString()};
    return {metal.Kind, metal.ProfileName, metal.Steel.Name, metal.Steel.Info};
}

TSpecification::TMetizKey TSpecification::MetizKey(const TMetiz &metiz)
{
    return {metiz.Name, metiz.GOST};
}

void TSpecification::RebuildMetalIndex()
{
    FMetalIndexByProfile = MetalSampleByProfile;
    RebuildIndex(FMetals, FMetalIndex, MetalKey);
}

void TSpecification::RebuildMetizIndex()
{
    RebuildIndex(FMetizes, FMetizIndex, MetizKey);
}

void TSpecification::Metal_Clear()
{
    FMetals.clear();
    FMetalIndex.clear();
}

void TSpecification::Metiz_Clear()
{
    FMetizes.clear();
    FMetizIndex.clear();
}

void TSpecification::Metal_Add(PMetal metal)
{
    if (!metal)
        return;
    std::unique_ptr<TMetal> owned(metal);
    if (FMetalIndexByProfile != MetalSampleByProfile)
        RebuildMetalIndex();
    const TMetalKey key = MetalKey(*metal);
    const auto found = FMetalIndex.constFind(key);
    if (found != FMetalIndex.cend()) {
        FMetals[size_t(found.value())]->Weight += metal->Weight;
        return;
    }
    FMetalIndex.insert(key, int(FMetals.size()));
    FMetals.push_back(std::move(owned));
}

void TSpecification::Metiz_Add(PMetiz metiz)
{
    if (!metiz)
        return;
    std::unique_ptr<TMetiz> owned(metiz);
    const TMetizKey key = MetizKey(*metiz);
    const auto found = FMetizIndex.constFind(key);
    if (found != FMetizIndex.cend()) {
        TMetiz &row = *FMetizes[size_t(found.value())];
        row.Count = AddedCount(row.Count, metiz->Count);
        row.CommonWeight += metiz->CommonWeight;
        return;
    }
    FMetizIndex.insert(key, int(FMetizes.size()));
    FMetizes.push_back(std::move(owned));
}

int TSpecification::Metal_IsExist(const TMetal &metal) const
{
    const TMetalKey key = MetalKey(metal);
    const auto found = std::find_if(FMetals.begin(), FMetals.end(), [&key](const auto &row) { return MetalKey(*row) == key; });
    return found != FMetals.end() ? int(found - FMetals.begin()) : -1;
}

int TSpecification::Metiz_IsExist(const TMetiz &metiz) const
{
    const TMetizKey key = MetizKey(metiz);
    const auto found = std::find_if(FMetizes.begin(), FMetizes.end(), [&key](const auto &row) { return MetizKey(*row) == key; });
    return found != FMetizes.end() ? int(found - FMetizes.begin()) : -1;
}

int TSpecification::Metal_GetCount() const
{
    return int(FMetals.size());
}

int TSpecification::Metiz_GetCount() const
{
    return int(FMetizes.size());
}

PMetal TSpecification::Metal_GetMetalByIndex(int index) const
{
    return index >= 1 && index <= Metal_GetCount() ? FMetals[size_t(index - 1)].get() : nullptr;
}

PMetiz TSpecification::Metiz_GetMetizByIndex(int index) const
{
    return index >= 1 && index <= Metiz_GetCount() ? FMetizes[size_t(index - 1)].get() : nullptr;
}

void TSpecification::Metal_Sort()
{
    SortInMetalOrder(
        FMetals, [](const std::unique_ptr<TMetal> &row) -> const QString & { return row->ProfileName; },
        [](const std::unique_ptr<TMetal> &row) { return row->Kind; });
    RebuildMetalIndex();
}

void TSpecification::Metiz_Sort()
{
    std::stable_sort(FMetizes.begin(), FMetizes.end(),
                     [](const auto &a, const auto &b) { return CompareText(a->Name, b->Name) < 0; });
    RebuildMetizIndex();
}

void TSpecification::AddMarkToTakeoff(const TMark &mark)
{
    const quint32 markCount = mark.Count();
    for (const auto &markPosition : mark.PositionsList()) {
        const TPosition *p = FindGlobalPosition(markPosition->Name);
        if (!p)
            continue;
        const TProfile &profile = p->Profile;
        if (IsPieceItem(p)) {
            auto *metiz = new TMetiz;
            metiz->Name = profile.Usual.Name;
            metiz->GOST = profile.Usual.GOST;
            metiz->Steel = profile.Usual.Steel;
            metiz->Count = MultipliedCount(qint64(markPosition->Count_T) + markPosition->Count_N, markCount);
            metiz->Weight = p->Weight;
            metiz->CommonWeight = double(metiz->Count) * metiz->Weight;
            metiz->Note = p->Note;
            Metiz_Add(metiz);
            continue;
        }
        auto *metal = new TMetal;
        metal->Weight = markCount * markPosition->CommonWeight;
        if (!profile.IsCurved) {
            metal->Kind = profile.Usual.Kind;
            metal->ProfileName = profile.Usual.Name;
            metal->Steel = profile.Usual.Steel;
            metal->GOST = profile.Usual.GOST;
        } else {
            // Without grouping by section a bent section counts as the sheet it is made of.
            metal->Kind = MetalSampleByProfile ? profile.Curved.Kind : ProfileKind::Sheet;
            metal->ProfileName = MetalSampleByProfile ? profile.Curved.PublicName : profile.Curved.PrivateName;
            metal->Steel = profile.Curved.Steel;
            metal->GOST = profile.Curved.GOST;
        }
        Metal_Add(metal);
    }
}

void TSpecification::Calculate()
{
    FCommonWeight = 0;
    FCommonWeldWeight = 0;
    FCommonMetalWeight = 0;
    FCommonMetizWeight = 0;
    Metal_Clear();
    Metiz_Clear();
    if (GlobalPositionsCount() == 0)
        return;
    for (int i = 1; i <= GlobalPositionsCount(); ++i)
        CalculatePosition(GetGlobalPosition(i));
    MarkDuplicatePositions();
    if (FMarks.empty())
        return;

    for (const auto &mark : FMarks) {
        mark->Calculate();
        if (mark->IsHidden())
            continue;
        FCommonWeight += double(mark->Count()) * mark->Weight();
        FCommonWeldWeight += double(mark->Count()) * mark->WeldWeight();
        AddMarkToTakeoff(*mark);
    }
    // The rows are merged by key as they come; one sort at the end gives the
    // order that sorting after every mark would.
    Metiz_Sort();
    Metal_Sort();

    CalculateGlobalPositionsReferenceCount();
    Marks_ProcessEnumeration();

    for (const auto &metal : FMetals)
        FCommonMetalWeight += metal->Weight;
    double metizWeight = 0;
    for (const auto &metiz : FMetizes)
        metizWeight += metiz->CommonWeight;
    FCommonMetizWeight = RoundValue(metizWeight, -2);
}

void TSpecification::CalculateGlobalPositionsReferenceCount()
{
    for (const auto &mark : FMarks) {
        for (const auto &markPosition : mark->PositionsList()) {
            TPosition *p = FindGlobalPosition(markPosition->Name);
            if (p && p->ReferenceCount < std::numeric_limits<quint16>::max())
                ++p->ReferenceCount;
        }
    }
}

void TSpecification::UpdateMarksPositionsInfo()
{
    if (FMarks.empty())
        return;
    for (const auto &mark : FMarks) {
        for (int i = mark->PositionsCount(); i >= 1; --i) {
            if (!FindGlobalPosition(mark->GetPositionNameByIndex(i)))
                mark->DeletePosition(i);
        }
    }
    Calculate();
}
