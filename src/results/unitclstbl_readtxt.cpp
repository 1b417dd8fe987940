// The reader of the system's own TXT results file.
#include "errors.h"
#include "numtext.h"
#include "stringlist.h"
#include "textfile.h"
#include "unitclstbl.h"
#include "unitclstbl_read.h"

#include <string_view>

namespace results {
namespace {

using Fields = std::vector<std::string_view>;

std::string_view Field(const Fields& f, std::size_t i) {
    if (i >= f.size()) common::ThrowStringListIndex(static_cast<int64_t>(i));
    return f[i];
}

std::string Range(int32_t lo, int32_t hi) {
    return common::IntToStr(lo) + ".." + common::IntToStr(hi);
}

// The fields of a line split at blanks, as views into the line. A line with a double quote
// goes through the text layer's splitting, whose fields then live in `quoted`.
void SplitLine(std::string_view line, Fields& f, std::vector<std::string>& quoted) {
    f.clear();
    if (line.find('"') != std::string_view::npos) {
        common::SplitFields(line, ' ', quoted);
        for (const std::string& q : quoted)
            f.emplace_back(q);
        return;
    }
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end) {
        while (p < end && common::IsBlankLike(*p))
            ++p;
        const char* b = p;
        while (p < end && !common::IsBlankLike(*p))
            ++p;
        if (p > b) f.emplace_back(b, static_cast<std::size_t>(p - b));
    }
}

} // namespace

void TClsTbl::ReadTxt(const std::string& Nme) {
    using detail::ThrowLine;
    Clear();
    common::TextLines lines;
    lines.LoadFromFile(Nme);
    Fields f;
    std::vector<std::string> quoted;
    FSDFFlenme = detail::DefaultSDPath(Nme);

    bool classesSeen = false, predictionsSeen = false, dataSeen = false;
    // The cell matrix is made once, for the class count in force at the first data line:
    // a class count may no longer change after it.
    bool matrixDue = false;
    const int64_t count = lines.Count();

    for (int64_t i = 0; i < count; ++i) {
        const int64_t lineNo = i + 1;
        SplitLine(lines.LineAt(i), f, quoted);
        const std::string_view key = Field(f, 0);
        if (key == "#SDF") {
            FSDFFlenme = std::string(Field(f, 1));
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
                const std::string w(f[beyond]);
                if (!predictionsSeen) ThrowLine(lineNo, "weight " + w + " before \"#Predictions\"");
                ThrowLine(lineNo, "weight " + w + " for model " + common::IntToStr(int64_t(beyond - 1)) +
                                      ", beyond the " + common::IntToStr(FNPred) + " models");
            }
        } else {
            const std::size_t m = static_cast<std::size_t>(FNPred);
            const int32_t n = FNCls;
            if (FCount == 0) {
                // Every data line still to come is one record at most; "#Predictions" can no
                // longer change, so every record holds m models.
                FNPredsPer = FNConfsPer = m;
                Reserve(static_cast<std::size_t>(count - i));
            }
            // The new record is written in place and counted only once its line is sound.
            const std::size_t k = FCount;
            int32_t* preds = PredsOf(k);
            double* confs = ConfsOf(k);
            const int32_t id = detail::ParseInt(key);
            const int32_t exp = detail::ParseInt(Field(f, 1));
            for (std::size_t j = 0; j < m; ++j) {
                const std::string_view p = Field(f, 2 + j);
                preds[j * FCap] = p == "?" ? n : detail::ParseInt(p);
            }
            if (f.size() < 2 + 2 * m) {
                for (std::size_t j = 0; j < m; ++j)
                    confs[j * FCap] = 1.0;
            } else {
                for (std::size_t j = 0; j < m; ++j)
                    confs[j * FCap] = detail::ParseFloat(f[2 + m + j]);
            }
            // The limits only after the whole line converted, so the format's own errors stay first.
            if (!classesSeen) ThrowLine(lineNo, "data line before \"#Classes\"");
            if (exp < 0 || exp >= n)
                ThrowLine(lineNo, "experimental class " + common::IntToStr(exp) + " is outside " + Range(0, n - 1));
            // The class count itself stands for "no prediction".
            for (std::size_t j = 0; j < m; ++j) {
                const int32_t v = preds[j * FCap];
                if (v < 0 || v > n)
                    ThrowLine(lineNo, "predicted class " + common::IntToStr(v) + " is outside " + Range(0, n));
            }
            dataSeen = true;
            if (matrixDue) {
                SetLngthClsPrds();
                matrixDue = false;
            }
            for (std::size_t j = 0; j < m; ++j)
                if (preds[j * FCap] == n) confs[j * FCap] = 0.0;
            Append(id, 0, exp);
        }
    }
    lines.Clear();
    if (matrixDue) SetLngthClsPrds();
    SortOn(0);
    FillClsPrds();
}

} // namespace results
