#pragma once
// The list's quicksort, as the record list has always sorted: the pivot is the item at
// (L + R) div 2, taken as the item itself and always passed as the first argument of the
// comparison; the exact steps decide where equal keys end up.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace results {

// Sorts `items` by c(get(a), get(b)) (negative: a first). `get` gives the handle that stands
// for an item (the record pointer), which stays the pivot wherever an exchange moves it.
//
// Pending parts wait on an explicit stack and the smaller part goes first, so no input can
// exhaust the call stack; the parts are disjoint, so the order of handling them does not
// change the result. A crafted order can drive this pivot rule to quadratic time: a part
// nested deeper than real data reaches is finished by a stable merge sort instead, so such
// input cannot hang the program (its equal keys then keep their order inside that part).
template <class T, class Get, class Cmp> void ListQuickSort(std::vector<T>& items, Get get, Cmp c) {
    if (items.size() < 2) return;
    struct Range {
        int64_t L, R;
        int Depth;
    };
    int log2n = 0;
    for (std::size_t n = items.size(); n > 1; n >>= 1)
        ++log2n;
    const int maxDepth = 3 * log2n + 64;
    std::vector<Range> pending{{0, static_cast<int64_t>(items.size()) - 1, 0}};
    const auto at = [&items](int64_t i) -> T& { return items[static_cast<std::size_t>(i)]; };
    while (!pending.empty()) {
        auto [L, R, depth] = pending.back();
        pending.pop_back();
        while (L < R) {
            if (++depth > maxDepth) {
                std::stable_sort(items.begin() + L, items.begin() + R + 1,
                                 [&](const T& a, const T& b) { return c(get(a), get(b)) < 0; });
                break;
            }
            int64_t I = L, J = R;
            const auto P = get(at((L + R) / 2));
            do {
                // The bounds only matter for a comparison that is not a consistent order.
                while (I < R && c(P, get(at(I))) > 0)
                    ++I;
                while (J > L && c(P, get(at(J))) < 0)
                    --J;
                if (I <= J) {
                    std::swap(at(I), at(J));
                    ++I;
                    --J;
                }
            } while (I <= J);
            const bool left = L < J, right = I < R;
            if (left && right) {
                if (J - L < R - I) {
                    pending.push_back({I, R, depth});
                    R = J;
                } else {
                    pending.push_back({L, J, depth});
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
}

} // namespace results
