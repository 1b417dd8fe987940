#include "cpu.h"

#include <atomic>

namespace common {
namespace {

bool Supported() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

// Read and set from any thread; no other memory hangs on it.
std::atomic<bool>& Allowed() {
    static std::atomic<bool> allowed{Supported()};
    return allowed;
}

} // namespace

bool WideInstructions() {
    return Allowed().load(std::memory_order_relaxed);
}

void AllowWideInstructions(bool allow) {
    Allowed().store(allow && Supported(), std::memory_order_relaxed);
}

} // namespace common
