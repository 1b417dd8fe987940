// Plain data lines are read on a path of their own; every line must give what the general
// path gives: the same values to the bit, the same error, the same records kept before it.
// A line whose fields are all in double quotes always takes the general path, so it is the
// yardstick.
#include "../both_paths.h"
#include "cpu.h"
#include "errors.h"
#include "helpers.h"
#include "txtline_kernels.h"
#include "unitclstbl.h"
#include "unitclstbl_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace results {
namespace {

using testing::ScratchDir;

// Every field of every line in double quotes (a line that has one already stays as it is).
std::string Quoted(const std::string& text) {
    // Splits at each '\r' and each '\n' on its own, so a "\r\n" end gives an empty line between
    // the two bytes; that empty line adds nothing and both end bytes are copied back, so line ends
    // come out byte for byte as they went in.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(i, end - i);
        if (line.find('"') != std::string::npos) {
            out += line;
        } else {
            // Fields are runs of bytes above 32, and the blanks between them are kept where they
            // were, so "\t5  1" becomes "\t"5"  "1"".
            bool inField = false;
            for (const char c : line) {
                const bool blank = static_cast<unsigned char>(c) <= 32;
                // A quote opens where a run starts (a non-blank while outside a field) and closes
                // where it ends (a blank while inside); a run that reaches the line end is closed
                // after the loop.
                if (blank == inField) {
                    out += '"';
                    inField = !inField;
                }
                out += c;
            }
            if (inField) out += '"';
        }
        // The end byte that was found is copied unchanged; when the text has no final line end,
        // end equals the size and nothing is added.
        if (end < text.size()) out += text[end];
        i = end + 1;
    }
    return out;
}

// 17 significant digits are enough to tell any two different finite doubles apart, so equal text
// here means equal values.
std::string Number(double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", x);
    return b;
}

// The table as read, or the error and the records kept before it.
std::string Outcome(const ScratchDir& dir, const std::string& text) {
    TClsTbl t;
    std::string out;
    try {
        t.ReadTxt(dir.Write("r.txt", text));
    } catch (const common::Exception& e) {
        out = std::string("error: ") + e.what() + "\n";
    }
    // Counts and records are written even after an error, so two reads agree only when they fail
    // with the same message after keeping the same records, with FNCls and FNPred as each read
    // left them.
    out += "classes " + std::to_string(t.FNCls) + " models " + std::to_string(t.FNPred) + "\n";
    for (int32_t i = 0; i < t.Count(); ++i) {
        const PTClsData r = t.Items(i);
        out += std::to_string(r->ID) + " " + std::to_string(r->PredID) + " " + std::to_string(r->Exp) + ":";
        for (const int32_t p : r->Preds)
            out += " " + std::to_string(p);
        out += " |";
        for (const double c : r->Confidence)
            out += " " + Number(c);
        out += "\n";
    }
    return out;
}

// The record of the line under test (the others have ID 777777), or the error.
std::string CaseOf(const ScratchDir& dir, const std::string& text) {
    TClsTbl t;
    try {
        t.ReadTxt(dir.Write("c.txt", text));
    } catch (const common::Exception& e) {
        return e.what();
    }
    // The surrounding lines all carry ID 777777, so the first other record is the line under test;
    // an error returns its bare message, which is the form the table's error strings take.
    for (int32_t i = 0; i < t.Count(); ++i) {
        const PTClsData r = t.Items(i);
        if (r->ID == 777777) continue;
        std::string s = std::to_string(r->ID) + " " + std::to_string(r->Exp) + ":";
        for (const int32_t p : r->Preds)
            s += " " + std::to_string(p);
        s += " |";
        for (const double c : r->Confidence)
            s += " " + Number(c);
        return s;
    }
    // No case expects this, so a line that is read without error but leaves no record fails its
    // check.
    return "no record";
}

// One line with the text CaseOf must give for it; among records for 3 classes and 2 models, a line
// holds an ID, the experimental class, two predictions and two confidences, in that order.
struct PlainCase {
    const char* line;      // a data line for 3 classes and 2 models
    const char* expected;  // its record, or the error
    bool extended = false; // the record holds values rounded twice, through the 80-bit type
};

// As the cases show, a prediction of "?" or 3 (one past the last class) is kept as 3 with
// confidence 0; a line with fewer confidence fields than models gets 1 for each, whatever those
// fields hold; fields past the last confidence are ignored; integers take a sign, "0x" and "$"
// prefixes and leading zeros; and every field is parsed before the class ranges are checked, so "5
// 1 0 -1 0.5 x" fails on "x" first.
const PlainCase kCases[] = {
    {"5 1 0 2 0.5 0.25", "5 1: 0 2 | 0.5 0.25"},
    {"5 1 ? 2 0.5 0.25", "5 1: 3 2 | 0 0.25"},
    {"5 1 3 2 0.5 0.25", "5 1: 3 2 | 0 0.25"},
    {"5 1 0 2", "5 1: 0 2 | 1 1"},
    {"5 1 0 2 0.5", "5 1: 0 2 | 1 1"},
    {"5 1 0 2 x", "5 1: 0 2 | 1 1"},
    {"5 1 0 2 0.5 0.25 extra fields", "5 1: 0 2 | 0.5 0.25"},
    {"5 1 0 2 0.5 0.25 \"quoted field\"", "5 1: 0 2 | 0.5 0.25"},
    {"\t 5\t1  0 \x01 2   0.5\t0.25 \t ", "5 1: 0 2 | 0.5 0.25"},
    {"12345678 2 1 1 1.000000 0.00000", "12345678 2: 1 1 | 1 0"},
    {"123456789 2 1 1 0.1 99999999.99999999", "123456789 2: 1 1 | 0.10000000000000001 99999999.999999985"},
    {"1234567890 2 1 1 1 0", "1234567890 2: 1 1 | 1 0"},
    {"+1 1 0 2 0.5 0.25", "1 1: 0 2 | 0.5 0.25"},
    {"-0 1 0 2 0.5 0.25", "0 1: 0 2 | 0.5 0.25"},
    {"0x1A 1 0 2 0.5 0.25", "26 1: 0 2 | 0.5 0.25"},
    {"$1F 01 000 2 0.5 0.25", "31 1: 0 2 | 0.5 0.25"},
    {"5 1 0 2 1e-3 +.5", "5 1: 0 2 | 0.001 0.5"},
    {"5 1 0 2 .5 5.", "5 1: 0 2 | 0.5 5"},
    {"5 1 0 2 0.12345678901234567 0.123456789", "5 1: 0 2 | 0.12345678901234566 0.123456789"},
    {"5 1 0 2 12345678901234567 123456789.5", "5 1: 0 2 | 12345678901234568 123456789.5"},
    {"5 1 0 2 1234567890123456789012 0", "5 1: 0 2 | 1.2345678901234568e+21 0"},
    // Next to a midpoint between two doubles: rounded once and twice they differ.
    {"5 1 0 2 61974986.2022078 5930314.9803541", "5 1: 0 2 | 61974986.202207804 5930314.9803541005", true},
    {"5 1 0 2 0.50000000000000005551115123125783 0", "5 1: 0 2 | 0.50000000000000011 0"},
    {"5 1 0 2 0.0000001 9.9999999", "5 1: 0 2 | 9.9999999999999995e-08 9.9999999000000006"},
    {"4294967297 1 0 2 0.5 0.25", "\"4294967297\" is an invalid integer"},
    {"5 1 ?? 2 0.5 0.25", "\"??\" is an invalid integer"},
    {"5 1 ?1 2 0.5 0.25", "\"?1\" is an invalid integer"},
    {"5 ? 1 2 0.5 0.25", "\"?\" is an invalid integer"},
    {"? 1 1 2 0.5 0.25", "\"?\" is an invalid integer"},
    {"5 1 1.0 2 0.5 0.25", "\"1.0\" is an invalid integer"},
    {"5 1 0 2 ? 0.25", "\"?\" is an invalid float"},
    {"5 1 0 2 0,5 0.25", "\"0,5\" is an invalid float"},
    {"5 1 0 2 0.5 1..2", "\"1..2\" is an invalid float"},
    {"5 1 0 2 . 0.25", "\".\" is an invalid float"},
    {"5 1 0 2 -0.5 0.2e", "\"0.2e\" is an invalid float"},
    {"5 1 0", "List index (3) out of bounds"},
    {"5", "List index (1) out of bounds"},
    {"#classes 3", "\"#classes\" is an invalid integer"},
    {"5 3 0 2 0.5 0.25", "Line 5: experimental class 3 is outside 0..2"},
    {"5 1 4 2 0.5 0.25", "Line 5: predicted class 4 is outside 0..3"},
    {"5 1 0 -1 0.5 x", "\"x\" is an invalid float"},
    {"5 1 0 -1 0.5 0.25", "Line 5: predicted class -1 is outside 0..3"},
    {"", "List index (0) out of bounds"},
    {" \t ", "List index (0) out of bounds"},
};

// The search resumes past the inserted text, so a replacement that contains the searched text,
// such as "\n" to "\r\n", is not found again; "a\nb" becomes "a\r\nb" in one pass.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

TEST(ReadTxtPlain, EveryLineAsTheGeneralPathReadsIt) {
    OnBothPaths([&] {
        ScratchDir dir;
        // The head and tail records carry ID 777777 so CaseOf can skip them; one tail record has a
        // "?" prediction, so the line under test is also read next to a record that has one.
        const std::string head = "#Classes 3\n#Predictions 2\n#Weights 1 0.5\n777777 0 1 2 0.75 0.125\n";
        const std::string tail = "777777 2 2 ? 0.375 0.625\n777777 1 0 0 0.3 0.7\n";
        for (const PlainCase& c : kCases) {
            const std::string line = c.line;
            // Inside the file, last with and without a line end, and with every kind of line end.
            const std::vector<std::string> files = {
                head + line + "\n" + tail,
                head + tail + line,
                head + tail + line + "\n",
                Replace(head + line + "\n" + tail, "\n", "\r\n"),
                Replace(head + line + "\n" + tail, "\n", "\r"),
                Replace(head + tail + line, "\n", "\r\n"),
            };
            // Extended cases hold values rounded through a 64-bit long double mantissa, so their
            // exact strings are checked only where long double has one; every case is still
            // compared with its quoted file below.
            if (!c.extended || std::numeric_limits<long double>::digits == 64) {
                EXPECT_EQ(CaseOf(dir, files[0]), c.expected) << line;
            }
            // The quoted copy sends every line down the general path, so each of the six layouts
            // must give the same table, or the same error after the same records, on both paths.
            for (const std::string& text : files)
                EXPECT_EQ(Outcome(dir, text), Outcome(dir, Quoted(text))) << line;
        }
    });
}

// Lines of every kind, mostly plain, some with odd fields, line ends and blanks, against the
// same files with every field quoted.
TEST(ReadTxtPlain, RandomLinesAsTheGeneralPathReadsThem) {
    OnBothPaths([&] {
        ScratchDir dir;
        // The fixed seed makes the lines the same on every run, so a failure repeats.
        std::mt19937_64 rng(11);
        const auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        const auto digits = [&](std::size_t n) {
            std::string s;
            for (std::size_t k = 0; k < n; ++k)
                s += static_cast<char>('0' + pick(10));
            return s;
        };
        const char* const oddIntegers[] = {"+3", "-0", "0x1", "$F", "%1", "&7", "1.0", "3a", "?", "??",
                                           "0000000002", "2147483648", "-1", "x", "1,0", "2e1"};
        const char* const oddDecimals[] = {"1e-3", "+.5", "-0.5", "0,5", "1..2", ".", "5.", ".5", "?", "0x1",
                                           "1E5", "-", "0.1234567890123456789", "123456789012345678901", "00.10"};
        const char* const blanks[] = {" ", " ", " ", " ", "\t", "  ", " \t ", "\x01", "\x1f "};
        int lines = 0, files = 0;
        while (lines < 20000) {
            // Each file gets m models and n classes (1 to 12); 5 models is drawn twice as often as
            // each other count.
            const std::size_t m = std::vector<std::size_t>{1, 2, 3, 5, 5, 8, 15, 16, 31}[pick(9)];
            const int n = 1 + static_cast<int>(pick(12));
            const char* const end = std::vector<const char*>{"\n", "\n", "\r\n", "\r"}[pick(4)];
            const int odds = static_cast<int>(pick(4)); // how odd this file is
            // odd() is never true when odds is 0, and otherwise about once in 1500 / odds draws
            // (once in 1500, 750 or 500), so about a quarter of the files stay fully plain.
            const auto odd = [&] { return odds > 0 && pick(static_cast<std::size_t>(1500 / odds)) == 0; };
            const auto blank = [&] { return std::string(odd() ? blanks[pick(9)] : " "); };
            std::string text = "#Classes " + std::to_string(n) + end + "#Predictions " + std::to_string(m) + end;
            const int count = 1 + static_cast<int>(pick(60));
            for (int k = 0; k < count; ++k, ++lines) {
                std::string line = odd() ? blank() : "";
                const auto integer = [&](int below) {
                    if (odd()) return std::string(oddIntegers[pick(16)]);
                    // An identifier has 1 to 8 digits, or in a tenth of draws 1 to 10, which can
                    // pass the 32-bit range just as "4294967297" does in the fixed table.
                    if (below == 0) return digits(1 + pick(pick(10) == 0 ? 10 : 8)); // an identifier
                    // Values fall in 0..below-1, about once in 30 with a leading zero; predictions
                    // are drawn below n + 1, so n, one past the last class, appears next to "?".
                    return (pick(30) == 0 ? "0" : "") + std::to_string(pick(static_cast<std::size_t>(below)));
                };
                line += integer(0) + blank() + integer(n);
                for (std::size_t j = 0; j < m; ++j)
                    line += blank() + (pick(10) == 0 ? std::string("?") : integer(n + 1));
                // Mostly m confidences; one line in 20 has 0..m of them, and about one in 30 of
                // the rest has one or two too many, which are the cases where the fixed table
                // shows defaults of 1 and ignored extra fields.
                const std::size_t confs = pick(20) == 0 ? pick(m + 1) : pick(30) == 0 ? m + 1 + pick(2) : m;
                for (std::size_t j = 0; j < confs; ++j) {
                    std::string c;
                    if (odd())
                        c = oddDecimals[pick(15)];
                    else if (pick(8) == 0)
                        c = digits(pick(10)) + (pick(2) ? "." : "") + digits(pick(10));
                    else
                        c = "0." + digits(1 + pick(6));
                    line += blank() + (c.empty() ? "0" : c);
                }
                if (odd()) line += blank();
                text += line + end;
            }
            // About one file in three loses its last line end; every file has at least one data
            // line ending in end, so exactly that end is removed.
            if (pick(3) == 0) text.resize(text.size() - std::string(end).size()); // no line end at the end
            // ASSERT stops at the first file that reads differently and prints that file whole.
            ASSERT_EQ(Outcome(dir, text), Outcome(dir, Quoted(text))) << text;
            ++files;
        }
        EXPECT_GT(files, 100);
    });
}

} // namespace
} // namespace results

namespace results {
namespace {

// Each entry pairs a name for SCOPED_TRACE with a kernel; outside x86_64 the lists hold no SSE2 or
// AVX2 kernels, so the loops over them run zero times.
template <class F> using Kernels = std::vector<std::pair<const char*, F>>;

Kernels<txt::ClassifyFn> ClassifyKernels() {
    Kernels<txt::ClassifyFn> k;
#if defined(__x86_64__)
    k.emplace_back("SSE2", txt::ClassifySse2);
    // AVX2 is compared only when common::WideInstructions() returns true.
    if (common::WideInstructions()) k.emplace_back("AVX2", txt::ClassifyAvx2);
#endif
    return k;
}

Kernels<txt::NumberBytesFn> NumberBytesKernels() {
    Kernels<txt::NumberBytesFn> k;
#if defined(__x86_64__)
    k.emplace_back("SSE2", txt::NumberBytesSse2);
#endif
    return k;
}

Kernels<txt::DecimalsFn> DecimalsKernels() {
    // The plain decimal kernel is listed as well, so it is checked against Decimal in the same way
    // as SSE2.
    Kernels<txt::DecimalsFn> k{{"plain", txt::DecimalsPlain}};
#if defined(__x86_64__)
    k.emplace_back("SSE2", txt::DecimalsSse2);
#endif
    return k;
}

// The classes of a line's bytes from every instruction set are the plain kernel's, for every
// byte value at every place.
TEST(TxtKernels, ClassesAsThePlainKernelGivesThem) {
    std::mt19937_64 rng(9);
    // The first 256 bytes hold every byte value once; the remaining 4096 bytes take characters
    // from the list at even places and random bytes at odd places.
    std::string bytes(256 + 64 * 64, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i < 256 ? i : i % 2 == 0 ? "0123456789.? \t\"\r\n/:"[rng() % 18] : rng());
    const auto bit = [](uint64_t m, std::size_t k) { return (m >> k & 1) != 0; };
    // Windows start 7 bytes apart, and 7 shares no factor with 64, so the starts fall on every
    // offset modulo 64 from the buffer start.
    for (std::size_t at = 0; at + 64 <= bytes.size(); at += 7) {
        const char* const p = bytes.data() + at;
        const txt::LineMasks plain = txt::ClassifyPlain(p);
        // Only windows starting at multiples of both 7 and 64 (every 448th byte) check the plain
        // kernel against the byte rules; there, dot, quest and quote are checked only together,
        // while the wide kernels must match each of them separately.
        if (at % 64 == 0) {
            for (std::size_t k = 0; k < 64; ++k) {
                const auto b = static_cast<unsigned char>(p[k]);
                ASSERT_EQ(bit(plain.blank, k), b <= 32);
                ASSERT_EQ(bit(plain.digit, k), b >= '0' && b <= '9');
                ASSERT_EQ(bit(plain.dot, k) || bit(plain.quest, k) || bit(plain.quote, k),
                          b == '.' || b == '?' || b == '"');
                ASSERT_EQ(bit(plain.end, k), b == '\r' || b == '\n');
            }
        }
        for (const auto& [name, classify] : ClassifyKernels()) {
            SCOPED_TRACE(name);
            const txt::LineMasks wide = classify(p);
            ASSERT_EQ(wide.blank, plain.blank) << at;
            ASSERT_EQ(wide.digit, plain.digit) << at;
            ASSERT_EQ(wide.dot, plain.dot) << at;
            ASSERT_EQ(wide.quest, plain.quest) << at;
            ASSERT_EQ(wide.quote, plain.quote) << at;
            ASSERT_EQ(wide.end, plain.end) << at;
        }
        const txt::NumberMasks plainNumber = txt::NumberBytesPlain(p);
        for (const auto& [name, numberBytes] : NumberBytesKernels()) {
            SCOPED_TRACE(name);
            const txt::NumberMasks number = numberBytes(p);
            ASSERT_EQ(number.digit, plainNumber.digit) << at;
            ASSERT_EQ(number.dot, plainNumber.dot) << at;
        }
        // The 32-bit number masks must equal the low 16 bits of the line masks, so they cover the
        // window's first 16 bytes and their upper 16 bits must be zero.
        ASSERT_EQ(plainNumber.digit, static_cast<uint32_t>(plain.digit & 0xFFFF));
        ASSERT_EQ(plainNumber.dot, static_cast<uint32_t>(plain.dot & 0xFFFF));
    }
}

// Confidences are converted two at a time; each must be what Decimal gives alone, also next
// to a midpoint between two doubles, at powers of two and where the pair mixes both.
TEST(ReadTxtPlain, PairedConversionsAsOneByOne) {
    std::mt19937_64 rng(5);
    std::vector<uint64_t> m;
    std::vector<int> f;
    // twice is true for a 7-digit fraction whose quotient by 1e7 comes out differently when
    // divided directly in double than when divided in long double and then rounded to double.
    const auto twice = [](uint64_t digits, int fraction) {
        return fraction == 7 && static_cast<double>(static_cast<int64_t>(digits)) / 1e7 !=
                                    static_cast<double>(static_cast<long double>(digits) / 1e7L);
    };
    for (int i = 0; i < 200000; ++i) {
        // Even i uses fraction 7 with up to 15 digits, where such a difference can appear; odd i
        // uses any fraction 0..9 with up to 7 digits.
        const int fraction = i % 2 == 0 ? 7 : static_cast<int>(rng() % 10);
        const uint64_t digits = i % 2 == 0 ? rng() % 1000000000000000ull : rng() % 10000000;
        // Quotients that extended precision rounds onto a midpoint, so rounding twice differs.
        if (twice(digits, fraction) || i % 20 == 1) {
            // i % 20 == 1 keeps every 20th draw as it comes (an odd i), so ordinary short values
            // sit among the midpoint ones.
            m.push_back(digits);
            f.push_back(fraction);
        }
    }
    // Edge values for every fraction 0..9: zero, 5, 25 and 125, 2^53 - 1 and 2^53 (the last
    // integers before doubles start skipping odd values), and 2^63 - 1.
    for (int fraction = 0; fraction <= 9; ++fraction)
        for (const uint64_t digits : {uint64_t{0}, uint64_t{5}, uint64_t{25}, uint64_t{125},
                                      uint64_t{1000000}, (uint64_t{1} << 53) - 1, uint64_t{1} << 53,
                                      ~uint64_t{0} >> 1}) {
            m.push_back(digits);
            f.push_back(fraction);
        }
    std::size_t twiceSeen = 0;
    for (std::size_t i = 0; i < m.size(); ++i)
        twiceSeen += twice(m[i], f[i]);
    // More than 20 values must round differently the two ways, or the midpoint behaviour would go
    // untested.
    EXPECT_GT(twiceSeen, 20u);
    // Shuffling puts unlike values next to each other, so a pair converted together often mixes a
    // midpoint value with an edge or ordinary one.
    std::shuffle(m.begin(), m.end(), std::mt19937_64(1));
    std::shuffle(f.begin(), f.end(), std::mt19937_64(1)); // the same order for both
    const auto alone = [&](std::size_t i) {
        // Values are compared as bit patterns, so +0 against -0 or any difference in the last bit
        // is a mismatch.
        return std::bit_cast<uint64_t>(detail::numbers::Decimal(m[i], f[i], false));
    };
    for (const auto& [name, decimals] : DecimalsKernels()) {
        SCOPED_TRACE(name);
        std::vector<double> out(m.size());
        // The whole set is converted in one call, whatever the parity of its size.
        decimals(m.data(), f.data(), out.data(), m.size());
        for (std::size_t i = 0; i < m.size(); ++i)
            ASSERT_EQ(std::bit_cast<uint64_t>(out[i]), alone(i)) << m[i] << " / 10^" << f[i];
        // An odd count leaves one alone.
        decimals(m.data() + 1, f.data() + 1, out.data(), 3);
        // Starting one element in changes which values are paired, so out[i] must equal alone(i +
        // 1).
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<uint64_t>(out[i]), alone(i + 1));
    }
}

} // namespace
} // namespace results
