// The TXT reader's kernels with 16-byte registers: every x86-64 processor has them.
#include "txtline_kernels.h"

#if defined(__x86_64__)
#include "unitclstbl_numbers.h"

#include <emmintrin.h>

namespace results::txt {
namespace {

uint32_t Bits(__m128i x) {
    return static_cast<uint32_t>(_mm_movemask_epi8(x));
}
__m128i Equal(__m128i v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
// Unsigned bytes: v <= c where max(v, c) is c.
__m128i AtMost(__m128i v, char c) {
    const __m128i cv = _mm_set1_epi8(c);
    return _mm_cmpeq_epi8(_mm_max_epu8(v, cv), cv);
}
__m128i Digit(__m128i v) {
    return AtMost(_mm_sub_epi8(v, _mm_set1_epi8('0')), 9);
}

} // namespace

LineMasks ClassifySse2(const char* p) {
    LineMasks c{0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto at = [k](__m128i x) { return uint64_t{Bits(x)} << (16 * k); };
        c.blank |= at(AtMost(v, 32));
        c.digit |= at(Digit(v));
        c.dot |= at(Equal(v, '.'));
        c.quest |= at(Equal(v, '?'));
        c.quote |= at(Equal(v, '"'));
        c.end |= at(_mm_or_si128(Equal(v, '\n'), Equal(v, '\r')));
    }
    return c;
}

NumberMasks NumberBytesSse2(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return {Bits(Digit(v)), Bits(Equal(v, '.'))};
}

// Each pair of quotients by the steps of Decimal's exact test on both lanes at once; a lane
// the test does not settle, and an odd one out, go by Decimal alone, which costs half a pair.
void DecimalsSse2(const uint64_t* m, const int* f, double* out, std::size_t count) {
    using namespace detail::numbers;
    // 1 <= f <= 7 and 0 < m < 2^53, each as one unsigned compare.
    const auto fits = [&](std::size_t k) {
        return static_cast<unsigned>(f[k] - 1) < 7 && m[k] - 1 < (uint64_t{1} << 53) - 1;
    };
    std::size_t k = 0;
    for (; k + 2 <= count; k += 2) {
        const std::size_t k1 = k + 1;
        if (!fits(k) || !fits(k1)) {
            out[k] = Decimal(m[k], f[k], false);
            out[k1] = Decimal(m[k1], f[k1], false);
            continue;
        }
        const __m128d ten = _mm_set_pd(kTenToD[f[k1]], kTenToD[f[k]]);
        const __m128d md = _mm_set_pd(static_cast<double>(static_cast<int64_t>(m[k1])),
                                      static_cast<double>(static_cast<int64_t>(m[k])));
        const __m128d q = _mm_div_pd(md, ten);
        const __m128i bits = _mm_castpd_si128(q);
        const __m128i e = _mm_srli_epi64(bits, 52);
        // Lanes whose q is no power of two and whose exponent is above 53 (e below 2^11).
        const __m128i z = _mm_cmpeq_epi32(_mm_slli_epi64(bits, 12), _mm_setzero_si128());
        const __m128i power = _mm_and_si128(z, _mm_shuffle_epi32(z, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m128i above =
            _mm_shuffle_epi32(_mm_cmpgt_epi32(e, _mm_set1_epi32(53)), _MM_SHUFFLE(2, 2, 0, 0));
        const __m128d split = _mm_mul_pd(q, _mm_set1_pd(kSplitter));
        const __m128d hi = _mm_sub_pd(split, _mm_sub_pd(split, q));
        const __m128d lo = _mm_sub_pd(q, hi);
        const __m128d r = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(hi, ten), md), _mm_mul_pd(lo, ten));
        const __m128d half =
            _mm_mul_pd(_mm_castsi128_pd(_mm_slli_epi64(_mm_sub_epi64(e, _mm_set1_epi64x(53)), 52)), ten);
        const __m128d abs = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
        const __m128d away = _mm_and_pd(_mm_sub_pd(half, _mm_and_pd(r, abs)), abs);
        const __m128d sound = _mm_cmpgt_pd(away, _mm_mul_pd(half, _mm_set1_pd(kExtendedPerDouble)));
        const int settled = _mm_movemask_pd(sound) & _mm_movemask_pd(_mm_castsi128_pd(above)) &
                            ~_mm_movemask_pd(_mm_castsi128_pd(power));
        out[k] = (settled & 1) != 0 ? _mm_cvtsd_f64(q) : Decimal(m[k], f[k], false);
        out[k1] = (settled & 2) != 0 ? _mm_cvtsd_f64(_mm_unpackhi_pd(q, q)) : Decimal(m[k1], f[k1], false);
    }
    if (k < count) out[k] = Decimal(m[k], f[k], false);
}

} // namespace results::txt

#endif
