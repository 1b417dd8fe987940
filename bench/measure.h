#pragma once
// Time and peak memory of every benchmark, kept by name for the table of targets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Sets the process's peak resident size (VmHWM) back to its current size; false when the
// kernel does not allow it.
bool ResetPeakMemory();
// VmHWM of this process in bytes; 0 when unknown.
uint64_t PeakMemory();
// Hands freed heap memory back to the system, so that the next peak starts low.
void TrimHeap();
// Runs op in a forked child and returns the child's peak resident size; 0 on failure.
uint64_t PeakInChild(const std::function<void()>& op);

struct Sample {
    double BestSeconds = 0; // fastest iteration
    double MeanSeconds = 0;
    uint64_t PeakBytes = 0; // peak resident size of the process while the benchmark ran
    bool PeakOwn = false;   // the peak was reset when the benchmark started
};

std::map<std::string, Sample>& Samples();

// Called before a benchmark whose peak memory must not count data that earlier ones keep.
std::vector<std::function<void()>>& ReleaseHooks();
void ReleaseEarlierData();

constexpr double kMB = 1e6;

// The file read into one buffer and its lines counted: the scan bound of this machine.
uint64_t ReadAndCountLines(const std::string& path);

// Fastest and mean of the timed calls.
class Stopwatch {
  public:
    template <class F> double Time(F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best_ = std::min(best_, s);
        total_ += s;
        ++n_;
        return s;
    }
    double Best() const { return n_ > 0 ? best_ : 0; }
    double Mean() const { return n_ > 0 ? total_ / static_cast<double>(n_) : 0; }

  private:
    double best_ = std::numeric_limits<double>::infinity(), total_ = 0;
    int64_t n_ = 0;
};

// Runs a benchmark loop with manual timing: setup() before each iteration is not timed; when
// a reference key is given, ref() is timed right before op() in every iteration, so that a
// target's two sides see the same load of the machine. Records the fastest and the mean
// iteration of each and the peak memory of the loop.
template <class Setup, class Ref, class Op>
void MeasurePaired(benchmark::State& state, const std::string& key, const std::string& refKey, Setup setup,
                   Ref ref, Op op) {
    TrimHeap();
    const bool own = ResetPeakMemory();
    Stopwatch opWatch, refWatch;
    for (auto _ : state) {
        setup();
        if (!refKey.empty()) refWatch.Time(ref);
        state.SetIterationTime(opWatch.Time(op));
    }
    const uint64_t peak = PeakMemory();
    const auto record = [&](const std::string& k, const Stopwatch& w) {
        Sample& out = Samples()[k];
        out.BestSeconds = w.Best();
        out.MeanSeconds = w.Mean();
        out.PeakBytes = peak;
        out.PeakOwn = own;
    };
    record(key, opWatch);
    state.counters["best_ms"] = opWatch.Best() * 1e3;
    if (!refKey.empty()) {
        record(refKey, refWatch);
        state.counters["ref_best_ms"] = refWatch.Best() * 1e3;
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
}

template <class Setup, class Op>
void Measure(benchmark::State& state, const std::string& key, Setup setup, Op op) {
    MeasurePaired(
        state, key, std::string(), setup, [] {}, op);
}

} // namespace bench
