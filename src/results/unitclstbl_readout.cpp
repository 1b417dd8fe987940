// The reader of a Weka classifier output: its "Relation:" line and its CSV prediction list.
#include "errors.h"
#include "numtext.h"
#include "stringlist.h"
#include "textfile.h"
#include "unitclstbl.h"
#include "unitclstbl_read.h"

#include <algorithm>

namespace results {
namespace {

const std::string& Field(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size()) common::ThrowStringListIndex(static_cast<int64_t>(i));
    return f[i];
}

// The 1-based class index before the first colon ("2:active" gives 2).
int32_t ClassIndex(const std::string& field, std::vector<std::string>& parts) {
    common::SplitFields(field, ':', parts, 1);
    return common::StrToInt(Field(parts, 0));
}

} // namespace

void TClsTbl::ReadOut(const std::string& Nme) {
    using detail::ThrowLine;
    Clear();
    common::TextLines lines;
    lines.LoadFromFile(Nme);
    std::vector<std::string> f, parts; // reused for every line
    FNPred = 1;
    FWeights.assign(1, -1.0);
    FSDFFlenme = detail::DefaultSDPath(Nme);

    const int64_t count = lines.Count();
    for (int64_t i = 0; i < count; ++i) {
        if (common::SplitFields(lines.LineAt(i), ' ', f, 2) > 0 && f[0] == "Relation:") {
            FSDFFlenme = Field(f, 1);
            break;
        }
    }

    int64_t header = -1;
    for (int64_t i = 0; i < count; ++i) {
        if (common::SplitFields(lines.LineAt(i), ' ', f, 1) > 0 &&
            f[0] == "inst#,actual,predicted,error,prediction") {
            header = i;
            break;
        }
    }

    if (header >= 0) {
        FNCls = 1;
        int64_t j = header + 1;
        if (j >= count) common::ThrowStringListIndex(j);
        // Predicted indexes are checked once the class count is known, after the last line.
        int32_t highestPred = -1;
        int64_t highestPredLine = 0;
        FNPredsPer = FNConfsPer = 1;
        // The list ends at the first empty line: room for a few million at first.
        Reserve(std::min(static_cast<std::size_t>(count - j), std::size_t{1} << 22));
        while (j < count && !lines.LineAt(j).empty()) {
            const int64_t lineNo = j + 1;
            if (FCount == FCap) Reserve(FCount + 1);
            // Fields after the confidence are ignored: a line keeps five at most.
            common::SplitFields(lines.LineAt(j), ',', f, 5);
            const int32_t id = common::StrToInt(Field(f, 0));

            const int32_t actual = ClassIndex(Field(f, 1), parts);
            const bool actualFits = actual >= 1 && actual <= MAXCLS;
            const int32_t exp = actualFits ? actual - 1 : 0;
            if (exp >= FNCls) FNCls = exp + 1;

            const int32_t predicted = ClassIndex(Field(f, 2), parts);

            // The error column is never read, but a line must reach the confidence column.
            if (f.size() < 5) common::ThrowStringListIndex(static_cast<int64_t>(f.size()));
            const double conf = f[4].empty() ? 1.0 : common::StrToFloat(f[4]);

            // The limits only after the whole line converted, so the format's own errors stay first.
            if (actual < 1)
                ThrowLine(lineNo, "actual class index " + common::IntToStr(actual) + " is below 1");
            if (actual > MAXCLS)
                ThrowLine(lineNo, "actual class index " + common::IntToStr(actual) + " is above " +
                                      common::IntToStr(MAXCLS));
            if (predicted < 1)
                ThrowLine(lineNo, "predicted class index " + common::IntToStr(predicted) + " is below 1");
            const int32_t pred = predicted - 1;
            if (pred > highestPred) {
                highestPred = pred;
                highestPredLine = lineNo;
            }
            *PredsOf(FCount) = pred;
            *ConfsOf(FCount) = conf;
            Append(id, 0, exp);
            ++j;
        }
        // Index FNCls + 1 is the no-prediction column; anything above it has no cell.
        if (highestPred > FNCls)
            ThrowLine(highestPredLine, "predicted class index " + common::IntToStr(int64_t{highestPred} + 1) +
                                           " is above " + common::IntToStr(int64_t{FNCls} + 1) +
                                           ", the class count plus one");
        SetLngthClsPrds();
    }
    lines.Clear();
    SortOn(0);
    FillClsPrds();
}

} // namespace results
