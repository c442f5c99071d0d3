/*
 * Collapses metal and fastener records that describe the same item. Each list is ordered by a key
 * built from its text fields, the weight (metal) or count (fasteners) of each run of equal keys is
 * moved into the run's last record, and the emptied records are erased. The totals are then
 * summed, and SortMetals puts the metal list into the order of SortInMetalOrder. The merges read
 * CalcData, so the Calc methods must have run first.
 */
#include "sheets/Sheets.h"
#include "sheets/SheetsTexts.h"

#include "model/Common.h"
#include "model/MetalOrder.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// Records are ordered by their key texts joined without a separator, and
// records only merge when every key text is equal: joined texts alone would
// merge different rows ("Болт" + "1" and "Болт1" + "").
template <class List>
void SortByMergeKey(List &records, const std::vector<QStringList> &keys)
{
    // An index permutation is sorted instead of the records, so the joined keys, built once per
    // record, stay aligned with the records' original positions.
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<QString> joined(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        joined[i] = keys[i].join(QString());
    // Ties on the joined text fall back to comparing the fields one by one. "Болт" + "1" and
    // "Болт1" + "" join equally, but "Болт" sorts first, so the two keys form separate runs
    // instead of interleaving.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (joined[a] != joined[b])
            return joined[a] < joined[b];
        return keys[a] < keys[b];
    });
    List sorted;
    sorted.reserve(records.size());
    for (size_t i : order)
        sorted.push_back(std::move(records[i]));
    records = std::move(sorted);
}

QStringList MetalKey(const Sheets::TMetalSampleTextData &text)
{
    return {text.Kind, text.ProfileName, text.GOST, text.Steel.Name, text.Steel.Info};
}

QStringList MetizKey(const Sheets::TMetizSampleTextData &text)
{
    // The piece weight text is part of the key, so fasteners of one name with different piece
    // weights stay separate rows; the count is not part of it.
    return {text.Name, text.GOST, text.Weight, text.Steel.Name, text.Steel.Info};
}

template <class List, class KeyOf>
void SortByMergeKey(List &records, KeyOf keyOf)
{
    std::vector<QStringList> keys;
    keys.reserve(records.size());
    for (const auto &record : records)
        keys.push_back(keyOf(record->TextData));
    SortByMergeKey(records, keys);
}

// Counts beyond the integer range stop at its ends.
int AddedCount(int a, int b)
{
    int sum = 0;
    // This is a GCC/Clang builtin. On overflow both operands have the same sign, so the sign of a
    // picks the end; INT_MAX plus 1 gives INT_MAX.
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return sum;
}

}  // namespace

void TSheets::MergeMetals()
{
    SortByMergeKey(FMetals, MetalKey);
    // A run of equal keys collects its total in its last record.
    for (size_t i = 1; i < FMetals.size(); ++i) {
        Sheets::TMetalSample &first = *FMetals[i - 1];
        Sheets::TMetalSample &second = *FMetals[i];
        if (MetalKey(first.TextData) != MetalKey(second.TextData))
            continue;
        // The running total moves forward one record at a time: equal records of 1.5, 2 and 0.5
        // end as 0, 0 and 4, with the weight text rebuilt each time.
        second.CalcData.Weight += first.CalcData.Weight;
        second.TextData.Weight = WithCommaSeparator(FloatToStrBlank(second.CalcData.Weight));
        first.CalcData.Weight = 0;
        first.TextData.Weight.clear();
    }
    // Removes the records emptied by the merge, and also any record whose own weight is below
    // 0.000001, zero and negative weights included.
    std::erase_if(FMetals, [](const auto &metal) { return metal->CalcData.Weight < 0.000001; });
    FAllMetalsWeight = 0;
    for (const auto &metal : FMetals)
        FAllMetalsWeight += metal->CalcData.Weight;
}

void TSheets::SortMetals()
{
    SortInMetalOrder(
        FMetals,
        [](const std::unique_ptr<Sheets::TMetalSample> &metal) -> const QString & {
            return metal->TextData.ProfileName;
        },
        [](const std::unique_ptr<Sheets::TMetalSample> &metal) { return metal->CalcData.Kind; });
}

void TSheets::MergeMetizes()
{
    SortByMergeKey(FMetizes, MetizKey);
    for (size_t i = 1; i < FMetizes.size(); ++i) {
        Sheets::TMetizSample &first = *FMetizes[i - 1];
        Sheets::TMetizSample &second = *FMetizes[i];
        if (MetizKey(first.TextData) != MetizKey(second.TextData))
            continue;
        // The count saturates at the int range. The run's total weight is then recomputed from the
        // summed count and this record's piece weight, which the whole run shares by key text.
        second.CalcData.Count = AddedCount(second.CalcData.Count, first.CalcData.Count);
        first.CalcData.Count = 0;
        first.CalcData.CommonWeight = 0;
        second.CalcData.CommonWeight = second.CalcData.Count * second.CalcData.Weight;
        second.TextData.CommonWeight = FloatToStrComma(second.CalcData.CommonWeight);
        // The emptied record gets its count text rebuilt from 0, and it is erased below.
        first.TextData.Count = IntToStrBlank(first.CalcData.Count);
        second.TextData.Count = IntToStrBlank(second.CalcData.Count);
    }
    // Removes the emptied records, and also any record whose received count is zero or negative.
    std::erase_if(FMetizes, [](const auto &metiz) { return metiz->CalcData.Count <= 0; });
    FAllMetizesWeight = 0;
    for (const auto &metiz : FMetizes)
        FAllMetizesWeight += metiz->CalcData.CommonWeight;
}
