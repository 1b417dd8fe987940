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

} // namespace

void MarkSse2(const char* d, std::size_t blocks, char noted, Marks* out) {
    for (std::size_t b = 0; b < blocks; ++b, d += 64) {
        __m128i v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * k));
        out[b] = {Equal(v, '\n'), Equal(v, '\r'), Equal(v, noted)};
    }
}

} // namespace common::lines

#endif
