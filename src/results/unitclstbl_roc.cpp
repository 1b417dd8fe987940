// The ROC curve of one class against the rest, for the current model.
#include "errors.h"
#include "numtext.h"
#include "unitclstbl.h"

#include <cmath>

namespace results {
namespace {

inline int32_t& PredOf(TClsData* r) {
    return r->Preds[static_cast<std::size_t>(r->PredID)];
}
inline double& ConfOf(TClsData* r) {
    return r->Confidence[static_cast<std::size_t>(r->PredID)];
}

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

} // namespace

double TClsTbl::ROC(int32_t Cls, std::vector<std::string>& SLROC) {
    SLROC.emplace_back("\"1-Specificity\";\"Selectivity\";\"Threshold\"");
    const auto hasPred = [this](TClsData* r) { return PredOf(r) >= 0 && PredOf(r) < FNCls; };

    // Score in place: the confidence counts against Cls when another class (or none) was predicted.
    // Positives are the records of Cls that have a prediction; one of Cls without a prediction is
    // neither a positive nor ever counted in TP, so TP never exceeds TPFN.
    int32_t TPFN = 0;
    const std::size_t n = FItems.size();
    for (std::size_t i = 0; i < n; ++i) {
        TClsData* r = FItems[i].get();
        if (r->PredID < 0 || static_cast<std::size_t>(r->PredID) >= r->Preds.size() ||
            static_cast<std::size_t>(r->PredID) >= r->Confidence.size()) {
            for (std::size_t k = 0; k < i; ++k)
                if (PredOf(FItems[k].get()) != Cls) ConfOf(FItems[k].get()) = -ConfOf(FItems[k].get());
            common::ThrowListIndex(r->PredID);
        }
        if (PredOf(r) != Cls) ConfOf(r) = -ConfOf(r);
        if (r->Exp == Cls && hasPred(r)) ++TPFN;
    }
    Sort(ClsConfCompare);
    if (FItems.empty()) common::ThrowListIndex(0); // nothing was scored

    double AUC = 0.0;
    const int32_t count = Count();
    int32_t TP = 0, FP = 0;
    double SE = 0.0, SP = 0.0, SPTMP = 1.0;
    double THRD = ConfOf(FItems[0].get());
    // Texts are kept while their value stays: one step changes TP or FP, rarely both.
    std::string thrdText = common::FloatToStr(THRD);
    NumberText spText, seText;
    SLROC.push_back("0;0;" + thrdText);
    for (const auto& item : FItems) {
        TClsData* r = item.get();
        const double score = ConfOf(r);
        if (score < THRD && hasPred(r)) {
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
            THRD = score;
            thrdText = common::FloatToStr(THRD);
        }
        if (r->Exp != Cls)
            ++FP;
        else if (hasPred(r))
            ++TP;
    }
    AUC += (1 - SPTMP) * SE;
    SLROC.push_back("1;1;" + thrdText);

    // Negation only flips the sign, so every stored confidence comes back exactly.
    for (const auto& item : FItems)
        if (PredOf(item.get()) != Cls) ConfOf(item.get()) = -ConfOf(item.get());
    Sort(ClsDataCompare);
    return AUC;
}

} // namespace results
