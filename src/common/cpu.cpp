#include "cpu.h"

#include <algorithm>

namespace common {
namespace {

Kernels Detect() {
#if defined(__x86_64__)
    // Also at start-up, where libgcc's own constructor may not have read the features yet.
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return avx2 ? Kernels::Avx2 : Kernels::Sse2;
#else
    return Kernels::Plain;
#endif
}

// The processor's widest set, asked once.
Kernels Widest() {
    static const Kernels widest = Detect();
    return widest;
}

} // namespace

namespace detail {
// Read and set from any thread; no other memory hangs on it.
std::atomic<Kernels> kernelsInUse{Widest()};
} // namespace detail

bool WideInstructions() {
    return Widest() == Kernels::Avx2;
}

void UseKernels(Kernels widest) {
    detail::kernelsInUse.store(std::min(widest, Widest()), std::memory_order_relaxed);
}

} // namespace common
