// The two results readers, then what the window does with a loaded table: every model
// switch, the browsing moves, the statistics of every class, the text matrix and ROC.
#include "Dialogs.h"
#include "errors.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "numtext.h"
#include "reference_table.h"
#include "unitclstbl.h"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace fuzz {
namespace {

using results::TClsTbl;

class Budget {
  public:
    bool Take(int64_t cost) {
        if (cost > left_) return false;
        left_ -= cost;
        return true;
    }

  private:
    int64_t left_ = 1'500'000;
};

int64_t SortCost(const TClsTbl& t) {
    const int64_t n = t.Count();
    return n * (std::bit_width(static_cast<uint64_t>(n)) + 2);
}

int64_t SwitchCost(const TClsTbl& t) {
    const int64_t cells = int64_t{t.FNCls + 1} * (t.FNCls + 1);
    return 4 * cells + SortCost(t) + t.Count();
}

int32_t PredOf(const results::PTClsData& r) {
    return r->Preds.at(static_cast<std::size_t>(r->PredID));
}
double ConfOf(const results::PTClsData& r) {
    return r->Confidence.at(static_cast<std::size_t>(r->PredID));
}

// The plain model of the table (records by pointer, the literal recursive steps), read from
// the same TXT input: every order, cell and curve must be the same. It gives up on a sort that
// would take long, and from then on nothing is compared.
class Model {
  public:
    void Load(const TClsTbl& t, Budget& b, const uint8_t* data, std::size_t size) {
        if (!b.Take(SortCost(t) + 2 * static_cast<int64_t>(size))) return;
        m_.MaxComparisons = 3'000'000;
        m_.MaxDepth = 5000;
        try {
            on_ = m_.ReadTxt(std::string(reinterpret_cast<const char*>(data), size));
        } catch (const common::Exception& e) {
            Fault(std::string("the plain model cannot read what the table read: ") + e.what());
        }
    }
    // Each comparison is paid from the budget; without enough left the model stops.
    void Compare(const TClsTbl& t, Budget& b, const std::string& after) {
        if (!on_) return;
        const int64_t cells = int64_t{t.FNCls + 1} * (t.FNCls + 1);
        if (!b.Take(2 * int64_t{t.Count()} + 2 * cells)) {
            on_ = false;
            return;
        }
        const std::string d = results::reference::Differences(t, m_);
        if (!d.empty()) Fault(after + ": the records differ from the plain model at " + d);
        const std::string c = results::reference::CellDifferences(t, m_);
        if (!c.empty()) Fault(after + ": the cells differ from the plain model at " + c);
    }
    void Switched(const TClsTbl& t, Budget& b, int32_t p, const std::string& after) {
        if (on_) on_ = b.Take(SortCost(t)) && m_.SortOn(p);
        Compare(t, b, after);
    }
    void Curve(const TClsTbl& t, Budget& b, int32_t cls, const std::vector<std::string>& lines, double auc) {
        if (!on_) return;
        if (!b.Take(2 * SortCost(t) + 3 * int64_t{t.Count()})) {
            on_ = false;
            return;
        }
        std::vector<std::string> expected;
        double area = 0;
        on_ = m_.ROC(cls, expected, area);
        if (!on_) return;
        const std::string what = "ROC of class " + common::IntToStr(cls);
        if (lines != expected) Fault(what + ": other lines than the plain model's");
        if (std::bit_cast<uint64_t>(auc) != std::bit_cast<uint64_t>(area))
            Fault(what + ": another area than the plain model's");
        Compare(t, b, what);
    }

  private:
    results::reference::Table m_;
    bool on_ = false;
};

// Work per input, in steps of about one record or one cell. An input of 64 KB may declare
// 1000 classes and 10000 models: the window switches one model and prints one class at a
// time, so visiting all of them at once is bounded here rather than called a hang.
std::string Where(const TClsTbl& t, const std::string& after) {
    return after + " (model " + common::IntToStr(t.FPredID) + ", cell [" + common::IntToStr(t.FCurrE) + "][" +
           common::IntToStr(t.FCurrP) + "], record " + common::IntToStr(t.FCurrM) + ")";
}

const results::TCelltbl& Cell(const TClsTbl& t, int32_t e, int32_t p) {
    return t.ClsPrds[static_cast<std::size_t>(e)][static_cast<std::size_t>(p)];
}

// Once a file is loaded the current cell holds records and the current record lies in it.
void CheckCurrent(const TClsTbl& t, const std::string& after) {
    const auto n = static_cast<std::size_t>(t.FNCls) + 1;
    if (t.ClsPrds.size() != n) Fault(Where(t, after) + ": the cell matrix has the wrong size");
    if (t.FCurrE < 0 || static_cast<std::size_t>(t.FCurrE) >= n || t.FCurrP < 0 ||
        static_cast<std::size_t>(t.FCurrP) >= n)
        Fault(Where(t, after) + ": no current cell");
    const results::TCelltbl& c = Cell(t, t.FCurrE, t.FCurrP);
    if (c.Pop <= 0 || t.FCurrM < c.BMF || t.FCurrM > c.BML)
        Fault(Where(t, after) + ": the current record is outside the current cell");
    const results::TCelltbl g = t.GetClsPrds();
    if (g.Pop != c.Pop || g.BMF != c.BMF || g.BML != c.BML) Fault(Where(t, after) + ": GetClsPrds differs");
}

// Every record lies in the block of its cell, the blocks are as long as their counts, and
// the statistics matrix holds the counts of the class cells.
void CheckCells(const TClsTbl& t, Budget& b, const std::string& after) {
    CheckCurrent(t, after);
    const int32_t count = t.Count();
    if (!b.Take(count)) return;
    for (int32_t i = 0; i < count; ++i) {
        const results::PTClsData r = t.Items(i);
        if (r->PredID != t.FPredID) Fault(Where(t, after) + ": a record holds another model");
        const int32_t p = PredOf(r);
        if (r->Exp < 0 || r->Exp > t.FNCls || p < 0 || p > t.FNCls)
            Fault(Where(t, after) + ": a loaded record has a class outside the matrix");
        const results::TCelltbl& c = Cell(t, r->Exp, p);
        if (i < c.BMF || i > c.BML || c.BML - c.BMF + 1 != c.Pop)
            Fault(Where(t, after) + ": record " + common::IntToStr(i) + " lies outside its cell's block");
        if (i > 0 && results::ClsDataCompare(t.Items(i - 1), r) > 0)
            Fault(Where(t, after) + ": the records are out of order at " + common::IntToStr(i));
    }
    const int32_t n = t.FNCls;
    if (!b.Take(int64_t{n} * n)) return;
    if (t.ClsStat.Confusion.size() != static_cast<std::size_t>(n))
        Fault(Where(t, after) + ": the confusion matrix has the wrong size");
    for (int32_t e = 0; e < n; ++e)
        for (int32_t p = 0; p < n; ++p)
            if (t.ClsStat.Confusion[static_cast<std::size_t>(e)][static_cast<std::size_t>(p)] !=
                Cell(t, e, p).Pop)
                Fault(Where(t, after) + ": the confusion matrix differs from the cell counts");
}

void CheckRange(const TClsTbl& t, double x, double lo, double hi, const std::string& what) {
    if (!(x >= lo - 1e-9 && x <= hi + 1e-9)) Fault(Where(t, what) + " = " + common::FloatToStr(x));
}

template <class F> void ExpectListError(const TClsTbl& t, F f, const std::string& what) {
    try {
        f();
    } catch (const common::EListError&) {
        return;
    }
    Fault(Where(t, what) + ": no list error");
}

// What the report shows: the text matrix, accuracies and every class's statistics.
void Statistics(const TClsTbl& t, Budget& b) {
    const results::TClsStats& st = t.ClsStat;
    const int32_t n = t.FNCls;
    if (b.Take(3 * int64_t{n} * n + 8)) {
        const std::vector<std::string> lines = st.Confusions();
        if (lines.size() != static_cast<std::size_t>(n) + 4)
            Fault(Where(t, "Confusions") + ": wrong line count");
        const double acc = st.Accuracy(), bal = st.BalancedAccuracy();
        CheckRange(t, acc, 0, 1, "Accuracy");
        CheckRange(t, bal, 0, 1, "BalancedAccuracy");
        (void)common::FloatToStr(acc);
        (void)common::FloatToStr(bal);
    }
    for (int32_t c = 0; c < n; ++c) {
        if (!b.Take(5 * int64_t{n})) break;
        const std::string cls = " of class " + common::IntToStr(c);
        const double r = st.Recall(c), p = st.Precision(c), f = st.FMeasure(c), m = st.MCC(c);
        CheckRange(t, r, 0, 1, "Recall" + cls);
        CheckRange(t, p, 0, 1, "Precision" + cls);
        CheckRange(t, f, 0, 1, "FMeasure" + cls);
        CheckRange(t, m, -1, 1, "MCC" + cls);
        (void)(common::FloatToStr(r) + common::FloatToStr(p) + common::FloatToStr(f) + common::FloatToStr(m));
    }
    ExpectListError(
        t, [&] { (void)st.Recall(-1); }, "Recall(-1)");
    ExpectListError(
        t, [&] { (void)st.MCC(n); }, "MCC(class count)");
}

struct Key {
    int32_t Exp, Pred;
    uint64_t ConfBits;
    friend bool operator==(const Key&, const Key&) = default;
};

std::vector<Key> Keys(const TClsTbl& t) {
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(t.Count()));
    for (int32_t i = 0; i < t.Count(); ++i) {
        const results::PTClsData r = t.Items(i);
        // -0.0 and 0.0 are one key: records holding them may trade places as equal keys do.
        const double c = ConfOf(r) == 0 ? 0.0 : ConfOf(r);
        keys.push_back({r->Exp, PredOf(r), std::bit_cast<uint64_t>(c)});
    }
    return keys;
}

// ROC of every class; it must give back the order of the keys, and (checked against the plain
// model) every record's confidence bit for bit.
void Rocs(TClsTbl& t, Budget& b, Model& model) {
    for (int32_t c = 0; c < t.FNCls; ++c) {
        if (!b.Take(2 * SortCost(t) + 3 * int64_t{t.Count()} + 4)) break;
        const std::vector<Key> before = Keys(t);
        std::vector<std::string> lines;
        const double auc = t.ROC(c, lines);
        const std::string what = "ROC of class " + common::IntToStr(c);
        if (std::isnan(auc)) Fault(Where(t, what) + ": the area is not a number");
        if (lines.size() < 3 || lines[0] != "\"1-Specificity\";\"Selectivity\";\"Threshold\"")
            Fault(Where(t, what) + ": the curve lacks its title or its end points");
        if (Keys(t) != before) Fault(Where(t, what) + ": the records or their confidences changed");
        CheckCurrent(t, what);
        model.Curve(t, b, c, lines, auc);
    }
}

// Every cell as a click makes it current, with the four moves through its records.
void Browse(TClsTbl& t, Budget& b) {
    const int32_t n = t.FNCls + 1;
    for (int32_t e = 0; e < n; ++e) {
        for (int32_t p = 0; p < n; ++p) {
            const results::TCelltbl& c = Cell(t, e, p);
            if (!b.Take(2 + 3 * int64_t{c.Pop})) return;
            const bool moved = t.SetCurrM(e, p);
            if (moved != (c.Pop > 0)) Fault(Where(t, "SetCurrM") + ": wrong result for a cell");
            if (!moved) continue;
            if (t.FCurrE != e || t.FCurrP != p || t.FCurrM != c.BMF)
                Fault(Where(t, "SetCurrM") + ": wrong record");
            int32_t steps = 0;
            do {
                CheckCurrent(t, "NextCurrM");
                const double w = ConfOf(t.Items(t.FCurrM));
                if (w >= 0) (void)common::FloatToStrF(w, 4, 2); // the record label
            } while (t.NextCurrM() && ++steps <= c.Pop);
            if (steps != c.Pop - 1 || t.FCurrM != c.BML) Fault(Where(t, "NextCurrM") + ": left the cell");
            if (!t.LastCurrM() || t.FCurrM != c.BML) Fault(Where(t, "LastCurrM"));
            steps = 0;
            while (t.PrevCurrM() && ++steps <= c.Pop) {
            }
            if (steps != c.Pop - 1 || t.FCurrM != c.BMF) Fault(Where(t, "PrevCurrM") + ": left the cell");
            if (!t.FirstCurrM() || t.FCurrM != c.BMF) Fault(Where(t, "FirstCurrM"));
        }
    }
    if (t.SetCurrM(-1, 0) || t.SetCurrM(0, n) || t.SetCurrM(n, 0))
        Fault(Where(t, "SetCurrM outside the matrix"));
    CheckCurrent(t, "SetCurrM outside the matrix");
}

void ModelSwitch(TClsTbl& t, Budget& b, Model& model, int32_t p) {
    if (!t.GotoPred(p)) Fault(Where(t, "GotoPred(" + common::IntToStr(p) + ")") + ": refused a model");
    if (t.FPredID != p || t.FCurrM != 0) Fault(Where(t, "GotoPred") + ": not at the first record");
    CheckCells(t, b, "GotoPred");
    model.Switched(t, b, p, Where(t, "GotoPred"));
}

void Loaded(TClsTbl& t, Budget& b, Model& model) {
    if (t.FPredID != 0 || t.FNPred < 1 || t.FNCls < 1 || t.Count() < 1 || t.FCurrM != 0)
        Fault(Where(t, "load") + ": the table is not at its first record");
    CheckCells(t, b, "load");
    for (int32_t p = 0; p < t.FNPred; ++p)
        (void)common::FloatToStr(t.GetWeightVal(p));
    Browse(t, b);
    CheckCurrent(t, "browsing");

    int32_t visited = 0; // models 0..visited-1 had their statistics and ROC
    for (int32_t p = 0; p < t.FNPred; ++p) {
        if (p > 0) {
            if (!b.Take(SwitchCost(t))) break;
            ModelSwitch(t, b, model, p);
        }
        Statistics(t, b);
        Rocs(t, b, model);
        visited = p + 1;
    }
    // The last model, the ends of Prev and Next, and numbers outside the models; a sort
    // that the loop above has just done is not done again.
    const int32_t last = t.FNPred - 1;
    if (t.GotoPred(-1) || t.GotoPred(t.FNPred)) Fault(Where(t, "GotoPred outside the models"));
    if (visited <= last) {
        if (!b.Take(SwitchCost(t))) return;
        ModelSwitch(t, b, model, last);
    }
    if (t.NextPred() || t.FPredID != last) Fault(Where(t, "NextPred at the last model"));
    if (last > 0) {
        if (!b.Take(3 * SwitchCost(t))) return;
        if (!t.PrevPred() || t.FPredID != last - 1) Fault(Where(t, "PrevPred"));
        CheckCells(t, b, "PrevPred");
        model.Switched(t, b, last - 1, Where(t, "PrevPred"));
        if (!t.NextPred() || t.FPredID != last) Fault(Where(t, "NextPred"));
        CheckCells(t, b, "NextPred");
        model.Switched(t, b, last, Where(t, "NextPred"));
        ModelSwitch(t, b, model, 0);
    }
    if (t.PrevPred() || t.FPredID != 0) Fault(Where(t, "PrevPred at model 0"));
}

// A failed load leaves a partial table; the window may still switch, browse and print.
void AfterFailure(TClsTbl& t) {
    auto tryIt = [](auto f) {
        try {
            f();
        } catch (const common::Exception&) {
        }
    };
    (void)t.GetClsPrds();
    (void)t.SetCurrM(0, 0);
    (void)t.FirstCurrM();
    (void)t.NextCurrM();
    (void)t.PrevCurrM();
    (void)t.LastCurrM();
    tryIt([&] { (void)t.GetWeightVal(0); });
    tryIt([&] { (void)t.ClsStat.Confusions(); });
    tryIt([&] { (void)t.ClsStat.Accuracy(); });
    tryIt([&] { (void)t.ClsStat.BalancedAccuracy(); });
    tryIt([&] { (void)t.ClsStat.MCC(0); });
    tryIt([&] {
        std::vector<std::string> lines;
        (void)t.ROC(0, lines);
    });
    tryIt([&] { (void)t.GotoPred(t.FPredID); });
    tryIt([&] { (void)t.NextPred(); });
}

int Run(bool txt, const uint8_t* data, std::size_t size) {
    SilentDialogs dialogs;
    platform::ScopedDialogs scope(dialogs);
    const std::string path = WriteInputFile(txt ? "input.txt" : "input.out", data, size);
    TClsTbl t;
    auto read = [&] {
        if (txt)
            t.ReadTxt(path);
        else
            t.ReadOut(path);
    };
    try {
        read();
    } catch (const common::Exception&) {
        ++Reached().Refused;
        AfterFailure(t);
        // The next Start with a sound file loads it whole into the same table.
        const std::string_view good = txt ? "#Classes 2\n#Predictions 2\n1 0 1 ? 0.5 0.7\n2 1 1 0\n"
                                          : "inst#,actual,predicted,error,prediction\n1,2:a,2:a,,0.9\n"
                                            "2,1:b,2:a,+,0.6\n";
        const std::string goodPath = WriteInputFile(
            txt ? "good.txt" : "good.out", reinterpret_cast<const uint8_t*>(good.data()), good.size());
        try {
            if (txt)
                t.ReadTxt(goodPath);
            else
                t.ReadOut(goodPath);
        } catch (const common::Exception& e) {
            Fault(std::string("a sound file failed to load after a failed one: ") + e.what());
        }
        Budget b;
        CheckCells(t, b, "a sound file after a failed one");
        if (t.Count() != 2 || t.FNCls != 2 || t.FNPred != (txt ? 2 : 1))
            Fault(Where(t, "a sound file after a failed one") + ": wrong counts");
        return 0;
    }
    std::vector<Key> first = Keys(t);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < t.Count(); ++i)
        ids.push_back(t.Items(i)->ID);
    Budget b;
    Model model;
    if (txt) {
        model.Load(t, b, data, size);
        model.Compare(t, b, "load");
    }
    Loaded(t, b, model);
    ++Reached().Loaded;

    // A second Start reads into the same table: it must come out as the first time. A small
    // table shows that as well as a large one, whose sort may be slow for its order.
    if (t.Count() > 2000 || !b.Take(4 * SwitchCost(t))) return 0;
    try {
        read();
    } catch (const common::Exception& e) {
        Fault(std::string("the second read of the same file failed: ") + e.what());
    }
    CheckCells(t, b, "the second read");
    for (int32_t i = 0; i < t.Count(); ++i)
        if (i >= static_cast<int32_t>(ids.size()) || t.Items(i)->ID != ids[static_cast<std::size_t>(i)])
            Fault(Where(t, "the second read") + ": another order");
    if (Keys(t) != first) Fault(Where(t, "the second read") + ": other records");
    return 0;
}

} // namespace

int ReadTxtInput(const uint8_t* data, std::size_t size) {
    return Run(true, data, size);
}
int ReadOutInput(const uint8_t* data, std::size_t size) {
    return Run(false, data, size);
}

} // namespace fuzz
