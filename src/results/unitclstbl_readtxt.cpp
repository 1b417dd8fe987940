// The reader of the system's own TXT results file.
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

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

    for (int64_t i = 0; i < count; ++i) {
        const int64_t lineNo = i + 1;
        SplitLine(lines.LineAt(i), bufferEnd, f, quoted);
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
