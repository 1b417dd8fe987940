// The list sort stays fast on an order built to defeat its pivot rule.
#include "listsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using results::ListQuickSort;

// McIlroy's adversary: keys are fixed only when the sort first compares them, always so that
// the pivot lands at an end. Sorting item indices with it yields the hostile key order.
std::vector<int> HostileKeys(int n) {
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
                  });
    for (int& k : key)
        if (k == gas) k = solid++;
    return key;
}

TEST(ListSort, HostileOrderCostsNoMoreThanNLogN) {
    const int n = 20000;
    std::vector<int> keys = HostileKeys(n);
    int64_t comparisons = 0;
    ListQuickSort(keys, [](int k) { return k; },
                  [&](int a, int b) {
                      ++comparisons;
                      return a < b ? -1 : a > b ? 1 : 0;
                  });
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The plain pivot rule needs about n * n / 4 = 10^8 comparisons here.
    EXPECT_LT(comparisons, int64_t{150} * n * 15);
}

} // namespace
