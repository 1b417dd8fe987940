// The ROC curve of one class against the rest, for the current model.
#include "errors.h"
#include "numtext.h"
#include "sortkeys.h"
#include "unitclstbl.h"

#include <cmath>
#include <span>

namespace results {
namespace {

// The plain text of the last value asked for, made again only when the value changes.
class NumberText {
  public:
    const std::string& operator()(double x) {
        if (!valid_ || x != value_ || std::signbit(x) != std::signbit(value_)) {
            value_ = x;
            text_ = common::FloatToStr(x);
            valid_ = true;
        }
        return text_;
    }

  private:
    bool valid_ = false;
    double value_ = 0.0;
    std::string text_;
};

// The curve over keys sorted by descending score; `score` gives a key's score exactly.
template <class Key, class Score>
double Scan(const Key* keys, std::size_t n, int32_t Cls, int32_t NCls, int32_t TPFN, Score score,
            std::vector<std::string>& SLROC) {
    double AUC = 0.0;
    const int32_t count = static_cast<int32_t>(n);
    int32_t TP = 0, FP = 0;
    double SE = 0.0, SP = 0.0, SPTMP = 1.0;
    // Keys compare as their scores do.
    auto thrdKey = keys[0].Conf;
    double THRD = score(keys[0]);
    // Texts are kept while their value stays: one step changes TP or FP, rarely both.
    std::string thrdText = common::FloatToStr(THRD);
    NumberText spText, seText;
    SLROC.push_back("0;0;" + thrdText);
    for (std::size_t i = 0; i < n; ++i) {
        const Key& r = keys[i];
        const int32_t exp = detail::ExpOf(r), pred = detail::PredOf(r);
        const bool hasPred = pred >= 0 && pred < NCls;
        if (r.Conf < thrdKey && hasPred) {
            const int32_t FN = TPFN - TP;
            const int32_t TN = count - TP - FP - FN;
            if (TN + FP > 0) SP = static_cast<double>(static_cast<long double>(TN) / (TN + FP));
            AUC += ((1 - SP) - SPTMP) * SE;
            SPTMP = 1 - SP;
            if (TPFN > 0) SE = static_cast<double>(static_cast<long double>(TP) / TPFN);
            const std::string& spLine = spText(1 - SP);
            const std::string& seLine = seText(SE);
            // One allocation per line: appending to a copy of the first text regrows it twice.
            std::string line;
            line.reserve(spLine.size() + seLine.size() + thrdText.size() + 2);
            line += spLine;
            line += ';';
            line += seLine;
            line += ';';
            line += thrdText;
            SLROC.push_back(std::move(line));
            thrdKey = r.Conf;
            THRD = score(r);
            thrdText = common::FloatToStr(THRD);
        }
        if (exp != Cls)
            ++FP;
        else if (hasPred)
            ++TP;
    }
    AUC += (1 - SPTMP) * SE;
    SLROC.push_back("1;1;" + thrdText);
    return AUC;
}

} // namespace

double TClsTbl::ROC(int32_t Cls, std::vector<std::string>& SLROC) {
    using namespace detail;
    SLROC.emplace_back("\"1-Specificity\";\"Selectivity\";\"Threshold\"");
    const std::size_t n = FCount;
    FKeysInOrder = false;
    if (FFastKeys.Count() < n) FFastKeys.Reset(n);

    // The score is the confidence, counted against Cls when another class (or none) was
    // predicted. The stored confidences stay as they are: the keys carry the scores.
    // Positives are the records of Cls that have a prediction; one of Cls without a prediction
    // is neither a positive nor ever counted in TP, so TP never exceeds TPFN.
    const auto at = [this](std::size_t k) {
        const std::size_t m = static_cast<std::size_t>(FPredIDs[k]);
        if (m >= FNPredsPer || m >= FNConfsPer) common::ThrowListIndex(FPredIDs[k]);
        return m * FCap + k;
    };
    const auto scoreOf = [this, Cls](std::size_t a) {
        return FPreds[a] != Cls ? -FConfs[a] : FConfs[a];
    };
    int32_t TPFN = 0;
    auto* fast = FFastKeys.data();
    bool fits = true;
    // A record's model columns are found through its PredID: that is fetched first, the
    // columns once it has arrived, half the distance later.
    constexpr std::size_t ahead = kFetchAhead;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + ahead < n) {
            const std::size_t k2 = FOrder[i + ahead];
            __builtin_prefetch(FPredIDs.data() + k2);
            __builtin_prefetch(FExps.data() + k2);
        }
        if (i + ahead / 2 < n) {
            const std::size_t k2 = FOrder[i + ahead / 2];
            const std::size_t a2 = static_cast<std::size_t>(FPredIDs[k2]) * FCap + k2;
            __builtin_prefetch(FConfs.data() + a2);
            __builtin_prefetch(FPreds.data() + a2);
        }
        const std::size_t k = FOrder[i];
        const std::size_t a = at(k);
        const int32_t e = FExps[k], p = FPreds[a];
        const double s = scoreOf(a);
        if (e == Cls && p >= 0 && p < FNCls) ++TPFN;
        fits = fits && Packable(e) && Packable(p) && s == s;
        if (fits) fast[i] = {OrderBits(s), PackClasses(e, p), static_cast<uint32_t>(k)};
    }
    if (n == 0) common::ThrowListIndex(0); // nothing was scored

    double AUC;
    if (fits) {
        SortByConf(fast, static_cast<int64_t>(n));
        AUC = Scan(
            fast, n, Cls, FNCls, TPFN,
            [&](const FastKey& r) {
                // A zero keeps its sign in the record only.
                return r.Conf != kZeroBits ? FromOrderBits(r.Conf)
                                           : scoreOf(static_cast<std::size_t>(FPredIDs[r.Rec]) * FCap + r.Rec);
            },
            SLROC);
        // Back to the confidences, and the list sort by ClsDataCompare from the order by score.
        for (std::size_t i = 0; i < n; ++i)
            if (PredOf(fast[i]) != Cls) fast[i].Conf = NegatedOrderBits(fast[i].Conf);
        OrderByKeys(std::span(fast, n));
    } else {
        if (FWideKeys.Count() < n) FWideKeys.Reset(n);
        auto* wide = FWideKeys.data();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = FOrder[i];
            const std::size_t a = at(k);
            wide[i] = {scoreOf(a), FExps[k], FPreds[a], static_cast<uint32_t>(k)};
        }
        SortByConf(wide, static_cast<int64_t>(n));
        AUC = Scan(
            wide, n, Cls, FNCls, TPFN, [](const WideKey& r) { return r.Conf; }, SLROC);
        // Negation only flips the sign, so every confidence comes back exactly.
        for (std::size_t i = 0; i < n; ++i)
            if (wide[i].Pred != Cls) wide[i].Conf = -wide[i].Conf;
        OrderByKeys(std::span(wide, n));
    }
    return AUC;
}

} // namespace results
