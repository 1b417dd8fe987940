#pragma once
// Which kernels the hand-vectorised paths run. Every instruction set's kernel has a plain twin
// that gives the same result and that every processor runs; the tests run them all. The AVX2
// kernels live in *_avx2.cpp files built with -mavx2 -mbmi -mbmi2 -mpopcnt. Each kernel sits
// behind one dispatch that asks KernelsInUse().
#include <atomic>
#include <cstdint>

namespace common {

// Each set wider than the one before it: the plain kernels, which every processor runs; SSE2,
// which every x86-64 processor has; AVX2 with BMI1, BMI2 and POPCNT.
enum class Kernels : uint8_t { Plain, Sse2, Avx2 };

// True when the processor has AVX2, BMI1, BMI2 and POPCNT, whichever kernels are in use: the
// AVX2 kernels may be called then.
bool WideInstructions();

// The dispatches choose `widest`, or the widest set below it that the processor has.
void UseKernels(Kernels widest);

namespace detail {
// Plain until the start-up sets the processor's widest, so that no early caller runs what
// the processor lacks.
extern std::atomic<Kernels> kernelsInUse;
} // namespace detail

// The kernels the dispatches choose now: the widest the processor has, unless UseKernels
// narrowed them. Inline, as the per-field dispatches ask it at every call.
inline Kernels KernelsInUse() {
    return detail::kernelsInUse.load(std::memory_order_relaxed);
}

} // namespace common
