#pragma once
// The byte work under the TXT reader, once per instruction set: the classes of the bytes of a
// line, the digits and points of a number field, and confidences converted two at a time.
//
// The AVX2 file includes this header: it declares functions and trivial types only, so no
// inline function can be compiled there for AVX2 and then be chosen by the linker for
// processors without it.
#include <cstddef>
#include <cstdint>

namespace results::txt {

// The classes of 64 bytes, bit k for byte k.
struct LineMasks {
    uint64_t blank; // codes 0 to 32, as the text layer's blank-like bytes
    uint64_t digit, dot, quest, quote;
    uint64_t end; // CR or LF
};
using ClassifyFn = LineMasks (*)(const char* p);

LineMasks ClassifyPlain(const char* p);
#if defined(__x86_64__)
LineMasks ClassifySse2(const char* p);
LineMasks ClassifyAvx2(const char* p); // WideInstructions() only
#endif
// The kernel of the set in use (KernelsInUse in cpu.h).
ClassifyFn Classifier();

// The digits and points among 16 bytes, bit k for byte k.
struct NumberMasks {
    uint32_t digit, dot;
};
using NumberBytesFn = NumberMasks (*)(const char* p);
NumberMasks NumberBytesPlain(const char* p);
#if defined(__x86_64__)
NumberMasks NumberBytesSse2(const char* p);
#endif
// The kernel of the set in use: SSE2 for the SSE2 and the AVX2 set (16 bytes fill no wider
// register), else plain.
NumberBytesFn NumberClassifier();
// Through NumberClassifier() at every call, a byte read and a branch: the number readers run
// per field and keep no kernel chosen once.
NumberMasks NumberBytes(const char* p);

// numbers::Decimal(m[k], f[k], false) into out[k] for k < count.
using DecimalsFn = void (*)(const uint64_t* m, const int* f, double* out, std::size_t count);
void DecimalsPlain(const uint64_t* m, const int* f, double* out, std::size_t count);
#if defined(__x86_64__)
void DecimalsSse2(const uint64_t* m, const int* f, double* out, std::size_t count);
#endif
// The kernel of the set in use: SSE2 for the SSE2 and the AVX2 set, else plain.
DecimalsFn DecimalConverter();

} // namespace results::txt
