// The reader of the system's own TXT results file.
#include "errors.h"
#include "numtext.h"
#include "stringlist.h"
#include "textfile.h"
#include "txtline_kernels.h"
#include "unitclstbl.h"
#include "unitclstbl_numbers.h"
#include "unitclstbl_read.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace results {
namespace {

namespace numbers = detail::numbers;
using detail::ThrowLine;

using Fields = std::vector<std::string_view>;

std::string_view Field(const Fields& f, std::size_t i) {
    if (i >= f.size()) common::ThrowStringListIndex(static_cast<int64_t>(i));
    return f[i];
}

std::string Range(int32_t lo, int32_t hi) {
    return common::IntToStr(lo) + ".." + common::IntToStr(hi);
}

// The index of the lowest bit set in x, which is not zero: std::countr_zero without its
// test for zero, which the field loops of a short line would pay for every field.
int LowestSet(uint64_t x) {
    return __builtin_ctzll(x);
}

// The start of the line after the one that ends at `end` (at its CR LF, LF or CR); nullptr
// when the buffer ends there.
const char* NextLineStart(const char* end, const char* bufferEnd) {
    if (end == bufferEnd) return nullptr;
    return end + (end[0] == '\r' && end + 1 < bufferEnd && end[1] == '\n' ? 2 : 1);
}

// The classes of the 64 bytes at p; those from the buffer's end on read as zeros.
txt::LineMasks ClassifyAt(txt::ClassifyFn classify, const char* p, const char* bufferEnd) {
    if (bufferEnd - p >= 64) return classify(p);
    char copy[64] = {};
    std::memcpy(copy, p, static_cast<std::size_t>(bufferEnd - p));
    return classify(copy);
}

// The first `most` fields (at least one) of a line split at blanks, as views into the line;
// the rest of the line is not looked at. A line with a double quote goes through the text
// layer's splitting, whose fields then live in `quoted`: true then.
bool SplitLine(std::string_view line, std::size_t most, const char* bufferEnd, txt::ClassifyFn classify,
               Fields& f, std::vector<std::string>& quoted) {
    f.clear();
    const char* const p = line.data();
    const std::size_t len = line.size();
    uint64_t carry = 0; // the byte before the block is not blank
    const char* open = p;
    for (std::size_t off = 0; off < len; off += 64) {
        const txt::LineMasks c = ClassifyAt(classify, p + off, bufferEnd);
        const uint64_t inLine = len - off >= 64 ? ~uint64_t{0} : (uint64_t{1} << (len - off)) - 1;
        if ((c.quote & inLine) != 0) {
            f.clear();
            common::SplitFields(line, ' ', quoted, most);
            for (const std::string& q : quoted)
                f.emplace_back(q);
            return true;
        }
        const uint64_t text = ~c.blank & inLine;
        // Field starts and the blanks that end a field, in the order of the bytes.
        for (uint64_t events = text ^ ((text << 1) | carry); events != 0; events &= events - 1) {
            const int k = std::countr_zero(events);
            if ((text >> k) & 1) {
                open = p + off + k;
            } else {
                f.emplace_back(open, static_cast<std::size_t>(p + off + k - open));
                if (f.size() == most) return false;
            }
        }
        carry = text >> 63;
    }
    if (carry != 0) f.emplace_back(open, static_cast<std::size_t>(p + len - open));
    return false;
}

// Where a data line's values go: model j's at preds[j * cap] and confs[j * cap].
struct RecordSlot {
    std::size_t m;
    int32_t n;
    int32_t* preds;
    double* confs;
    std::size_t cap;
};

// The plain data line that fills results files: integers of up to nine digits without sign
// or prefix, "?" for a prediction, confidences of digits with at most one point, fields apart
// by blank-like bytes and no field after the last confidence. Its readers, ShortLine and
// PlainLine, return false for any other line and for a value outside the limits, the slot
// then in any state: the general path reads the line again and reports what is wrong, so
// every error stays its own.

// A short line ends within the 64 bytes classified at once. Every field but the last takes a
// byte and a blank, the last a byte and the line's end, so it holds 32 fields at most: the
// identifier, the class and 30 predictions, or the predictions and confidences of 15 models.
constexpr std::size_t kShortBytes = 64;
constexpr std::size_t kShortModels = kShortBytes / 2 - 2;
constexpr std::size_t kShortModelsWithConfidences = kShortModels / 2;
// EightDigits reads 8 bytes from a field's start, which lies within the 64.
constexpr std::ptrdiff_t kShortReadable = kShortBytes + 8;

// The line that starts at p when it ends at CR or LF within 64 bytes, its fields found from
// the classes of all its bytes at once, so that no field waits for the one before it to be
// scanned. Integers of up to eight digits, and up to eight digits on either side of a decimal
// point, the confidences converted by `decimals`. `size` is the line's size when it ends within
// the 64 bytes, else 0.
bool ShortLine(const char* p, const txt::LineMasks& c, txt::DecimalsFn decimals, const RecordSlot& t,
               std::size_t& size, int32_t& id, int32_t& exp) {
    size = 0;
    if (c.end == 0) return false;
    const int len = LowestSet(c.end);
    size = static_cast<std::size_t>(len);
    const uint64_t inLine = (uint64_t{1} << len) - 1; // len < 64
    const uint64_t text = ~c.blank & inLine;
    const uint64_t dot = c.dot & inLine, quest = c.quest & inLine;
    uint64_t starts = text & ~(text << 1);
    uint64_t lasts = text & ~(text >> 1); // the last byte of each field
    // "?" only as a whole field; which fields may hold it is checked below.
    if ((text & ~(c.digit | dot | quest)) != 0 || (quest & ~(starts & lasts)) != 0) return false;
    int s = 0, e = 0;
    const auto field = [&starts, &lasts, &s, &e] {
        if (starts == 0) return false;
        s = LowestSet(starts);
        e = LowestSet(lasts) + 1;
        starts &= starts - 1;
        lasts &= lasts - 1;
        return true;
    };
    // A one-byte field is read as its code less '0' without a test: digits and "?" are the
    // only one-byte fields left, and "?" gives 15, which no digit does.
    constexpr uint32_t kQuestion = '?' - '0';
    const auto integer = [p, &s, &e](uint32_t& v) {
        if (e - s == 1) {
            v = static_cast<uint32_t>(static_cast<unsigned char>(p[s])) - '0';
            return true;
        }
        if (e - s > 8) return false;
        v = static_cast<uint32_t>(numbers::EightDigits(p + s, e - s));
        return true;
    };
    uint32_t v;
    if (!field() || !integer(v)) return false;
    id = static_cast<int32_t>(v);
    if (!field() || !integer(v) || (quest & ((uint64_t{1} << e) - 1)) != 0) return false;
    exp = static_cast<int32_t>(v);
    const auto no = static_cast<uint32_t>(t.n);
    bool bad = v >= no;
    const std::size_t m = t.m;
    if (m > kShortModels) return false;
    int32_t preds[kShortModels];
    for (std::size_t j = 0; j < m; ++j) {
        if (!field() || !integer(v)) return false;
        v = e - s == 1 && v == kQuestion ? no : v;
        bad |= v > no;
        preds[j] = static_cast<int32_t>(v);
    }
    // Points only in confidences, "?" only in predictions.
    const uint64_t before = starts != 0 ? (uint64_t{1} << LowestSet(starts)) - 1 : ~uint64_t{0};
    if (bad || (dot & before) != 0 || (quest & ~before) != 0) return false;
    if (starts == 0) {
        for (std::size_t j = 0; j < m; ++j) {
            t.preds[j * t.cap] = preds[j];
            t.confs[j * t.cap] = preds[j] == t.n ? 0.0 : 1.0;
        }
        return true;
    }
    if (m > kShortModelsWithConfidences) return false;
    uint64_t mantissas[kShortModelsWithConfidences];
    int fractions[kShortModelsWithConfidences];
    for (std::size_t j = 0; j < m; ++j) {
        if (!field()) return false;
        const uint64_t point = dot & ((uint64_t{2} << (e - 1)) - (uint64_t{1} << s));
        const int at = point != 0 ? LowestSet(point) : e;
        const int whole = at - s, fraction = point != 0 ? e - at - 1 : 0;
        if ((point & (point - 1)) != 0 || whole + fraction == 0 || whole > 8 || fraction > 8) return false;
        const uint64_t w = whole == 1  ? static_cast<uint64_t>(static_cast<unsigned char>(p[s]) - '0')
                           : whole > 0 ? numbers::EightDigits(p + s, whole)
                                       : 0;
        const uint64_t f = fraction > 0 ? numbers::EightDigits(p + at + 1, fraction) : 0;
        mantissas[j] = w * numbers::kTenTo[fraction] + f;
        fractions[j] = fraction;
    }
    if (starts != 0) return false; // fields after the confidences
    // Every field sound: the conversions, independent of each other.
    double values[kShortModelsWithConfidences];
    decimals(mantissas, fractions, values, m);
    for (std::size_t j = 0; j < m; ++j) {
        t.preds[j * t.cap] = preds[j];
        t.confs[j * t.cap] = preds[j] == t.n ? 0.0 : values[j];
    }
    return true;
}

// A plain data line read in one walk over its bytes, for a line that ShortLine does not take.
class PlainLine {
  public:
    // `readEnd`: the end of the buffer that holds the line.
    PlainLine(std::string_view line, const char* readEnd)
        : p_(Bytes(line.data())), e_(p_ + line.size()), readEnd_(Bytes(readEnd)) {}

    bool Read(const RecordSlot& t, int32_t& id, int32_t& exp) {
        const std::size_t m = t.m, cap = t.cap;
        const int32_t n = t.n;
        int32_t* const preds = t.preds;
        double* const confs = t.confs;
        uint32_t v;
        if (!Next() || !Integer(v)) return false;
        id = static_cast<int32_t>(v);
        if (!Next() || !Integer(v) || v >= static_cast<uint32_t>(n)) return false;
        exp = static_cast<int32_t>(v);
        const auto no = static_cast<uint32_t>(n);
        for (std::size_t j = 0; j < m; ++j) {
            if (!Next()) return false;
            if (*p_ == '?') {
                ++p_;
                if (!Ended()) return false;
                v = no;
            } else if (!Integer(v) || v > no) {
                return false;
            }
            preds[j * cap] = static_cast<int32_t>(v);
        }
        if (!Next()) {
            // No confidences: every one is 1.0.
            for (std::size_t j = 0; j < m; ++j)
                confs[j * cap] = preds[j * cap] == n ? 0.0 : 1.0;
            return true;
        }
        for (std::size_t j = 0; j < m; ++j) {
            // Fewer confidences than models make the line one without them: the general path.
            double c;
            if ((j > 0 && !Next()) || !Decimal(c)) return false;
            confs[j * cap] = preds[j * cap] == n ? 0.0 : c;
        }
        return !Next();
    }

  private:
    static const unsigned char* Bytes(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
    static const char* Chars(const unsigned char* p) { return reinterpret_cast<const char*>(p); }

    // Skips blank-like bytes; false at the line's end.
    bool Next() {
        while (p_ < e_ && *p_ <= 32)
            ++p_;
        return p_ < e_;
    }
    // True when the field ended at a blank-like byte or the line's end.
    bool Ended() const { return p_ == e_ || *p_ <= 32; }

    // One to nine decimal digits, which always fit in 32 bits.
    bool Integer(uint32_t& v) {
        const unsigned char* const start = p_;
        uint32_t d = static_cast<uint32_t>(*p_) - '0';
        if (d > 9) return false;
        v = d;
        while (++p_ < e_ && (d = static_cast<uint32_t>(*p_) - '0') <= 9)
            v = v * 10 + d;
        return p_ - start <= 9 && Ended();
    }

    // Digits with at most one point and 1 to 19 digits: the value is what the reader's
    // own decimal conversion gives for them, the text layer's to the bit.
    bool Decimal(double& x) {
        const char* const end = numbers::ReadDecimal(Chars(p_), Chars(e_), Chars(readEnd_), x);
        if (end == nullptr) return false;
        p_ = Bytes(end);
        return Ended();
    }

    const unsigned char* p_;
    const unsigned char* const e_;
    const unsigned char* const readEnd_;
};

// The lines of the file in order. A plain data line is taken from where the line before it
// ended, found and read in the same pass over its bytes.
class TxtLines {
  public:
    explicit TxtLines(const common::TextLines& text)
        : text_(text), end_(text.Buffer().data() + text.Buffer().size()), classify_(txt::Classifier()),
          decimals_(txt::DecimalConverter()) {}

    // Line i read as a plain data line into the slot; false for any other line.
    bool ReadPlain(int64_t i, const RecordSlot& t, int32_t& id, int32_t& exp) {
        if (next_ != nullptr && end_ - next_ >= kShortReadable) {
            std::size_t size;
            if (ShortLine(next_, classify_(next_), decimals_, t, size, id, exp)) {
                next_ = NextLineStart(next_ + size, end_);
                return true;
            }
        }
        return PlainLine(Line(i), end_).Read(t, id, exp);
    }

    // The first `most` fields of line i. Returns the end of the buffer they lie in, nullptr
    // when they were quoted and lie elsewhere.
    const char* Split(int64_t i, std::size_t most, Fields& f) {
        return SplitLine(Line(i), most, end_, classify_, f, quoted_) ? nullptr : end_;
    }

    // The bytes from the start of line i to the end of the file.
    std::size_t BytesFrom(int64_t i) const { return static_cast<std::size_t>(end_ - text_.LineAt(i).data()); }

  private:
    std::string_view Line(int64_t i) {
        const std::string_view line = text_.LineAt(i);
        next_ = NextLineStart(line.data() + line.size(), end_);
        return line;
    }

    const common::TextLines& text_;
    const char* const end_;
    // The kernels, chosen once for the whole file.
    const txt::ClassifyFn classify_;
    const txt::DecimalsFn decimals_;
    const char* next_ = nullptr; // where the line after the last one read starts, when known
    std::vector<std::string> quoted_;
};

// What the keyword lines have declared so far.
struct Declared {
    bool classes = false, predictions = false, data = false;
    // The cell matrix is made once, for the class count in force at the first data line:
    // a class count may no longer change after it.
    bool matrixDue = false;
};

// A keyword line into the table, `f` holding its first two fields at least; false for any
// other line.
bool ReadKeywordLine(TClsTbl& t, std::string_view line, const Fields& f, int64_t lineNo, Declared& d) {
    const std::string_view key = Field(f, 0);
    // The count of a "#Classes" or "#Predictions" line: 1 to max, and only before the data.
    const auto count = [&](const char* what, int32_t max) {
        const int32_t n = common::StrToInt(Field(f, 1));
        if (d.data) ThrowLine(lineNo, "\"" + std::string(key) + "\" after the first data line");
        if (n < 1 || n > max)
            ThrowLine(lineNo,
                      std::string(what) + " count " + common::IntToStr(n) + " is outside " + Range(1, max));
        return n;
    };
    if (key == "#SDF") {
        t.FSDFFlenme = std::string(Field(f, 1));
    } else if (key == "#Classes") {
        t.FNCls = count("class", MAXCLS);
        d.classes = true;
        d.matrixDue = true;
    } else if (key == "#Predictions") {
        const int32_t m = count("model", MAXPRED);
        t.FNPred = m;
        t.SetLengthWeight(m);
        d.predictions = true;
    } else if (key == "#Weights") {
        // A weight without a model is reported after every value converted, so a bad value
        // comes first. The values are taken one at a time: a line may hold millions.
        common::FieldCursor values(line, ' ');
        std::string_view v;
        values.Next(v); // the keyword
        std::size_t beyond = 0;
        std::string w;
        for (std::size_t k = 1; values.Next(v); ++k) {
            const double x = common::StrToFloat(v);
            if (k - 1 < t.FWeights.size()) {
                t.FWeights[k - 1] = x;
            } else if (beyond == 0) {
                beyond = k;
                w = common::FieldText(v);
            }
        }
        if (beyond != 0) {
            if (!d.predictions) ThrowLine(lineNo, "weight " + w + " before \"#Predictions\"");
            ThrowLine(lineNo, "weight " + w + " for model " + common::IntToStr(int64_t(beyond - 1)) +
                                  ", beyond the " + common::IntToStr(t.FNPred) + " models");
        }
    } else {
        return false;
    }
    return true;
}

// Any data line into the slot; its fields lie in a buffer that ends at bufferEnd, or elsewhere
// (nullptr). The limits are checked only after the whole line is converted, so the format's
// own errors stay first.
void ReadDataLine(const Fields& f, const char* bufferEnd, const RecordSlot& t, const Declared& d,
                  int64_t lineNo, int32_t& id, int32_t& exp) {
    const std::size_t m = t.m, cap = t.cap;
    const int32_t n = t.n;
    id = detail::ParseInt(Field(f, 0));
    exp = detail::ParseInt(Field(f, 1));
    for (std::size_t j = 0; j < m; ++j) {
        const std::string_view p = Field(f, 2 + j);
        t.preds[j * cap] = p == "?" ? n : detail::ParseInt(p);
    }
    for (std::size_t j = 0; j < m; ++j) {
        if (f.size() < 2 + 2 * m)
            t.confs[j * cap] = 1.0;
        else
            t.confs[j * cap] = bufferEnd != nullptr ? detail::ParseFloat(f[2 + m + j], bufferEnd)
                                                    : detail::ParseFloat(f[2 + m + j]);
    }
    if (!d.classes) ThrowLine(lineNo, "data line before \"#Classes\"");
    if (exp < 0 || exp >= n)
        ThrowLine(lineNo, "experimental class " + common::IntToStr(exp) + " is outside " + Range(0, n - 1));
    // The class count itself stands for "no prediction".
    for (std::size_t j = 0; j < m; ++j) {
        const int32_t v = t.preds[j * cap];
        if (v < 0 || v > n)
            ThrowLine(lineNo, "predicted class " + common::IntToStr(v) + " is outside " + Range(0, n));
    }
    for (std::size_t j = 0; j < m; ++j)
        if (t.preds[j * cap] == n) t.confs[j * cap] = 0.0;
}

} // namespace

void TClsTbl::ReadTxt(const std::string& Nme) {
    Clear();
    common::TextLines text;
    text.LoadFromFile(Nme);
    FSDFFlenme = detail::DefaultSDPath(Nme);
    TxtLines lines(text);
    Declared declared;
    Fields f;
    const auto slot = [this] {
        return RecordSlot{static_cast<std::size_t>(FNPred), FNCls, PredsOf(FCount), ConfsOf(FCount), FCap};
    };
    const int64_t count = text.Count();
    for (int64_t i = 0; i < count; ++i) {
        int32_t id, exp;
        // Past the first record the model and class counts stay as they are: a plain line
        // goes straight into the room reserved.
        if (declared.data && FCount < FCap && lines.ReadPlain(i, slot(), id, exp)) {
            Append(id, 0, exp);
            continue;
        }
        // A data line uses its first 2 + 2m fields, a keyword line its first two (the
        // weights are taken apart again): a line of millions of fields keeps a few.
        const std::size_t m = static_cast<std::size_t>(FNPred);
        const char* const bufferEnd = lines.Split(i, 2 + 2 * m, f);
        if (ReadKeywordLine(*this, text.LineAt(i), f, i + 1, declared)) continue;
        if (FCount == 0) {
            // "#Predictions" can no longer change: every record holds m models.
            FNPredsPer = FNConfsPer = m;
            // A record takes a line and at least 2(2 + m) - 1 bytes: its 2 + m fields take a
            // byte each and, all but the last, one more after it (a blank, or a quoted
            // field's closing quote). Room for as many as the lines and bytes left can hold,
            // unless many models would make that a large bet on lines that may be none.
            const std::size_t left = static_cast<std::size_t>(count - i);
            const std::size_t fit = lines.BytesFrom(i) / (2 * (2 + m) - 1);
            const std::size_t bet = std::max<std::size_t>(16, (std::size_t{1} << 26) / m);
            Reserve(std::max<std::size_t>(1, std::min({left, fit, bet})));
        } else if (FCount == FCap) {
            Reserve(FCount + 1);
        }
        // The new record is written in place and counted only once its line is sound.
        ReadDataLine(f, bufferEnd, slot(), declared, i + 1, id, exp);
        declared.data = true;
        if (declared.matrixDue) {
            SetLngthClsPrds();
            declared.matrixDue = false;
        }
        Append(id, 0, exp);
    }
    text.Clear();
    if (declared.matrixDue) SetLngthClsPrds();
    SortOn(0);
    FillClsPrds();
}

} // namespace results
