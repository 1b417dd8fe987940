// Large blocks and the arrays kept in them.
#include "../alloc_failure.h"
#include "hugebuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <new>
#include <thread>
#include <utility>

using namespace common;

// A moved-from array holds nothing and takes new values, whether it was moved by
// construction or by assignment.
TEST(HugeArray, AMovedFromArrayIsEmptyAndUsable) {
    const auto filled = [] {
        HugeArray<uint32_t> a;
        for (uint32_t v = 0; v < 5; ++v)
            a.PushBack(v + 10);
        return a;
    };
    HugeArray<uint32_t> from = filled();
    HugeArray<uint32_t> built(std::move(from));
    HugeArray<uint32_t> from2 = filled();
    HugeArray<uint32_t> assigned;
    assigned = std::move(from2);
    for (HugeArray<uint32_t>* a : {&from, &from2}) {
        EXPECT_EQ(a->Count(), 0u);
        a->PushBack(7);
        a->Resize(3);
        ASSERT_EQ(a->Count(), 3u);
        EXPECT_EQ((*a)[0], 7u);
        EXPECT_EQ((*a)[2], 0u);
    }
    for (HugeArray<uint32_t>* a : {&built, &assigned}) {
        ASSERT_EQ(a->Count(), 5u);
        EXPECT_EQ((*a)[4], 14u);
    }
}

// The test hook: the n-th allocation from now fails, and only that one; a failed Reset leaves
// the array as it was.
TEST(HugeArray, TheNthAllocationFails) {
    HugeArray<double> a;
    a.Reset(3);
    a[2] = 1.5;
    {
        const ScopedAllocationFailure failing(2);
        HugeBuffer first(100);
        EXPECT_THROW(a.Reset(1000), std::bad_alloc);
        EXPECT_EQ(a.Count(), 3u);
        EXPECT_EQ(a[2], 1.5);
        HugeBuffer third(100);
        EXPECT_NE(third.Data(), nullptr);
    }
    a.Reset(1000);
    EXPECT_EQ(a.Count(), 1000u);
    // A count whose bytes do not fit in a size is refused, not wrapped to a small block.
    constexpr std::size_t kWraps = SIZE_MAX / sizeof(double) + 2;
    EXPECT_THROW(a.Reset(kWraps), std::bad_alloc);
    EXPECT_THROW(a.Reserve(kWraps), std::bad_alloc);
    EXPECT_EQ(a.Count(), 1000u);
}

// Allocations on two threads at once count the armed failure down together: one of them
// fails, however their steps interleave, and the count stays at zero after it.
TEST(HugeArray, TwoThreadsShareOneArmedFailure) {
    constexpr int kEach = 20000;
    std::atomic<int> failed{0};
    {
        const ScopedAllocationFailure armed(kEach + kEach / 2);
        std::latch start(2);
        const auto allocate = [&] {
            start.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                try {
                    HugeBuffer b(16);
                } catch (const std::bad_alloc&) {
                    failed.fetch_add(1);
                }
            }
        };
        std::thread a(allocate), b(allocate);
        a.join();
        b.join();
    }
    EXPECT_EQ(failed.load(), 1);
}
