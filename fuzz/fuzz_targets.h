#pragma once
// The entry of every fuzz target: one input, the bytes of one file, through the real
// readers and what the window does with their result. Shared by the libFuzzer mains and
// the replay test. A clean error of the text layer is an expected outcome; anything else
// that escapes, and every broken invariant (reported on stderr, then abort), is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// A TXT results file: ReadTxt, then every model switch, statistics, Confusions and ROC.
int ReadTxtInput(const uint8_t* data, std::size_t size);
// A Weka classifier output: ReadOut, then the same.
int ReadOutInput(const uint8_t* data, std::size_t size);
// An SD file: index it, show every record (at most a few hundred), draw each at two sizes.
int SDFileInput(const uint8_t* data, std::size_t size);
// A single molfile as a list of lines: LoadFromList and ReadMol, then the drawing.
int MolFileInput(const uint8_t* data, std::size_t size);

// What the inputs run so far reached; the replay test checks that the seeds go deep.
struct Outcomes {
    int64_t Loaded = 0;     // results files read without error
    int64_t Refused = 0;    // results files that ended in an error of the text layer
    int64_t Drawn = 0;      // records or molfiles read and drawn
    int64_t Unreadable = 0; // records or molfiles told in a message box or an error
};
Outcomes& Reached();

using Entry = int (*)(const uint8_t*, std::size_t);

// The targets by name, as their folders under fuzz/corpus and fuzz/regressions are named.
struct Target {
    std::string_view Name;
    Entry Run;
};
inline constexpr Target Targets[] = {
    {"fuzz_readtxt", ReadTxtInput},
    {"fuzz_readout", ReadOutInput},
    {"fuzz_sdfile", SDFileInput},
    {"fuzz_molfile", MolFileInput},
};

} // namespace fuzz
