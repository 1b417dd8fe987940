#pragma once
// The list sort over a vector by a three-way comparison, and the order built against its pivot
// rule; the tests and the bench share them.
#include "listsort.h"

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace results::testing {

// Sorts `items` by c(get(a), get(b)) (negative: a first) with the list sort's steps.
template <class T, class Get, class Cmp>
bool ListQuickSort(std::vector<T>& items, Get get, Cmp c, int64_t budget) {
    return ListQuickSortSteps(
        items.data(), static_cast<int64_t>(items.size()), get,
        [&c](const auto& P, const auto& x) { return c(P, x) > 0; },
        [&c](const auto& P, const auto& x) { return c(P, x) < 0; }, budget);
}

template <class T, class Get, class Cmp> bool ListQuickSort(std::vector<T>& items, Get get, Cmp c) {
    return ListQuickSort(items, get, c, ListSortBudget(items.size()));
}

// McIlroy's adversary: keys are fixed only when the sort first compares them, always so that
// the pivot lands at an end. Sorting item indices with it yields the hostile key order.
inline std::vector<int> HostileKeys(int n, int64_t budget) {
    constexpr int gas = 1 << 30;
    std::vector<int> key(static_cast<std::size_t>(n), gas);
    int solid = 0, candidate = -1;
    std::vector<int> items(static_cast<std::size_t>(n));
    std::iota(items.begin(), items.end(), 0);
    ListQuickSort(
        items, [](int i) { return i; },
        [&](int x, int y) {
            int& kx = key[static_cast<std::size_t>(x)];
            int& ky = key[static_cast<std::size_t>(y)];
            if (kx == gas && ky == gas) (x == candidate ? kx : ky) = solid++;
            if (kx == gas)
                candidate = x;
            else if (ky == gas)
                candidate = y;
            return kx < ky ? -1 : kx > ky ? 1 : 0;
        },
        budget);
    for (int& k : key)
        if (k == gas) k = solid++;
    return key;
}

} // namespace results::testing
