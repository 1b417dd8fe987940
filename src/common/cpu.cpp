#include "cpu.h"

namespace common {
namespace {

bool Supported() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

bool& Allowed() {
    static bool allowed = Supported();
    return allowed;
}

} // namespace

bool WideInstructions() {
    return Allowed();
}

void AllowWideInstructions(bool allow) {
    Allowed() = allow && Supported();
}

} // namespace common
