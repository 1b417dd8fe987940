// libFuzzer's entry for one target; FUZZ_ENTRY names its function in fuzz_targets.h.
#include "fuzz_targets.h"
#include "../tests/plain_paths.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ChoosePathsFromEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzz::FUZZ_ENTRY(data, size);
}
