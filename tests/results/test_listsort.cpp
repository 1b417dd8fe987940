// The list sort stays fast on an order built to defeat its pivot rule, and its block scans take
// the literal steps.
#include "hostile_order.h"
#include "listsort.h"
#include "literal_sort.h"
#include "sortkeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>

namespace {

using results::testing::HostileKeys;
using results::testing::ListQuickSort;
using results::detail::FastKey;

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
        results::testing::LiteralSort(ref, 0, n - 1, needed);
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

// The compact keys sorted by the literal scans, one comparison at a time.
bool LiteralByData(std::vector<FastKey>& k, int64_t budget) {
    using namespace results::detail;
    return results::ListQuickSortSteps(k.data(), static_cast<int64_t>(k.size()), Self{}, DataGt{}, DataLt{},
                                       budget);
}
bool LiteralByConf(std::vector<FastKey>& k, int64_t budget) {
    using namespace results::detail;
    return results::ListQuickSortSteps(k.data(), static_cast<int64_t>(k.size()), Self{}, ConfGt{}, ConfLt{},
                                       budget);
}
// The compact keys sorted by the block scans with any budget.
bool BlocksByData(std::vector<FastKey>& k, int64_t budget) {
    using namespace results::detail;
    return results::ListQuickSortBlocks(k.data(), static_cast<int64_t>(k.size()), DataGt{}, DataLt{}, budget);
}

std::vector<std::tuple<uint64_t, uint32_t, uint32_t>> Fields(const std::vector<FastKey>& k) {
    std::vector<std::tuple<uint64_t, uint32_t, uint32_t>> f;
    for (const FastKey& x : k)
        f.emplace_back(x.Conf, x.Classes, x.Rec);
    return f;
}

// The block scans against the literal ones on the shapes data takes, at every small size and
// around multiples of the block: the whole final order, each key carrying its record so that
// the order of equal keys is checked, for both sorts. A budget cut anywhere shows whether both
// count the same comparisons, partition by partition.
TEST(ListSort, BlockScansTakeTheLiteralSteps) {
    std::mt19937_64 rng(20261214);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    // (classes, confidence) of item i of n
    using Shape = std::function<std::pair<int, double>(int, int)>;
    const std::vector<std::pair<const char*, Shape>> shapes = {
        {"random", [&](int, int) { return std::pair{pick(4), pick(1000000) / 1e6}; }},
        {"few values", [&](int, int) { return std::pair{pick(2), pick(3) / 2.0}; }},
        {"one class, ties", [&](int, int n) { return std::pair{0, pick(1 + n / 4) / 8.0}; }},
        {"all equal", [](int, int) { return std::pair{1, 0.5}; }},
        {"sorted", [](int i, int) { return std::pair{0, i / 1e4}; }},
        {"reversed", [](int i, int n) { return std::pair{(n - i) / 50, (n - i) % 50 / 50.0}; }},
        {"rising then falling", [](int i, int n) { return std::pair{0, (i < n / 2 ? i : n - 1 - i) / 3 / 1e3}; }},
        {"organ pipe", [](int i, int n) { return std::pair{i < n / 2 ? 0 : 1, (i < n / 2 ? i : n - i) / 1e3}; }},
        {"saw teeth", [](int i, int) { return std::pair{0, i % 37 / 37.0}; }},
        {"signed zeros", [&](int, int) { return std::pair{0, pick(3) == 0 ? -0.0 : pick(2) - 0.5}; }},
    };
    std::vector<int> sizes;
    for (int n = 0; n <= 130; ++n)
        sizes.push_back(n);
    for (int n : {191, 192, 193, 255, 256, 257, 1000, 4097})
        sizes.push_back(n);
    for (const auto& [name, shape] : shapes)
        for (int n : sizes) {
            std::vector<FastKey> keys;
            for (int i = 0; i < n; ++i) {
                const auto [cls, conf] = shape(i, n);
                keys.push_back({results::detail::OrderBits(conf), results::detail::PackClasses(cls, cls % 3),
                                static_cast<uint32_t>(i)});
            }
            const int64_t budget = results::ListSortBudget(static_cast<std::size_t>(n));
            const std::string what = std::string(name) + ", " + std::to_string(n) + " items";
            std::vector<FastKey> a = keys, b = keys;
            EXPECT_EQ(LiteralByData(a, budget), results::detail::SortByData(b.data(), n)) << what;
            ASSERT_EQ(Fields(a), Fields(b)) << "by data, " << what;
            a = keys;
            b = keys;
            EXPECT_EQ(LiteralByConf(a, budget), results::detail::SortByConf(b.data(), n)) << what;
            ASSERT_EQ(Fields(a), Fields(b)) << "by confidence, " << what;
            if (n < 100 || n % 2 == 0) continue;
            for (const int64_t cut : {int64_t{0}, int64_t{n}, int64_t{5} * n}) {
                a = keys;
                b = keys;
                EXPECT_EQ(LiteralByData(a, cut), BlocksByData(b, cut)) << what << ", budget " << cut;
                ASSERT_EQ(Fields(a), Fields(b)) << what << ", budget " << cut;
            }
        }
}

// An order built against the pivot rule runs the block scans out of the budget at the very
// partition where the literal ones run out: the same order results.
TEST(ListSort, BlockScansRunOutWhereTheLiteralOnesDo) {
    const int n = 20000;
    const int64_t budget = int64_t{20} * n * 15;
    const std::vector<int> hostile = HostileKeys(n, budget);
    std::vector<FastKey> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back({results::detail::OrderBits(hostile[static_cast<std::size_t>(i)]), 0, static_cast<uint32_t>(i)});
    std::vector<FastKey> a = keys, b = keys;
    EXPECT_FALSE(LiteralByData(a, budget));
    EXPECT_FALSE(BlocksByData(b, budget));
    EXPECT_EQ(Fields(a), Fields(b));
}

} // namespace
