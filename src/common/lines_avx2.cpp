// Line marks with 32-byte compares. Built with -mavx2 and run only where WideInstructions():
// it includes nothing but the intrinsics and lines_kernels.h, so the linker gets no AVX2 copy
// of a function that other files share.
#include "lines_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace common::lines {
namespace {

uint64_t Equal(__m256i lo, __m256i hi, char c) {
    const __m256i cv = _mm256_set1_epi8(c);
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, cv)))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, cv)))} << 32;
}

} // namespace

void MarkAvx2(const char* d, std::size_t blocks, char noted, Marks* out) {
    for (const char* const end = d + 64 * blocks; d != end; d += 64, ++out) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 32));
        const uint64_t lf = Equal(lo, hi, '\n');
        *out = {lf, Equal(lo, hi, '\r'), Equal(lo, hi, noted),
                  static_cast<uint64_t>(__builtin_popcountll(lf))};
    }
}

} // namespace common::lines

#endif
