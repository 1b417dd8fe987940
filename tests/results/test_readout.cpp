/*
 * Tests for TClsTbl::ReadOut, which loads a comma-separated prediction list (instance, actual
 * "index:label", predicted, error mark, confidence) from the lines after a header, with an
 * optional "Relation:" line naming the SD file. Each test reads a fixture or a file written to a
 * scratch directory, then checks the class count, the record order, the cell populations and the
 * statistics. Bad files go through a parameterised table that pairs text with the exact exception
 * message. Further tests bound the memory used on one huge line and check what a failed read
 * leaves behind.
 */
#include "errors.h"
#include "helpers.h"
#include "unitclstbl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace results {
namespace {

using testing::Fixture;
using testing::Ids;
using testing::MessageOf;
using testing::ScratchDir;

// Data lines start on the line after this header, so a header on the last line fails with index 2.
const char* kHeader = "inst#,actual,predicted,error,prediction\n";

// Classes written as "N:label" become 0-based, so "2:active" gives Exp 1. Records are ordered by
// cell (actual, then predicted), which puts instance 3 first and instance 1 last.
void ExpectExample(const TClsTbl& t) {
    EXPECT_EQ(t.FNCls, 2);
    EXPECT_EQ(t.FNPred, 1);
    EXPECT_EQ(t.FWeights, (TAofD{-1.0}));
    EXPECT_EQ(t.GetWeightVal(0), -1.0);
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(t.Items(2)->Exp, 1);
    EXPECT_EQ(t.Items(2)->Preds, (TAofI{1}));
    EXPECT_EQ(t.Items(2)->Confidence, (TAofD{0.91}));
    EXPECT_EQ(t.Items(1)->Exp, 0);
    EXPECT_EQ(t.Items(1)->Confidence, (TAofD{0.6}));
    EXPECT_EQ(t.Items(0)->Confidence, (TAofD{1.0})); // empty prediction column
    // Cells (0,0), (0,1) and (1,1) each hold one record, one per data line.
    for (auto [e, p] : {std::pair{0, 0}, {0, 1}, {1, 1}})
        EXPECT_EQ(t.ClsPrds[e][p].Pop, 1);
    // After a read, the current record is the first one in sort order.
    EXPECT_EQ(t.Items(t.FCurrM)->ID, 3);
}

// The same three records are read from a fixture, from a file whose last line has no line end, and
// from a file with blanks after the commas.
TEST(ReadOut, ExampleWithAndWithoutClosingEmptyLine) {
    ScratchDir dir;
    TClsTbl t;
    t.ReadOut(Fixture("example.out"));
    ExpectExample(t);
    EXPECT_EQ(t.FSDFFlenme, ""); // no "Relation:" line and no example.sdf
    t.ReadOut(dir.Write("open.out", std::string(kHeader) +
                                        "1,2:active,2:active,,0.91\n2,1:inactive,2:active,+,0.6\n"
                                        "3,1:inactive,1:inactive,,"));
    ExpectExample(t);
    // Blanks after the commas read the same.
    t.ReadOut(dir.Write("blanks.out", std::string(kHeader) +
                                          "1, 2:active, 2:active, , 0.91\n2, 1:inactive, 2:active, +, 0.6\n"
                                          "3, 1:inactive, 1:inactive, ,\n"));
    ExpectExample(t);
}

// Only the rows after the header count, so the classifier's text around the list adds no records.
TEST(ReadOut, ClassifierOutputAroundThePredictionList) {
    TClsTbl t;
    t.ReadOut(Fixture("naivebayes.out"));
    EXPECT_EQ(t.FSDFFlenme, "compounds.sdf");
    EXPECT_EQ(t.FNCls, 3);
    EXPECT_EQ(t.Count(), 7);
    // The same matrix and figures as the classifier's own evaluation.
    EXPECT_EQ(t.ClsStat.Confusion, (TAofPop{{2, 1, 0}, {0, 2, 0}, {0, 0, 2}}));
    // The diagonal is 2 + 2 + 2 out of 7 records. Precision(1) reads column 1 as 2 / (1 + 2 + 0).
    EXPECT_DOUBLE_EQ(t.ClsStat.Accuracy(), 6.0 / 7);
    EXPECT_DOUBLE_EQ(t.ClsStat.Recall(0), 2.0 / 3);
    EXPECT_DOUBLE_EQ(t.ClsStat.Precision(1), 2.0 / 3);
    // Recall 2/3 and precision 2/2 for class 0 give 2 * (2/3) / (2/3 + 1) = 0.8.
    EXPECT_DOUBLE_EQ(t.ClsStat.FMeasure(0), 0.8);
    // Cell (actual 0, predicted 1) holds the single off-diagonal record of row 0.
    ASSERT_TRUE(t.SetCurrM(0, 1));
    EXPECT_EQ(t.Items(t.FCurrM)->ID, 7);
    EXPECT_EQ(t.Items(t.FCurrM)->Confidence, (TAofD{0.899}));
}

// The path is the first word after the label, and a later "Relation:" line is ignored.
TEST(ReadOut, RelationAndSDPath) {
    ScratchDir dir;
    TClsTbl t;
    const std::string data = std::string(kHeader) + "1,1:a,1:a,,\n";
    // Only the first word, and only the first "Relation:" line.
    t.ReadOut(dir.Write("r.out", "Relation:     set.sdf more words\nRelation: other.sdf\n" + data));
    EXPECT_EQ(t.FSDFFlenme, "set.sdf");
    // Without a "Relation:" line, a .sdf with the same stem beside the .out is taken, as a full
    // path.
    dir.Write("r.sdf", "");
    t.ReadOut(dir.Write("r.out", data));
    EXPECT_EQ(t.FSDFFlenme, dir.Path("r.sdf"));
}

// The class count comes from the actual classes only. A prediction of count plus one lands in the
// extra cell column and stays out of the confusion matrix.
TEST(ReadOut, PredictionAboveTheClassesIsNoPrediction) {
    ScratchDir dir;
    TClsTbl t;
    t.ReadOut(dir.Write("c.out", std::string(kHeader) + "1,1:a,3:c,+,0.7\n2,2:b,2:b,,0.9\n"));
    EXPECT_EQ(t.FNCls, 2);
    EXPECT_EQ(t.ClsPrds[0][2].Pop, 1);
    EXPECT_EQ(t.ClsStat.Confusion, (TAofPop{{0, 0}, {0, 1}}));
}

// One bad file: its name becomes the test name suffix through the lambda that closes the
// instantiation.
struct BadOut {
    const char* name;
    std::string text;
    const char* message;
};

class ReadOutFails : public ::testing::TestWithParam<BadOut> {};

TEST_P(ReadOutFails, WithItsMessage) {
    ScratchDir dir;
    TClsTbl t;
    const std::string path = dir.Write("bad.out", GetParam().text);
    EXPECT_EQ(MessageOf<common::Exception>([&] { t.ReadOut(path); }), GetParam().message);
    // After any failure the table is back at its defaults: one model weighted -1, no current entry
    // and no cell matrix.
    EXPECT_EQ(t.FNPred, 1);
    EXPECT_EQ(t.FWeights, (TAofD{-1.0}));
    EXPECT_EQ(t.FCurrE, -1);
    EXPECT_TRUE(t.ClsPrds.empty());
}

const std::string H = kHeader;

// Predicted indexes are checked against the class count of the whole file. In PredictedTooHigh, 4
// passes because the final count is 2 (limit 3), and 9 fails.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, ReadOutFails,
    ::testing::Values(
        BadOut{"RelationWithoutValue", "Relation:\n" + H + "1,1:a,1:a,,\n", "List index (1) out of bounds"},
        BadOut{"HeaderIsTheLastLine", "x\n" + H, "List index (2) out of bounds"},
        BadOut{"BlankDataLine", H + "1,1:a,1:a,,\n  \n", "List index (0) out of bounds"},
        BadOut{"OneField", H + "1\n", "List index (1) out of bounds"},
        BadOut{"TwoFields", H + "1,1:a\n", "List index (2) out of bounds"},
        BadOut{"ThreeFields", H + "1,1:a,1:a\n", "List index (3) out of bounds"},
        BadOut{"FourFields", H + "1,1:a,1:a,+\n", "List index (4) out of bounds"},
        BadOut{"EmptyActual", H + "1,,1:a,,0.5\n", "List index (0) out of bounds"},
        BadOut{"EmptyPredicted", H + "1,1:a,,,0.5\n", "List index (0) out of bounds"},
        BadOut{"MissingClass", H + "1,?,1:a,,0.5\n", "\"?\" is an invalid integer"},
        BadOut{"BadInstance", H + "a1,1:a,1:a,,0.5\n", "\"a1\" is an invalid integer"},
        BadOut{"LabelWithBlank", H + "1,2:a b,2:a,,0.5\n", "\"b\" is an invalid integer"},
        BadOut{"BadConfidence", H + "1,1:a,1:a,,high\n", "\"high\" is an invalid float"},
        BadOut{"NoHeader", "Relation: x.sdf\n1,1:a,1:a,,\n", "List index (0) out of bounds"},
        BadOut{"EmptyFile", "", "List index (0) out of bounds"},
        // Class indexes without a cell.
        BadOut{"ActualZero", H + "1,1:a,1:a,,\n2,0:z,1:a,,\n", "Line 3: actual class index 0 is below 1"},
        BadOut{"ActualNegative", H + "1,-2147483648:z,1:a,,\n",
               "Line 2: actual class index -2147483648 is below 1"},
        BadOut{"ActualTooHigh", H + "1,1001:z,1:a,,\n", "Line 2: actual class index 1001 is above 1000"},
        BadOut{"PredictedZero", H + "1,1:a,0:z,,\n", "Line 2: predicted class index 0 is below 1"},
        BadOut{"PredictedTooHigh", H + "1,1:a,4:d,+,\n2,2:b,9:z,+,\n3,2:b,2:b,,\n",
               "Line 3: predicted class index 9 is above 3, the class count plus one"},
        // A line that breaks a limit and the format reports the format's error.
        BadOut{"ActualZeroThreeFields", H + "1,0:z,1:a\n", "List index (3) out of bounds"},
        BadOut{"ActualZeroBadPredicted", H + "1,0:z,x,,\n", "\"x\" is an invalid integer"},
        BadOut{"PredictedZeroBadConfidence", H + "1,1:a,0:z,,high\n", "\"high\" is an invalid float"}),
    [](const auto& info) { return std::string(info.param.name); });

// The open error quotes the path as given.
TEST(ReadOut, MissingFile) {
    TClsTbl t;
    EXPECT_EQ(MessageOf<common::EFOpenError>([&] { t.ReadOut("/nonexistent/r.out"); }),
              "Unable to open file \"/nonexistent/r.out\"");
}

// A file of millions of fields on one line, picked by mistake or holding a long list: the
// scans and the data lines keep only the fields they read, so the reader holds little more
// than the file's bytes and answers at once.
TEST(ReadOut, ALineOfMillionsOfFields) {
    ScratchDir dir;
    // A 16 MiB line of ones separated by blanks. The copies below turn the blanks into commas or
    // colons.
    const std::string ones = testing::OneLineOfOnes(std::size_t{16} << 20);
    std::string commas = ones, colons = ones;
    std::replace(commas.begin(), commas.end(), ' ', ',');
    std::replace(colons.begin(), colons.end(), ' ', ':');
    // An empty message means the read must succeed with one record of class 0 and confidence 1.0.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"no header", ones, "List index (0) out of bounds"},
        {"relation", "Relation: " + ones + "\n" + H + "1,1:a,1:a,,\n", ""},
        {"data line of blanks", H + ones, ""},
        {"data line of commas", H + commas, ""},
        {"class index of colons", H + "1," + colons + ",1:a,,\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("long.out", c.text);
        TClsTbl t;
        std::string message;
        // PeakGrowth measures the memory growth during the read and may return no value.
        const auto peak =
            testing::PeakGrowth([&] { message = MessageOf<common::Exception>([&] { t.ReadOut(path); }); });
        EXPECT_EQ(message, c.message);
        if (message.empty()) {
            ASSERT_EQ(t.Count(), 1);
            EXPECT_EQ(t.Items(0)->Exp, 0);
            EXPECT_EQ(t.Items(0)->Confidence, (TAofD{1.0}));
        }
        // Memory held must stay below a fixed number of copies of the file's size.
        EXPECT_LT(peak.value_or(0), testing::kCopiesOfTheFile * c.text.size()); // 0: not known here
    }
}

// Records parsed before the bad line are kept, in file order, but no cell matrix is built.
TEST(ReadOut, FailedReadLeavesWhatItGotAndStaysSafe) {
    ScratchDir dir;
    TClsTbl t;
    const std::string path =
        dir.Write("bad.out", "Relation: s.sdf\n" + H + "1,3:c,3:c,,0.5\n2,1:a,5:z,+,0.4\n3,1:a,x,,\n");
    // The third data line fails on its predicted field "x". The 5 on the second line raises no
    // range error, because the conversion error comes first.
    EXPECT_THROW(t.ReadOut(path), common::EConvertError);
    EXPECT_EQ(t.FSDFFlenme, "s.sdf");
    EXPECT_EQ(t.FNCls, 3);
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{1, 2}));
    // With no cell matrix, stepping through or choosing the current record reports false.
    EXPECT_FALSE(t.NextCurrM());
    EXPECT_FALSE(t.SetCurrM(0, 0));
    // No cell matrix: a switch reports it, the statistics and the ROC still answer.
    EXPECT_THROW(t.GotoPred(0), common::EListError);
    EXPECT_EQ(t.FCurrE, -1);
    std::vector<std::string> roc;
    EXPECT_NO_THROW(t.ROC(0, roc));
    EXPECT_NO_THROW(t.ClsStat.Confusions());

    // The class count rises with a line's actual class before the rest of the line fails.
    EXPECT_THROW(t.ReadOut(dir.Write("bad.out", H + "1,1:a,1:a,,\n2,4:d,x,,\n")), common::EConvertError);
    EXPECT_EQ(t.FNCls, 4);
    EXPECT_EQ(t.Count(), 1);
}

} // namespace
} // namespace results
