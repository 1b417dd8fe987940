#include "inputs.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace bench {
namespace {

namespace fs = std::filesystem;

// Bump when the generated content changes, so that stale files are not reused.
constexpr std::string_view kFolderName = "dravemon-bench-1";
constexpr uint64_t kSeed = 20261214;

void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Uniform in 0..n-1; mt19937_64 is fully specified, so the files are the same everywhere.
uint32_t Pick(std::mt19937_64& rng, uint32_t n) {
    return static_cast<uint32_t>(rng() % n);
}

void WriteAtomically(const fs::path& path, const std::string& text) {
    const fs::path part = path.string() + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + part.string());
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + part.string());
    fs::rename(part, path);
}

// One million compounds, three classes (about 50/30/20 %), five models of different quality,
// about 5 % of the predictions "?", confidences with 3 to 6 decimals.
std::string MakeTxt(const std::string& sdPath) {
    std::mt19937_64 rng(kSeed);
    std::string out;
    out.reserve(62u << 20);
    out += "#SDF \"" + sdPath + "\"\n#Classes ";
    AppendInt(out, kTxtClasses);
    out += "\n#Predictions ";
    AppendInt(out, kTxtModels);
    out += "\n";
    out += "#Weights 1 0.8 1.25 1 0.5\n";
    constexpr std::array<uint32_t, kTxtModels> correctPercent{82, 74, 68, 77, 60};
    std::array<int32_t, kTxtModels> preds{};
    for (int32_t id = 1; id <= kTxtRecords; ++id) {
        const uint32_t r = Pick(rng, 100);
        const int32_t exp = r < 50 ? 0 : r < 80 ? 1 : 2;
        for (int32_t m = 0; m < kTxtModels; ++m) {
            const uint32_t q = Pick(rng, 100);
            if (q < 5)
                preds[m] = -1;
            else if (q < 5 + correctPercent[m] * 95 / 100)
                preds[m] = exp;
            else
                preds[m] = (exp + 1 + static_cast<int32_t>(Pick(rng, kTxtClasses - 1))) % kTxtClasses;
        }
        AppendInt(out, id);
        out += ' ';
        AppendInt(out, exp);
        for (int32_t m = 0; m < kTxtModels; ++m) {
            out += ' ';
            if (preds[m] < 0)
                out += '?';
            else
                AppendInt(out, preds[m]);
        }
        for (int32_t m = 0; m < kTxtModels; ++m) {
            const auto digits = static_cast<std::size_t>(3 + Pick(rng, 4));
            if (preds[m] < 0 || Pick(rng, 50) == 0) {
                out += preds[m] < 0 ? " 0." : " 1.";
                out.append(digits, '0');
                continue;
            }
            out += " 0.";
            for (std::size_t k = 0; k < digits; ++k)
                out += static_cast<char>('0' + Pick(rng, 10));
        }
        out += '\n';
    }
    return out;
}

// A molfile of bench/data: drug-like V2000 molecules of 22 to 60 atoms, drawn on a hexagonal
// grid of bond length 1.5, with aromatic rings as alternating double bonds, wedges, charges, a
// triple bond, a five-membered ring and a salt.
std::string ReadMolfile(std::string_view name) {
    const fs::path path = fs::path(DRAVEMON_BENCH_DATA) / name;
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in || text.empty()) throw std::runtime_error("cannot read " + path.string());
    return text;
}

// The molfiles in a fixed cycle of nine; 100000 - 1 is a multiple of nine, so the first and
// the last record are both the 60-atom one. Every record ends with a data item, as SD files
// from compound vendors do.
std::string MakeSd() {
    constexpr std::array<std::string_view, 9> names{"degrader.mol", "phenothiazine.mol", "quinazoline.mol",
                                                    "steroid.mol",  "pyridinium.mol",    "phenothiazine.mol",
                                                    "pyrazole.mol", "steroid.mol",       "quinazoline.mol"};
    std::array<std::string, 9> cycle;
    for (std::size_t k = 0; k < cycle.size(); ++k)
        cycle[k] = ReadMolfile(names[k]);
    static_assert((kSdRecords - 1) % 9 == 0);
    std::string out;
    out.reserve(270u << 20);
    for (int32_t n = 1; n <= kSdRecords; ++n) {
        out += cycle[static_cast<std::size_t>((n - 1) % 9)];
        out += "> <ID>\n";
        AppendInt(out, n);
        out += "\n\n$$$$\n";
    }
    return out;
}

} // namespace

Inputs PrepareInputs() {
    Inputs in;
    const fs::path folder = fs::temp_directory_path() / kFolderName;
    fs::create_directories(folder);
    in.Folder = folder.string();
    in.TxtPath = (folder / "results.txt").string();
    in.SdPath = (folder / "compounds.sdf").string();
    if (!fs::exists(in.SdPath)) {
        WriteAtomically(in.SdPath, MakeSd());
        in.Generated = true;
    }
    if (!fs::exists(in.TxtPath)) {
        WriteAtomically(in.TxtPath, MakeTxt(in.SdPath));
        in.Generated = true;
    }
    in.TxtBytes = fs::file_size(in.TxtPath);
    in.SdBytes = fs::file_size(in.SdPath);
    return in;
}

} // namespace bench
