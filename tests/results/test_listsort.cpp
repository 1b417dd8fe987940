// The list sort stays fast on an order built to defeat its pivot rule.
#include "listsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <numeric>

namespace {

using results::ListQuickSort;

// McIlroy's adversary: keys are fixed only when the sort first compares them, always so that
// the pivot lands at an end. Sorting item indices with it yields the hostile key order.
std::vector<int> HostileKeys(int n, int64_t budget) {
    constexpr int gas = 1 << 30;
    std::vector<int> key(static_cast<std::size_t>(n), gas);
    int solid = 0, candidate = -1;
    std::vector<int> items(static_cast<std::size_t>(n));
    std::iota(items.begin(), items.end(), 0);
    ListQuickSort(items, [](int i) { return i; },
                  [&](int x, int y) {
                      int& kx = key[static_cast<std::size_t>(x)];
                      int& ky = key[static_cast<std::size_t>(y)];
                      if (kx == gas && ky == gas) (x == candidate ? kx : ky) = solid++;
                      if (kx == gas) candidate = x;
                      else if (ky == gas) candidate = y;
                      return kx < ky ? -1 : kx > ky ? 1 : 0;
                  },
                  budget);
    for (int& k : key)
        if (k == gas) k = solid++;
    return key;
}

// The budget of the literal steps is an argument here, so that a small input shows what a
// large one does with the real budget (about 10^8 comparisons).
TEST(ListSort, HostileOrderCostsNoMoreThanNLogN) {
    const int n = 20000;
    const int64_t budget = int64_t{20} * n * 15;
    std::vector<int> keys = HostileKeys(n, budget);
    int64_t comparisons = 0;
    const bool literal = ListQuickSort(
        keys, [](int k) { return k; },
        [&](int a, int b) {
            ++comparisons;
            return a < b ? -1 : a > b ? 1 : 0;
        },
        budget);
    EXPECT_FALSE(literal);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The plain pivot rule needs about n * n / 4 = 10^8 comparisons here.
    EXPECT_LT(comparisons, int64_t{150} * n * 15);
}

// The literal steps on (key, ID) pairs, recursion included.
void Literal(std::vector<std::pair<int, int>>& v, int64_t L, int64_t R, int64_t& comparisons) {
    const auto c = [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        ++comparisons;
        return a.first < b.first ? -1 : a.first > b.first ? 1 : 0;
    };
    int64_t I;
    do {
        I = L;
        int64_t J = R;
        const std::pair<int, int> P = v[static_cast<std::size_t>((L + R) / 2)];
        do {
            while (c(P, v[static_cast<std::size_t>(I)]) > 0)
                ++I;
            while (c(P, v[static_cast<std::size_t>(J)]) < 0)
                --J;
            if (I <= J) {
                std::swap(v[static_cast<std::size_t>(I)], v[static_cast<std::size_t>(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J) Literal(v, L, J, comparisons);
        L = I;
    } while (I < R);
}

// Shapes that ordinary data takes, some of them deep for this pivot rule: within the budget
// the order of equal keys is exactly that of the literal steps; beyond it the result is
// still sorted and the equal keys of a part keep their order.
TEST(ListSort, LiteralStepsWithinTheBudget) {
    const int n = 3000;
    const std::vector<std::pair<const char*, std::function<int(int)>>> shapes = {
        {"rising then falling", [](int i) { return i < n / 2 ? i / 3 : (n - 1 - i) / 3; }},
        {"falling then rising", [](int i) { return i < n / 2 ? (n / 2 - i) / 2 : (i - n / 2) / 2; }},
        {"sorted with ties", [](int i) { return i / 7; }},
        {"reversed", [](int i) { return n - i; }},
        {"saw teeth", [](int i) { return i % 50; }},
        {"two keys", [](int i) { return (i * 7919) % 3 == 0 ? 1 : 0; }},
        {"all equal", [](int) { return 5; }},
    };
    for (const auto& [name, key] : shapes) {
        std::vector<std::pair<int, int>> ref;
        for (int i = 0; i < n; ++i)
            ref.push_back({key(i), i});
        std::vector<std::pair<int, int>> v = ref;
        int64_t needed = 0;
        Literal(ref, 0, n - 1, needed);
        const auto get = [](const std::pair<int, int>& p) { return p; };
        const auto cmp = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.first < b.first ? -1 : a.first > b.first ? 1 : 0;
        };
        std::vector<std::pair<int, int>> within = v;
        EXPECT_TRUE(ListQuickSort(within, get, cmp, needed)) << name;
        EXPECT_EQ(within, ref) << name;
        EXPECT_TRUE(ListQuickSort(v, get, cmp)) << name; // the real budget
        EXPECT_EQ(v, ref) << name;

        // A budget too small for this shape: sorted all the same.
        std::vector<std::pair<int, int>> cut;
        for (int i = 0; i < n; ++i)
            cut.push_back({key(i), i});
        const bool literal = ListQuickSort(cut, get, cmp, needed / 4);
        EXPECT_FALSE(literal) << name;
        EXPECT_TRUE(std::is_sorted(cut.begin(), cut.end(),
                                   [](const auto& a, const auto& b) { return a.first < b.first; }))
            << name;
    }
}

} // namespace
