// The plain kernels, which every processor runs, and the choice among the kernels.
#include "txtline_kernels.h"

#include "cpu.h"
#include "unitclstbl_numbers.h"

namespace results::txt {

// Reads 64 bytes from p and sets bit k of each mask for byte k. The byte is taken as unsigned
// char, so bytes 128 to 255 are neither blank nor digit, which matches the unsigned byte compares
// of the vector kernels.
LineMasks ClassifyPlain(const char* p) {
    LineMasks c{0, 0, 0, 0, 0, 0};
    for (unsigned k = 0; k < 64; ++k) {
        const auto b = static_cast<unsigned char>(p[k]);
        c.blank |= uint64_t{b <= 32} << k;
        c.digit |= uint64_t{b >= '0' && b <= '9'} << k;
        c.dot |= uint64_t{b == '.'} << k;
        c.quest |= uint64_t{b == '?'} << k;
        c.quote |= uint64_t{b == '"'} << k;
        c.end |= uint64_t{b == '\n' || b == '\r'} << k;
    }
    return c;
}

// Reads exactly 16 bytes, so the caller must have 16 readable bytes at p. Bit k is set for byte k.
NumberMasks NumberBytesPlain(const char* p) {
    NumberMasks c{0, 0};
    for (unsigned k = 0; k < 16; ++k) {
        c.digit |= uint32_t{p[k] >= '0' && p[k] <= '9'} << k;
        c.dot |= uint32_t{p[k] == '.'} << k;
    }
    return c;
}

void DecimalsPlain(const uint64_t* m, const int* f, double* out, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        out[k] = detail::numbers::Decimal(m[k], f[k], false);
}

// Asks KernelsInUse at each call. Off x86-64 the answer is always the plain kernel. On x86-64, a
// set that is neither AVX2 nor SSE2 also falls through to it.
ClassifyFn Classifier() {
#if defined(__x86_64__)
    const common::Kernels k = common::KernelsInUse();
    if (k == common::Kernels::Avx2) return ClassifyAvx2;
    if (k == common::Kernels::Sse2) return ClassifySse2;
#endif
    return ClassifyPlain;
}

NumberBytesFn NumberClassifier() {
#if defined(__x86_64__)
    if (common::KernelsInUse() != common::Kernels::Plain) return NumberBytesSse2;
#endif
    return NumberBytesPlain;
}

NumberMasks NumberBytes(const char* p) {
    return NumberClassifier()(p);
}

DecimalsFn DecimalConverter() {
#if defined(__x86_64__)
    if (common::KernelsInUse() != common::Kernels::Plain) return DecimalsSse2;
#endif
    return DecimalsPlain;
}

} // namespace results::txt
