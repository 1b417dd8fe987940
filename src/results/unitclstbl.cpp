// The record list, its sort, the cells, browsing, model switches and weights.
#include "unitclstbl.h"

#include "errors.h"
#include "numtext.h"
#include "sortkeys.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

namespace results {
namespace {

[[noreturn]] void ThrowTable(const std::string& what) {
    throw common::EListError(what);
}

} // namespace

// Orders by experimental class, then by the prediction of each record's own model, then by that
// model's confidence. A NaN confidence is neither less nor greater, so it ties.
int32_t ClsDataCompare(const TClsData& Item1, const TClsData& Item2) {
    if (Item1.Exp < Item2.Exp) return -1;
    if (Item1.Exp > Item2.Exp) return 1;
    const int32_t p1 = Item1.Preds[static_cast<std::size_t>(Item1.PredID)];
    const int32_t p2 = Item2.Preds[static_cast<std::size_t>(Item2.PredID)];
    if (p1 < p2) return -1;
    if (p1 > p2) return 1;
    const double c1 = Item1.Confidence[static_cast<std::size_t>(Item1.PredID)];
    const double c2 = Item2.Confidence[static_cast<std::size_t>(Item2.PredID)];
    if (c1 < c2) return -1;
    if (c1 > c2) return 1;
    return 0;
}

// Higher confidence goes first, because c1 < c2 returns 1.
int32_t ClsConfCompare(const TClsData& Item1, const TClsData& Item2) {
    const double c1 = Item1.Confidence[static_cast<std::size_t>(Item1.PredID)];
    const double c2 = Item2.Confidence[static_cast<std::size_t>(Item2.PredID)];
    if (c1 < c2) return 1;
    if (c1 > c2) return -1;
    return 0;
}

// i is a sorted position. FOrder maps it to the storage index k, and a fresh record is built from
// the columns at k.
PTClsData TClsTbl::Items(int32_t i) const {
    if (i < 0 || i >= Count()) common::ThrowListIndex(i);
    const std::size_t k = FOrder[static_cast<std::size_t>(i)];
    TClsData d;
    d.ID = FIDs[k];
    d.PredID = FPredIDs[k];
    d.Exp = FExps[k];
    if (FNPredsPer > 0) d.Preds = TRecordValues<int32_t>(PredsOf(k), FNPredsPer, FCap);
    if (FNConfsPer > 0) d.Confidence = TRecordValues<double>(ConfsOf(k), FNConfsPer, FCap);
    return PTClsData(d);
}

void TClsTbl::Reserve(std::size_t n) {
    if (n <= FCap) return;
    // int32 positions, and the per-model columns must not overflow their size.
    constexpr std::size_t maxRecords = static_cast<std::size_t>(INT32_MAX);
    if (n > maxRecords) ThrowTable("More than " + common::IntToStr(INT32_MAX) + " records");
    // The capacity grows by half, with 16 as the floor. For example, FCap = 100 and n = 101 give
    // max(101, 150, 16) = 150.
    std::size_t cap = std::max<std::size_t>({n, FCap + FCap / 2, 16});
    cap = std::min(cap, maxRecords);
    // A copy of the records there at the new size, model by model for the per-model columns.
    const auto regrown = [this, cap](const auto& column, std::size_t models) {
        std::remove_cvref_t<decltype(column)> next;
        // Checks that cap * models cannot wrap before allocating.
        if (models > SIZE_MAX / cap) throw std::bad_alloc();
        next.Reset(cap * models);
        // Model j's records are copied from j * FCap in the old column to j * cap in the new one.
        // Nothing is copied while there are no records.
        for (std::size_t j = 0; j < models && FCount > 0; ++j)
            std::memcpy(next.data() + j * cap, column.data() + j * FCap, FCount * sizeof(*next.data()));
        return next;
    };
    // A failure must leave every record read so far as it was. A one-value column keeps its
    // records at the same place at any size, so each may grow alone; the per-model columns
    // hold model j at j * FCap, so they change together with FCap, once nothing can fail.
    FIDs = regrown(FIDs, 1);
    FExps = regrown(FExps, 1);
    FPredIDs = regrown(FPredIDs, 1);
    FOrder = regrown(FOrder, 1);
    auto preds = regrown(FPreds, FNPredsPer);
    auto confs = regrown(FConfs, FNConfsPer);
    // Both per-model copies are made first, so a failed allocation leaves FPreds and FConfs
    // untouched. FCap changes last, because regrown read the old FCap.
    FPreds = std::move(preds);
    FConfs = std::move(confs);
    FCap = cap;
}

void TClsTbl::Add(const TClsData& Item) {
    // Every later access reads Preds and Confidence at PredID without a check.
    const std::size_t m = Item.Preds.size();
    if (m != Item.Confidence.size() || Item.PredID < 0 || static_cast<std::size_t>(Item.PredID) >= m)
        common::ThrowListIndex(Item.PredID);
    // With no records yet, the old per-model columns are dropped and FCap is set to 0. Reserve
    // then regrows every column at the new model count.
    if (FCount == 0 && (m != FNPredsPer || m != FNConfsPer)) {
        // The first record sets how many models every record holds.
        FPreds.Free();
        FConfs.Free();
        FCap = 0;
        FNPredsPer = FNConfsPer = m;
    }
    if (m != FNPredsPer || m != FNConfsPer)
        ThrowTable("Every record holds as many models as the first: " +
                   common::IntToStr(static_cast<int64_t>(FNPredsPer)) + ", not " +
                   common::IntToStr(static_cast<int64_t>(m)));
    // Model j of record k is stored at j * FCap + k, so the capacity must be in place before the
    // writes.
    Reserve(FCount + 1);
    const std::size_t k = FCount;
    for (std::size_t j = 0; j < m; ++j) {
        PredsOf(k)[j * FCap] = Item.Preds[j];
        ConfsOf(k)[j * FCap] = Item.Confidence[j];
    }
    Append(Item.ID, Item.PredID, Item.Exp);
}

void TClsTbl::SortData(int32_t uniform) {
    using namespace detail;
    const std::size_t n = FCount;
    FLastSortLiteral = true;
    FKeysInOrder = false;
    if (n < 2) return;
    // The key buffers are only grown here, never shrunk.
    if (FFastKeys.Count() < n) FFastKeys.Reset(n);
    // The keys are made in the present order: the sort's steps start from it.
    auto* fast = FFastKeys.data();
    bool fits = true;
    // The model of the record at k: after SortOn every record holds the same one.
    const auto model = [this, uniform](std::size_t k) {
        return static_cast<std::size_t>(uniform >= 0 ? uniform : FPredIDs[k]);
    };
    constexpr std::size_t ahead = kFetchAhead;
    // The loop stops at the first record whose class or prediction is outside 16 bits, or whose
    // confidence is NaN (c == c is false only for NaN). That record's key is stored but never
    // sorted.
    for (std::size_t i = 0; i < n && fits; ++i) {
        // Prefetches the columns of the record kFetchAhead positions later, which is reached
        // through FOrder and so is scattered.
        if (i + ahead < n) {
            const std::size_t k2 = FOrder[i + ahead];
            const std::size_t at2 = model(k2) * FCap + k2;
            __builtin_prefetch(FConfs.data() + at2);
            __builtin_prefetch(FPreds.data() + at2);
            __builtin_prefetch(FExps.data() + k2);
        }
        const std::size_t k = FOrder[i];
        const std::size_t at = model(k) * FCap + k;
        const int32_t e = FExps[k], p = FPreds[at];
        const double c = FConfs[at];
        fits = Packable(e) && Packable(p) && c == c;
        fast[i] = {OrderBits(c), PackClasses(e, p), static_cast<uint32_t>(k)};
    }
    if (fits) {
        OrderByKeys(std::span(fast, n));
        return;
    }
    // The fallback rebuilds keys for all n records, because the compact pass may have stopped
    // early.
    if (FWideKeys.Count() < n) FWideKeys.Reset(n);
    auto* wide = FWideKeys.data();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = FOrder[i];
        const std::size_t at = model(k) * FCap + k;
        wide[i] = {FConfs[at], FExps[k], FPreds[at], static_cast<uint32_t>(k)};
    }
    OrderByKeys(std::span(wide, n));
}

template <class Key> void TClsTbl::OrderByKeys(std::span<Key> keys) {
    // FLastSortLiteral records whether the sort finished within its budget.
    FLastSortLiteral = detail::SortByData(keys.data(), static_cast<int64_t>(keys.size()));
    // FOrder is rewritten from the sorted keys. Afterwards, position i holds record keys[i].Rec.
    for (std::size_t i = 0; i < keys.size(); ++i)
        FOrder[i] = keys[i].Rec;
    // Only compact keys tell the cells.
    FKeysInOrder = std::is_same_v<Key, detail::FastKey>;
}
template void TClsTbl::OrderByKeys(std::span<detail::FastKey>);
template void TClsTbl::OrderByKeys(std::span<detail::WideKey>);

void TClsTbl::Clear() {
    FIDs.Free();
    FExps.Free();
    FPredIDs.Free();
    FPreds.Free();
    FConfs.Free();
    FOrder.Free();
    FFastKeys.Free();
    FWideKeys.Free();
    FCount = FCap = 0;
    FNPredsPer = FNConfsPer = 0;
    FKeysInOrder = false;
    // FNCls, FNPred and FCurrM go back to 1, and FCurrE and FCurrP to -1. CurrentCell then reports
    // no cell.
    FNCls = 1;
    FNPred = 1;
    FPredID = 0;
    FCurrM = 1;
    FCurrE = -1;
    FCurrP = -1;
    FSDFFlenme.clear();
    FWeights.clear();
    ClsPrds.clear();
    // ClsStat keeps its matrix and FExpOld.
}

void TClsTbl::SetPredID(int32_t ID) {
    // With no records this returns before any check, so any ID is accepted.
    if (FCount == 0) return;
    if (ID < 0 || static_cast<std::size_t>(ID) >= FNPredsPer || static_cast<std::size_t>(ID) >= FNConfsPer)
        common::ThrowListIndex(ID);
    // The compact keys were built for the previous model, so FillClsPrds must not read them.
    FKeysInOrder = false;
    std::fill(FPredIDs.data(), FPredIDs.data() + FCount, ID);
}

void TClsTbl::SortOn(int32_t ID) {
    // ID is checked against FNPred here. SetPredID then checks it against the models each record
    // holds.
    if (ID < 0 || ID >= FNPred) common::ThrowListIndex(ID);
    FPredID = ID;
    SetPredID(ID);
    SortData(ID);
}

void TClsTbl::SetLngthClsPrds() {
    if (FNCls < 0 || FNCls > MAXCLS)
        ThrowTable("Class count " + common::IntToStr(FNCls) + " is outside 0.." + common::IntToStr(MAXCLS));
    // Each side gets FNCls + 1 cells. For example, FNCls = 3 gives a 4 by 4 matrix.
    const std::size_t n = static_cast<std::size_t>(FNCls) + 1;
    ClsPrds.assign(n, std::vector<TCelltbl>(n));
    InitClsPrds();
}

void TClsTbl::InitClsPrds() {
    for (auto& row : ClsPrds)
        for (auto& cell : row)
            cell = TCelltbl{};
}

void TClsTbl::SetLengthWeight(int32_t Sze) {
    FWeights.assign(Sze > 0 ? static_cast<std::size_t>(Sze) : 0, 1.0);
}

void TClsTbl::FillClsPrds() {
    if (FCount == 0) common::ThrowListIndex(0);
    const std::size_t n = static_cast<std::size_t>(FNCls) + 1;
    bool allocated = FNCls >= 0 && ClsPrds.size() == n;
    for (std::size_t e = 0; allocated && e < ClsPrds.size(); ++e)
        allocated = ClsPrds[e].size() == n;
    if (!allocated)
        ThrowTable("No cell matrix for " + common::IntToStr(FNCls) +
                   " classes: the last results file was not loaded");

    // The cell of the record at a position, or false when it has none in the matrix.
    const detail::FastKey* keys = FKeysInOrder ? FFastKeys.data() : nullptr;
    const auto cellOf = [this, n, keys](std::size_t i, int32_t& e, int32_t& p) {
        if (keys) {
            e = detail::ExpOf(keys[i]);
            p = detail::PredOf(keys[i]);
            return e >= 0 && static_cast<std::size_t>(e) < n && p >= 0 && static_cast<std::size_t>(p) < n;
        }
        const std::size_t k = FOrder[i];
        const std::size_t m = static_cast<std::size_t>(FPredIDs[k]);
        // A PredID past the models held has no prediction, so the record has no cell.
        if (m >= FNPredsPer) return false;
        e = FExps[k];
        p = FPreds[m * FCap + k];
        return e >= 0 && static_cast<std::size_t>(e) < n && p >= 0 && static_cast<std::size_t>(p) < n;
    };
    // Resets the cells and the current cell, then throws with the record's ID, class and
    // prediction.
    const auto outside = [this](std::size_t i) {
        // Leave no half-counted cells behind.
        InitClsPrds();
        FCurrM = 1;
        FCurrE = -1;
        FCurrP = -1;
        const std::size_t k = FOrder[i];
        const std::size_t m = static_cast<std::size_t>(FPredIDs[k]);
        ThrowTable("Record " + common::IntToStr(FIDs[k]) + " has class " + common::IntToStr(FExps[k]) +
                   " and prediction " +
                   (m < FNPredsPer ? common::IntToStr(FPreds[m * FCap + k]) : std::string("(none)")) +
                   ", outside the classes 0.." + common::IntToStr(FNCls));
    };

    int32_t E = 0, P = 0;
    // The first record's cell becomes current, at position 0.
    if (!cellOf(0, E, P)) outside(0);
    FCurrE = E;
    FCurrP = P;
    FCurrM = 0;
    ClsPrds[E][P].BMF = 0;
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        int32_t e = 0, p = 0;
        if (!cellOf(static_cast<std::size_t>(i), e, p)) outside(static_cast<std::size_t>(i));
        ++ClsPrds[e][p].Pop;
        // A change of cell closes the previous run and opens a new one. For example, cell (0,0) at
        // positions 0 to 2 and cell (0,1) at 3 to 4 give BML = 2 for (0,0) and BMF = 3 for (0,1).
        // The line after the loop sets BML = 4.
        if (e != E || p != P) {
            ClsPrds[E][P].BML = i - 1;
            E = e;
            P = p;
            ClsPrds[E][P].BMF = i;
        }
    }
    ClsPrds[E][P].BML = count - 1;

    // Only indexes below FNCls are copied, so cells with class or prediction FNCls stay out of the
    // matrix.
    ClsStat.InitConfusion(FNCls);
    for (int32_t e = 0; e < FNCls; ++e)
        for (int32_t p = 0; p < FNCls; ++p)
            ClsStat.Confusion[e][p] = ClsPrds[e][p].Pop;
}

const TCelltbl* TClsTbl::CurrentCell() const {
    // Returns null for -1, which is the value after Clear or after a failed fill.
    if (FCurrE < 0 || static_cast<std::size_t>(FCurrE) >= ClsPrds.size()) return nullptr;
    const auto& row = ClsPrds[static_cast<std::size_t>(FCurrE)];
    if (FCurrP < 0 || static_cast<std::size_t>(FCurrP) >= row.size()) return nullptr;
    return &row[static_cast<std::size_t>(FCurrP)];
}

TCelltbl TClsTbl::GetClsPrds() const {
    const TCelltbl* cell = CurrentCell();
    return cell ? *cell : TCelltbl{};
}

bool TClsTbl::SetCurrM(int32_t Exp, int32_t Pred) {
    if (Exp < 0 || static_cast<std::size_t>(Exp) >= ClsPrds.size()) return false;
    const auto& row = ClsPrds[static_cast<std::size_t>(Exp)];
    if (Pred < 0 || static_cast<std::size_t>(Pred) >= row.size()) return false;
    const TCelltbl& cell = row[static_cast<std::size_t>(Pred)];
    // A cell whose BMF is negative is refused, and the current cell stays as it was.
    if (cell.BMF < 0) return false;
    FCurrM = cell.BMF;
    FCurrE = Exp;
    FCurrP = Pred;
    return true;
}

// Without a current cell holding records there is nothing to move to.
bool TClsTbl::FirstCurrM() {
    const TCelltbl* cell = CurrentCell();
    if (!cell || cell->BMF < 0) return false;
    FCurrM = cell->BMF;
    return true;
}

bool TClsTbl::LastCurrM() {
    const TCelltbl* cell = CurrentCell();
    if (!cell || cell->BMF < 0) return false;
    FCurrM = cell->BML;
    return true;
}

bool TClsTbl::PrevCurrM() {
    const TCelltbl* cell = CurrentCell();
    // FCurrM - 1 is computed in 64 bits so it cannot wrap. The move stays within the current
    // cell's positions BMF..BML.
    if (!cell || cell->BMF > int64_t{FCurrM} - 1) return false;
    --FCurrM;
    return true;
}

bool TClsTbl::NextCurrM() {
    const TCelltbl* cell = CurrentCell();
    if (!cell || cell->BML < int64_t{FCurrM} + 1) return false;
    ++FCurrM;
    return true;
}

void TClsTbl::Switch() {
    // The order matters: sort on the model, clear the cells, then count them again in the new
    // order.
    SortOn(FPredID);
    InitClsPrds();
    FillClsPrds();
}

bool TClsTbl::PrevPred() {
    if (int64_t{FPredID} - 1 < 0) return false;
    --FPredID;
    Switch();
    return true;
}

bool TClsTbl::NextPred() {
    if (int64_t{FPredID} + 1 >= FNPred) return false;
    ++FPredID;
    Switch();
    return true;
}

bool TClsTbl::GotoPred(int32_t ID) {
    if (ID < 0 || ID >= FNPred) return false;
    FPredID = ID;
    Switch();
    return true;
}

// A model without a weight entry (a TXT file without "#Predictions") weighs 1.0.
double TClsTbl::GetWeightVal(int32_t ID) const {
    if (ID >= 0 && static_cast<std::size_t>(ID) < FWeights.size())
        return FWeights[static_cast<std::size_t>(ID)];
    // IDs past the stored weights but below FNPred read as 1.0. Other IDs throw.
    if (ID >= 0 && ID < FNPred) return 1.0;
    common::ThrowListIndex(ID);
}

void TClsTbl::SetWeightVal(int32_t ID, double D) {
    if (ID < 0 || (static_cast<std::size_t>(ID) >= FWeights.size() && ID >= FNPred))
        common::ThrowListIndex(ID);
    if (static_cast<std::size_t>(ID) >= FWeights.size())
        FWeights.resize(static_cast<std::size_t>(ID) + 1, 1.0);
    FWeights[static_cast<std::size_t>(ID)] = D;
}

void TClsTbl::SetLngthPPrds() {
    if (FCount == 0) return;
    const std::size_t m = FNPred > 0 ? static_cast<std::size_t>(FNPred) : 0;
    common::HugeArray<int32_t> preds;
    // Every prediction of FNPred models is set to -1, at the same FCap stride. FConfs is not
    // changed, so FNConfsPer can differ from FNPredsPer, and both Add and SetPredID check each of
    // them.
    preds.Reset(m * FCap);
    std::fill(preds.data(), preds.data() + m * FCap, -1);
    FPreds = std::move(preds);
    FNPredsPer = m;
    FKeysInOrder = false;
}

} // namespace results
