#include "unitclstbl_read.h"

#include "errors.h"
#include "filepaths.h"
#include "numtext.h"
#include "stringlist.h"

#include <bit>
#include <cmath>

namespace results::detail {

std::string DefaultSDPath(const std::string& Nme) {
    const std::string ext = common::ExtractFileExt(Nme);
    const std::string path = Nme.substr(0, Nme.size() - ext.size()) + ".sdf";
    return common::FileExists(path) ? path : std::string();
}

void ThrowLine(int64_t line, const std::string& what) {
    throw common::EConvertError("Line " + common::IntToStr(line) + ": " + what);
}

} // namespace results::detail

namespace results::detail {
namespace {

// Powers of ten that extended precision holds exactly, as the text layer divides by them.
struct PowersOfTen {
    long double v[20];
    constexpr PowersOfTen() : v() {
        long double p = 1;
        for (int i = 0; i < 20; ++i, p *= 10)
            v[i] = p;
    }
};
constexpr PowersOfTen kPow10;

constexpr double kTenToD[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// m / 10^f rounded once to a double, when that is what rounding the quotient first to
// extended precision and then to a double gives: always, unless the quotient lies within
// half an extended unit of a midpoint between two doubles, which cannot happen for f <= 3.
// Needs 0 < m < 2^53 and 1 <= f <= 7.
inline bool QuotientRoundedOnce(uint64_t m, int f, double& out) {
    const double ten = kTenToD[f];
    const double q = static_cast<double>(static_cast<int64_t>(m)) / ten;
    out = q;
    if (f <= 3) return true;
    const uint64_t bits = std::bit_cast<uint64_t>(q);
    const uint64_t e = bits >> 52; // q is positive
    // At a power of two the units below and above q differ: not handled here.
    if ((bits & ((uint64_t{1} << 52) - 1)) == 0 || e <= 53) return false;
    // q * 10^f - m, exactly: q in two halves whose products with 10^f (below 2^24) are
    // exact, and every term a multiple of q's unit with an exact sum.
    const double split = q * 134217729.0;
    const double hi = split - (split - q);
    const double lo = q - hi;
    const double r = (hi * ten - static_cast<double>(static_cast<int64_t>(m))) + lo * ten;
    // The quotient lies |r| / 10^f from q; the midpoint lies half a unit from q.
    const double half = std::bit_cast<double>((e - 53) << 52) * ten; // a unit of q, times 10^f / 2
    return std::fabs(half - std::fabs(r)) > half * (1.0 / 2048);
}

} // namespace

int32_t ParseInt(std::string_view s) {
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
    const std::size_t n = s.size();
    std::size_t p = n > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (; p < n; ++p) {
        const char c = s[p];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
            fraction += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (p != n || digits == 0 || digits > 19) return common::StrToFloat(s);
    double once;
    if (fraction > 0 && fraction <= 7 && mantissa != 0 && mantissa < (uint64_t{1} << 53) &&
        QuotientRoundedOnce(mantissa, fraction, once))
        return s[0] == '-' ? -once : once;
    long double v = static_cast<long double>(mantissa);
    if (v != 0 && fraction > 0) v /= kPow10.v[fraction];
    const double d = static_cast<double>(v);
    return s[0] == '-' ? -d : d;
}

} // namespace results::detail
