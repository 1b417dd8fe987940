// The classes of a line's bytes with 32-byte registers. Built with -mavx2 and run only where
// WideInstructions(): it includes nothing but the intrinsics and txtline_kernels.h, so the
// linker gets no AVX2 copy of a function that other files share.
#include "txtline_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace results::txt {
namespace {

__m256i Equal(__m256i v, char c) {
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}
// Unsigned bytes: v <= c where max(v, c) is c.
__m256i AtMost(__m256i v, char c) {
    const __m256i cv = _mm256_set1_epi8(c);
    return _mm256_cmpeq_epi8(_mm256_max_epu8(v, cv), cv);
}

} // namespace

LineMasks ClassifyAvx2(const char* p) {
    const __m256i v[2] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))};
    // Both halves' bits in one mask, so that the compares of each class share their constant.
    const auto bits = [&v](auto is) {
        const auto half = [&is](__m256i x) { return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(is(x)))}; };
        return half(v[0]) | half(v[1]) << 32;
    };
    return {bits([](__m256i x) { return AtMost(x, 32); }),
            bits([](__m256i x) { return AtMost(_mm256_sub_epi8(x, _mm256_set1_epi8('0')), 9); }),
            bits([](__m256i x) { return Equal(x, '.'); }),
            bits([](__m256i x) { return Equal(x, '?'); }),
            bits([](__m256i x) { return Equal(x, '"'); }),
            bits([](__m256i x) { return _mm256_or_si256(Equal(x, '\n'), Equal(x, '\r')); })};
}

} // namespace results::txt

#endif
