#pragma once
// Every test binary's main and every fuzz target call this: DRAVEMON_PLAIN_PATHS=1 (any value
// but empty or 0) runs them with the AVX2 paths off, as a processor without AVX2 would.
#include "cpu.h"

#include <cstdlib>
#include <cstring>

inline void ChoosePathsFromEnvironment() {
    const char* plain = std::getenv("DRAVEMON_PLAIN_PATHS");
    if (plain && *plain && std::strcmp(plain, "0") != 0) common::AllowWideInstructions(false);
}
