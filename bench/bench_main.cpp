// dravemon_bench: the heavy operations on large generated inputs, each with its time and the
// process's peak memory, then the targets as ratios measured in this run.
#include "benches.h"
#include "inputs.h"
#include "measure.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <clocale>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

namespace bench {
namespace {

// Runs the plain read-and-count of a file under the given sample key with nothing to prepare, and
// reports the line count of the last iteration as the "lines" counter.
void BaselineBench(benchmark::State& state, const std::string& key, const std::string& path) {
    uint64_t lines = 0;
    Measure(
        state, key, [] {}, [&] { lines = ReadAndCountLines(path); });
    state.counters["lines"] = static_cast<double>(lines);
}

// Fixed notation with the given number of decimals, e.g. Num(2.5, 2) gives "2.50" and Num(1234.56,
// 0) gives "1235".
std::string Num(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// Milliseconds, or microseconds below one millisecond.
std::string Time(double seconds) {
    // For example, 0.0004 s gives "400.0 us" and 0.0123 s gives "12.3 ms".
    return seconds < 1e-3 ? Num(seconds * 1e6, 1) + " us" : Num(seconds * 1e3, 1) + " ms";
}

std::string Pad(std::string s, std::size_t width) {
    // A string already at or past the width comes back unchanged, so a long cell pushes the later
    // columns of its line to the right.
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Null when no sample was recorded under the key in this run, for example when the benchmark was
// filtered out.
const Sample* Find(const char* key) {
    const auto it = Samples().find(key);
    return it == Samples().end() ? nullptr : &it->second;
}

struct TargetRow {
    std::string What, Measured, Limit;
    std::optional<bool> Pass; // empty: not measured in this run
};

// Compares the fastest iterations of the two sides. For example, 0.30 s over 0.12 s gives "2.50 x
// (300.0 ms / 120.0 ms)", which passes a limit of 3.
TargetRow Ratio(const std::string& what, const char* num, const char* den, double limit) {
    TargetRow row{what, "-", "<= " + Num(limit, 1) + " x", std::nullopt};
    const Sample* a = Find(num);
    const Sample* b = Find(den);
    // Either side missing, or a zero denominator, leaves the row at "-" with no verdict, and no
    // division happens.
    if (!a || !b || b->BestSeconds <= 0) return row;
    const double r = a->BestSeconds / b->BestSeconds;
    row.Measured = Num(r, 2) + " x (" + Time(a->BestSeconds) + " / " + Time(b->BestSeconds) + ")";
    row.Pass = r <= limit;
    return row;
}

// Uses the mean rather than the fastest iteration. For example, a mean of 0.00015 s is 0.15 ms,
// which passes a limit of 0.2 ms.
TargetRow Below(const std::string& what, const char* key, double limitMs) {
    TargetRow row{what, "-", "< " + Num(limitMs, 1) + " ms", std::nullopt};
    const Sample* a = Find(key);
    if (!a) return row;
    row.Measured = Time(a->MeanSeconds);
    row.Pass = a->MeanSeconds * 1e3 < limitMs;
    return row;
}

// Prints the table; returns false when a target measured in this run was missed.
bool PrintTargets(const Inputs& in) {
    std::vector<TargetRow> rows;
    rows.push_back(Ratio("ReadTxt / baseline TXT", kReadTxt, kBaselineTxtBesideRead, 3));
    rows.push_back(Ratio("second Start / baseline TXT", kSecondStart, kBaselineTxtBesideSecond, 3.3));
    rows.push_back(Ratio("GotoPred / std::sort of heap records", kGotoPred, kStdSortBesideGoto, 0.6));
    rows.push_back(Ratio("ROC / std::sort of heap records", kRoc, kStdSortBesideRoc, 1.0));
    rows.push_back(Ratio("LoadSDFile / baseline SD", kLoadSd, kBaselineSdBesideLoad, 0.6));
    {
        // The limit is the SD file's own size plus 40 kMB. For example, a file of 250 kMB gives a
        // limit of 290.
        const double limit = static_cast<double>(in.SdBytes) + 40 * kMB;
        TargetRow row{"LoadSDFile peak memory", "-",
                      "<= " + Num(limit / kMB, 0) + " MB (" + Num(static_cast<double>(in.SdBytes) / kMB, 0) +
                          " MB + 40 MB)",
                      std::nullopt};
        // A peak of zero means none was recorded, so the row stays n/a. Without PeakOwn, the peak
        // counts from the process start and is labelled so.
        if (const Sample* s = Find(kLoadSd); s && s->PeakBytes > 0) {
            row.Measured = Num(static_cast<double>(s->PeakBytes) / kMB, 0) + " MB" +
                           (s->PeakOwn ? "" : " (since start)");
            row.Pass = static_cast<double>(s->PeakBytes) <= limit;
        }
        rows.push_back(row);
    }
    {
        // Within 1.2 x either way.
        TargetRow row = Ratio("ShowMol last / ShowMol first", kShowLast, kShowFirst, 1.2);
        row.Limit = "1/1.2 .. 1.2 x";
        // Ratio sets Pass only when both samples exist and the denominator is positive, so the two
        // Find calls below are never null. The check is two-sided: a ratio of 0.8 passed Ratio but
        // fails here, since 1/1.2 is about 0.833.
        if (row.Pass) {
            const double r = Find(kShowLast)->BestSeconds / Find(kShowFirst)->BestSeconds;
            row.Pass = r <= 1.2 && r >= 1 / 1.2;
        }
        rows.push_back(row);
    }
    rows.push_back(Below("ShowMol last, mean", kShowLast, 0.2));
    rows.push_back(Below("paint of 60 atoms into 422 x 288, mean", kPaint, 2.0));

    std::cout << "\nTargets (ratios of the fastest iterations, both sides timed in turns in the same loop)\n";
    std::cout << Pad("target", 44) << Pad("measured", 36) << Pad("limit", 34) << "result\n";
    bool ok = true;
    for (const TargetRow& r : rows) {
        const char* verdict = !r.Pass ? "n/a" : *r.Pass ? "PASS" : "FAIL";
        // Only a target that was measured and missed fails the run; an n/a row does not.
        if (r.Pass && !*r.Pass) ok = false;
        std::cout << Pad(r.What, 44) << Pad(r.Measured, 36) << Pad(r.Limit, 34) << verdict << "\n";
    }
    // These two figures are printed for information only and carry no verdict.
    if (const Sample* l = Find(kListSort); l)
        if (const Sample* s = Find(kStdSortBesideList); s && s->BestSeconds > 0)
            std::cout << "(list sort / std::sort of heap records: " << Num(l->BestSeconds / s->BestSeconds, 2)
                      << " x)\n";
    if (const Sample* h = Find(kHostileSort); h)
        std::cout << "(list sort of a hostile order of 1M records: " << Time(h->BestSeconds) << ")\n";
    return ok;
}

} // namespace

void RegisterBaselines(const Inputs& in) {
    benchmark::RegisterBenchmark("baseline/TXT read and count lines", BaselineBench,
                                 std::string(kBaselineTxt), in.TxtPath)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("baseline/SD read and count lines", BaselineBench, std::string(kBaselineSd),
                                 in.SdPath)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
}

} // namespace bench

int main(int argc, char** argv) {
    // Offscreen is set only when the variable is unset, so a platform chosen by the caller is
    // kept, and the widgets need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication takes the locale from the environment; the report is written with ".".
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    // Exit code 1 for an unrecognized argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The time covers generating the inputs or checking the reused ones, as the report line says.
    const auto t0 = std::chrono::steady_clock::now();
    bench::Inputs in;
    try {
        in = bench::PrepareInputs();
    } catch (const std::exception& e) {
        std::cerr << "dravemon_bench: cannot prepare the inputs: " << e.what() << "\n";
        // Exit code 2 keeps this failure apart from code 1, which means a missed target.
        return 2;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "Inputs in " << in.Folder << (in.Generated ? " (generated in " : " (reused, checked in ")
              << bench::Num(s, 1) << " s): TXT "
              << bench::Num(static_cast<double>(in.TxtBytes) / bench::kMB, 1) << " MB, " << bench::kTxtRecords
              << " records, " << bench::kTxtModels << " models, " << bench::kTxtClasses << " classes; SD "
              << bench::Num(static_cast<double>(in.SdBytes) / bench::kMB, 1) << " MB, " << bench::kSdRecords
              << " records\n";
    // When the peak cannot be reset, every reported peak includes the memory of input preparation
    // and anything else that ran before.
    if (!bench::ResetPeakMemory())
        std::cout << "Note: the peak memory cannot be reset here; peaks are counted from the start.\n";

    // Benchmarks run in the order they are registered, so the baselines run first and the viewer
    // group runs last.
    bench::RegisterBaselines(in);
    bench::RegisterResultsBenchmarks(in);
    bench::RegisterViewerBenchmarks(in);
    benchmark::RunSpecifiedBenchmarks();
    // Widgets go before the application object does.
    bench::ReleaseEarlierData();
    // Runs after all benchmarks, so Samples() holds every measured key. Targets whose keys are
    // missing print as n/a.
    const bool ok = bench::PrintTargets(in);
    benchmark::Shutdown();
    // Exit code 1 also when a target measured in this run was missed.
    return ok ? 0 : 1;
}
