#pragma once
// The list sort's steps as first written, recursion included, on (key, ID) pairs: what every
// faster form of the sort is checked against.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace results::testing {

inline void LiteralSort(std::vector<std::pair<int, int>>& v, int64_t L, int64_t R, int64_t& comparisons) {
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
        if (L < J) LiteralSort(v, L, J, comparisons);
        L = I;
    } while (I < R);
}

inline void LiteralSort(std::vector<std::pair<int, int>>& v) {
    int64_t comparisons = 0;
    if (v.size() > 1) LiteralSort(v, 0, static_cast<int64_t>(v.size()) - 1, comparisons);
}

} // namespace results::testing
