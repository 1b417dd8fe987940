#pragma once
// Every test binary's main and every fuzz target call this: DRAVEMON_PLAIN_PATHS=1 (any value
// but empty or 0) runs them on the plain kernels alone, as a processor other than x86-64 runs
// them (no SSE2 kernels either).
#include "cpu.h"

#include <cstdlib>
#include <cstring>

inline void ChoosePathsFromEnvironment() {
    const char* plain = std::getenv("DRAVEMON_PLAIN_PATHS");
    if (plain && *plain && std::strcmp(plain, "0") != 0) common::UseKernels(common::Kernels::Plain);
}
