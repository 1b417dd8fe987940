#pragma once
// The one table of powers of ten that the number readers and writers divide and compare by.
#include <array>
#include <cstddef>

namespace common {

// 10^0 .. 10^(N-1) in T, each the product of exact tens where T holds it.
template <class T, std::size_t N> constexpr std::array<T, N> PowersOfTen() {
    std::array<T, N> v{};
    T p = 1;
    for (std::size_t i = 0; i < N; ++i, p *= 10)
        v[i] = p;
    return v;
}

// Up to 10^27, all exact in extended precision: 10^27 = 5^27 * 2^27 and 5^27 < 2^64.
inline constexpr std::array<long double, 28> kPowersOfTen = PowersOfTen<long double, 28>();

} // namespace common
