#pragma once
// The results table in its plainest form, as a yardstick for the real one: records one by one
// on the heap, held by pointer, sorted by the literal recursive quicksort steps; a TXT reader
// for sound files; cells, model switches and the ROC curve as their steps read. Shared by the
// tests and the TXT fuzz target.
#include "numtext.h"
#include "stringlist.h"
#include "textfile.h"
#include "unitclstbl.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace results::reference {

struct Record {
    int32_t ID = 0, PredID = 0, Exp = 0;
    std::vector<int32_t> Preds;
    std::vector<double> Confidence;
    int32_t Pred() const { return Preds[static_cast<std::size_t>(PredID)]; }
    double& Conf() { return Confidence[static_cast<std::size_t>(PredID)]; }
    double Conf() const { return Confidence[static_cast<std::size_t>(PredID)]; }
};

inline int32_t DataCompare(const Record* a, const Record* b) {
    if (a->Exp != b->Exp) return a->Exp < b->Exp ? -1 : 1;
    if (a->Pred() != b->Pred()) return a->Pred() < b->Pred() ? -1 : 1;
    if (a->Conf() < b->Conf()) return -1;
    if (a->Conf() > b->Conf()) return 1;
    return 0;
}
inline int32_t ConfCompare(const Record* a, const Record* b) {
    if (a->Conf() < b->Conf()) return 1;
    if (a->Conf() > b->Conf()) return -1;
    return 0;
}

class Table {
  public:
    int32_t NCls = 1, NPred = 1, PredID = 0;
    std::vector<std::unique_ptr<Record>> Items;
    // A sort gives up beyond this many comparisons or this depth of recursion.
    int64_t MaxComparisons = INT64_MAX;
    int64_t MaxDepth = 100000;

    void Add(int32_t ID, int32_t Exp, std::vector<int32_t> Preds, std::vector<double> Conf) {
        auto r = std::make_unique<Record>();
        r->ID = ID;
        r->Exp = Exp;
        r->Preds = std::move(Preds);
        r->Confidence = std::move(Conf);
        Items.push_back(std::move(r));
    }

    // The steps of the list sort; false when it gave up (the order is then unspecified).
    bool Sort(int32_t (*c)(const Record*, const Record*)) {
        if (Items.size() < 2) return true;
        comparisons_ = 0;
        return QuickSort(c, 0, static_cast<int64_t>(Items.size()) - 1, 0);
    }

    bool SortOn(int32_t m) {
        PredID = m;
        for (auto& r : Items)
            r->PredID = m;
        return Sort(DataCompare);
    }

    // The cells as FillClsPrds counts them: [e][p] of Pop, BMF, BML.
    std::vector<std::vector<TCelltbl>> Cells() const {
        const std::size_t n = static_cast<std::size_t>(NCls) + 1;
        std::vector<std::vector<TCelltbl>> cells(n, std::vector<TCelltbl>(n));
        for (std::size_t i = 0; i < Items.size(); ++i) {
            TCelltbl& c = cells[static_cast<std::size_t>(Items[i]->Exp)][static_cast<std::size_t>(Items[i]->Pred())];
            if (c.Pop++ == 0) c.BMF = static_cast<int32_t>(i);
            c.BML = static_cast<int32_t>(i);
        }
        return cells;
    }

    // The curve as its steps read, scores written into the records and taken back; false
    // when a sort gave up.
    bool ROC(int32_t Cls, std::vector<std::string>& lines, double& area) {
        lines.push_back("\"1-Specificity\";\"Selectivity\";\"Threshold\"");
        int32_t TPFN = 0;
        for (auto& r : Items) {
            if (r->Pred() != Cls) r->Conf() = -r->Conf();
            if (r->Exp == Cls && r->Pred() >= 0 && r->Pred() < NCls) ++TPFN;
        }
        if (!Sort(ConfCompare)) return false;
        const int32_t count = static_cast<int32_t>(Items.size());
        int32_t TP = 0, FP = 0;
        double SE = 0, SP = 0, SPTMP = 1, AUC = 0;
        double THRD = Items[0]->Conf();
        lines.push_back("0;0;" + common::FloatToStr(THRD));
        for (auto& r : Items) {
            const bool hasPred = r->Pred() >= 0 && r->Pred() < NCls;
            if (r->Conf() < THRD && hasPred) {
                const int32_t FN = TPFN - TP;
                const int32_t TN = count - TP - FP - FN;
                if (TN + FP > 0) SP = static_cast<double>(static_cast<long double>(TN) / (TN + FP));
                AUC += ((1 - SP) - SPTMP) * SE;
                SPTMP = 1 - SP;
                if (TPFN > 0) SE = static_cast<double>(static_cast<long double>(TP) / TPFN);
                lines.push_back(common::FloatToStr(1 - SP) + ";" + common::FloatToStr(SE) + ";" +
                                common::FloatToStr(THRD));
                THRD = r->Conf();
            }
            if (r->Exp != Cls)
                ++FP;
            else if (hasPred)
                ++TP;
        }
        AUC += (1 - SPTMP) * SE;
        lines.push_back("1;1;" + common::FloatToStr(THRD));
        for (auto& r : Items)
            if (r->Pred() != Cls) r->Conf() = -r->Conf();
        area = AUC;
        return Sort(DataCompare);
    }

    // A sound TXT results file (one the real reader takes), read by its plain steps and
    // sorted for model 0; false when a sort gave up.
    bool ReadTxt(const std::string& text) {
        common::TextLines lines;
        lines.Assign(text);
        std::vector<std::string> f;
        NCls = 1;
        NPred = 1;
        Items.clear();
        for (int64_t i = 0; i < lines.Count(); ++i) {
            common::SplitFields(lines.LineAt(i), ' ', f);
            if (f[0] == "#SDF" || f[0] == "#Weights") continue;
            if (f[0] == "#Classes") {
                NCls = common::StrToInt(f[1]);
            } else if (f[0] == "#Predictions") {
                NPred = common::StrToInt(f[1]);
            } else {
                const std::size_t m = static_cast<std::size_t>(NPred);
                std::vector<int32_t> preds(m);
                std::vector<double> confs(m, 1.0);
                for (std::size_t j = 0; j < m; ++j)
                    preds[j] = f[2 + j] == "?" ? NCls : common::StrToInt(f[2 + j]);
                if (f.size() >= 2 + 2 * m)
                    for (std::size_t j = 0; j < m; ++j)
                        confs[j] = common::StrToFloat(f[2 + m + j]);
                for (std::size_t j = 0; j < m; ++j)
                    if (preds[j] == NCls) confs[j] = 0.0;
                Add(common::StrToInt(f[0]), common::StrToInt(f[1]), std::move(preds), std::move(confs));
            }
        }
        return SortOn(0);
    }

  private:
    int64_t comparisons_ = 0;

    bool QuickSort(int32_t (*c)(const Record*, const Record*), int64_t L, int64_t R, int64_t depth) {
        if (depth > MaxDepth) return false;
        const auto at = [this](int64_t i) -> std::unique_ptr<Record>& { return Items[static_cast<std::size_t>(i)]; };
        const auto cmp = [&](const Record* a, const Record* b) {
            ++comparisons_;
            return c(a, b);
        };
        int64_t I;
        do {
            if (comparisons_ > MaxComparisons) return false;
            I = L;
            int64_t J = R;
            const Record* P = at((L + R) / 2).get();
            do {
                while (cmp(P, at(I).get()) > 0)
                    ++I;
                while (cmp(P, at(J).get()) < 0)
                    --J;
                if (I <= J) {
                    std::swap(at(I), at(J));
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J && !QuickSort(c, L, J, depth + 1)) return false;
            L = I;
        } while (I < R);
        return true;
    }
};

// "" when the table holds the same records in the same order as the model, else the first
// difference. Confidences compare bit for bit.
inline std::string Differences(const TClsTbl& t, const Table& m) {
    if (t.Count() != static_cast<int32_t>(m.Items.size()))
        return "count " + common::IntToStr(t.Count()) + " against " + common::IntToStr(int64_t(m.Items.size()));
    for (int32_t i = 0; i < t.Count(); ++i) {
        const PTClsData a = t.Items(i);
        const Record& b = *m.Items[static_cast<std::size_t>(i)];
        bool same = a->ID == b.ID && a->Exp == b.Exp && a->PredID == b.PredID && a->Preds == b.Preds &&
                    a->Confidence.size() == b.Confidence.size();
        for (std::size_t j = 0; same && j < b.Confidence.size(); ++j)
            same = std::bit_cast<uint64_t>(a->Confidence[j]) == std::bit_cast<uint64_t>(b.Confidence[j]);
        if (!same)
            return "position " + common::IntToStr(i) + ": ID " + common::IntToStr(a->ID) + " against ID " +
                   common::IntToStr(b.ID);
    }
    return "";
}

// "" when the table's cells are the model's.
inline std::string CellDifferences(const TClsTbl& t, const Table& m) {
    const auto cells = m.Cells();
    if (t.ClsPrds.size() != cells.size()) return "matrix size";
    for (std::size_t e = 0; e < cells.size(); ++e)
        for (std::size_t p = 0; p < cells.size(); ++p) {
            const TCelltbl& a = t.ClsPrds[e][p];
            const TCelltbl& b = cells[e][p];
            if (a.Pop != b.Pop || a.BMF != b.BMF || a.BML != b.BML)
                return "cell [" + common::IntToStr(int64_t(e)) + "][" + common::IntToStr(int64_t(p)) + "]";
        }
    return "";
}

} // namespace results::reference
