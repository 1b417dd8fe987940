#include "../both_paths.h"
#include "../fifo_watchdog.h"
#include "errors.h"
#include "helpers.h"
#include "numtext.h"
#include "unitclstbl.h"
#include "unitclstbl_numbers.h"
#include "unitclstbl_read.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <random>
#include <type_traits>

namespace results {
namespace {

using testing::Fixture;
using testing::Ids;
using testing::MessageOf;
using testing::ScratchDir;

TEST(ReadTxt, ExampleFileForEveryModel) {
    TClsTbl t;
    t.ReadTxt(Fixture("example.txt"));
    EXPECT_EQ(t.FSDFFlenme, "compounds.sdf");
    EXPECT_EQ(t.FNCls, 2);
    EXPECT_EQ(t.FNPred, 3);
    EXPECT_EQ(t.FWeights, (TAofD{1.0, 1.0, 0.5}));
    ASSERT_EQ(t.Count(), 3);
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{1, 3, 2}));

    const PTClsData r1 = t.Items(0);
    EXPECT_EQ(r1->Exp, 0);
    EXPECT_EQ(r1->Preds, (TAofI{0, 1, 2}));
    EXPECT_EQ(r1->Confidence, (TAofD{0.95, 0.6, 0.0}));
    const PTClsData r3 = t.Items(1);
    EXPECT_EQ(r3->Preds, (TAofI{0, 1, 1}));
    EXPECT_EQ(r3->Confidence, (TAofD{1.0, 1.0, 1.0}));
    EXPECT_EQ(t.Items(2)->Confidence, (TAofD{0.8, 0.7, 0.55}));

    EXPECT_EQ(t.ClsPrds[0][0].Pop, 2);
    EXPECT_EQ(t.ClsPrds[0][0].BMF, 0);
    EXPECT_EQ(t.ClsPrds[0][0].BML, 1);
    EXPECT_EQ(t.ClsPrds[1][1].Pop, 1);
    EXPECT_EQ(t.ClsPrds[1][1].BMF, 2);
    EXPECT_EQ(t.ClsPrds[1][1].BML, 2);
    EXPECT_EQ(t.Items(t.FCurrM)->ID, 1);

    ASSERT_TRUE(t.GotoPred(1));
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(t.ClsPrds[0][1].Pop, 2);
    EXPECT_EQ(t.ClsPrds[1][1].Pop, 1);

    ASSERT_TRUE(t.GotoPred(2));
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(t.ClsPrds[0][1].Pop, 1);
    EXPECT_EQ(t.ClsPrds[0][2].Pop, 1);
    EXPECT_EQ(t.ClsPrds[1][0].Pop, 1);
    EXPECT_EQ(t.ClsStat.Confusion, (TAofPop{{0, 1}, {1, 0}}));
}

TEST(ReadTxt, LineEndsAndFields) {
    ScratchDir dir;
    TClsTbl t;
    // CR LF and lone CR line ends, no line end at the end, blanks and tabs around fields.
    t.ReadTxt(dir.Write("a.txt",
                        "#Classes\t2\r\n  #Predictions 2 \r"
                        "5 1 ? 1\t0.3 0.9\r\n6 0 2 0 0.5\n7 1 0 1 0.2 0.4 extra fields\n8 0 1 ? 0.7"));
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(t.FWeights, (TAofD{1.0, 1.0}));
    const auto find = [&](int32_t id) {
        for (int32_t i = 0; i < t.Count(); ++i)
            if (t.Items(i)->ID == id) return t.Items(i);
        return PTClsData{};
    };
    // "?" and a prediction written as the class count get confidence 0.0 whatever the file says.
    EXPECT_EQ(find(5)->Preds, (TAofI{2, 1}));
    EXPECT_EQ(find(5)->Confidence, (TAofD{0.0, 0.9}));
    // A prediction written as the class count, and five fields of six: no confidences.
    EXPECT_EQ(find(6)->Preds, (TAofI{2, 0}));
    EXPECT_EQ(find(6)->Confidence, (TAofD{0.0, 1.0}));
    EXPECT_EQ(find(7)->Confidence, (TAofD{0.2, 0.4}));
    // Fewer than 2 + 2m fields: every confidence is 1.0, even the one given.
    t.ReadTxt(dir.Write("b.txt", "#Classes 2\n#Predictions 2\n1 0 1 0 0.5\n"));
    EXPECT_EQ(t.Items(0)->Confidence, (TAofD{1.0, 1.0}));
}

TEST(ReadTxt, SDPath) {
    ScratchDir dir;
    TClsTbl t;
    const std::string body = "#Classes 2\n1 0 0\n";
    t.ReadTxt(dir.Write("res.txt", body));
    EXPECT_EQ(t.FSDFFlenme, "");
    dir.Write("res.sdf", "");
    t.ReadTxt(dir.Path("res.txt"));
    EXPECT_EQ(t.FSDFFlenme, dir.Path("res.sdf"));
    // A later "#SDF" wins; quotes keep blanks; fields after the path are ignored.
    t.ReadTxt(dir.Write("res.txt", body + "#SDF \"my dir/set 1.sdf\" ignored\n"));
    EXPECT_EQ(t.FSDFFlenme, "my dir/set 1.sdf");
    // Without "#Predictions": one model and no weight entries.
    EXPECT_EQ(t.FNPred, 1);
    EXPECT_TRUE(t.FWeights.empty());
}

struct BadFile {
    const char* name;
    const char* text;
    const char* message;
};

class ReadTxtFails : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReadTxtFails, WithItsMessage) {
    ScratchDir dir;
    TClsTbl t;
    const std::string path = dir.Write("bad.txt", GetParam().text);
    EXPECT_EQ(MessageOf<common::Exception>([&] { t.ReadTxt(path); }), GetParam().message);
    EXPECT_EQ(t.FCurrE, -1);
    EXPECT_EQ(t.FCurrP, -1);
}

INSTANTIATE_TEST_SUITE_P(
    FailureTable, ReadTxtFails,
    ::testing::Values(
        BadFile{"EmptyLineInside", "#Classes 2\n\n1 0 0\n", "List index (0) out of bounds"},
        BadFile{"BlankLine", "#Classes 2\n \t \n", "List index (0) out of bounds"},
        BadFile{"EmptyLineAtTheEnd", "#Classes 2\n1 0 0\n\n", "List index (0) out of bounds"},
        BadFile{"KeywordWithoutValue", "#Classes\n", "List index (1) out of bounds"},
        BadFile{"SDFWithoutPath", "#SDF\n", "List index (1) out of bounds"},
        BadFile{"TooFewPredictions", "#Classes 2\n#Predictions 3\n1 0 0 1\n", "List index (4) out of bounds"},
        BadFile{"DataWithoutClass", "#Classes 2\n1\n", "List index (1) out of bounds"},
        BadFile{"KeywordInOtherCase", "#classes 2\n", "\"#classes\" is an invalid integer"},
        BadFile{"KeywordWithColon", "#Classes: 2\n", "\"#Classes:\" is an invalid integer"},
        BadFile{"ByteOrderMark", "\xEF\xBB\xBF#Classes 2\n",
                "\"\xEF\xBB\xBF#Classes\" is an invalid integer"},
        BadFile{"BadClassCount", "#Classes two\n", "\"two\" is an invalid integer"},
        BadFile{"BadPrediction", "#Classes 2\n1 0 1.0\n", "\"1.0\" is an invalid integer"},
        BadFile{"BeyondThirtyTwoBits", "#Classes 2\n4294967297 0 0\n",
                "\"4294967297\" is an invalid integer"},
        BadFile{"DecimalComma", "#Classes 2\n1 0 0 0,5\n", "\"0,5\" is an invalid float"},
        BadFile{"BadWeight", "#Predictions 2\n#Weights 1 x\n", "\"x\" is an invalid float"},
        BadFile{"NoDataLine", "#Classes 2\n#Predictions 1\n", "List index (0) out of bounds"},
        BadFile{"EmptyFile", "", "List index (0) out of bounds"},
        // Limits the table needs.
        BadFile{"DataBeforeClasses", "1 0 0\n", "Line 1: data line before \"#Classes\""},
        BadFile{"ClassesAfterData", "#Classes 2\n1 0 0\n#Classes 3\n",
                "Line 3: \"#Classes\" after the first data line"},
        BadFile{"PredictionsAfterData", "#Classes 2\n1 0 0\n#Predictions 1\n",
                "Line 3: \"#Predictions\" after the first data line"},
        BadFile{"NoClass", "#Classes 0\n", "Line 1: class count 0 is outside 1..1000"},
        BadFile{"TooManyClasses", "#Classes 1001\n", "Line 1: class count 1001 is outside 1..1000"},
        BadFile{"NoModel", "#Predictions 0\n", "Line 1: model count 0 is outside 1..10000"},
        BadFile{"NegativeModels", "#Predictions -2\n", "Line 1: model count -2 is outside 1..10000"},
        BadFile{"WeightsBeforePredictions", "#Classes 2\n#Weights 0.5\n",
                "Line 2: weight 0.5 before \"#Predictions\""},
        BadFile{"TooManyWeights", "#Predictions 2\n#Weights 1 1 0.5\n",
                "Line 2: weight 0.5 for model 2, beyond the 2 models"},
        BadFile{"LongWeightBeforePredictions", "#Classes 2\n#Weights 0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001\n",
                "Line 2: weight 0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000... before \"#Predictions\""},
        BadFile{"ClassTooHigh", "#Classes 2\n1 2 0\n", "Line 2: experimental class 2 is outside 0..1"},
        BadFile{"ClassNegative", "#Classes 2\n1 -1 0\n", "Line 2: experimental class -1 is outside 0..1"},
        BadFile{"PredictionTooHigh", "#Classes 2\n1 0 3\n", "Line 2: predicted class 3 is outside 0..2"},
        BadFile{"PredictionNegative", "#Classes 2\n1 0 -1\n", "Line 2: predicted class -1 is outside 0..2"},
        // A line that breaks a limit and the format reports the format's error.
        BadFile{"BeforeClassesTooFewFields", "#Predictions 2\n1 0 0\n", "List index (3) out of bounds"},
        BadFile{"ClassTooHighBadPrediction", "#Classes 2\n1 5 x\n", "\"x\" is an invalid integer"},
        BadFile{"PredictionTooHighBadPrediction", "#Classes 2\n#Predictions 2\n1 0 7 x\n",
                "\"x\" is an invalid integer"},
        BadFile{"PredictionTooHighBadConfidence", "#Classes 2\n1 0 3 0,5\n", "\"0,5\" is an invalid float"},
        BadFile{"WeightsBeforePredictionsBadWeight", "#Weights 0.5 x\n", "\"x\" is an invalid float"},
        BadFile{"TooManyWeightsBadWeight", "#Predictions 1\n#Weights 1 2 x\n", "\"x\" is an invalid float"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTxt, MissingFile) {
    TClsTbl t;
    t.FNCls = 4;
    EXPECT_EQ(MessageOf<common::EFOpenError>([&] { t.ReadTxt("/nonexistent/r.txt"); }),
              "Unable to open file \"/nonexistent/r.txt\"");
    EXPECT_EQ(t.FNCls, 1); // cleared first
}

// A FIFO with no writer is no results file: both readers refuse it at once.
TEST(ReadTxt, AFifoIsRefusedAtOnce) {
    ScratchDir dir;
    for (const char* name : {"pipe.txt", "pipe.out"}) {
        SCOPED_TRACE(name);
        const std::string fifo = dir.Path(name);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        TClsTbl t;
        FifoWatchdog watchdog(fifo);
        EXPECT_EQ(MessageOf<common::Exception>([&] {
                      if (std::string(name).ends_with(".txt"))
                          t.ReadTxt(fifo);
                      else
                          t.ReadOut(fifo);
                  }),
                  "Unable to open file \"" + fifo + "\"");
        EXPECT_FALSE(watchdog.Stop()) << "waited for a writer";
    }
}

TEST(ReadTxt, FailedReadLeavesWhatItGotAndStaysSafe) {
    ScratchDir dir;
    TClsTbl t;
    t.ReadTxt(Fixture("example.txt"));
    const std::string path = dir.Write("bad.txt", "#SDF a.sdf\n#Classes 2\n#Predictions 2\n#Weights 0.5\n"
                                                  "3 1 1 1\n1 0 0 ?\n2 0 x 0\n");
    EXPECT_THROW(t.ReadTxt(path), common::EConvertError);
    EXPECT_EQ(t.FSDFFlenme, "a.sdf");
    EXPECT_EQ(t.FNCls, 2);
    EXPECT_EQ(t.FNPred, 2);
    EXPECT_EQ(t.FWeights, (TAofD{0.5, 1.0}));
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{3, 1})); // file order, unsorted
    EXPECT_EQ(t.FCurrM, 1);
    EXPECT_EQ(t.GetClsPrds().BMF, -1);
    for (auto move : {&TClsTbl::FirstCurrM, &TClsTbl::PrevCurrM, &TClsTbl::NextCurrM, &TClsTbl::LastCurrM})
        EXPECT_FALSE((t.*move)());
    EXPECT_FALSE(t.SetCurrM(0, 0)); // no cell counted yet
    // The records read are sound, so a switch sorts and counts them.
    ASSERT_TRUE(t.GotoPred(1));
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(t.ClsPrds[0][2].Pop, 1);
    std::vector<std::string> roc;
    EXPECT_NO_THROW(t.ROC(0, roc));

    // The weights before a bad or surplus one are kept.
    EXPECT_THROW(t.ReadTxt(dir.Write("w.txt", "#Predictions 3\n#Weights 0.5 2 x\n")), common::EConvertError);
    EXPECT_EQ(t.FWeights, (TAofD{0.5, 2.0, 1.0}));
    EXPECT_THROW(t.ReadTxt(dir.Write("w.txt", "#Predictions 2\n#Weights 0.5 2 3\n")), common::EConvertError);
    EXPECT_EQ(t.FWeights, (TAofD{0.5, 2.0}));

    // A file that fails before any record leaves an empty table: a switch ends in the list error.
    EXPECT_THROW(t.ReadTxt(dir.Write("bad2.txt", "#Classes 2\n#Predictions 2\nx 0 0 0\n")),
                 common::EConvertError);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.NextPred(); }), "List index (0) out of bounds");
}

// Many models and many lines: the room for the records must follow what the bytes can hold,
// or a small bad file asks for hundreds of MB before its first line is read, and under a
// tight memory limit it reports running out instead of its own error.
TEST(ReadTxt, ASmallFileAsksForNoMoreRoomThanItsBytesCanFill) {
    ScratchDir dir;
    const std::string head = "#Classes 2\n#Predictions 10000\n";
    std::string sound = "1 0";
    for (int j = 0; j < 10000; ++j)
        sound += " 1";
    std::string shortLines;
    for (int i = 0; i < 20000; ++i)
        shortLines += "x\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"bad first data line", head + shortLines},
        {"bad lines after a sound one", head + sound + "\n" + shortLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("many.txt", c.text);
        TClsTbl t;
        // The table keeps its room after the error, so the size asked for is still mapped.
        const uint64_t before = testing::StatusBytes("VmSize");
        EXPECT_EQ(MessageOf<common::Exception>([&] { t.ReadTxt(path); }), "\"x\" is an invalid integer");
        const uint64_t after = testing::StatusBytes("VmSize");
        EXPECT_LT(after - std::min(after, before), uint64_t{64} << 20);
    }
}

// A file of millions of fields on one line, picked by mistake: its error comes at once, and
// the reader holds little more than the file's bytes on the way.
TEST(ReadTxt, ALineOfMillionsOfFields) {
    ScratchDir dir;
    const std::string ones = testing::OneLineOfOnes(std::size_t{16} << 20);
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"data line", ones, "Line 1: data line before \"#Classes\""},
        {"quoted field first", "\"1\" " + ones, "Line 1: data line before \"#Classes\""},
        {"data line that loads", "#Classes 2\n" + ones, ""},
        {"path", "#SDF " + ones, "List index (0) out of bounds"},
        {"weights", "#Predictions 2\n#Weights " + ones, "Line 2: weight 1 for model 2, beyond the 2 models"},
        {"weights, a bad one last", "#Predictions 2\n#Weights " + ones + "x", "\"x\" is an invalid float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("long.txt", c.text);
        OnBothPaths([&] {
            TClsTbl t;
            std::string message;
            const auto peak = testing::PeakGrowth(
                [&] { message = MessageOf<common::Exception>([&] { t.ReadTxt(path); }); });
            EXPECT_EQ(message, c.message);
            if (message.empty()) {
                ASSERT_EQ(t.Count(), 1);
                EXPECT_EQ(t.Items(0)->Confidence, (TAofD{1.0}));
            }
            EXPECT_LT(peak.value_or(0), testing::kCopiesOfTheFile * c.text.size()); // 0: not known here
        });
    }
}

} // namespace
} // namespace results

namespace results {
namespace {

// The reader's own number parsing gives what the text layer gives, bit for bit, error
// messages included.
TEST(ReadTxt, NumbersReadAsTheTextLayerReadsThem) {
    std::vector<std::string> texts = {"",           "-",           "+",          ".",           "1.",
                                      ".5",         "+.5",         "-0",         "-0.0",        "0.000",
                                      "1e5",        "1E-3",        "0x1F",       "$1F",         "%101",
                                      "&17",        "1,5",         "?",          "2147483647",  "-2147483648",
                                      "2147483648", "999999999",   "-999999999", "1000000000",  "0000000000012",
                                      "1..2",       "1.2.3",       "-.",         "9999999999999999999",
                                      "18446744073709551616",      "0.1234567890123456789",   "12345678901234567890.5"};
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 22);
        const int point = static_cast<int>(rng() % static_cast<uint64_t>(digits + 2)) - 1;
        std::string s = rng() % 4 == 0 ? "-" : rng() % 8 == 0 ? "+" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == point) s += '.';
            // Many zeros and nines make ties and carries.
            const uint64_t k = rng() % 12;
            s += static_cast<char>(k >= 10 ? (k == 10 ? '0' : '9') : '0' + static_cast<char>(k));
        }
        if (point == digits) s += '.';
        texts.push_back(s);
    }
    const std::size_t integersToo = texts.size();
    // Every decimal of four and five places below 1, and many of six and seven with integer
    // parts: a few of them lie next to a midpoint between two doubles.
    for (int f = 4; f <= 5; ++f)
        for (int m = 0; m < (f == 4 ? 10000 : 100000); ++m) {
            std::string d = std::to_string(m);
            texts.push_back("0." + std::string(static_cast<std::size_t>(f) - d.size(), '0') + d);
        }
    for (int i = 0; i < 100000; ++i) {
        const int f = 6 + static_cast<int>(rng() % 2);
        std::string d = std::to_string(rng() % (f == 6 ? 1000000 : 10000000));
        texts.push_back(std::to_string(rng() % 1000) + "." + std::string(static_cast<std::size_t>(f) - d.size(), '0') + d);
    }
    // Decimals next to the midpoint between two doubles, where rounding twice can differ
    // from rounding once.
    for (int i = 0; i < 20000; ++i) {
        using U = unsigned __int128;
        const uint64_t Q = (uint64_t{1} << 52) | (rng() & ((uint64_t{1} << 52) - 1));
        const int s = 53 + static_cast<int>(rng() % 40);
        const int f = 15 + static_cast<int>(rng() % 5);
        U ten = 1;
        for (int k = 0; k < f; ++k)
            ten *= 10;
        const U twice = (static_cast<U>(2 * Q + 1) * ten) >> s; // mid * 10^f, twice
        U n = (twice + 1) / 2 + static_cast<U>(rng() % 3) - 1;
        std::string digits;
        for (int k = 0; k < f; ++k, n /= 10)
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        texts.push_back("0." + digits);
    }
    const auto outcome = [](auto parse, const std::string& s) -> std::string {
        try {
            const auto v = parse(s);
            if constexpr (std::is_same_v<decltype(v), const double>)
                return "value " + std::to_string(std::bit_cast<uint64_t>(v));
            else
                return "value " + std::to_string(v);
        } catch (const common::EConvertError& e) {
            return e.what();
        }
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& s = texts[i];
        // Also inside a buffer that can be read on beyond the field.
        const std::string buffer = s + std::string(40, '7');
        const auto inBuffer = [&buffer](const std::string& x) {
            return detail::ParseFloat(std::string_view(buffer.data(), x.size()), buffer.data() + buffer.size());
        };
        if (i >= integersToo) {
            const uint64_t expected = std::bit_cast<uint64_t>(common::StrToFloat(s));
            ASSERT_EQ(std::bit_cast<uint64_t>(detail::ParseFloat(s)), expected) << s;
            ASSERT_EQ(std::bit_cast<uint64_t>(inBuffer(s)), expected) << s;
            continue;
        }
        const std::string expected = outcome([](const std::string& x) { return common::StrToFloat(x); }, s);
        ASSERT_EQ(outcome([](const std::string& x) { return detail::ParseFloat(x); }, s), expected) << s;
        ASSERT_EQ(outcome(inBuffer, s), expected) << s;
        ASSERT_EQ(outcome([](const std::string& x) { return detail::ParseInt(x); }, s),
                  outcome([](const std::string& x) { return common::StrToInt(x); }, s))
            << s;
    }
}

} // namespace
} // namespace results
