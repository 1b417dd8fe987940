#include "unitclstbl_read.h"

#include "errors.h"
#include "filepaths.h"
#include "numtext.h"
#include "stringlist.h"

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
    long double v = static_cast<long double>(mantissa);
    if (v != 0 && fraction > 0) v /= kPow10.v[fraction];
    const double d = static_cast<double>(v);
    return s[0] == '-' ? -d : d;
}

} // namespace results::detail
