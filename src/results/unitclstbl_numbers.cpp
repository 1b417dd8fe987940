#include "unitclstbl_numbers.h"

#include "numtext.h"
#include "txtline_kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace results::detail {
namespace numbers {
namespace {

// m / 10^f rounded once to a double, when that is what rounding the quotient first to
// extended precision and then to a double gives: always, unless the quotient lies within
// half an extended unit of a midpoint between two doubles.
// Needs 0 < m < 2^53 and 1 <= f <= 7.
bool QuotientRoundedOnce(uint64_t m, int f, double& out) {
    const double ten = kTenToD[f];
    const double q = static_cast<double>(static_cast<int64_t>(m)) / ten;
    out = q;
    const uint64_t bits = std::bit_cast<uint64_t>(q);
    const uint64_t e = bits >> 52; // q is positive
    // At a power of two the units below and above q differ: not handled here.
    if ((bits & ((uint64_t{1} << 52) - 1)) == 0 || e <= 53) return false;
    // q * 10^f - m, exactly: q in two halves whose products with 10^f (below 2^24) are
    // exact, and every term a multiple of q's unit with an exact sum.
    const double split = q * kSplitter;
    const double hi = split - (split - q);
    const double lo = q - hi;
    const double r = (hi * ten - static_cast<double>(static_cast<int64_t>(m))) + lo * ten;
    // The quotient lies |r| / 10^f from q; the midpoint lies half a unit from q.
    const double half = std::bit_cast<double>((e - 53) << 52) * ten; // a unit of q, times 10^f / 2
    return std::fabs(half - std::fabs(r)) > half * kExtendedPerDouble;
}

// Digits with at most one point from p on, up to the first other byte or e.
struct Digits {
    uint64_t mantissa = 0; // the digits as one number, wrapped beyond 19 of them
    int count = 0, fraction = 0;
    const char* end;
};
Digits ScanDigits(const char* p, const char* e) {
    Digits d;
    bool point = false;
    for (; p < e; ++p) {
        const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
        if (v <= 9) {
            d.mantissa = d.mantissa * 10 + v;
            ++d.count;
            d.fraction += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    d.end = p;
    return d;
}

// ReadDecimal for a field of at most 15 bytes with at most eight digits on either side of the
// point, its 16 bytes classified at once; nullptr for any other.
const char* ShortDecimal(const char* p, double& x) {
    const txt::NumberMasks c = txt::NumberBytes(p);
    const int len = std::countr_zero(~(c.digit | c.dot)); // at most 16
    const uint32_t dots = c.dot & ((1u << len) - 1);
    const int whole = dots != 0 ? std::countr_zero(dots) : len;
    const int fraction = dots != 0 ? len - whole - 1 : 0;
    if (len == 16 || (dots & (dots - 1)) != 0 || whole + fraction == 0 || whole > 8 || fraction > 8)
        return nullptr;
    const uint64_t w = whole > 0 ? EightDigits(p, whole) : 0;
    const uint64_t f = fraction > 0 ? EightDigits(p + whole + 1, fraction) : 0;
    x = Decimal(w * kTenTo[fraction] + f, fraction, false);
    return p + len;
}

} // namespace

double Decimal(uint64_t mantissa, int fraction, bool negative) {
    double once;
    if (fraction > 0 && fraction <= 7 && mantissa != 0 && mantissa < (uint64_t{1} << 53) &&
        QuotientRoundedOnce(mantissa, fraction, once))
        return negative ? -once : once;
    long double v = static_cast<long double>(mantissa);
    if (v != 0 && fraction > 0) v /= common::kPowersOfTen[fraction];
    const double d = static_cast<double>(v);
    return negative ? -d : d;
}

const char* ReadDecimal(const char* p, const char* e, const char* readableEnd, double& x) {
    // ShortDecimal classifies 16 bytes, and reads 8 from the fraction's start, at most 9 bytes
    // in. A field that reaches the line's end stops at its CR or LF.
    constexpr std::ptrdiff_t kShortDecimalReads = std::max(16, 9 + 8);
    if (readableEnd - p >= kShortDecimalReads) {
        if (const char* end = ShortDecimal(p, x); end != nullptr && end <= e) return end;
    }
    const Digits d = ScanDigits(p, e);
    if (d.count == 0 || d.count > 19) return nullptr;
    x = Decimal(d.mantissa, d.fraction, false);
    return d.end;
}

} // namespace numbers

int32_t ParseInt(std::string_view s) {
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '9') return s[0] - '0';
    const std::size_t n = s.size();
    const std::size_t b = n > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // Up to nine digits always fit in 32 bits.
    if (n > b && n - b <= 9) {
        int32_t v = 0;
        std::size_t p = b;
        for (; p < n && s[p] >= '0' && s[p] <= '9'; ++p)
            v = v * 10 + (s[p] - '0');
        if (p == n) return s[0] == '-' ? -v : v;
    }
    return common::StrToInt(s);
}

double ParseFloat(std::string_view s) {
    // Digits with one optional point and at most 19 digits: the text layer gathers them
    // exactly in extended precision and divides once by an exact power of ten; so does this.
    const char* const e = s.data() + s.size();
    const bool sign = !s.empty() && (s[0] == '-' || s[0] == '+');
    const numbers::Digits d = numbers::ScanDigits(s.data() + (sign ? 1 : 0), e);
    if (d.end != e || d.count == 0 || d.count > 19) return common::StrToFloat(s);
    return numbers::Decimal(d.mantissa, d.fraction, s[0] == '-');
}

double ParseFloat(std::string_view s, const char* readableEnd) {
    const char* const e = s.data() + s.size();
    double x;
    if (!s.empty() && numbers::ReadDecimal(s.data(), e, readableEnd, x) == e) return x;
    return ParseFloat(s);
}

} // namespace results::detail
