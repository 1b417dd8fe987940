#include "measure.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// A "Name:   1234 kB" line of /proc/self/status.
uint64_t StatusKiB(std::string_view name) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() || line[name.size()] != ':')
            continue;
        uint64_t v = 0;
        for (char c : std::string_view(line).substr(name.size() + 1))
            if (c >= '0' && c <= '9') v = v * 10 + static_cast<uint64_t>(c - '0');
        return v;
    }
    return 0;
}

} // namespace

bool ResetPeakMemory() {
    // Writing 5 to clear_refs resets VmHWM to the current resident size.
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return static_cast<bool>(f);
}

uint64_t PeakMemory() {
    return StatusKiB("VmHWM") * 1024;
}

void TrimHeap() {
    malloc_trim(0);
}

uint64_t PeakInChild(const std::function<void()>& op) {
    int fds[2];
    if (::pipe(fds) != 0) return 0;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return 0;
    }
    if (pid == 0) {
        // A forked child's peak starts at its own resident size.
        ::close(fds[0]);
        op();
        const uint64_t peak = PeakMemory();
        const bool sent = ::write(fds[1], &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    uint64_t peak = 0;
    if (::read(fds[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak)) peak = 0;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : 0;
}

// The file read into one buffer, then its lines counted with memchr: the scan bound of this
// machine. Reading through a small reused buffer is the faster way here: the kernel then
// never writes the large buffer's fresh pages itself.
uint64_t ReadAndCountLines(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    struct stat st {};
    ::fstat(fd, &st);
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> buf(new char[size + 1]);
    static char chunk[1 << 16];
    std::size_t got = 0;
    ssize_t r;
    while ((r = ::read(fd, chunk, sizeof chunk)) > 0 && got + static_cast<std::size_t>(r) <= size) {
        std::memcpy(buf.get() + got, chunk, static_cast<std::size_t>(r));
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    uint64_t lines = 0;
    const char* p = buf.get();
    const char* end = p + got;
    while (const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        ++lines;
        p = static_cast<const char*>(nl) + 1;
    }
    if (p < end) ++lines;
    benchmark::DoNotOptimize(buf.get());
    return lines;
}

std::map<std::string, Sample>& Samples() {
    static std::map<std::string, Sample> samples;
    return samples;
}

std::vector<std::function<void()>>& ReleaseHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void ReleaseEarlierData() {
    for (const auto& release : ReleaseHooks())
        release();
    TrimHeap();
}

} // namespace bench
