#pragma once

#include "model/Common.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

// The order of metal takeoff rows: by section name ignoring the case of a-z;
// among neighbours with the same name prefix the larger first number first;
// then the rows gathered by kind in the order of kindOrder, other kinds last.
// Every step is stable, so rows that compare equal keep their order. nameOf
// gives a reference to the text kept in the row.
template <class Row, class NameOf, class KindOf>
void SortInMetalOrder(std::vector<Row> &rows, NameOf nameOf, KindOf kindOf)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row &a, const Row &b) { return CompareText(nameOf(a), nameOf(b)) < 0; });

    const auto prefixOf = [&](const Row &row) {
        const QStringView name = nameOf(row);
        return name.first(GetNamePrefixLength(name));
    };
    for (auto runBegin = rows.begin(); runBegin != rows.end();) {
        const QStringView prefix = prefixOf(*runBegin);
        auto runEnd = std::next(runBegin);
        while (runEnd != rows.end() && prefixOf(*runEnd) == prefix)
            ++runEnd;
        std::stable_sort(runBegin, runEnd, [&](const Row &a, const Row &b) {
            return GetNameNumber(nameOf(a)) > GetNameNumber(nameOf(b));
        });
        runBegin = runEnd;
    }

    static constexpr std::array<quint8, 12> kindOrder{3, 8, 2, 12, 7, 4, 5, 10, 1, 11, 9, 6};
    const auto rankOf = [&](const Row &row) {
        return std::find(kindOrder.begin(), kindOrder.end(), kindOf(row)) - kindOrder.begin();
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) { return rankOf(a) < rankOf(b); });
}
