// The reader of the system's own TXT results file.
#include "errors.h"
#include "numtext.h"
#include "stringlist.h"
#include "textfile.h"
#include "unitclstbl.h"
#include "unitclstbl_read.h"

namespace results {
namespace {

const std::string& Field(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size()) common::ThrowStringListIndex(static_cast<int64_t>(i));
    return f[i];
}

std::string Range(int32_t lo, int32_t hi) {
    return common::IntToStr(lo) + ".." + common::IntToStr(hi);
}

} // namespace

void TClsTbl::ReadTxt(const std::string& Nme) {
    using detail::ThrowLine;
    Clear();
    common::TextLines lines;
    lines.LoadFromFile(Nme);
    std::vector<std::string> f; // reused for every line: no allocation per field
    FSDFFlenme = detail::DefaultSDPath(Nme);

    bool classesSeen = false, predictionsSeen = false, dataSeen = false;
    // The cell matrix is made once, for the class count in force at the first data line:
    // a class count may no longer change after it.
    bool matrixDue = false;
    FItems.reserve(static_cast<std::size_t>(lines.Count()));

    for (int64_t i = 0; i < lines.Count(); ++i) {
        const int64_t lineNo = i + 1;
        common::SplitFields(lines.LineAt(i), ' ', f);
        const std::string& key = Field(f, 0);
        if (key == "#SDF") {
            FSDFFlenme = Field(f, 1);
        } else if (key == "#Classes") {
            const int32_t n = common::StrToInt(Field(f, 1));
            if (dataSeen) ThrowLine(lineNo, "\"#Classes\" after the first data line");
            if (n < 1 || n > MAXCLS)
                ThrowLine(lineNo, "class count " + common::IntToStr(n) + " is outside " + Range(1, MAXCLS));
            FNCls = n;
            classesSeen = true;
            matrixDue = true;
        } else if (key == "#Predictions") {
            const int32_t m = common::StrToInt(Field(f, 1));
            if (dataSeen) ThrowLine(lineNo, "\"#Predictions\" after the first data line");
            if (m < 1 || m > MAXPRED)
                ThrowLine(lineNo, "model count " + common::IntToStr(m) + " is outside " + Range(1, MAXPRED));
            FNPred = m;
            SetLengthWeight(m);
            predictionsSeen = true;
        } else if (key == "#Weights") {
            // A weight without a model is reported after every value converted, so a bad value comes first.
            std::size_t beyond = 0;
            for (std::size_t k = 1; k < f.size(); ++k) {
                const double w = common::StrToFloat(f[k]);
                if (k - 1 < FWeights.size())
                    FWeights[k - 1] = w;
                else if (beyond == 0)
                    beyond = k;
            }
            if (beyond != 0) {
                if (!predictionsSeen) ThrowLine(lineNo, "weight " + f[beyond] + " before \"#Predictions\"");
                ThrowLine(lineNo, "weight " + f[beyond] + " for model " +
                                      common::IntToStr(int64_t(beyond - 1)) + ", beyond the " +
                                      common::IntToStr(FNPred) + " models");
            }
        } else {
            const std::size_t m = static_cast<std::size_t>(FNPred);
            const int32_t n = FNCls;
            auto rec = std::make_unique<TClsData>();
            rec->ID = common::StrToInt(key);
            rec->Exp = common::StrToInt(Field(f, 1));
            rec->Preds.resize(m);
            rec->Confidence.resize(m);
            for (std::size_t j = 0; j < m; ++j) {
                const std::string& p = Field(f, 2 + j);
                rec->Preds[j] = p == "?" ? n : common::StrToInt(p);
            }
            if (f.size() < 2 + 2 * m) {
                for (double& c : rec->Confidence)
                    c = 1.0;
            } else {
                for (std::size_t j = 0; j < m; ++j)
                    rec->Confidence[j] = common::StrToFloat(f[2 + m + j]);
            }
            // The limits only after the whole line converted, so the format's own errors stay first.
            if (!classesSeen) ThrowLine(lineNo, "data line before \"#Classes\"");
            if (rec->Exp < 0 || rec->Exp >= n)
                ThrowLine(lineNo, "experimental class " + common::IntToStr(rec->Exp) + " is outside " +
                                      Range(0, n - 1));
            // The class count itself stands for "no prediction".
            for (const int32_t v : rec->Preds)
                if (v < 0 || v > n)
                    ThrowLine(lineNo,
                              "predicted class " + common::IntToStr(v) + " is outside " + Range(0, n));
            dataSeen = true;
            if (matrixDue) {
                SetLngthClsPrds();
                matrixDue = false;
            }
            for (std::size_t j = 0; j < m; ++j)
                if (rec->Preds[j] == n) rec->Confidence[j] = 0.0;
            FItems.push_back(std::move(rec));
        }
    }
    lines.Clear();
    if (matrixDue) SetLngthClsPrds();
    SortOn(0);
    FillClsPrds();
}

} // namespace results
