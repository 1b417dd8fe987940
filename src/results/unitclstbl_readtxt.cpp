// The reader of the system's own TXT results file.
#include "cpu.h"
#include "errors.h"
#include "numtext.h"
#include "stringlist.h"
#include "textfile.h"
#include "unitclstbl.h"
#include "unitclstbl_numbers.h"
#include "unitclstbl_read.h"

#include <algorithm>
#include <bit>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace results {
namespace {

namespace numbers = detail::numbers;

using Fields = std::vector<std::string_view>;

std::string_view Field(const Fields& f, std::size_t i) {
    if (i >= f.size()) common::ThrowStringListIndex(static_cast<int64_t>(i));
    return f[i];
}

std::string Range(int32_t lo, int32_t hi) {
    return common::IntToStr(lo) + ".." + common::IntToStr(hi);
}

// Bits of the blank-like bytes (codes 0..32) and of the double quotes among the 16 bytes at p;
// bits at and beyond `valid` count as blank.
struct BlockBits {
    uint32_t Blank, Quote;
};
inline BlockBits Block(const char* p, std::size_t valid, bool wholeBlockReadable) {
    uint32_t blank = 0, quote = 0;
#ifdef __SSE2__
    if (wholeBlockReadable) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i space = _mm_set1_epi8(32);
        blank = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(x, space), space)));
        quote = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('"'))));
    } else
#endif
    {
        const std::size_t n = valid < 16 ? valid : 16;
        for (std::size_t i = 0; i < n; ++i) {
            blank |= static_cast<uint32_t>(common::IsBlankLike(p[i])) << i;
            quote |= static_cast<uint32_t>(p[i] == '"') << i;
        }
    }
    if (valid < 16) {
        const uint32_t inside = (1u << valid) - 1;
        blank |= ~inside & 0xFFFF;
        quote &= inside;
    }
    return {blank, quote};
}

// The fields of a line split at blanks, as views into the line; `end` is the end of the
// buffer that holds the line. A line with a double quote goes through the text layer's
// splitting, whose fields then live in `quoted`.
void SplitLine(std::string_view line, const char* end, Fields& f, std::vector<std::string>& quoted) {
    f.clear();
    const char* const p = line.data();
    const std::size_t len = line.size();
    uint32_t carry = 0; // the byte before the block is not blank
    const char* open = p;
    for (std::size_t off = 0; off < len; off += 16) {
        const BlockBits b = Block(p + off, len - off, end - (p + off) >= 16);
        if (b.Quote != 0) {
            f.clear();
            common::SplitFields(line, ' ', quoted);
            for (const std::string& q : quoted)
                f.emplace_back(q);
            return;
        }
        const uint32_t text = ~b.Blank & 0xFFFF;
        const uint32_t shifted = (text << 1) | carry;
        // Field starts and the blanks that end a field, in the order of the bytes.
        for (uint32_t events = (text & ~shifted) | (b.Blank & shifted & 0xFFFF); events != 0; events &= events - 1) {
            const char* at = p + off + std::countr_zero(events);
            if ((text >> std::countr_zero(events)) & 1)
                open = at;
            else
                f.emplace_back(open, static_cast<std::size_t>(at - open));
        }
        carry = text >> 15;
    }
    if (carry != 0) f.emplace_back(open, static_cast<std::size_t>(p + len - open));
}

// The plain data line that fills results files: integers of up to nine digits without sign
// or prefix, "?" for a prediction, confidences of digits with at most one point, fields apart
// by blank-like bytes and no field after the last confidence. Its readers write model j's
// values at preds[j * cap] and confs[j * cap]. They return false for any other line and for a
// value outside the limits, the slot then in any state: the general path reads the line again
// and reports what is wrong, so every error stays its own.
struct PlainTarget {
    std::size_t m;
    int32_t n;
    int32_t* preds;
    double* confs;
    std::size_t cap;
};

#ifdef __SSE2__
// Bytes of a short line read without a wait: 64 of them readable, and 8 more for the last
// field's digits.
constexpr std::ptrdiff_t kShortReadable = 72;

// The classes of 64 bytes, a bit per byte.
struct LineMasks {
    uint64_t blank = 0, digit = 0, dot = 0, quest = 0, end = 0;
};

inline LineMasks Classify(const char* p) {
    LineMasks c;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        const __m128i space = _mm_set1_epi8(32);
        const auto bits = [k](__m128i x) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(x))) << (16 * k);
        };
        c.blank |= bits(_mm_cmpeq_epi8(_mm_max_epu8(v, space), space));
        c.digit |= bits(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d));
        c.dot |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
        c.quest |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('?')));
        c.end |= bits(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    }
    return c;
}

// The line that starts at p when it ends at CR or LF within 64 bytes, its fields found from
// masks of all its bytes at once, so that no field waits for the one before it to be scanned.
// Integers of up to eight digits, and up to eight digits on either side of a decimal point.
// `size` is the line's size when it ends within the 64 bytes, else 0.
[[gnu::always_inline]] inline bool ShortLineOf(const char* p, const LineMasks& c, const PlainTarget& t,
                                               std::size_t& size, int32_t& id, int32_t& exp) {
    const uint64_t blank = c.blank, digit = c.digit, end = c.end;
    uint64_t dot = c.dot, quest = c.quest;
    size = 0;
    if (end == 0) return false;
    const int len = std::countr_zero(end);
    size = static_cast<std::size_t>(len);
    const uint64_t inLine = (uint64_t{1} << len) - 1; // len < 64
    const uint64_t text = ~blank & inLine;
    dot &= inLine;
    quest &= inLine;
    uint64_t starts = text & ~(text << 1);
    uint64_t lasts = text & ~(text >> 1); // the last byte of each field
    // "?" only as a whole field; which fields may hold it is checked below.
    if ((text & ~(digit | dot | quest)) != 0 || (quest & ~(starts & lasts)) != 0) return false;
    int s = 0, e = 0;
    const auto field = [&starts, &lasts, &s, &e] {
        if (starts == 0) return false;
        s = std::countr_zero(starts);
        e = std::countr_zero(lasts) + 1;
        starts &= starts - 1;
        lasts &= lasts - 1;
        return true;
    };
    // An integer field of digits, or "?" read as kQuestion; false beyond 8 digits.
    const auto integer = [p, &s, &e](uint32_t& v) {
        if (e - s == 1) {
            v = static_cast<uint32_t>(static_cast<unsigned char>(p[s])) - '0';
            return true;
        }
        if (e - s > 8) return false;
        v = static_cast<uint32_t>(numbers::EightDigits(p + s, e - s));
        return true;
    };
    constexpr uint32_t kQuestion = '?' - '0';
    uint32_t v;
    if (!field() || !integer(v)) return false;
    id = static_cast<int32_t>(v);
    if (!field() || !integer(v) || (quest & ((uint64_t{1} << e) - 1)) != 0) return false;
    exp = static_cast<int32_t>(v);
    const auto no = static_cast<uint32_t>(t.n);
    bool bad = v >= no;
    const std::size_t m = t.m;
    if (m > 30) return false; // more fields than 64 bytes hold
    int32_t preds[30];
    for (std::size_t j = 0; j < m; ++j) {
        if (!field() || !integer(v)) return false;
        v = e - s == 1 && v == kQuestion ? no : v;
        bad |= v > no;
        preds[j] = static_cast<int32_t>(v);
    }
    // Points only in confidences, "?" only in predictions.
    const uint64_t before = starts != 0 ? (uint64_t{1} << std::countr_zero(starts)) - 1 : ~uint64_t{0};
    if (bad || (dot & before) != 0 || (quest & ~before) != 0) return false;
    if (starts == 0) {
        for (std::size_t j = 0; j < m; ++j) {
            t.preds[j * t.cap] = preds[j];
            t.confs[j * t.cap] = preds[j] == t.n ? 0.0 : 1.0;
        }
        return true;
    }
    if (m > 15) return false;
    uint64_t mantissas[15];
    int fractions[15];
    for (std::size_t j = 0; j < m; ++j) {
        if (!field()) return false;
        const uint64_t point = dot & ((uint64_t{2} << (e - 1)) - (uint64_t{1} << s));
        const int at = point != 0 ? std::countr_zero(point) : e;
        const int whole = at - s, fraction = point != 0 ? e - at - 1 : 0;
        if ((point & (point - 1)) != 0 || whole + fraction == 0 || whole > 8 || fraction > 8) return false;
        const uint64_t w = whole == 1   ? static_cast<uint64_t>(static_cast<unsigned char>(p[s]) - '0')
                           : whole > 0 ? numbers::EightDigits(p + s, whole)
                                       : 0;
        const uint64_t f = fraction > 0 ? numbers::EightDigits(p + at + 1, fraction) : 0;
        mantissas[j] = w * numbers::kTenTo[fraction] + f;
        fractions[j] = fraction;
    }
    if (starts != 0) return false; // fields after the confidences
    // Every field sound: the conversions, independent of each other.
    double values[15];
    numbers::Decimals(mantissas, fractions, values, m);
    for (std::size_t j = 0; j < m; ++j) {
        t.preds[j * t.cap] = preds[j];
        t.confs[j * t.cap] = preds[j] == t.n ? 0.0 : values[j];
    }
    return true;
}

bool ShortLine(const char* p, const PlainTarget& t, std::size_t& size, int32_t& id, int32_t& exp) {
    return ShortLineOf(p, Classify(p), t, size, id, exp);
}

#if defined(__x86_64__)
// The same with 32-byte compares and the bit instructions, where the processor has them.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) bool
ShortLineAvx2(const char* p, const PlainTarget& t, std::size_t& size, int32_t& id, int32_t& exp) {
    LineMasks c;
    for (int k = 0; k < 2; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        const __m256i d = _mm256_sub_epi8(v, _mm256_set1_epi8('0'));
        const __m256i space = _mm256_set1_epi8(32);
        const auto bits = [k](__m256i x) __attribute__((target("avx2"))) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(x))) << (32 * k);
        };
        c.blank |= bits(_mm256_cmpeq_epi8(_mm256_max_epu8(v, space), space));
        c.digit |= bits(_mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d));
        c.dot |= bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('.')));
        c.quest |= bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('?')));
        c.end |= bits(_mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')),
                                      _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'))));
    }
    return ShortLineOf(p, c, t, size, id, exp);
}
#endif

using ShortLineFn = bool (*)(const char*, const PlainTarget&, std::size_t&, int32_t&, int32_t&);

ShortLineFn ShortLineReader() {
#if defined(__x86_64__)
    if (common::WideInstructions()) return ShortLineAvx2;
#endif
    return ShortLine;
}
#endif

// A plain data line read in one walk over its bytes, for a line that ShortLine does not take.
class PlainLine {
  public:
    // `readEnd`: the end of the buffer that holds the line.
    PlainLine(std::string_view line, const char* readEnd)
        : p_(Bytes(line.data())), e_(p_ + line.size()), readEnd_(Bytes(readEnd)) {}

    bool Read(const PlainTarget& t, int32_t& id, int32_t& exp) {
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
                if (++p_ < e_ && *p_ > 32) return false;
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
#ifdef __SSE2__
        // A field of up to 15 bytes with at most eight digits on either side of the point, its
        // bytes classified at once, when 32 bytes can be read.
        if (readEnd_ - p_ >= 32) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
            const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8('0'));
            const auto digit = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(9)), t)));
            const auto dot = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
            const int len = std::countr_zero(~(digit | dot)); // at most 16
            const uint32_t dots = dot & ((1u << len) - 1);
            const int whole = dots != 0 ? std::countr_zero(dots) : len;
            const int fraction = dots != 0 ? len - whole - 1 : 0;
            if (len < 16 && (dots & (dots - 1)) == 0 && whole + fraction > 0 && whole <= 8 && fraction <= 8) {
                const char* const at = reinterpret_cast<const char*>(p_);
                p_ += len;
                if (!Ended()) return false;
                const uint64_t w = whole > 0 ? numbers::EightDigits(at, whole) : 0;
                const uint64_t f = fraction > 0 ? numbers::EightDigits(at + whole + 1, fraction) : 0;
                x = numbers::Decimal(w * numbers::kTenTo[fraction] + f, fraction, false);
                return true;
            }
        }
#endif
        uint64_t mantissa = 0;
        int digits = 0, fraction = 0;
        bool point = false;
        for (; p_ < e_; ++p_) {
            const uint32_t d = static_cast<uint32_t>(*p_) - '0';
            if (d <= 9) {
                mantissa = mantissa * 10 + d;
                ++digits;
                fraction += point ? 1 : 0;
            } else if (*p_ == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (digits == 0 || digits > 19 || !Ended()) return false;
        x = numbers::Decimal(mantissa, fraction, false);
        return true;
    }

    const unsigned char* p_;
    const unsigned char* const e_;
    const unsigned char* const readEnd_;
};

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
    const char* const bufferEnd = lines.Buffer().data() + lines.Buffer().size();
    // A field split out of a quoted line lives elsewhere.
    const auto inBuffer = [&lines, bufferEnd](std::string_view v) {
        const auto at = reinterpret_cast<std::uintptr_t>(v.data());
        return at >= reinterpret_cast<std::uintptr_t>(lines.Buffer().data()) &&
               at <= reinterpret_cast<std::uintptr_t>(bufferEnd);
    };

    // Where the line after the last one read starts, when it is known: plain lines are taken
    // from there, each found and read in the same pass over its bytes.
    const char* next = nullptr;
#ifdef __SSE2__
    const ShortLineFn shortLine = ShortLineReader();
#endif
    const auto commit = [this](std::size_t k, int32_t id, int32_t exp) {
        FIDs[k] = id;
        FPredIDs[k] = 0;
        FExps[k] = exp;
        FOrder[k] = static_cast<uint32_t>(k);
        FCount = k + 1;
    };
    for (int64_t i = 0; i < count; ++i) {
        const int64_t lineNo = i + 1;
        // Past the first record the model and class counts stay as they are.
        const bool plainDue = dataSeen && FCount < FCap;
        const PlainTarget target{static_cast<std::size_t>(FNPred), FNCls, PredsOf(FCount), ConfsOf(FCount),
                                 FCap};
        int32_t id, exp;
#ifdef __SSE2__
        if (plainDue && next != nullptr && bufferEnd - next >= kShortReadable) {
            std::size_t size;
            if (shortLine(next, target, size, id, exp)) {
                commit(FCount, id, exp);
                // The line ends at CR LF, LF or CR (which ShortLine found in readable bytes).
                next += size + (next[size] == '\r' && next[size + 1] == '\n' ? 2 : 1);
                continue;
            }
        }
#endif
        const std::string_view line = lines.LineAt(i);
        next = line.data() + line.size(); // at the line's end: CR LF, LF, CR or the buffer's end
        if (next == bufferEnd)
            next = nullptr;
        else
            next += *next == '\r' && next + 1 < bufferEnd && next[1] == '\n' ? 2 : 1;
        if (plainDue && PlainLine(line, bufferEnd).Read(target, id, exp)) {
            commit(FCount, id, exp);
            continue;
        }
        SplitLine(line, bufferEnd, f, quoted);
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
                const std::string w = common::FieldText(f[beyond]);
                if (!predictionsSeen) ThrowLine(lineNo, "weight " + w + " before \"#Predictions\"");
                ThrowLine(lineNo, "weight " + w + " for model " + common::IntToStr(int64_t(beyond - 1)) +
                                      ", beyond the " + common::IntToStr(FNPred) + " models");
            }
        } else {
            const std::size_t m = static_cast<std::size_t>(FNPred);
            const int32_t n = FNCls;
            if (FCount == 0) {
                // "#Predictions" can no longer change: every record holds m models.
                FNPredsPer = FNConfsPer = m;
                // Every line still to come is one record at most; room for them all at once,
                // unless many models would make that a large bet on lines that may be none.
                const std::size_t lines = static_cast<std::size_t>(count - i);
                Reserve(std::min(lines, std::max<std::size_t>(16, (std::size_t{1} << 26) / m)));
            } else if (FCount == FCap) {
                Reserve(FCount + 1);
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
                    confs[j * FCap] = inBuffer(f[2 + m + j]) ? detail::ParseFloat(f[2 + m + j], bufferEnd)
                                                             : detail::ParseFloat(f[2 + m + j]);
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
