// The record list, its sort, the cells, browsing, model switches and weights.
#include "unitclstbl.h"

#include "errors.h"
#include "listsort.h"
#include "numtext.h"

#include <utility>

namespace results {
namespace {

inline int32_t Pred(const TClsData* r) {
    return r->Preds[static_cast<std::size_t>(r->PredID)];
}
inline double Conf(const TClsData* r) {
    return r->Confidence[static_cast<std::size_t>(r->PredID)];
}

inline int32_t DataCompare(const TClsData* Item1, const TClsData* Item2) {
    if (Item1->Exp < Item2->Exp) return -1;
    if (Item1->Exp > Item2->Exp) return 1;
    const int32_t p1 = Pred(Item1), p2 = Pred(Item2);
    if (p1 < p2) return -1;
    if (p1 > p2) return 1;
    const double c1 = Conf(Item1), c2 = Conf(Item2);
    if (c1 < c2) return -1;
    if (c1 > c2) return 1;
    return 0;
}

inline int32_t ConfCompare(const TClsData* Item1, const TClsData* Item2) {
    const double c1 = Conf(Item1), c2 = Conf(Item2);
    if (c1 < c2) return 1;
    if (c1 > c2) return -1;
    return 0;
}

template <class Cmp> void QuickSort(std::vector<std::unique_ptr<TClsData>>& items, Cmp c) {
    ListQuickSort(items, [](const std::unique_ptr<TClsData>& r) { return r.get(); }, c);
}

[[noreturn]] void ThrowTable(const std::string& what) {
    throw common::EListError(what);
}

} // namespace

int32_t ClsDataCompare(const TClsData* Item1, const TClsData* Item2) {
    return DataCompare(Item1, Item2);
}

int32_t ClsConfCompare(const TClsData* Item1, const TClsData* Item2) {
    return ConfCompare(Item1, Item2);
}

PTClsData TClsTbl::Items(int32_t i) const {
    if (i < 0 || i >= Count()) common::ThrowListIndex(i);
    return FItems[static_cast<std::size_t>(i)].get();
}

void TClsTbl::Add(std::unique_ptr<TClsData> Item) {
    if (!Item) ThrowTable("A record is missing");
    // Every later access reads Preds and Confidence at PredID without a check.
    if (Item->Preds.size() != Item->Confidence.size() || Item->PredID < 0 ||
        static_cast<std::size_t>(Item->PredID) >= Item->Preds.size())
        common::ThrowListIndex(Item->PredID);
    FItems.push_back(std::move(Item));
}

void TClsTbl::Sort(TListSortCompare Compare) {
    // The table's own two comparisons are inlined into their sort.
    if (Compare == ClsDataCompare)
        QuickSort(FItems, [](const TClsData* a, const TClsData* b) { return DataCompare(a, b); });
    else if (Compare == ClsConfCompare)
        QuickSort(FItems, [](const TClsData* a, const TClsData* b) { return ConfCompare(a, b); });
    else
        QuickSort(FItems, Compare);
}

void TClsTbl::Clear() {
    FItems.clear();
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
    for (auto& r : FItems) {
        if (ID < 0 || static_cast<std::size_t>(ID) >= r->Preds.size() ||
            static_cast<std::size_t>(ID) >= r->Confidence.size())
            common::ThrowListIndex(ID);
        r->PredID = ID;
    }
}

void TClsTbl::SortOn(int32_t ID) {
    if (ID < 0 || ID >= FNPred) common::ThrowListIndex(ID);
    FPredID = ID;
    SetPredID(ID);
    Sort(ClsDataCompare);
}

void TClsTbl::SetLngthClsPrds() {
    if (FNCls < 0 || FNCls > MAXCLS)
        ThrowTable("Class count " + common::IntToStr(FNCls) + " is outside 0.." + common::IntToStr(MAXCLS));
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
    if (FItems.empty()) common::ThrowListIndex(0);
    const std::size_t n = static_cast<std::size_t>(FNCls) + 1;
    bool allocated = FNCls >= 0 && ClsPrds.size() == n;
    for (std::size_t e = 0; allocated && e < ClsPrds.size(); ++e)
        allocated = ClsPrds[e].size() == n;
    if (!allocated)
        ThrowTable("No cell matrix for " + common::IntToStr(FNCls) +
                   " classes: the last results file was not loaded");

    const auto inMatrix = [n](const TClsData* r) {
        if (r->PredID < 0 || static_cast<std::size_t>(r->PredID) >= r->Preds.size()) return false;
        const int32_t p = Pred(r);
        return r->Exp >= 0 && static_cast<std::size_t>(r->Exp) < n && p >= 0 &&
               static_cast<std::size_t>(p) < n;
    };
    const auto outside = [this](std::size_t i) {
        // Leave no half-counted cells behind.
        InitClsPrds();
        FCurrM = 1;
        FCurrE = -1;
        FCurrP = -1;
        const TClsData* r = FItems[i].get();
        const bool hasModel = r->PredID >= 0 && static_cast<std::size_t>(r->PredID) < r->Preds.size();
        ThrowTable("Record " + common::IntToStr(r->ID) + " has class " + common::IntToStr(r->Exp) +
                   " and prediction " + (hasModel ? common::IntToStr(Pred(r)) : std::string("(none)")) +
                   ", outside the classes 0.." + common::IntToStr(FNCls));
    };

    const TClsData* r0 = FItems[0].get();
    if (!inMatrix(r0)) outside(0);
    int32_t E = r0->Exp, P = Pred(r0);
    FCurrE = E;
    FCurrP = P;
    FCurrM = 0;
    ClsPrds[E][P].BMF = 0;
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        const TClsData* r = FItems[static_cast<std::size_t>(i)].get();
        if (!inMatrix(r)) outside(static_cast<std::size_t>(i));
        const int32_t e = r->Exp, p = Pred(r);
        ++ClsPrds[e][p].Pop;
        if (e != E || p != P) {
            ClsPrds[E][P].BML = i - 1;
            E = e;
            P = p;
            ClsPrds[E][P].BMF = i;
        }
    }
    ClsPrds[E][P].BML = count - 1;

    ClsStat.InitConfusion(FNCls);
    for (int32_t e = 0; e < FNCls; ++e)
        for (int32_t p = 0; p < FNCls; ++p)
            ClsStat.Confusion[e][p] = ClsPrds[e][p].Pop;
}

const TCelltbl* TClsTbl::CurrentCell() const {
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
    const std::size_t m = FNPred > 0 ? static_cast<std::size_t>(FNPred) : 0;
    for (auto& r : FItems)
        r->Preds.assign(m, -1);
}

} // namespace results
