#include "model/Specification2.h"

#include "model/Common.h"
#include "model/MetalOrder.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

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

// A fastener row keeps its own steel, weight per piece and note.
void AddToMetizRow(TMetiz &row, qint64 count, double commonWeight)
{
    row.Count = AddedCount(row.Count, count);
    row.CommonWeight += commonWeight;
}

// A text that refers to another's characters without sharing it: a key made
// of such texts looks a row up without any reference counting.
QString Borrowed(const QString &text)
{
    return QString::fromRawData(text.constData(), text.size());
}

QString Owned(const QString &text)
{
    return text;
}

// The texts of the takeoff row that a position gives, each through take.
template <class Take>
void DescribeMetal(TMetal &metal, const TProfile &profile, bool byProfile, Take take)
{
    const TSteel &steel = profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel;
    metal.Steel = {take(steel.Name), take(steel.Info)};
    if (!profile.IsCurved) {
        metal.Kind = profile.Usual.Kind;
        metal.ProfileName = take(profile.Usual.Name);
        metal.GOST = take(profile.Usual.GOST);
        return;
    }
    // Without grouping by section a bent section counts as the sheet it is made of.
    metal.Kind = byProfile ? profile.Curved.Kind : ProfileKind::Sheet;
    metal.ProfileName = take(byProfile ? profile.Curved.PublicName : profile.Curved.PrivateName);
    metal.GOST = take(profile.Curved.GOST);
}

template <class Take>
void DescribeMetiz(TMetiz &metiz, const TPosition &p, Take take)
{
    const TUsual &usual = p.Profile.Usual;
    metiz.Name = take(usual.Name);
    metiz.GOST = take(usual.GOST);
    metiz.Steel = {take(usual.Steel.Name), take(usual.Steel.Info)};
    metiz.Weight = p.Weight;
    metiz.Note = take(p.Note);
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

TSpecification::TMetalKey TSpecification::MetalKey(const TMetal &metal, bool byProfile)
{
    if (byProfile)
        return {metal.Kind, metal.ProfileName, metal.GOST, QString()};
    return {metal.Kind, metal.ProfileName, metal.Steel.Name, metal.Steel.Info};
}

TSpecification::TMetizKey TSpecification::MetizKey(const TMetiz &metiz)
{
    return {metiz.Name, metiz.GOST};
}

void TSpecification::RebuildMetalIndex()
{
    const bool byProfile = FCalculationOptions.MetalSampleByProfile;
    FMetalIndexByProfile = byProfile;
    RebuildIndex(FMetals, FMetalIndex, [byProfile](const TMetal &metal) { return MetalKey(metal, byProfile); });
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

void TSpecification::Metal_Add(std::unique_ptr<TMetal> metal)
{
    if (metal)
        MergeMetal(std::move(metal));
}

void TSpecification::Metiz_Add(std::unique_ptr<TMetiz> metiz)
{
    if (metiz)
        MergeMetiz(std::move(metiz));
}

int TSpecification::MergeMetal(std::unique_ptr<TMetal> metal)
{
    if (FMetalIndexByProfile != FCalculationOptions.MetalSampleByProfile)
        RebuildMetalIndex();
    const TMetalKey key = MetalKey(*metal, FMetalIndexByProfile);
    const auto found = FMetalIndex.constFind(key);
    if (found != FMetalIndex.cend()) {
        FMetals[size_t(found.value())]->Weight += metal->Weight;
        return found.value();
    }
    FMetalIndex.insert(key, int(FMetals.size()));
    FMetals.push_back(std::move(metal));
    return int(FMetals.size()) - 1;
}

int TSpecification::MergeMetiz(std::unique_ptr<TMetiz> metiz)
{
    const TMetizKey key = MetizKey(*metiz);
    const auto found = FMetizIndex.constFind(key);
    if (found != FMetizIndex.cend()) {
        AddToMetizRow(*FMetizes[size_t(found.value())], metiz->Count, metiz->CommonWeight);
        return found.value();
    }
    FMetizIndex.insert(key, int(FMetizes.size()));
    FMetizes.push_back(std::move(metiz));
    return int(FMetizes.size()) - 1;
}

int TSpecification::Metal_IsExist(const TMetal &metal) const
{
    const bool byProfile = FCalculationOptions.MetalSampleByProfile;
    const TMetalKey key = MetalKey(metal, byProfile);
    const auto found = std::find_if(FMetals.begin(), FMetals.end(),
                                    [&key, byProfile](const auto &row) { return MetalKey(*row, byProfile) == key; });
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

void TSpecification::AddMarkToTakeoff(const TMark &mark, std::span<TPosition *const> positions,
                                      QHash<const TPosition *, int> &rowOfPosition)
{
    if (FMetalIndexByProfile != FCalculationOptions.MetalSampleByProfile)
        RebuildMetalIndex();
    const bool byProfile = FMetalIndexByProfile;
    const quint32 markCount = mark.Count();
    for (size_t i = 0; i < positions.size(); ++i) {
        const TMarkPosition *markPosition = mark.PositionsList()[i].get();
        const TPosition *p = positions[i];
        if (!p)
            continue;
        // A position goes to the same row every time: only its first mark
        // position looks for the row, with a key that borrows its texts.
        const auto known = rowOfPosition.constFind(p);
        if (IsPieceItem(p)) {
            const qint64 count = MultipliedCount(qint64(markPosition->Count_T) + markPosition->Count_N, markCount);
            const double commonWeight = double(count) * p->Weight;
            int row = known != rowOfPosition.cend() ? known.value() : -1;
            if (row < 0) {
                TMetiz probe;
                DescribeMetiz(probe, *p, Borrowed);
                row = FMetizIndex.value(MetizKey(probe), -1);
            }
            if (row >= 0) {
                AddToMetizRow(*FMetizes[size_t(row)], count, commonWeight);
            } else {
                auto metiz = std::make_unique<TMetiz>();
                DescribeMetiz(*metiz, *p, Owned);
                metiz->Count = count;
                metiz->CommonWeight = commonWeight;
                row = MergeMetiz(std::move(metiz));
            }
            rowOfPosition.insert(p, row);
            continue;
        }
        const double weight = markCount * markPosition->CommonWeight;
        int row = known != rowOfPosition.cend() ? known.value() : -1;
        if (row < 0) {
            TMetal probe;
            DescribeMetal(probe, p->Profile, byProfile, Borrowed);
            row = FMetalIndex.value(MetalKey(probe, byProfile), -1);
        }
        if (row >= 0) {
            FMetals[size_t(row)]->Weight += weight;
        } else {
            auto metal = std::make_unique<TMetal>();
            DescribeMetal(*metal, p->Profile, byProfile, Owned);
            metal->Weight = weight;
            row = MergeMetal(std::move(metal));
        }
        rowOfPosition.insert(p, row);
    }
}

void TSpecification::Calculate(const TCalculationOptions &options)
{
    FCalculationOptions = options;
    FCommonWeight = 0;
    FCommonWeldWeight = 0;
    FCommonMetalWeight = 0;
    FCommonMetizWeight = 0;
    Metal_Clear();
    Metiz_Clear();
    if (FPositions.Count() == 0)
        return;
    for (int i = 1; i <= FPositions.Count(); ++i)
        CalculatePosition(FPositions.Get(i), options);
    FPositions.MarkDuplicates();
    if (FMarks.empty())
        return;

    // Each mark position's position, looked up once for the whole calculation.
    const std::vector<TPosition *> positions = MarkPositionsPositions();
    QHash<const TPosition *, int> rowOfPosition;
    rowOfPosition.reserve(FPositions.Count());
    size_t first = 0;
    for (const auto &mark : FMarks) {
        const std::span<TPosition *const> markPositions(positions.data() + first, size_t(mark->PositionsCount()));
        first += markPositions.size();
        mark->Calculate(markPositions, options);
        if (mark->IsHidden())
            continue;
        FCommonWeight += double(mark->Count()) * mark->Weight();
        FCommonWeldWeight += double(mark->Count()) * mark->WeldWeight();
        AddMarkToTakeoff(*mark, markPositions, rowOfPosition);
    }
    // The rows are merged by key as they come; one sort at the end gives the
    // order that sorting after every mark would.
    Metiz_Sort();
    Metal_Sort();

    CountReferences(positions);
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
    CountReferences(MarkPositionsPositions());
}

std::vector<TPosition *> TSpecification::MarkPositionsPositions() const
{
    std::vector<TPosition *> positions;
    for (const auto &mark : FMarks) {
        for (const auto &markPosition : mark->PositionsList())
            positions.push_back(FPositions.Find(markPosition->Name));
    }
    return positions;
}

void TSpecification::CountReferences(const std::vector<TPosition *> &positions)
{
    for (TPosition *p : positions) {
        if (p && p->ReferenceCount < std::numeric_limits<quint16>::max())
            ++p->ReferenceCount;
    }
}

void TSpecification::UpdateMarksPositionsInfo(const TCalculationOptions &options)
{
    if (FMarks.empty())
        return;
    // The marks recalculate themselves as their mark positions go.
    FCalculationOptions = options;
    for (const auto &mark : FMarks) {
        for (int i = mark->PositionsCount(); i >= 1; --i) {
            if (!FPositions.Find(mark->GetPositionNameByIndex(i)))
                mark->DeletePosition(i);
        }
    }
    Calculate(options);
}
