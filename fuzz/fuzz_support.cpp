/*
 * Gives the fuzz targets their input files and fault report: the first WriteInputFile call makes
 * one temporary folder, each call overwrites a named file in it, Reached keeps process-wide
 * counters, and Fault prints then aborts.
 */
#include "fuzz_support.h"

#include "fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fuzz {
namespace {

// One folder per process: fuzzer jobs and parallel test runs never share a file.
class InputFolder {
  public:
    InputFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dravemon-fuzz-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX in place, so pattern becomes the created folder's
        // path.
        if (!mkdtemp(pattern.data())) Fault("cannot create a temporary folder");
        path_ = pattern;
    }
    ~InputFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing in a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace

std::string WriteInputFile(const std::string& name, const uint8_t* data, std::size_t size) {
    static InputFolder folder;
    const std::string path = (folder.Path() / name).string();
    // Truncating means a reused name holds only this input's bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) Fault("cannot write the input file " + path);
    return path;
}

Outcomes& Reached() {
    static Outcomes o;
    return o;
}

void Fault(const std::string& what) {
    std::fprintf(stderr, "FUZZ FAULT: %s\n", what.c_str());
    // Flushed before abort, so the message is not lost.
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
