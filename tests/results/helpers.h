#pragma once
// Small builders for the results tests: records by hand and results files in a scratch folder.
#include "unitclstbl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace results::testing {

struct Rec {
    int32_t ID, Exp;
    std::vector<int32_t> Preds;
    std::vector<double> Conf;
};

inline void AddRecords(TClsTbl& t, const std::vector<Rec>& recs) {
    for (const Rec& r : recs) {
        TClsData d;
        d.ID = r.ID;
        d.Exp = r.Exp;
        d.Preds = r.Preds;
        d.Confidence = r.Conf;
        t.Add(d);
    }
}

// Loads records as a reader does: class count, matrix, sort for model 0, cells.
inline void Load(TClsTbl& t, int32_t nCls, int32_t nPred, const std::vector<Rec>& recs) {
    t.Clear();
    t.FNCls = nCls;
    t.FNPred = nPred;
    t.SetLengthWeight(nPred);
    t.SetLngthClsPrds();
    AddRecords(t, recs);
    t.SortOn(0);
    t.FillClsPrds();
}

inline std::vector<int32_t> Ids(const TClsTbl& t) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < t.Count(); ++i)
        ids.push_back(t.Items(i)->ID);
    return ids;
}

// A scratch folder of its own for every test.
class ScratchDir {
  public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("dravemon_results_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchDir() { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  private:
    std::filesystem::path dir_;
};

inline std::string Fixture(const std::string& name) {
    return std::string(DRAVEMON_FIXTURES) + "/results/" + name;
}

// The message of the exception that f throws, or "" when it throws none.
template <class E, class F> std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "";
}

// A "Name:   1234 kB" figure of /proc/self/status, in bytes; 0 when it is missing.
inline uint64_t StatusBytes(std::string_view name) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') continue;
        uint64_t v = 0;
        for (const char c : std::string_view(line).substr(name.size() + 1))
            if (c >= '0' && c <= '9') v = v * 10 + static_cast<uint64_t>(c - '0');
        return v * 1024;
    }
    return 0;
}

// How far the peak resident size rose above the resident size while f ran; nothing when the
// kernel does not let the peak be set back.
template <class F> std::optional<uint64_t> PeakGrowth(F&& f) {
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5"; // the peak back to the present resident size
        reset.flush();
        if (!reset) return std::nullopt;
    }
    const uint64_t before = StatusBytes("VmRSS");
    f();
    const uint64_t peak = StatusBytes("VmHWM");
    return peak > before ? peak - before : 0;
}

// What a reader may hold of a file on the way: its bytes and a copy or two of its longest
// field. A line stored field by field takes many times more.
constexpr uint64_t kCopiesOfTheFile = 4;

// "1 1 1 ..." of about `bytes` bytes, without a line end: a file of numbers on one line.
inline std::string OneLineOfOnes(std::size_t bytes) {
    std::string s(bytes / 2 * 2, ' ');
    for (std::size_t i = 0; i < s.size(); i += 2)
        s[i] = '1';
    return s;
}

} // namespace results::testing
