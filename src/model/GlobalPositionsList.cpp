#include "model/GlobalPositionsList.h"

#include "model/Common.h"
#include "model/ParallelTasks.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One positions list: the records in name order and, for each name, its
// first record, so that loading and recalculating large documents stay linear.
struct TPositionsList {
    std::vector<std::unique_ptr<TPosition>> Items;
    QHash<QString, TPosition *> FirstByName;

    void RebuildIndex()
    {
        FirstByName.clear();
        FirstByName.reserve(qsizetype(Items.size()));
        for (const auto &item : Items)
            Remember(item.get());
    }

    void Remember(TPosition *p)
    {
        TPosition *&first = FirstByName[p->Name];
        if (!first)
            first = p;
    }

    TPosition *Find(const QString &name) const
    {
        const auto found = FirstByName.constFind(name);
        return found != FirstByName.cend() && found.value()->Name == name ? found.value() : nullptr;
    }
};

TPositionsList DocumentList;
TPositionsList ScratchList;
TPositionsList *Current = &DocumentList;
double HeavierRatio = 1.0;

int sign(int value)
{
    return (value > 0) - (value < 0);
}

bool NameOrderLess(const std::unique_ptr<TPosition> &a, const std::unique_ptr<TPosition> &b)
{
    return ComparePositionNames(a.get(), b.get()) < 0;
}

}  // namespace

void SelectPositionsList(bool documentList)
{
    Current = documentList ? &DocumentList : &ScratchList;
}

void ClearGlobalPositions()
{
    DestroyInBackground(std::exchange(Current->Items, {}));
    DestroyInBackground(std::exchange(Current->FirstByName, {}));
}

void AddGlobalPosition(PPosition p)
{
    if (!p)
        return;
    std::unique_ptr<TPosition> owned(p);
    auto &items = Current->Items;
    // Documents are read in name order: the common case is an append.
    if (items.empty() || ComparePositionNames(items.back().get(), p) <= 0)
        items.push_back(std::move(owned));
    else
        items.insert(std::upper_bound(items.begin(), items.end(), owned, NameOrderLess), std::move(owned));
    Current->Remember(p);
}

void AddGlobalPositions(std::vector<std::unique_ptr<TPosition>> positions)
{
    auto &items = Current->Items;
    items.reserve(items.size() + positions.size());
    for (auto &p : positions)
        if (p)
            items.push_back(std::move(p));
    // Stable: among equal names the earlier addition stays first.
    if (!std::is_sorted(items.begin(), items.end(), NameOrderLess))
        std::stable_sort(items.begin(), items.end(), NameOrderLess);
    Current->RebuildIndex();
}

void SortGlobalPositions()
{
    std::stable_sort(Current->Items.begin(), Current->Items.end(), NameOrderLess);
    Current->RebuildIndex();
}

void DeleteGlobalPosition(int index)
{
    auto &items = Current->Items;
    if (index < 1 || index > int(items.size()))
        return;
    const auto place = items.begin() + (index - 1);
    const QString name = (*place)->Name;
    const bool wasFirst = Current->FirstByName.value(name) == place->get();
    const auto next = items.erase(place);
    if (wasFirst) {
        Current->FirstByName.remove(name);
        if (next != items.end() && (*next)->Name == name)
            Current->FirstByName.insert(name, next->get());
    }
}

bool GlobalPositionExists(const QString &name)
{
    return Current->Find(name) != nullptr;
}

int GlobalPositionsCount()
{
    return int(Current->Items.size());
}

PPosition GetGlobalPosition(int index)
{
    const auto &items = Current->Items;
    return index >= 1 && index <= int(items.size()) ? items[index - 1].get() : nullptr;
}

PPosition FindGlobalPosition(const QString &name)
{
    return name.isEmpty() ? nullptr : Current->Find(name);
}

int GlobalPositionIndex(const QString &name)
{
    if (name.isEmpty() || !Current->Find(name))
        return -1;
    const auto &items = Current->Items;
    // Equal names sit together in the name order; the first of them counts.
    const auto first = std::partition_point(items.begin(), items.end(), [&name](const auto &item) {
        return CompareNames(item->Name, name) < 0;
    });
    return first != items.end() && (*first)->Name == name ? int(first - items.begin()) : -1;
}

int CompareNames(QStringView a, QStringView b)
{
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

void SetHeavierRatio(double value)
{
    HeavierRatio = value;
}

double GetHeavierRatio()
{
    return HeavierRatio;
}
