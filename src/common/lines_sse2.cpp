// Line marks with 16-byte compares: every x86-64 processor has them.
#include "lines_kernels.h"

#if defined(__x86_64__)
#include <emmintrin.h>

namespace common::lines {
namespace {

uint64_t Equal(const __m128i (&v)[4], char c) {
    const __m128i cv = _mm_set1_epi8(c);
    uint64_t bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v[k], cv)))} << (16 * k);
    return bits;
}

// How many of the 64 bytes are c: each match counts -(-1) in a byte sum.
uint64_t Count(const __m128i (&v)[4], char c) {
    const __m128i cv = _mm_set1_epi8(c);
    __m128i matches = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k)
        matches = _mm_sub_epi8(matches, _mm_cmpeq_epi8(v[k], cv));
    const __m128i sums = _mm_sad_epu8(matches, _mm_setzero_si128());
    return static_cast<uint64_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}

} // namespace

void MarkSse2(const char* d, std::size_t blocks, char noted, Marks* out) {
    for (const char* const end = d + 64 * blocks; d != end; d += 64, ++out) {
        __m128i v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * k));
        *out = {Equal(v, '\n'), Equal(v, '\r'), Equal(v, noted), Count(v, '\n')};
    }
}

} // namespace common::lines

#endif
