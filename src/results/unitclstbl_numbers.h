#pragma once
// StrToInt and StrToFloat of the text layer, with the same results and errors; the plain
// forms that fill a results file are read in place without its general path.
#include "numtext.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace results::detail {
namespace numbers {

// Powers of ten that extended precision holds exactly, as the text layer divides by them.
struct PowersOfTen {
    long double v[20];
    constexpr PowersOfTen() : v() {
        long double p = 1;
        for (int i = 0; i < 20; ++i, p *= 10)
            v[i] = p;
    }
};
constexpr PowersOfTen kPow10;

constexpr double kTenToD[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
constexpr uint64_t kTenTo[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// m / 10^f rounded once to a double, when that is what rounding the quotient first to
// extended precision and then to a double gives: always, unless the quotient lies within
// half an extended unit of a midpoint between two doubles.
// Needs 0 < m < 2^53 and 1 <= f <= 7.
inline bool QuotientRoundedOnce(uint64_t m, int f, double& out) {
    const double ten = kTenToD[f];
    const double q = static_cast<double>(static_cast<int64_t>(m)) / ten;
    out = q;
    const uint64_t bits = std::bit_cast<uint64_t>(q);
    const uint64_t e = bits >> 52; // q is positive
    // At a power of two the units below and above q differ: not handled here.
    if ((bits & ((uint64_t{1} << 52) - 1)) == 0 || e <= 53) return false;
    // q * 10^f - m, exactly: q in two halves whose products with 10^f (below 2^24) are
    // exact, and every term a multiple of q's unit with an exact sum.
    const double split = q * 134217729.0;
    const double hi = split - (split - q);
    const double lo = q - hi;
    const double r = (hi * ten - static_cast<double>(static_cast<int64_t>(m))) + lo * ten;
    // The quotient lies |r| / 10^f from q; the midpoint lies half a unit from q.
    const double half = std::bit_cast<double>((e - 53) << 52) * ten; // a unit of q, times 10^f / 2
    return std::fabs(half - std::fabs(r)) > half * (1.0 / 2048);
}

} // namespace numbers

inline int32_t ParseInt(std::string_view s) {
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '9') return s[0] - '0';
    const std::size_t n = s.size();
    const std::size_t b = n > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // Up to nine digits always fit in 32 bits.
    if (n > b && n - b <= 9) {
        int32_t v = 0;
        std::size_t p = b;
        for (; p < n && s[p] >= '0' && s[p] <= '9'; ++p)
            v = v * 10 + (s[p] - '0');
        if (p == n) return s[0] == '-' ? -v : v;
    }
    return common::StrToInt(s);
}

namespace numbers {

// The text layer's value of `mantissa` digits with `fraction` of them after the point.
inline double Decimal(uint64_t mantissa, int fraction, bool negative) {
    double once;
    if (fraction > 0 && fraction <= 7 && mantissa != 0 && mantissa < (uint64_t{1} << 53) &&
        QuotientRoundedOnce(mantissa, fraction, once))
        return negative ? -once : once;
    long double v = static_cast<long double>(mantissa);
    if (v != 0 && fraction > 0) v /= kPow10.v[fraction];
    const double d = static_cast<double>(v);
    return negative ? -d : d;
}

#ifdef __SSE2__
// Decimal(m[k], f[k], false) for k < count, two at a time: each pair of quotients by the steps
// of QuotientRoundedOnce on both lanes at once, a lane it does not settle by Decimal alone.
inline void Decimals(const uint64_t* m, const int* f, double* out, std::size_t count) {
    std::size_t k = 0;
    for (; k + 2 <= count; k += 2) {
        const bool fit0 = f[k] > 0 && f[k] <= 7 && m[k] != 0 && m[k] < (uint64_t{1} << 53);
        const bool fit1 = f[k + 1] > 0 && f[k + 1] <= 7 && m[k + 1] != 0 && m[k + 1] < (uint64_t{1} << 53);
        if (fit0 && fit1) {
            const __m128d ten = _mm_set_pd(kTenToD[f[k + 1]], kTenToD[f[k]]);
            const __m128d md = _mm_set_pd(static_cast<double>(static_cast<int64_t>(m[k + 1])),
                                          static_cast<double>(static_cast<int64_t>(m[k])));
            const __m128d q = _mm_div_pd(md, ten);
            const __m128i bits = _mm_castpd_si128(q);
            const __m128i e = _mm_srli_epi64(bits, 52);
            // Lanes whose q is no power of two and whose exponent is above 53 (e below 2^11).
            const __m128i z = _mm_cmpeq_epi32(_mm_slli_epi64(bits, 12), _mm_setzero_si128());
            const __m128i power = _mm_and_si128(z, _mm_shuffle_epi32(z, _MM_SHUFFLE(2, 3, 0, 1)));
            const __m128i above =
                _mm_shuffle_epi32(_mm_cmpgt_epi32(e, _mm_set1_epi32(53)), _MM_SHUFFLE(2, 2, 0, 0));
            const __m128d split = _mm_mul_pd(q, _mm_set1_pd(134217729.0));
            const __m128d hi = _mm_sub_pd(split, _mm_sub_pd(split, q));
            const __m128d lo = _mm_sub_pd(q, hi);
            const __m128d r = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(hi, ten), md), _mm_mul_pd(lo, ten));
            const __m128d half =
                _mm_mul_pd(_mm_castsi128_pd(_mm_slli_epi64(_mm_sub_epi64(e, _mm_set1_epi64x(53)), 52)), ten);
            const __m128d abs = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
            const __m128d away = _mm_and_pd(_mm_sub_pd(half, _mm_and_pd(r, abs)), abs);
            const __m128d sound = _mm_cmpgt_pd(away, _mm_mul_pd(half, _mm_set1_pd(1.0 / 2048)));
            const int settled = _mm_movemask_pd(sound) & _mm_movemask_pd(_mm_castsi128_pd(above)) &
                                ~_mm_movemask_pd(_mm_castsi128_pd(power));
            _mm_storeu_pd(out + k, q);
            if ((settled & 1) == 0) out[k] = Decimal(m[k], f[k], false);
            if ((settled & 2) == 0) out[k + 1] = Decimal(m[k + 1], f[k + 1], false);
        } else {
            out[k] = Decimal(m[k], f[k], false);
            out[k + 1] = Decimal(m[k + 1], f[k + 1], false);
        }
    }
    if (k < count) out[k] = Decimal(m[k], f[k], false);
}

// The number of up to eight digits at p (any bytes may follow them).
[[gnu::always_inline]] inline uint64_t EightDigits(const char* p, int k) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    v <<= 8 * (8 - k); // the missing leading digits read as zeros
    v = ((v & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    return ((v & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
}
#endif

} // namespace numbers

inline double ParseFloat(std::string_view s) {
    // Digits with one optional point and at most 19 digits: the text layer gathers them
    // exactly in extended precision and divides once by an exact power of ten; so does this.
    const std::size_t n = s.size();
    std::size_t p = n > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (; p < n; ++p) {
        const char c = s[p];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
            fraction += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (p != n || digits == 0 || digits > 19) return common::StrToFloat(s);
    return numbers::Decimal(mantissa, fraction, s[0] == '-');
}

inline double ParseFloat(std::string_view s, const char* readableEnd) {
#ifdef __SSE2__
    // "digits.digits" of at most 16 bytes, read as one block when 32 bytes can be read.
    const std::size_t len = s.size();
    const char* p = s.data();
    if (len >= 2 && len <= 16 && readableEnd - p >= 32) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i t = _mm_sub_epi8(x, _mm_set1_epi8('0'));
        const uint32_t valid = (1u << len) - 1;
        const uint32_t digit =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(9)), t))) & valid;
        const uint32_t dot = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('.')))) & valid;
        if ((digit | dot) == valid && dot != 0 && (dot & (dot - 1)) == 0) {
            const int whole = std::countr_zero(dot);
            const int fraction = static_cast<int>(len) - whole - 1;
            if (whole <= 8 && fraction <= 8) {
                const uint64_t w = whole > 0 ? numbers::EightDigits(p, whole) : 0;
                const uint64_t f = fraction > 0 ? numbers::EightDigits(p + whole + 1, fraction) : 0;
                return numbers::Decimal(w * numbers::kTenTo[fraction] + f, fraction, false);
            }
        }
    }
#else
    (void)readableEnd;
#endif
    return ParseFloat(s);
}

} // namespace results::detail
