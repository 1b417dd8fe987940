/*
 * Holds the plain marking kernel and the dispatch between kernels. Marker reads KernelsInUse at
 * each call, so a later UseKernels takes effect on the next call.
 */
#include "lines_kernels.h"

#include "cpu.h"

namespace common::lines {

void MarkPlain(const char* d, std::size_t blocks, char noted, Marks* out) {
    for (std::size_t b = 0; b < blocks; ++b, d += 64) {
        Marks m{0, 0, 0, 0};
        for (unsigned k = 0; k < 64; ++k) {
            // Byte k sets bit k, so the block's first byte is the lowest bit.
            m.lf |= uint64_t{d[k] == '\n'} << k;
            m.lfCount += d[k] == '\n' ? 1 : 0;
            m.cr |= uint64_t{d[k] == '\r'} << k;
            m.noted |= uint64_t{d[k] == noted} << k;
        }
        out[b] = m;
    }
}

MarkFn Marker() {
#if defined(__x86_64__)
    const Kernels k = KernelsInUse();
    if (k == Kernels::Avx2) return MarkAvx2;
    if (k == Kernels::Sse2) return MarkSse2;
#endif
    return MarkPlain;
}

} // namespace common::lines
