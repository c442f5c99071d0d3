/*
 * Keeps the positions of a document in FItems, sorted by CompareNames, with FFirstByName pointing
 * at the first record of each name in that order. Each change to FItems either updates that map in
 * place (Add of one record, Delete) or rebuilds it from the list (Add of many, Sort). Lookups
 * check that the record found still has the asked name. IndexOf of a name finds it by binary
 * search, so the list must be in name order when it is called.
 */
#include "model/GlobalPositionsList.h"

#include "model/Common.h"
#include "model/ParallelTasks.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

int sign(int value)
{
    // Reduces a compare result to -1, 0 or 1: sign(-7) is -1.
    return (value > 0) - (value < 0);
}

bool NameOrderLess(const std::unique_ptr<TPosition> &a, const std::unique_ptr<TPosition> &b)
{
    return ComparePositionNames(a.get(), b.get()) < 0;
}

}  // namespace

TPositionsList::~TPositionsList()
{
    Clear();
}

void TPositionsList::RebuildIndex()
{
    FFirstByName.clear();
    FFirstByName.reserve(qsizetype(FItems.size()));
    for (const auto &item : FItems)
        Remember(item.get());
}

void TPositionsList::Remember(TPosition *p)
{
    // operator[] inserts a null entry for a new name, and only that empty entry is filled, so the
    // earliest record remembered for a name stays.
    TPosition *&first = FFirstByName[p->Name];
    if (!first)
        first = p;
}

void TPositionsList::Clear()
{
    // Both containers are swapped for empty ones before being passed on, so the list is empty as
    // soon as Clear returns.
    DestroyInBackground(std::exchange(FItems, {}));
    DestroyInBackground(std::exchange(FFirstByName, {}));
}

void TPositionsList::Add(std::unique_ptr<TPosition> p)
{
    if (!p)
        return;
    TPosition *added = p.get();
    // Documents are read in name order: the common case is an append.
    if (FItems.empty() || ComparePositionNames(FItems.back().get(), added) <= 0)
        FItems.push_back(std::move(p));
    else
        FItems.insert(std::upper_bound(FItems.begin(), FItems.end(), p, NameOrderLess), std::move(p));
    // An equal name is always placed after the existing ones, so Remember leaves the map's first
    // record for that name as it was.
    Remember(added);
}

void TPositionsList::Add(std::vector<std::unique_ptr<TPosition>> positions)
{
    FItems.reserve(FItems.size() + positions.size());
    for (auto &p : positions)
        if (p)
            FItems.push_back(std::move(p));
    // Stable: among equal names the earlier addition stays first.
    if (!std::is_sorted(FItems.begin(), FItems.end(), NameOrderLess))
        std::stable_sort(FItems.begin(), FItems.end(), NameOrderLess);
    // The index is rebuilt once after the whole batch rather than per record.
    RebuildIndex();
}

void TPositionsList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(), NameOrderLess);
    RebuildIndex();
}

std::vector<std::unique_ptr<TPosition>> TPositionsList::TakeAll()
{
    // The map holds pointers into FItems, so it is emptied before the records leave.
    DestroyInBackground(std::exchange(FFirstByName, {}));
    return std::exchange(FItems, {});
}

void TPositionsList::Delete(int index)
{
    // Out-of-range indexes are ignored; index 1 is FItems[0].
    if (index < 1 || index > Count())
        return;
    const auto place = FItems.begin() + (index - 1);
    const QString name = (*place)->Name;
    // The entry changes only when the deleted record was the remembered one; the next record of
    // the same name, if any, sits right after it in name order.
    const bool wasFirst = FFirstByName.value(name) == place->get();
    const auto next = FItems.erase(place);
    if (wasFirst) {
        FFirstByName.remove(name);
        if (next != FItems.end() && (*next)->Name == name)
            FFirstByName.insert(name, next->get());
    }
}

bool TPositionsList::Exists(const QString &name) const
{
    return Lookup(name) != nullptr;
}

int TPositionsList::IndexOf(const QString &name) const
{
    // The hash check turns away absent names without a search.
    if (name.isEmpty() || !Lookup(name))
        return -1;
    // Equal names sit together in the name order; the first of them counts.
    const auto first = std::partition_point(FItems.begin(), FItems.end(), [&name](const auto &item) {
        // partition_point needs FItems sorted by CompareNames; it gives the first record not
        // ordered before name.
        return CompareNames(item->Name, name) < 0;
    });
    return first != FItems.end() && (*first)->Name == name ? int(first - FItems.begin()) : -1;
}

int TPositionsList::IndexOf(const TPosition *p) const
{
    // Files of other programs may hold names that are equal once read.
    for (int index = IndexOf(p->Name); index >= 0 && index < Count() && FItems[size_t(index)]->Name == p->Name;
         ++index) {
        // Starts at the first record with p's name and walks the run of equal names, comparing
        // pointers.
        if (FItems[size_t(index)].get() == p)
            return index;
    }
    return -1;
}

int CompareNames(QStringView a, QStringView b)
{
    // Example: "A9" and "A10" share the prefix "A", then 9 < 10 puts "A9" first, though a plain
    // text compare would put "A10" first.
    const int byPrefix = sign(a.first(GetNamePrefixLength(a)).compare(b.first(GetNamePrefixLength(b))));
    if (byPrefix != 0)
        return byPrefix;
    const int numberA = GetNameNumber(a);
    const int numberB = GetNameNumber(b);
    if (numberA != numberB)
        return numberA < numberB ? -1 : 1;
    return sign(a.compare(b));
}

int ComparePositionNames(const TPosition *a, const TPosition *b)
{
    return CompareNames(a->Name, b->Name);
}
