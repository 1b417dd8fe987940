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
// The widest the processor may use now.
ClassifyFn Classifier();

// The digits and points among 16 bytes, bit k for byte k.
struct NumberMasks {
    uint32_t digit, dot;
};
NumberMasks NumberBytesPlain(const char* p);
#if defined(__x86_64__)
NumberMasks NumberBytesSse2(const char* p);
#endif
// SSE2 on x86-64, else plain.
NumberMasks NumberBytes(const char* p);

// numbers::Decimal(m[k], f[k], false) into out[k] for k < count.
void DecimalsPlain(const uint64_t* m, const int* f, double* out, std::size_t count);
#if defined(__x86_64__)
void DecimalsSse2(const uint64_t* m, const int* f, double* out, std::size_t count);
#endif
// SSE2 on x86-64, else plain.
void Decimals(const uint64_t* m, const int* f, double* out, std::size_t count);

} // namespace results::txt
