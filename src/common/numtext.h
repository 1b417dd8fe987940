#pragma once
// Text to numbers and back, with "." as the only decimal point whatever the locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Integer text: leading blanks/tabs, sign, base prefix ($ x X 0x 0X hex, % binary, & octal),
// digits, nothing after. Accumulated in 64 bits. Returns 0 or the 1-based position of the
// first character not accepted (length + 1 when the text ends too early, 256 when longer
// than 255); n is 0 on error.
int ValInt(std::string_view s, int64_t& n);
// As ValInt, but a "-" sign is an error (unsigned fields); the value is the 64-bit pattern.
int ValUInt(std::string_view s, uint64_t& n);
// Decimal text without trimming; x is 0.0 on error.
int ValFloat(std::string_view s, double& x);

// 32-bit signed; throws EConvertError "\"%s\" is an invalid integer" on any error,
// values outside the 32-bit range included.
int32_t StrToInt(std::string_view s);
// Trims, then parses; throws EConvertError "\"%s\" is an invalid float".
double StrToFloat(std::string_view s);

std::string IntToStr(int64_t n);
// General format with 15 significant digits.
std::string FloatToStr(double x);
// General format with precision p (1..15) and at least d exponent digits (0..4).
std::string FloatToStrF(double x, int p, int d);

// Nearest integer, halves to the even neighbour; toward zero. Values outside the
// 64-bit range give INT64_MIN or INT64_MAX (NaN gives 0).
int64_t Round(long double x);
int64_t Trunc(long double x);

} // namespace common
