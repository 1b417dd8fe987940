// The results table on a million records with five models: reading, sorting, model switch,
// ROC and statistics.
#include "benches.h"
#include "hostile_order.h"
#include "listsort.h"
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

// The yardstick of the sorts: the records as separate heap blocks (the record and its two
// arrays, allocated in file order as a reader of such records allocates them), sorted by
// std::sort of their pointers with ClsDataCompare written out.
struct HeapRecord {
    int32_t ID = 0, PredID = 0, Exp = 0;
    std::vector<int32_t> Preds;
    std::vector<double> Confidence;
};
std::vector<std::unique_ptr<HeapRecord>> gHeap; // by ID, that is in file order
std::vector<const HeapRecord*> gHeapModel1;      // in the table's order for model 1

bool DataLess(const HeapRecord* a, const HeapRecord* b) {
    if (a->Exp != b->Exp) return a->Exp < b->Exp;
    const int32_t p1 = a->Preds[static_cast<std::size_t>(a->PredID)];
    const int32_t p2 = b->Preds[static_cast<std::size_t>(b->PredID)];
    if (p1 != p2) return p1 < p2;
    return a->Confidence[static_cast<std::size_t>(a->PredID)] <
           b->Confidence[static_cast<std::size_t>(b->PredID)];
}

// The sorts start from the records in the table's order for model 1 and sort for model 0;
// `items` gets them in that order, with model 0 set on every record, as SortOn(0) and
// GotoPred(0) set it before they sort.
void PrepareSort(std::vector<const HeapRecord*>& items) {
    if (gHeapModel1.empty()) {
        results::TClsTbl& tbl = Table();
        const int32_t n = tbl.Count();
        std::vector<results::PTClsData> byId(static_cast<std::size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const results::PTClsData r = tbl.Items(i);
            byId.at(static_cast<std::size_t>(r->ID - 1)) = r;
        }
        for (const results::PTClsData& r : byId) {
            auto h = std::make_unique<HeapRecord>();
            h->ID = r->ID;
            h->Exp = r->Exp;
            h->Preds.resize(r->Preds.size());
            h->Confidence.resize(r->Confidence.size());
            std::copy(r->Preds.begin(), r->Preds.end(), h->Preds.begin());
            std::copy(r->Confidence.begin(), r->Confidence.end(), h->Confidence.begin());
            gHeap.push_back(std::move(h));
        }
        tbl.GotoPred(1);
        for (int32_t i = 0; i < n; ++i)
            gHeapModel1.push_back(gHeap[static_cast<std::size_t>(tbl.Items(i)->ID - 1)].get());
    }
    items = gHeapModel1;
    for (const auto& h : gHeap)
        h->PredID = 0;
}

void StdSort(std::vector<const HeapRecord*>& items) {
    std::sort(items.begin(), items.end(), DataLess);
}

bool Ordered(const std::vector<const HeapRecord*>& items) {
    for (std::size_t i = 1; i < items.size(); ++i)
        if (DataLess(items[i], items[i - 1])) return false;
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

// A second Start: the same file read into the loaded table, the old records freed first.
void BM_SecondStart(benchmark::State& state) {
    results::TClsTbl& tbl = Table();
    MeasurePaired(
        state, kSecondStart, kBaselineTxtBesideSecond, [] {}, [] { ReadAndCountLines(gIn->TxtPath); },
        [&] { tbl.ReadTxt(gIn->TxtPath); });
    state.counters["records"] = tbl.Count();
}

void BM_StdSort(benchmark::State& state) {
    std::vector<const HeapRecord*> items;
    Measure(
        state, kStdSort, [&] { PrepareSort(items); }, [&] { StdSort(items); });
    if (!Ordered(items)) state.SkipWithError("std::sort did not order as ClsDataCompare");
}

// SortOn is the list sort with one pass before it that sets the model of every record.
void BM_ListSort(benchmark::State& state) {
    results::TClsTbl& tbl = Table();
    std::vector<const HeapRecord*> items;
    MeasurePaired(
        state, kListSort, kStdSortBesideList,
        [&] {
            PrepareSort(items);
            tbl.GotoPred(1);
        },
        [&] { StdSort(items); }, [&] { tbl.SortOn(0); });
}

void BM_GotoPred(benchmark::State& state) {
    results::TClsTbl& tbl = Table();
    std::vector<const HeapRecord*> items;
    bool moved = true;
    MeasurePaired(
        state, kGotoPred, kStdSortBesideGoto,
        [&] {
            PrepareSort(items);
            tbl.GotoPred(1);
        },
        [&] { StdSort(items); }, [&] { moved = tbl.GotoPred(0) && moved; });
    if (!moved) state.SkipWithError("GotoPred(0) did not switch");
}

void BM_ROC(benchmark::State& state) {
    results::TClsTbl& tbl = Table();
    std::vector<std::string> lines;
    std::vector<const HeapRecord*> items;
    double auc = 0;
    // A fresh list each time, as the window passes, on the table sorted for model 0.
    MeasurePaired(
        state, kRoc, kStdSortBesideRoc,
        [&] {
            std::vector<std::string>().swap(lines);
            PrepareSort(items);
            tbl.GotoPred(0);
        },
        [&] { StdSort(items); }, [&] { auc = tbl.ROC(0, lines); });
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

// An order built against the pivot rule (McIlroy's adversary, run against the very steps
// and budget of the table's sort), as one cell of a million records: the literal steps run
// out of their budget and the rest is finished in n log n.
void BM_HostileSort(benchmark::State& state) {
    const int32_t n = 1000000;
    const std::vector<int> key = results::testing::HostileKeys(n, results::ListSortBudget(static_cast<std::size_t>(n)));
    auto tbl = std::make_unique<results::TClsTbl>();
    std::vector<int32_t> pred{0};
    std::vector<double> conf{0};
    bool literal = true;
    Measure(
        state, kHostileSort,
        [&] {
            tbl->Clear();
            for (int32_t i = 0; i < n; ++i) {
                conf[0] = key[static_cast<std::size_t>(i)];
                results::TClsData d;
                d.ID = i + 1;
                d.Preds = pred;
                d.Confidence = conf;
                tbl->Add(d);
            }
        },
        [&] {
            tbl->SortOn(0);
            literal = tbl->LastSortLiteral();
        });
    state.counters["literal"] = literal;
    for (int32_t i = 1; i < n; ++i)
        if (tbl->Items(i - 1)->Confidence[0] > tbl->Items(i)->Confidence[0]) {
            state.SkipWithError("the hostile order was not sorted");
            break;
        }
}

void ReleaseTable() {
    gTable.reset();
    // clear() would keep the two arrays of a million pointers.
    decltype(gHeapModel1)().swap(gHeapModel1);
    decltype(gHeap)().swap(gHeap);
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
    heavy(benchmark::RegisterBenchmark("results/a second Start (ReadTxt over a loaded table)", BM_SecondStart), 5);
    heavy(benchmark::RegisterBenchmark("results/std::sort of pointers to heap records", BM_StdSort), 5);
    heavy(benchmark::RegisterBenchmark("results/list sort (SortOn)", BM_ListSort), 5);
    heavy(benchmark::RegisterBenchmark("results/GotoPred to another model", BM_GotoPred), 5);
    heavy(benchmark::RegisterBenchmark("results/ROC one class", BM_ROC), 5);
    heavy(benchmark::RegisterBenchmark("results/list sort of a hostile order, 1M records", BM_HostileSort), 3);
    benchmark::RegisterBenchmark("results/Confusions and statistics", BM_Confusions)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace bench
