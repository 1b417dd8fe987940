/*
 * Pins the text conversions: reading integers and decimals with their error codes and messages,
 * formatting numbers with their rounding, and independence from the C locale. Each table pairs an
 * input with its exact expected result, and SCOPED_TRACE names the failing input, so a changed
 * digit or code shows up as one named case.
 */
#include "errors.h"
#include "numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace common;
using namespace std::string_literals;

namespace {

// code is ValInt's return: 0 on success, otherwise the 1-based position of the first character it
// could not use, such as 3 for "12a".
struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
    int code;
};

TEST(IntegerText, StrToIntAndValCodes) {
    // Leading blanks and tabs are skipped but trailing ones are not, so "12 " fails at 3. The
    // prefixes $, x and 0x read hex, % reads binary and & octal. A lone sign or prefix fails at 2
    // and the empty text at 1.
    const IntCase cases[] = {
        {"12", true, 12, 0},   {" 12", true, 12, 0},   {"+7", true, 7, 0},     {"-0", true, 0, 0},
        {"$1F", true, 31, 0},  {"x1F", true, 31, 0},   {"0x1f", true, 31, 0},  {"%101", true, 5, 0},
        {"&17", true, 15, 0},  {"\t-42", true, -42, 0}, {"12 ", false, 0, 3},  {"1.0", false, 0, 2},
        {"12a", false, 0, 3},  {"-", false, 0, 2},      {"", false, 0, 1},     {"$", false, 0, 2},
        {"%2", false, 0, 2},   {"0012", true, 12, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        // n starts at -1 so the checks show that ValInt always writes n, and writes 0 on failure.
        int64_t n = -1;
        EXPECT_EQ(ValInt(c.text, n), c.code);
        if (c.ok) {
            EXPECT_EQ(StrToInt(c.text), c.value);
            EXPECT_EQ(n, c.value);
        } else {
            EXPECT_EQ(n, 0);
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                // StrToInt refuses by throwing, and the message quotes the text.
                EXPECT_EQ(std::string(e.what()), "\"" + std::string(c.text) + "\" is an invalid integer");
            }
        }
    }
}

TEST(IntegerText, RangesAndLength) {
    int64_t n;
    EXPECT_EQ(ValInt("9223372036854775807", n), 0);
    EXPECT_EQ(n, INT64_MAX);
    EXPECT_EQ(ValInt("-9223372036854775808", n), 0);
    EXPECT_EQ(n, INT64_MIN);
    // Overflow is refused, and in each case here the code equals the text's length: 19 for this
    // 19-digit text, then 18 and 256 below.
    EXPECT_EQ(ValInt("9223372036854775808", n), 19);
    // Sixteen hex digits fill all 64 bits and read back as the signed value -1; a seventeenth
    // digit overflows.
    EXPECT_EQ(ValInt("$FFFFFFFFFFFFFFFF", n), 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(ValInt("$1FFFFFFFFFFFFFFFF", n), 18);
    EXPECT_EQ(ValInt(std::string(256, '1'), n), 256);
    // Beyond 32 bits is refused rather than cut to its low bits.
    EXPECT_THROW(StrToInt("2147483648"), EConvertError);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);

    uint64_t u;
    EXPECT_EQ(ValUInt("300", u), 0);
    // ValUInt reads 300 whole, and only the cast to 8 bits wraps it to 44 (300 - 256).
    EXPECT_EQ(static_cast<uint8_t>(u), 44);
    // A minus sign is refused at its own position: 1 when bare, 2 after a skipped blank. A plus
    // sign is accepted.
    EXPECT_EQ(ValUInt("-1", u), 1);
    EXPECT_EQ(ValUInt(" -1", u), 2);
    EXPECT_EQ(ValUInt("+5", u), 0);
    EXPECT_EQ(u, 5u);
}

TEST(DecimalText, AcceptedAndRefused) {
    const struct {
        const char* text;
        double value;
    } accepted[] = {{"0.5", 0.5}, {".5", 0.5},  {"5.", 5.0},       {"-1e-3", -0.001}, {"1E5", 1e5},
                    {"+2", 2.0},  {"0.1", 0.1}, {"0.75", 0.75},    {"1e+2", 100.0},   {"123.456", 123.456}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        double x = -1;
        EXPECT_EQ(ValFloat(c.text, x), 0);
        EXPECT_EQ(x, c.value);
        EXPECT_EQ(StrToFloat(c.text), c.value);
    }
    // StrToFloat trims blanks at both ends, while ValFloat, further down, does not.
    EXPECT_EQ(StrToFloat(" 2.5 "), 2.5);

    // Only a point is read as the decimal mark, so a comma stops the read at 2. An exponent
    // missing its digits fails just past the e or its sign, and inf and nan are not read as
    // numbers.
    const struct {
        const char* text;
        int code;
    } refused[] = {{"1,5", 2}, {"1,000", 2}, {"", 1}, {"e5", 1}, {"1e", 3}, {".", 2}, {"abc", 1},
                   {"1e-", 4}, {"1e+x", 4},  {"inf", 1}, {"nan", 1}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        double x = -1;
        EXPECT_EQ(ValFloat(c.text, x), c.code);
        // x is 0 after a refused read, not left at -1.
        EXPECT_EQ(x, 0.0);
        try {
            StrToFloat(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + std::string(c.text) + "\" is an invalid float");
        }
    }
    double x;
    EXPECT_EQ(ValFloat("2.5 ", x), 4); // only StrToFloat trims
    EXPECT_NE(ValFloat("1e999999", x), 0); // no infinity
    // Zero with a huge exponent, or a value small enough to underflow, is accepted and reads as 0.
    EXPECT_EQ(ValFloat("0e5000", x), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(ValFloat("1e-5000", x), 0);
    EXPECT_EQ(x, 0.0);
}

// A field quoted in a message: byte for byte up to 100 characters, NUL bytes included; a longer
// one keeps its first 100 and marks the cut.
TEST(NumberText, MessagesQuoteAFieldUpTo100Characters) {
    // Ninety-nine digits and an x make exactly 100 characters, the longest field that is quoted
    // whole.
    const std::string hundred = std::string(99, '7') + "x";
    const struct {
        std::string field, quoted;
    } cases[] = {
        {hundred, hundred},
        {hundred + "y", hundred + "..."},
        {std::string(1'000'000, '7') + "x", std::string(100, '7') + "..."},
        {std::string("1\0x2", 4), std::string("1\0x2", 4)},
        {std::string(100, '\0') + "z", std::string(100, '\0') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.size());
        EXPECT_EQ(FieldText(c.field), c.quoted);
        try {
            StrToInt(c.field);
            ADD_FAILURE();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "\"" + c.quoted + "\" is an invalid integer");
        }
        try {
            StrToFloat(c.field);
            ADD_FAILURE();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "\"" + c.quoted + "\" is an invalid float");
        }
    }
    // File messages quote the name without the 100-character cut.
    EXPECT_EQ(OpenFileMessage(std::string(300, 'p')), "Unable to open file \"" + std::string(300, 'p') + "\"");
    EXPECT_EQ(CreateFileMessage("a"), "Unable to create file \"a\"");
    // The s suffix keeps the embedded NUL, and a copied error keeps its whole message past it.
    const EFOpenError original("x\0y"s);
    const EFOpenError copy = original;
    EXPECT_EQ(copy.Message(), "x\0y"s);
}

// In exponent form here the exponent has no padding and no plus sign, as in 1E-6 and 1E20, while
// 0.00001 still prints in fixed form.
TEST(NumberText, FloatToStr) {
    const struct {
        double x;
        const char* text;
    } cases[] = {{0, "0"},
                 {1, "1"},
                 {100, "100"},
                 {0.5, "0.5"},
                 {-0.5, "-0.5"},
                 {0.1, "0.1"},
                 {2.0 / 3.0, "0.66666666666666"},
                 {1.0 / 3.0, "0.33333333333333"},
                 {12.3456, "12.3456"},
                 {1234567.891, "1234567.891"},
                 {0.00001, "0.00001"},
                 {0.000001, "1E-6"},
                 {-0.0000025, "-2.5E-6"},
                 {1E20, "1E20"},
                 {0.644658371220304, "0.6446583712203"},
                 // An exact tie rounds up (away from zero), the next value below it down.
                 {1000000000000005, "1.00000000000001E15"},
                 {std::nextafter(1000000000000005.0, 0.0), "1E15"},
                 {-1000000000000005, "-1.00000000000001E15"},
                 {8192.000244140625, "8192.00024414063"},
                 {std::nextafter(8192.000244140625, 0.0), "8192.00024414062"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.x), c.text);
    }
}

// In FloatToStrF's exponent form the exponent always has two digits and a sign only when negative,
// as in 1.235E04 and 1E-06.
TEST(NumberText, FloatToStrFGeneral) {
    const struct {
        double x;
        int p;
        const char* text;
    } cases[] = {
        {0.85759, 4, "0.857"},   {0.9999, 4, "0.999"},     {0.99996, 4, "1"},           {1, 4, "1"},
        {0, 4, "0"},             {0.0056, 4, "0.005"},     {0.0005, 4, "0"},            {0.000001, 4, "1E-06"},
        {12.3456, 4, "12.34"},   {123.456, 4, "123.4"},    {1234.5678, 4, "1234.5678"}, {12345.678, 4, "1.235E04"},
        {-0.85759, 4, "-0.857"}, {-1234.5678, 4, "-1.235E03"},
        {2.0 / 3.0, 5, "0.6666"}, {0.85759, 5, "0.8575"},  {0.5, 5, "0.5"},             {1, 5, "1"},
        {0, 5, "0"},             {0.999995, 5, "1"},
        // Exact ties round up (away from zero) in both forms; the next value below a tie down.
        {12345, 4, "1.235E04"},          {std::nextafter(12345.0, 0.0), 4, "1.234E04"},
        {-8192.5, 4, "-8.193E03"},       {std::nextafter(-8192.5, 0.0), 4, "-8.192E03"},
        {9000.03125, 4, "9000.0313"},    {std::nextafter(9000.03125, 0.0), 4, "9000.0312"},
        {10000.015625, 5, "10000.01563"}, {std::nextafter(10000.015625, 0.0), 5, "10000.01562"},
        {1.25e21, 2, "1.3E21"},          {std::nextafter(1.25e21, 0.0), 2, "1.2E21"},
        // The carry of a rounding up moves the exponent.
        {99995, 4, "1E05"},              {9.9995e-6, 4, "1E-05"},         {9.9994e-6, 4, "9.999E-06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.x, c.p, 2), c.text);
    }
}

TEST(NumberText, IntToStrRoundTrunc) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-57), "-57");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    const struct {
        long double x;
        int64_t round, trunc;
    } cases[] = {{0.5L, 0, 0},  {1.5L, 2, 1},  {2.5L, 2, 2},   {3.5L, 4, 3},
                 {-0.5L, 0, 0}, {-1.5L, -2, -1}, {2.7L, 3, 2}, {-2.7L, -3, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x);
        EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x);
    }
    // Values out of range clamp to the 64-bit limits, and NaN gives 0.
    EXPECT_EQ(Round(1e30L), INT64_MAX);
    EXPECT_EQ(Trunc(-1e30L), INT64_MIN);
    EXPECT_EQ(Round(NAN), 0);
}

// The numbers never follow the user's locale, even after the C library switched to one
// with a decimal comma.
TEST(NumberText, IndependentOfLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by its next call, so it is copied before the
    // switch.
    const std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    // Only nonfatal checks follow, so the restore below runs even when one fails, and later tests
    // keep the old locale.
    EXPECT_EQ(FloatToStr(0.5), "0.5");
    EXPECT_EQ(FloatToStrF(0.85759, 4, 2), "0.857");
    EXPECT_EQ(StrToFloat("0.75"), 0.75);
    EXPECT_THROW(StrToFloat("0,75"), EConvertError);
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
