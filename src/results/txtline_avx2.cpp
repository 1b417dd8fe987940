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
    LineMasks c{0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 2; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        const auto at = [k](__m256i x) {
            return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(x))} << (32 * k);
        };
        c.blank |= at(AtMost(v, 32));
        c.digit |= at(AtMost(_mm256_sub_epi8(v, _mm256_set1_epi8('0')), 9));
        c.dot |= at(Equal(v, '.'));
        c.quest |= at(Equal(v, '?'));
        c.quote |= at(Equal(v, '"'));
        c.end |= at(_mm256_or_si256(Equal(v, '\n'), Equal(v, '\r')));
    }
    return c;
}

} // namespace results::txt

#endif
