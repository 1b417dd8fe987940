#pragma once
// StrToInt and StrToFloat of the text layer, with the same results and errors; the plain
// forms that fill a results file are read in place without its general path.
#include "tenpowers.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace results::detail {

int32_t ParseInt(std::string_view s);
double ParseFloat(std::string_view s);
// The same for a field inside a buffer that may be read up to readableEnd.
double ParseFloat(std::string_view s, const char* readableEnd);

namespace numbers {

inline constexpr auto kTenTo = common::PowersOfTen<uint64_t, 9>();
inline constexpr auto kTenToD = common::PowersOfTen<double, 8>();

// Veltkamp's splitting constant 2^27 + 1 for a double of 53 bits: x * kSplitter splits x in two
// halves of at most 26 bits each.
inline constexpr double kSplitter =
    static_cast<double>(uint64_t{1} << (std::numeric_limits<double>::digits + 1) / 2) + 1;
// Rounding to extended precision first moves a quotient by at most half an extended unit:
// 2^-(64 - 53) of half a double's unit.
inline constexpr double kExtendedPerDouble =
    1.0 / static_cast<double>(uint64_t{1} << (std::numeric_limits<long double>::digits -
                                              std::numeric_limits<double>::digits));

// The text layer's value of `mantissa` digits with `fraction` of them after the point.
double Decimal(uint64_t mantissa, int fraction, bool negative);

// The digits with at most one point from p on, up to the first other byte or e, when they are
// 1 to 19 digits: x is their value as the text layer gives it. Returns where they end, nullptr
// for any other field. Bytes up to readableEnd may be read.
const char* ReadDecimal(const char* p, const char* e, const char* readableEnd, double& x);

// The number of up to eight digits at p (any bytes may follow them; 8 bytes are read).
[[gnu::always_inline]] inline uint64_t EightDigits(const char* p, int k) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    v <<= 8 * (8 - k); // the missing leading digits read as zeros
    // Neighbouring groups of 1, 2 and 4 digits joined: the higher one times 10, 100 and 10^4.
    v = ((v & 0x0F0F0F0F0F0F0F0F) * ((10 << 8) + 1)) >> 8;
    v = ((v & 0x00FF00FF00FF00FF) * ((100 << 16) + 1)) >> 16;
    return ((v & 0x0000FFFF0000FFFF) * ((uint64_t{10000} << 32) + 1)) >> 32;
}

} // namespace numbers
} // namespace results::detail
