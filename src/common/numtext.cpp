#include "numtext.h"

#include "errors.h"
#include "stringlist.h"
#include "tenpowers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace common {
namespace {

constexpr std::size_t kMaxNumberText = 255;

long double Pow10(int n) {
    return n >= 0 && n < 28 ? kPowersOfTen[n] : std::pow(10.0L, static_cast<long double>(n));
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The common integer scanner; positions are 0-based here and reported 1-based.
int ScanInteger(std::string_view s, bool allowMinus, bool& negative, uint64_t& magnitude, int& base) {
    negative = false;
    magnitude = 0;
    base = 10;
    if (s.size() > kMaxNumberText) return 256;
    const std::size_t n = s.size();
    std::size_t p = 0;
    while (p < n && (s[p] == ' ' || s[p] == '\t')) ++p;
    if (p < n && (s[p] == '+' || s[p] == '-')) {
        if (s[p] == '-') {
            if (!allowMinus) return static_cast<int>(p) + 1;
            negative = true;
        }
        ++p;
    }
    if (p < n) {
        const char c = s[p];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++p;
        } else if (c == '0' && p + 1 < n && (s[p + 1] == 'x' || s[p + 1] == 'X')) {
            base = 16;
            p += 2;
        } else if (c == '%') {
            base = 2;
            ++p;
        } else if (c == '&') {
            base = 8;
            ++p;
        }
    }
    if (p >= n) return static_cast<int>(n) + 1; // no digit
    // Base 10 stays inside the signed range (one more for a negative value); others use all 64 bits.
    const uint64_t limit = base == 10 ? (negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1)
                                      : std::numeric_limits<uint64_t>::max();
    // magnitude * base + d must stay within limit = q * base + r: one division per number, not per digit.
    const uint64_t b = static_cast<uint64_t>(base);
    const uint64_t q = limit / b, r = limit % b;
    for (; p < n; ++p) {
        const int d = DigitValue(s[p]);
        if (d >= base) return static_cast<int>(p) + 1;
        const uint64_t ud = static_cast<uint64_t>(d);
        if (magnitude > q || (magnitude == q && ud > r)) return static_cast<int>(p) + 1;
        magnitude = magnitude * b + ud;
    }
    return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

int ValInt(std::string_view s, int64_t& n) {
    bool negative;
    uint64_t magnitude;
    int base;
    const int code = ScanInteger(s, true, negative, magnitude, base);
    if (code != 0) {
        n = 0;
        return code;
    }
    // Two's complement of the 64-bit pattern; well defined for every magnitude.
    const uint64_t bits = negative ? uint64_t{0} - magnitude : magnitude;
    n = static_cast<int64_t>(bits);
    return 0;
}

int ValUInt(std::string_view s, uint64_t& n) {
    bool negative;
    int base;
    const int code = ScanInteger(s, false, negative, n, base);
    if (code != 0) n = 0;
    return code;
}

int ValFloat(std::string_view s, double& x) {
    x = 0.0;
    if (s.size() > kMaxNumberText) return 256;
    const std::size_t n = s.size();
    std::size_t p = 0;
    while (p < n && (s[p] == ' ' || s[p] == '\t')) ++p;
    bool negative = false;
    if (p < n && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
    long double mantissa = 0;
    int digits = 0, fraction = 0;
    while (p < n && IsDigit(s[p])) {
        mantissa = mantissa * 10 + (s[p++] - '0');
        ++digits;
    }
    if (p < n && s[p] == '.') {
        ++p;
        while (p < n && IsDigit(s[p])) {
            mantissa = mantissa * 10 + (s[p++] - '0');
            ++digits;
            ++fraction;
        }
    }
    if (digits == 0) return static_cast<int>(p < n ? p : n) + 1;
    int exponent = 0;
    if (p < n && (s[p] == 'e' || s[p] == 'E')) {
        ++p;
        bool expNegative = false;
        if (p < n && (s[p] == '+' || s[p] == '-')) expNegative = s[p++] == '-';
        if (p >= n) return static_cast<int>(n) + 1;
        if (!IsDigit(s[p])) return static_cast<int>(p) + 1;
        while (p < n && IsDigit(s[p])) {
            if (exponent < 100000) exponent = exponent * 10 + (s[p] - '0');
            ++p;
        }
        if (expNegative) exponent = -exponent;
    }
    if (p < n) return static_cast<int>(p) + 1;
    long double v = mantissa;
    if (v != 0) { // zero stays zero whatever its exponent (0 times an overflowed power is NaN)
        if (fraction > 0) v /= Pow10(fraction);
        if (exponent > 0) v *= Pow10(exponent);
        if (exponent < 0) v /= Pow10(-exponent);
    }
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) return static_cast<int>(n) + 1;
    x = negative ? -d : d;
    return 0;
}

int32_t StrToInt(std::string_view s) {
    int64_t v;
    if (ValInt(s, v) != 0 || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        throw EConvertError(InvalidIntegerMessage(s));
    return static_cast<int32_t>(v);
}

double StrToFloat(std::string_view s) {
    double x;
    if (ValFloat(TrimView(s), x) != 0) throw EConvertError(InvalidFloatMessage(s));
    return x;
}

std::string IntToStr(int64_t n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

std::string FloatToStr(double x) { return FloatToStrF(x, 15, 0); }

namespace {

// Zeros between the point and the first non-zero digit of a value below 1.
int LeadingZeros(long double a) {
    if (a >= 1 || a <= 0) return 0;
    int z = 0;
    while (z < 27 && a * kPowersOfTen[z + 1] < 1) ++z;
    if (z == 27) z = -static_cast<int>(std::floor(std::log10(a))) - 1;
    return z;
}

// Digits before the point of a value of at least 1 (0 below 1).
int IntegerDigits(long double v) {
    int k = 0;
    while (k < 27 && v >= kPowersOfTen[k]) ++k;
    if (k == 27) k = static_cast<int>(std::floor(std::log10(v))) + 1;
    return k;
}

std::string ToChars(long double v, std::chars_format fmt, int precision) {
    char buf[6000];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    return std::string(buf, r.ptr);
}

using U128 = unsigned __int128;

// 5^0 .. 5^27, the powers of five below 2^63.
struct PowersOfFive {
    uint64_t v[28];
    constexpr PowersOfFive() : v() {
        uint64_t p = 1;
        for (int i = 0; i < 28; ++i, p *= 5) v[i] = p;
    }
};
constexpr PowersOfFive kPow5;

// v * 10^s on the exact binary value of v: its whole part, and whether the rest is a half or
// more, which rounds up (away from zero). This is the one rounding of the number text.
struct Scaled {
    uint64_t whole = 0;
    bool up = false;
};

// v = m * 2^k exactly for a finite v > 0; returns m. Reads the extended format's 64-bit
// mantissa directly: frexp and ldexp on long double are library calls on the hot path.
uint64_t Mantissa(long double v, int& k) {
    constexpr bool x87 =
        std::numeric_limits<long double>::digits == 64 && std::endian::native == std::endian::little;
    if constexpr (x87) {
        uint64_t m; // bytes 0-7, then 15 bits of exponent and the sign
        uint16_t signExp;
        std::memcpy(&m, &v, sizeof m);
        std::memcpy(&signExp, reinterpret_cast<const unsigned char*>(&v) + sizeof m, sizeof signExp);
        const int biased = signExp & 0x7fff;
        k = (biased == 0 ? 1 : biased) - 16383 - 63;
        return m;
    } else {
        int e2;
        const long double f = std::frexp(v, &e2); // v = f * 2^e2, 0.5 <= f < 1
        k = e2 - 64;
        return static_cast<uint64_t>(std::ldexp(f, 64));
    }
}

// False when s lies beyond +-27 or the whole part needs 64 bits or more. Beyond +-27 no value
// of at most 15 digits lies exactly on a half: v * 10^s = q + 1/2 needs 5^|s| to divide v's
// 64-bit mantissa (s < 0) or 2q + 1 (s > 0), and 5^28 exceeds both.
bool ScaleExact(long double v, int s, Scaled& r) {
    r = Scaled{};
    if (v == 0) return true;
    if (s < -27 || s > 27) return false;
    int k;
    const U128 m = Mantissa(v, k);
    const int e = k + s; // v * 10^s = m * 5^s * 2^e
    U128 q;
    if (s >= 0) {
        const U128 num = m * kPow5.v[s]; // below 2^127
        if (e >= 0) {
            if (e > 63 || (num >> (64 - e)) != 0) return false;
            r.whole = static_cast<uint64_t>(num << e);
            return true;
        }
        if (e <= -128) return true; // below a half
        const int sh = -e;
        const U128 rem = num & ((U128{1} << sh) - 1);
        q = num >> sh;
        r.up = rem >= (U128{1} << (sh - 1));
    } else {
        U128 num = m, den = kPow5.v[-s]; // v * 10^s = m * 2^e / 5^-s
        if (e >= 0) {
            if (e > 63) return false;
            num <<= e;
        } else {
            if (e < -64) return true; // below a half
            den <<= -e;
        }
        q = num / den;
        const U128 rem = num % den;
        r.up = rem >= den - rem;
    }
    if ((q >> 64) != 0) return false;
    r.whole = static_cast<uint64_t>(q);
    return true;
}

// The fixed text with exactly p decimals ("-" in front when negative) into buf; returns its length.
std::size_t FixedText(long double v, int intDigits, int decimals, int p, bool negative, char* buf) {
    char* out = buf;
    if (negative) *out++ = '-';
    if (intDigits > 18) {
        const std::string t = ToChars(v, std::chars_format::fixed, 0);
        std::copy(t.begin(), t.end(), out);
        out += t.size();
        *out++ = '.';
        std::fill_n(out, p, '0');
        return static_cast<std::size_t>(out + p - buf);
    }
    Scaled r; // v < 10^18 with at most 15 decimals always fits
    ScaleExact(v, decimals, r);
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, r.whole + (r.up ? 1 : 0)).ptr;
    const int len = static_cast<int>(end - digits);
    const int whole = len - decimals; // digits before the point, if any
    if (whole > 0) {
        out = std::copy(digits, digits + whole, out);
    } else {
        *out++ = '0';
    }
    *out++ = '.';
    if (whole < 0) out = std::fill_n(out, -whole, '0');
    out = std::copy(digits + std::max(whole, 0), end, out);
    out = std::fill_n(out, p - decimals, '0');
    return static_cast<std::size_t>(out - buf);
}

// The exponent form of v with p significant digits and at least d exponent digits.
std::string ExponentText(long double v, int p, int d, bool negative) {
    // The exponent from the digit counts may be one off next to a power of ten; the whole
    // part of the scaled value tells.
    const uint64_t low = kPow5.v[p - 1] << (p - 1), high = kPow5.v[p] << p; // 10^(p-1), 10^p
    int exponent = v >= 1 ? IntegerDigits(v) - 1 : -LeadingZeros(v) - 1;
    Scaled r;
    bool exact = ScaleExact(v, p - 1 - exponent, r);
    if (exact && (r.whole < low || r.whole >= high)) {
        exponent += r.whole < low ? -1 : 1;
        exact = ScaleExact(v, p - 1 - exponent, r);
    }
    exact = exact && r.whole >= low && r.whole < high;

    std::string mant;
    if (exact) {
        uint64_t q = r.whole + (r.up ? 1 : 0);
        if (q == high) { // 9.99..95 and up
            q = low;
            ++exponent;
        }
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, q).ptr;
        mant.assign(1, digits[0]);
        if (p > 1) mant.append(1, '.').append(digits + 1, end);
    } else {
        // Far from the digits' range nothing lies on a half, so nearest-even rounding agrees.
        const std::string sci = ToChars(v, std::chars_format::scientific, p - 1);
        const std::size_t e = sci.find('e');
        mant = sci.substr(0, e);
        exponent = std::stoi(sci.substr(e + 1));
    }
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    std::string expDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(expDigits.size()) < d)
        expDigits.insert(0, static_cast<std::size_t>(d) - expDigits.size(), '0');
    return (negative ? "-" : "") + mant + "E" + (exponent < 0 ? "-" : "") + expDigits;
}

} // namespace

std::string FloatToStrF(double x, int p, int d) {
    if (std::isnan(x)) return "Nan";
    if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
    if (p < 1) p = 1;
    if (p > 15) p = 15;
    if (d < 0) d = 0;
    const bool negative = x < 0;
    const long double a = std::fabs(static_cast<long double>(x));
    // A small nudge so that decimals written as halves round up, as the format always did: the
    // double's epsilon (2^-52) written to 11 digits, a tenth of it for every zero between the
    // point and the first digit. The texts depend on this very value, not on the epsilon.
    constexpr long double kNudge = 2.2204460493E-16L;
    static_assert(kNudge - std::numeric_limits<double>::epsilon() < 1e-26L &&
                  std::numeric_limits<double>::epsilon() - kNudge < 1e-26L);
    const bool whole = a == std::floor(a);
    const long double v = whole ? a : a + kNudge / Pow10(LeadingZeros(a));

    // Fixed text: p decimals, but no more than keep 15 significant digits.
    const int intDigits = IntegerDigits(v);
    const int decimals = std::max(0, std::min(p, 15 - intDigits));
    char fixed[400]; // a double has at most 309 digits before the point
    std::size_t size = FixedText(v, intDigits, decimals, p, negative, fixed);
    const std::size_t dot = static_cast<std::size_t>(std::find(fixed, fixed + size, '.') - fixed) + 1; // 1-based

    if ((x != 0 && std::fabs(x) < 0.00001) || dot > static_cast<std::size_t>(p) + 1) {
        return ExponentText(v, p, d, negative);
    }

    const std::size_t q = static_cast<std::size_t>(p) + (negative ? 1 : 0);
    if (size > q + 1 && dot < q + 1) size = q + 1;
    while (fixed[size - 1] == '0')
        --size;
    if (fixed[size - 1] == '.') --size;
    return std::string(fixed, size);
}

int64_t Round(long double x) {
    if (std::isnan(x)) return 0;
    const long double r = std::nearbyint(x); // the default rounding mode takes halves to even
    if (r >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int64_t Trunc(long double x) {
    if (std::isnan(x)) return 0;
    const long double r = std::trunc(x);
    if (r >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

} // namespace common
