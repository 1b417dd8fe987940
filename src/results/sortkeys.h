#pragma once
// What the record sorts move: a compact key per position that holds everything the comparison
// reads, so that a comparison touches no other memory.
#include "listsort.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace results::detail {

// A double as an unsigned integer of the same order, both zeros alike; not for NaN.
inline uint64_t OrderBits(double x) {
    const uint64_t b = x == 0 ? uint64_t{0} : std::bit_cast<uint64_t>(x);
    return (b >> 63) != 0 ? ~b : (b | (uint64_t{1} << 63));
}
// The double of OrderBits; a zero comes back as +0.0.
inline double FromOrderBits(uint64_t o) {
    return std::bit_cast<double>((o >> 63) != 0 ? o & ~(uint64_t{1} << 63) : ~o);
}
// Keys are made in the present order, which scatters the reads of the record columns: each
// record's values are fetched this many records ahead, enough to cover a read from memory
// with the work of the records in between.
constexpr std::size_t kFetchAhead = 16;

constexpr uint64_t kZeroBits = uint64_t{1} << 63;
// OrderBits(-x) from OrderBits(x).
inline uint64_t NegatedOrderBits(uint64_t o) {
    return o == (uint64_t{1} << 63) ? o : ~o;
}

// Experimental class and prediction in one word whose unsigned order is theirs.
inline bool Packable(int32_t v) {
    return v >= -32768 && v <= 32767;
}
// Wraps without a fault for values that are not Packable (their key is then not used).
inline uint32_t PackClasses(int32_t exp, int32_t pred) {
    return ((static_cast<uint32_t>(exp) + 32768u) << 16) | ((static_cast<uint32_t>(pred) + 32768u) & 0xFFFFu);
}

// The key when classes fit in 16 bits and no confidence is NaN (every file the readers take).
struct FastKey {
    uint64_t Conf; // OrderBits of the confidence (or of the score)
    uint32_t Classes;
    uint32_t Rec;
};
inline int32_t ExpOf(const FastKey& k) {
    return static_cast<int32_t>(k.Classes >> 16) - 32768;
}
inline int32_t PredOf(const FastKey& k) {
    return static_cast<int32_t>(k.Classes & 0xFFFF) - 32768;
}
inline unsigned __int128 Whole(const FastKey& k) {
    return (static_cast<unsigned __int128>(k.Classes) << 64) | k.Conf;
}

// Any record: the comparisons as written.
struct WideKey {
    double Conf;
    int32_t Exp, Pred;
    uint32_t Rec;
};
inline int32_t ExpOf(const WideKey& k) {
    return k.Exp;
}
inline int32_t PredOf(const WideKey& k) {
    return k.Pred;
}

// ClsDataCompare: class, prediction, confidence ascending.
inline int32_t DataCompare(const WideKey& a, const WideKey& b) {
    if (a.Exp < b.Exp) return -1;
    if (a.Exp > b.Exp) return 1;
    if (a.Pred < b.Pred) return -1;
    if (a.Pred > b.Pred) return 1;
    if (a.Conf < b.Conf) return -1;
    if (a.Conf > b.Conf) return 1;
    return 0;
}
// ClsConfCompare: confidence descending.
inline int32_t ConfCompare(const WideKey& a, const WideKey& b) {
    if (a.Conf < b.Conf) return 1;
    if (a.Conf > b.Conf) return -1;
    return 0;
}

struct Self {
    template <class K> const K& operator()(const K& k) const { return k; }
};

// The literal steps over wide keys by c (negative: the first goes first).
template <class Cmp> bool SortWide(WideKey* k, int64_t n, Cmp c) {
    return ListQuickSortSteps(
        k, n, Self{}, [c](const WideKey& P, const WideKey& x) { return c(P, x) > 0; },
        [c](const WideKey& P, const WideKey& x) { return c(P, x) < 0; },
        ListSortBudget(static_cast<std::size_t>(n)));
}

// gt(P, x) and lt(P, x) over compact keys: by ClsDataCompare and by ClsConfCompare.
struct DataGt {
    bool operator()(const FastKey& P, const FastKey& x) const { return Whole(x) < Whole(P); }
};
struct DataLt {
    bool operator()(const FastKey& P, const FastKey& x) const { return Whole(P) < Whole(x); }
};
struct ConfGt {
    bool operator()(const FastKey& P, const FastKey& x) const { return P.Conf < x.Conf; }
};
struct ConfLt {
    bool operator()(const FastKey& P, const FastKey& x) const { return x.Conf < P.Conf; }
};

// The list sort by ClsDataCompare over keys; false when it finished beyond its budget.
inline bool SortByData(FastKey* k, int64_t n) {
    return ListQuickSortBlocks(k, n, DataGt{}, DataLt{}, ListSortBudget(static_cast<std::size_t>(n)));
}
inline bool SortByData(WideKey* k, int64_t n) {
    return SortWide(k, n, DataCompare);
}
// The list sort by ClsConfCompare.
inline bool SortByConf(FastKey* k, int64_t n) {
    return ListQuickSortBlocks(k, n, ConfGt{}, ConfLt{}, ListSortBudget(static_cast<std::size_t>(n)));
}
inline bool SortByConf(WideKey* k, int64_t n) {
    return SortWide(k, n, ConfCompare);
}

} // namespace results::detail
