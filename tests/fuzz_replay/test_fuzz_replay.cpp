// Every input kept under fuzz/corpus and fuzz/regressions goes once more through its
// target: a crash, a sanitizer report or a broken invariant fails the test.
#include "fuzz_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz {
// The target's name in test listings.
void PrintTo(const Target& t, std::ostream* os) {
    *os << t.Name;
}
} // namespace fuzz

namespace {

namespace fs = std::filesystem;

const fs::path FuzzDir = DRAVEMON_FUZZ_DIR;

std::vector<fs::path> InputsOf(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Replay : public testing::TestWithParam<fuzz::Target> {};

TEST_P(Replay, EveryKeptInputRunsClean) {
    const fuzz::Target& t = GetParam();
    fuzz::Reached() = {};
    std::vector<fs::path> files = InputsOf(FuzzDir / "corpus" / std::string(t.Name));
    const std::vector<fs::path> faults = InputsOf(FuzzDir / "regressions" / std::string(t.Name));
    files.insert(files.end(), faults.begin(), faults.end());
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        // Named before it runs: a crash ends the process, and this line shows which input.
        std::printf("replay %s\n", f.string().c_str());
        std::fflush(stdout);
        const std::string data = Bytes(f);
        EXPECT_EQ(t.Run(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0) << f;
    }
    // The seeds must reach past the readers, or the fuzzer explores only their errors.
    const fuzz::Outcomes& o = fuzz::Reached();
    if (t.Name == "fuzz_readtxt" || t.Name == "fuzz_readout")
        EXPECT_GT(o.Loaded, 0);
    else
        EXPECT_GT(o.Drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::ValuesIn(fuzz::Targets),
                         [](const testing::TestParamInfo<fuzz::Target>& i) {
                             return std::string(i.param.Name);
                         });

// A folder that names no target would be silently skipped.
TEST(Replay, EveryFolderNamesATarget) {
    for (const char* kind : {"corpus", "regressions"}) {
        for (const auto& e : fs::directory_iterator(FuzzDir / kind)) {
            if (!e.is_directory()) continue;
            const std::string name = e.path().filename().string();
            const bool known = std::any_of(std::begin(fuzz::Targets), std::end(fuzz::Targets),
                                           [&](const fuzz::Target& t) { return t.Name == name; });
            EXPECT_TRUE(known) << e.path();
        }
    }
}

} // namespace
