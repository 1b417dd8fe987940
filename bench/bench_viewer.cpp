// The molecule viewer on an SD file of a hundred thousand records: loading and indexing,
// reading one record, and one paint.
#include "MolDraw.h"
#include "benches.h"
#include "measure.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <memory>

namespace bench {
namespace {

const Inputs* gIn = nullptr;
// The size of the window's molecule panel.
constexpr int kWidth = 422;
constexpr int kHeight = 288;

// The viewer of the benchmarks; the LoadSDFile benchmark makes a new one for each load.
std::unique_ptr<viewer::TMol2DView> gView;

viewer::TMol2DView& View() {
    if (!gView) {
        gView = std::make_unique<viewer::TMol2DView>();
        gView->resize(kWidth, kHeight);
    }
    return *gView;
}

viewer::TMol2DView& Loaded() {
    viewer::TMol2DView& v = View();
    if (v.TotalMols() == 0) v.LoadSDFile(gIn->SdPath);
    return v;
}

bool Shows(const viewer::TMol2DView& v, int32_t atoms) {
    return v.Fields().Display_Something && v.Fields().NAtom == atoms;
}

void ReleaseView() {
    gView.reset();
}

// Each load goes into a new viewer, as at the first Start request, with the scan bound timed
// beside it. Then one more load into the viewer that holds the file, as at every later Start:
// the peak is the higher of the two.
void BM_LoadSDFile(benchmark::State& state) {
    ReleaseEarlierData();
    // Where the peak cannot be reset, one load runs first in a child process, whose peak
    // starts afresh.
    uint64_t childPeak = 0;
    if (!ResetPeakMemory()) childPeak = PeakInChild([] { View().LoadSDFile(gIn->SdPath); });
    MeasurePaired(
        state, kLoadSd, kBaselineSdBesideLoad,
        [] {
            ReleaseView();
            TrimHeap();
            View();
        },
        [] { ReadAndCountLines(gIn->SdPath); }, [] { View().LoadSDFile(gIn->SdPath); });
    viewer::TMol2DView& v = View();
    Sample& sample = Samples()[kLoadSd];
    if (ResetPeakMemory()) {
        v.LoadSDFile(gIn->SdPath);
        const uint64_t reload = PeakMemory();
        sample.PeakBytes = std::max(sample.PeakBytes, reload);
        state.counters["reload_peak_MB"] = static_cast<double>(reload) / kMB;
    } else if (childPeak > 0) {
        sample.PeakBytes = childPeak;
        sample.PeakOwn = true;
    }
    state.counters["peak_MB"] = static_cast<double>(sample.PeakBytes) / kMB;
    state.counters["records"] = v.TotalMols();
    state.counters["lines"] = static_cast<double>(v.Lines().Count());
    if (v.TotalMols() != kSdRecords) state.SkipWithError("not every record was indexed");
}

// The first and the last record in turns, so that both see the same load of the machine.
void BM_ShowMol(benchmark::State& state) {
    viewer::TMol2DView& v = Loaded();
    bool ok = true;
    MeasurePaired(
        state, kShowLast, kShowFirst, [] {},
        [&] {
            v.ShowMol(1);
            ok = ok && Shows(v, 60);
        },
        [&] {
            v.ShowMol(kSdRecords);
            ok = ok && Shows(v, 60);
        });
    if (!ok) state.SkipWithError("a record was not read as 60 atoms");
}

void BM_Paint(benchmark::State& state) {
    viewer::TMol2DView& v = Loaded();
    v.ShowMol(kLargeRecord);
    if (!Shows(v, 60)) {
        state.SkipWithError("the record was not read as 60 atoms");
        return;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    Measure(
        state, kPaint, [] {}, [&] { v.render(&image); });
    benchmark::DoNotOptimize(image.constBits());
}

} // namespace

void RegisterViewerBenchmarks(const Inputs& in) {
    gIn = &in;
    ReleaseHooks().push_back(ReleaseView);
    benchmark::RegisterBenchmark("viewer/LoadSDFile 100000 records", BM_LoadSDFile)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("viewer/ShowMol last record (first in turns)", BM_ShowMol)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("viewer/paint 60 atoms into 422 x 288", BM_Paint)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace bench
