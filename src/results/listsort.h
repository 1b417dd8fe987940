#pragma once
// The list's quicksort, as the record list has always sorted: the pivot is the item at
// (L + R) div 2, taken as the item itself and always passed as the first argument of the
// comparison; the exact steps decide where equal keys end up.
#include <algorithm>
#include <bit>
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

namespace listsort_detail {

// Where one partition left the scans, and how many comparisons its literal steps make.
struct Split {
    int64_t I, J, comparisons;
};

// The outer steps around `split`, which partitions one part. Pending parts wait on an explicit
// stack and the smaller part goes first, so no input can exhaust the call stack; the parts are
// disjoint, so the order of handling them does not change the result. Beyond the budget each
// pending part is finished by a stable merge sort (its equal keys keep their order there) and
// the result is false.
template <class T, class SplitFn, class Less>
bool Drive(T* items, int64_t n, SplitFn split, Less less, int64_t budget) {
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
                std::stable_sort(items + L, items + R + 1, less);
                break;
            }
            const Split s = split(L, R);
            comparisons += s.comparisons;
            const int64_t I = s.I, J = s.J;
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

// One partition of items[L..R] by the literal scans.
template <class T, class Get, class Gt, class Lt>
Split ScalarSplit(T* items, int64_t L, int64_t R, Get& get, Gt& gt, Lt& lt) {
    int64_t I = L, J = R, comparisons = 0;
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
    return {I, J, comparisons};
}

// Where the literal scans ended, and their count of comparisons (see BlockSplit). Each scan
// compares every position it reaches exactly once, the upward one L..Istop and the downward one
// Jstop..R, since an exchange moves it past its stop; only a stop made by the bound (I at R, J
// at L) comes without a comparison, hence the one less there.
inline Split Ended(int64_t L, int64_t R, int64_t i, int64_t j, int64_t ip, int64_t jp, bool exchanged) {
    const int64_t Istop = exchanged ? i : std::min(i, jp), Jstop = exchanged ? j : std::max(j, ip);
    const int64_t comparisons =
        (Istop - L + 1 - (Istop >= R ? 1 : 0)) + (R - Jstop + 1 - (Jstop <= L ? 1 : 0));
    return exchanged ? Split{i + 1, j - 1, comparisons} : Split{Istop, Jstop, comparisons};
}

// One side of BlockSplit: the upward scan (Step 1) or the downward one (Step -1). Bit t of
// Stops is set when the scan stops at Base + Step * t.
template <int Step> struct BlockScan {
    static constexpr int64_t B = 64;
    int64_t Next; // the next position this side has not classified
    uint64_t Stops = 0;
    int64_t Base = 0;

    int64_t Stop() const { return Base + Step * std::countr_zero(Stops); }
    // Classifies blocks until one holds a stop or the side reaches `end`, the other side's
    // last exchange.
    template <class T, class StopsAt> void Fill(const T* a, int64_t end, StopsAt& stopsAt) {
        while (Stops == 0 && Step * (end - Next) > 0) {
            const int64_t s = std::min(B, Step * (end - Next));
            const T* x = a + Next;
            uint64_t m = 0;
            if (s == B) {
#pragma GCC unroll 64
                for (int t = 0; t < B; ++t)
                    m |= uint64_t{stopsAt(x[Step * t])} << t;
            } else {
                for (int64_t t = 0; t < s; ++t)
                    m |= uint64_t{stopsAt(x[Step * t])} << t;
            }
            Stops = m;
            Base = Next;
            Next += Step * s;
        }
    }
};

// One partition of a[L..R] with the exchanges and the final I and J of the literal scans,
// for a comparison that is a consistent order without side effects.
//
// Why it may look ahead: the exchanges only touch the positions where the scans stopped, so
// after k exchanges (i1 < ... < ik on the left, j1 > ... > jk on the right) every position
// strictly between ik and jk still holds what it held at the start. The next upward scan stops
// at the first position after ik whose item does not go before the pivot, or at jk (it holds
// such an item now), whichever comes first; the downward scan likewise stops at the last such
// position before jk, or at ik. So each side may classify its positions, a block at a time and
// without branches, whenever it likes: a position already exchanged lies beyond the other
// side's last stop and is never taken. The literal scans compare every position from L up to
// the upward scan's last stop and from R down to the downward scan's, except where the bound
// at R or L spares a comparison, so their count follows from where they ended.
template <class T, class Gt, class Lt>
Split BlockSplit(T* a, int64_t L, int64_t R, Gt& gt, Lt& lt) {
    if (R - L == 1) {
        // The scans stop at L and at R, or at L twice; either way two comparisons.
        const T x = a[L], y = a[R];
        const bool ex = !lt(x, y);
        a[L] = ex ? y : x;
        a[R] = ex ? x : y;
        return {R, ex ? L : L - 1, 2};
    }
    if (R - L < 4) {
        // Three or four items: the literal scans cost less than setting up the blocks.
        const auto self = [](const T& k) -> const T& { return k; };
        return ScalarSplit(a, L, R, self, gt, lt);
    }
    const T P = a[(L + R) / 2];
    const auto upStops = [&P, &gt](const T& x) { return !gt(P, x); };
    const auto downStops = [&P, &lt](const T& x) { return !lt(P, x); };
    BlockScan<1> up{L};
    BlockScan<-1> down{R};
    int64_t ip = L - 1, jp = R + 1; // the last exchanged pair
    for (;;) {
        up.Fill(a, jp, upStops);
        down.Fill(a, ip, downStops);
        // A scan that finds no stop of its own ends at the other side's last exchange.
        int64_t i = up.Stops != 0 ? up.Stop() : jp, j = down.Stops != 0 ? down.Stop() : ip;
        if (j - i >= 2) {
            // Exchanges until a side runs out of stops or the scans come close.
            for (;;) {
                std::swap(a[i], a[j]);
                up.Stops &= up.Stops - 1;
                down.Stops &= down.Stops - 1;
                ip = i;
                jp = j;
                if (up.Stops == 0 || down.Stops == 0) break;
                i = up.Stop();
                j = down.Stop();
                if (j - i < 2) break;
            }
            if (up.Stops == 0 || down.Stops == 0) continue;
        }
        const bool exchanged = i <= j; // else the scans crossed
        if (exchanged) std::swap(a[i], a[j]);
        return Ended(L, R, i, j, ip, jp, exchanged);
    }
}

} // namespace listsort_detail

// The steps over items[0..n-1]. `get` gives what stands for an item in a comparison (the
// pivot is held as that, wherever an exchange moves its item); gt(P, x) is c(P, x) > 0 and
// lt(P, x) is c(P, x) < 0. Returns false when the budget ran out: the parts still pending
// were then each sorted by a stable merge sort (their equal keys keep their order there).
template <class T, class Get, class Gt, class Lt>
bool ListQuickSortSteps(T* items, int64_t n, Get get, Gt gt, Lt lt, int64_t budget) {
    return listsort_detail::Drive(
        items, n, [&](int64_t L, int64_t R) { return listsort_detail::ScalarSplit(items, L, R, get, gt, lt); },
        [&](const T& a, const T& b) { return lt(get(a), get(b)); }, budget);
}

// The same steps, the same exchanges and the same count of comparisons, over items that are
// their own keys, for gt and lt that are a consistent order, cheap and free of side effects:
// the scans run a block at a time without branches.
template <class T, class Gt, class Lt>
bool ListQuickSortBlocks(T* items, int64_t n, Gt gt, Lt lt, int64_t budget) {
    return listsort_detail::Drive(
        items, n, [&](int64_t L, int64_t R) { return listsort_detail::BlockSplit(items, L, R, gt, lt); },
        [&](const T& a, const T& b) { return lt(a, b); }, budget);
}

} // namespace results
