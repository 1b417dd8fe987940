// The reader of a Weka classifier output: its "Relation:" line and its CSV prediction list.
#include "errors.h"
#include "numtext.h"
#include "stringlist.h"
#include "textfile.h"
#include "unitclstbl.h"
#include "unitclstbl_read.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace results {
namespace {

using detail::ThrowLine;
using Fields = std::vector<std::string>;

const std::string& Field(const Fields& f, std::size_t i) {
    if (i >= f.size()) common::ThrowStringListIndex(static_cast<int64_t>(i));
    return f[i];
}

// The first line whose first blank-separated field is `key`, -1 when there is none; its first
// `most` fields stay in f.
int64_t FindLine(const common::TextLines& lines, std::string_view key, std::size_t most, Fields& f) {
    for (int64_t i = 0; i < lines.Count(); ++i)
        if (common::SplitFields(lines.LineAt(i), ' ', f, most) > 0 && f[0] == key) return i;
    return -1;
}

// The 1-based class index before the first colon ("2:active" gives 2).
int32_t ClassIndex(const std::string& field, Fields& parts) {
    common::SplitFields(field, ':', parts, 1);
    return common::StrToInt(Field(parts, 0));
}

// Class indexes that have no cell. They are reported only once the whole line is converted,
// so the format's own errors come first.
void CheckClassIndexes(int32_t actual, int32_t predicted, int64_t lineNo) {
    if (actual < 1) ThrowLine(lineNo, "actual class index " + common::IntToStr(actual) + " is below 1");
    if (actual > MAXCLS)
        ThrowLine(lineNo,
                  "actual class index " + common::IntToStr(actual) + " is above " + common::IntToStr(MAXCLS));
    if (predicted < 1)
        ThrowLine(lineNo, "predicted class index " + common::IntToStr(predicted) + " is below 1");
}

struct Prediction {
    int32_t id, exp, pred;
    double conf;
};

// One line of the prediction list. The class count `nCls` rises with the line's actual class
// as soon as that is read, so a later error on the line leaves it risen.
Prediction ReadPrediction(std::string_view line, int64_t lineNo, int32_t& nCls, Fields& f, Fields& parts) {
    // inst#, actual, predicted, error, prediction: the error column is never read, and the
    // columns after the prediction are not kept.
    constexpr std::size_t kColumns = 5;
    common::SplitFields(line, ',', f, kColumns);
    Prediction p;
    p.id = common::StrToInt(Field(f, 0));
    const int32_t actual = ClassIndex(Field(f, 1), parts);
    p.exp = actual >= 1 && actual <= MAXCLS ? actual - 1 : 0;
    if (p.exp >= nCls) nCls = p.exp + 1;
    const int32_t predicted = ClassIndex(Field(f, 2), parts);
    // A line must reach the confidence column.
    if (f.size() < kColumns) common::ThrowStringListIndex(static_cast<int64_t>(f.size()));
    p.conf = f[4].empty() ? 1.0 : common::StrToFloat(f[4]);
    CheckClassIndexes(actual, predicted, lineNo);
    p.pred = predicted - 1;
    return p;
}

// The highest predicted class of the list and its line: it is checked once the class count
// is known, after the last line.
class HighestPrediction {
  public:
    void Note(int32_t pred, int64_t lineNo) {
        if (pred > pred_) {
            pred_ = pred;
            line_ = lineNo;
        }
    }
    // Index nCls + 1 is the no-prediction column; anything above it has no cell.
    void Check(int32_t nCls) const {
        if (pred_ > nCls)
            ThrowLine(line_, "predicted class index " + common::IntToStr(int64_t{pred_} + 1) + " is above " +
                                 common::IntToStr(int64_t{nCls} + 1) + ", the class count plus one");
    }

  private:
    int32_t pred_ = -1;
    int64_t line_ = 0;
};

} // namespace

void TClsTbl::ReadOut(const std::string& Nme) {
    Clear();
    common::TextLines lines;
    lines.LoadFromFile(Nme);
    Fields f, parts; // reused for every line
    FNPred = 1;
    FWeights.assign(1, -1.0);
    FSDFFlenme = detail::DefaultSDPath(Nme);
    // The SD path is the second field of the Relation line.
    if (FindLine(lines, "Relation:", 2, f) >= 0) FSDFFlenme = Field(f, 1);

    const int64_t header = FindLine(lines, "inst#,actual,predicted,error,prediction", 1, f);
    if (header >= 0) {
        FNCls = 1;
        const int64_t count = lines.Count();
        int64_t j = header + 1;
        if (j >= count) common::ThrowStringListIndex(j);
        FNPredsPer = FNConfsPer = 1;
        // The list ends at the first empty line: room for a few million at first.
        Reserve(std::min(static_cast<std::size_t>(count - j), std::size_t{1} << 22));
        HighestPrediction highest;
        for (; j < count && !lines.LineAt(j).empty(); ++j) {
            if (FCount == FCap) Reserve(FCount + 1);
            const Prediction p = ReadPrediction(lines.LineAt(j), j + 1, FNCls, f, parts);
            highest.Note(p.pred, j + 1);
            *PredsOf(FCount) = p.pred;
            *ConfsOf(FCount) = p.conf;
            Append(p.id, 0, p.exp);
        }
        highest.Check(FNCls);
        SetLngthClsPrds();
    }
    lines.Clear();
    SortOn(0);
    FillClsPrds();
}

} // namespace results
