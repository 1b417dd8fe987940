#pragma once
// The large inputs of the benchmarks, generated once with a fixed seed into a folder under
// the system's temporary directory and reused by later runs.
#include <cstdint>
#include <string>

namespace bench {

constexpr int32_t kTxtRecords = 1000000;
constexpr int32_t kTxtModels = 5;
constexpr int32_t kTxtClasses = 3;
constexpr int32_t kSdRecords = 100000;

struct Inputs {
    std::string Folder;
    std::string TxtPath; // TXT results file
    std::string SdPath;  // SD file
    uint64_t TxtBytes = 0;
    uint64_t SdBytes = 0;
    bool Generated = false; // false when an earlier run's files were reused
};

// Writes the files unless the folder already holds them. Throws std::runtime_error.
Inputs PrepareInputs();

// The 1-based number of an SD record whose molecule has 60 atoms; the first and the last
// record are both of it.
constexpr int32_t kLargeRecord = 1;

} // namespace bench
