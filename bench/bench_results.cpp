// The results table on a million records with five models: reading, sorting, model switch,
// ROC and statistics.
#include "benches.h"
#include "measure.h"
#include "unitclsstats.h"
#include "unitclstbl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

const Inputs* gIn = nullptr;
// Loaded by the ReadTxt benchmark and shared by the later ones; freed before the viewer's.
std::unique_ptr<results::TClsTbl> gTable;

results::TClsTbl& Table() {
    if (!gTable) {
        gTable = std::make_unique<results::TClsTbl>();
        gTable->ReadTxt(gIn->TxtPath);
    }
    return *gTable;
}

// ClsDataCompare(a, b) < 0 written out, so that std::sort inlines it as the list sort
// inlines its own.
bool DataLess(const results::TClsData* a, const results::TClsData* b) {
    if (a->Exp != b->Exp) return a->Exp < b->Exp;
    const int32_t p1 = a->Preds[static_cast<std::size_t>(a->PredID)];
    const int32_t p2 = b->Preds[static_cast<std::size_t>(b->PredID)];
    if (p1 != p2) return p1 < p2;
    return a->Confidence[static_cast<std::size_t>(a->PredID)] <
           b->Confidence[static_cast<std::size_t>(b->PredID)];
}

// The sorts start from the table sorted for model 1 and sort for model 0. `items` gets the
// table's records in that order, with model 0 set on every record, as SortOn(0) and
// GotoPred(0) set it before they sort.
void PrepareSort(std::vector<const results::TClsData*>& items) {
    results::TClsTbl& tbl = Table();
    tbl.GotoPred(1);
    items.clear();
    for (int32_t i = 0; i < tbl.Count(); ++i)
        items.push_back(tbl.Items(i));
    tbl.SetPredID(0);
}

void StdSort(std::vector<const results::TClsData*>& items) {
    std::sort(items.begin(), items.end(), DataLess);
}

bool OrderedAsClsDataCompare(const std::vector<const results::TClsData*>& items) {
    for (std::size_t i = 1; i < items.size(); ++i)
        if (results::ClsDataCompare(items[i - 1], items[i]) > 0) return false;
    return true;
}

void BM_ReadTxt(benchmark::State& state) {
    gTable.reset();
    auto tbl = std::make_unique<results::TClsTbl>();
    // Freeing the previous load is not part of reading: it is done, heap merging included,
    // before the clock starts, so every iteration reads into an empty heap as a first load does.
    MeasurePaired(
        state, kReadTxt, kBaselineTxtBesideRead,
        [&] {
            tbl->Clear();
            TrimHeap();
        },
        [] { ReadAndCountLines(gIn->TxtPath); }, [&] { tbl->ReadTxt(gIn->TxtPath); });
    state.counters["records"] = tbl->Count();
    gTable = std::move(tbl);
}

void BM_StdSort(benchmark::State& state) {
    std::vector<const results::TClsData*> items;
    Measure(
        state, kStdSort, [&] { PrepareSort(items); }, [&] { StdSort(items); });
    if (!OrderedAsClsDataCompare(items)) state.SkipWithError("std::sort did not order as ClsDataCompare");
}

// SortOn is the list sort with one pass before it that sets the model of every record.
void BM_ListSort(benchmark::State& state) {
    results::TClsTbl& tbl = Table();
    std::vector<const results::TClsData*> items;
    MeasurePaired(
        state, kListSort, kStdSortBesideList, [&] { PrepareSort(items); }, [&] { StdSort(items); },
        [&] { tbl.SortOn(0); });
}

void BM_GotoPred(benchmark::State& state) {
    results::TClsTbl& tbl = Table();
    std::vector<const results::TClsData*> items;
    bool moved = true;
    MeasurePaired(
        state, kGotoPred, kStdSortBesideGoto, [&] { PrepareSort(items); }, [&] { StdSort(items); },
        [&] { moved = tbl.GotoPred(0) && moved; });
    if (!moved) state.SkipWithError("GotoPred(0) did not switch");
}

void BM_ROC(benchmark::State& state) {
    results::TClsTbl& tbl = Table();
    std::vector<std::string> lines;
    double auc = 0;
    // A fresh list each time, as the window passes; the table is sorted for model 0 by the
    // GotoPred timed beside it.
    MeasurePaired(
        state, kRoc, kGotoBesideRoc,
        [&] {
            std::vector<std::string>().swap(lines);
            tbl.GotoPred(1);
        },
        [&] { tbl.GotoPred(0); }, [&] { auc = tbl.ROC(0, lines); });
    state.counters["points"] = static_cast<double>(lines.size());
    state.counters["AUC"] = auc;
}

void BM_Confusions(benchmark::State& state) {
    const results::TClsStats& stats = Table().ClsStat;
    const int32_t n = static_cast<int32_t>(stats.Confusion.size());
    Measure(
        state, kConfusions, [] {},
        [&] {
            std::vector<std::string> lines = stats.Confusions();
            double sum = stats.Accuracy() + stats.BalancedAccuracy();
            for (int32_t c = 0; c < n; ++c)
                sum += stats.Recall(c) + stats.Precision(c) + stats.FMeasure(c) + stats.MCC(c);
            benchmark::DoNotOptimize(lines.data());
            benchmark::DoNotOptimize(sum);
        });
}

void ReleaseTable() {
    gTable.reset();
    TrimHeap();
}

} // namespace

void RegisterResultsBenchmarks(const Inputs& in) {
    gIn = &in;
    ReleaseHooks().push_back(ReleaseTable);
    const auto heavy = [](benchmark::internal::Benchmark* b, int iterations) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
    };
    heavy(benchmark::RegisterBenchmark("results/ReadTxt 1M records", BM_ReadTxt), 5);
    heavy(benchmark::RegisterBenchmark("results/std::sort same pointers", BM_StdSort), 5);
    heavy(benchmark::RegisterBenchmark("results/list sort (SortOn)", BM_ListSort), 5);
    heavy(benchmark::RegisterBenchmark("results/GotoPred to another model", BM_GotoPred), 5);
    heavy(benchmark::RegisterBenchmark("results/ROC one class", BM_ROC), 5);
    benchmark::RegisterBenchmark("results/Confusions and statistics", BM_Confusions)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace bench
