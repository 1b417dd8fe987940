#pragma once
// The list's quicksort, as the record list has always sorted: the pivot is the item at
// (L + R) div 2, taken as the item itself and always passed as the first argument of the
// comparison; the exact steps decide where equal keys end up.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace results {

// Comparisons the literal steps may spend before the rest is finished another way. Ordinary
// data of any size needs about 1.4 n log2 n; only an order built to defeat the pivot rule (or
// a shape that comes close to it) runs out, and then costs at most about a second more.
inline int64_t ListSortBudget(std::size_t n) {
    int64_t log2n = 0;
    for (std::size_t m = n; m > 1; m >>= 1)
        ++log2n;
    return int64_t{100'000'000} + 4 * static_cast<int64_t>(n) * (log2n + 1);
}

// The steps over items[0..n-1]. `get` gives what stands for an item in a comparison (the
// pivot is held as that, wherever an exchange moves its item); gt(P, x) is c(P, x) > 0 and
// lt(P, x) is c(P, x) < 0. Returns false when the budget ran out: the parts still pending
// were then each sorted by a stable merge sort (their equal keys keep their order there).
//
// Pending parts wait on an explicit stack and the smaller part goes first, so no input can
// exhaust the call stack; the parts are disjoint, so the order of handling them does not
// change the result.
template <class T, class Get, class Gt, class Lt>
bool ListQuickSortSteps(T* items, int64_t n, Get get, Gt gt, Lt lt, int64_t budget) {
    if (n < 2) return true;
    struct Range {
        int64_t L, R;
    };
    std::vector<Range> pending{{0, n - 1}};
    int64_t comparisons = 0;
    bool literal = true;
    while (!pending.empty()) {
        auto [L, R] = pending.back();
        pending.pop_back();
        while (L < R) {
            if (comparisons > budget) {
                literal = false;
                std::stable_sort(items + L, items + R + 1,
                                 [&](const T& a, const T& b) { return lt(get(a), get(b)); });
                break;
            }
            int64_t I = L, J = R;
            const auto P = get(items[(L + R) / 2]);
            do {
                // The bounds only matter for a comparison that is not a consistent order.
                while (I < R && (++comparisons, gt(P, get(items[I]))))
                    ++I;
                while (J > L && (++comparisons, lt(P, get(items[J]))))
                    --J;
                if (I <= J) {
                    std::swap(items[I], items[J]);
                    ++I;
                    --J;
                }
            } while (I <= J);
            const bool left = L < J, right = I < R;
            if (left && right) {
                if (J - L < R - I) {
                    pending.push_back({I, R});
                    R = J;
                } else {
                    pending.push_back({L, J});
                    L = I;
                }
            } else if (left) {
                R = J;
            } else if (right) {
                L = I;
            } else {
                break;
            }
        }
    }
    return literal;
}

// Sorts `items` by c(get(a), get(b)) (negative: a first) with the steps above.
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

} // namespace results
