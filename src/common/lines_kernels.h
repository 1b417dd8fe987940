#pragma once
// The byte search under the line splitter, once per instruction set: for whole blocks of 64
// bytes, the bits of their LF, CR and `noted` bytes.
//
// The AVX2 file includes this header: it declares functions and trivial types only, so no
// inline function can be compiled there for AVX2 and then be chosen by the linker for
// processors without it.
#include <cstddef>
#include <cstdint>

namespace common::lines {

// Bit k stands for byte k of the block.
struct Marks {
    uint64_t lf, cr, noted;
    uint64_t lfCount; // the bits of lf: where no CR ends a line, the block's line ends
};

// The marks of `blocks` blocks of 64 bytes from d on, into out[0 .. blocks - 1].
using MarkFn = void (*)(const char* d, std::size_t blocks, char noted, Marks* out);

void MarkPlain(const char* d, std::size_t blocks, char noted, Marks* out);
#if defined(__x86_64__)
void MarkSse2(const char* d, std::size_t blocks, char noted, Marks* out);
void MarkAvx2(const char* d, std::size_t blocks, char noted, Marks* out); // WideInstructions() only
#endif

// The kernel of the set in use (KernelsInUse in cpu.h).
MarkFn Marker();

} // namespace common::lines
