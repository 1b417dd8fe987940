/*
 * Tests the per-class and overall statistics computed from a square confusion matrix, and its text
 * rendering. Rows are experimental classes and columns are predictions: recall divides the
 * diagonal cell by its row sum, and precision divides it by its column sum. A parameterised suite
 * checks recall, precision, F-measure and MCC per class. Separate tests cover whole-matrix
 * accuracy, index errors, reinitialisation and printed layout.
 */
#include "errors.h"
#include "helpers.h"
#include "unitclsstats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace results {
namespace {

using testing::MessageOf;

// Builds statistics whose only state is the given matrix, so each result depends on nothing else.
TClsStats Stats(const TAofPop& m) {
    TClsStats s;
    s.Confusion = m;
    return s;
}

struct ClassCase {
    const char* name;
    TAofPop matrix;
    int32_t cls;
    double recall, precision, fmeasure, mcc;
};

class ClassStats : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ClassStats, RecallPrecisionFMeasureMCC) {
    const ClassCase& c = GetParam();
    const TClsStats s = Stats(c.matrix);
    EXPECT_DOUBLE_EQ(s.Recall(c.cls), c.recall);
    EXPECT_DOUBLE_EQ(s.Precision(c.cls), c.precision);
    EXPECT_DOUBLE_EQ(s.FMeasure(c.cls), c.fmeasure);
    // MCC goes through a square root, and two expected values are 15-digit literals, so it is
    // checked within 1e-15 rather than exactly.
    EXPECT_NEAR(s.MCC(c.cls), c.mcc, 1e-15);
}

const TAofPop kThree = {{5, 1, 0}, {2, 4, 3}, {0, 1, 6}};
const TAofPop kTwo = {{40, 10}, {5, 45}};

INSTANTIATE_TEST_SUITE_P(
    Matrices, ClassStats,
    ::testing::Values(
        // TN is the other diagonal cells (4 + 6), not every record outside row and column 0.
        ClassCase{"ThreeClass0", kThree, 0, 5.0 / 6, 5.0 / 7,
                  (2 * (5.0 / 6) * (5.0 / 7)) / (5.0 / 6 + 5.0 / 7), 0.644658371220304},
        ClassCase{"ThreeClass1", kThree, 1, 4.0 / 9, 4.0 / 6,
                  (2 * (4.0 / 9) * (4.0 / 6)) / (4.0 / 9 + 4.0 / 6),
                  (4.0 * 11 - 2 * 5) / std::sqrt(6.0 * 9 * 13 * 16)},
        ClassCase{"TwoClass0", kTwo, 0, 0.8, 40.0 / 45, (2 * 0.8 * (40.0 / 45)) / (0.8 + 40.0 / 45),
                  0.703526470681448},
        ClassCase{"TwoClass1", kTwo, 1, 0.9, 45.0 / 55, (2 * 0.9 * (45.0 / 55)) / (0.9 + 45.0 / 55),
                  0.703526470681448},
        // Records of class 0, never predicted as 0.
        ClassCase{"NeverPredicted", {{0, 3}, {0, 5}}, 0, 0.0, 0.0, 0.0, 0.0},
        // Predicted as 1 but without records of its own.
        ClassCase{"NoRecords", {{2, 1}, {0, 0}}, 1, 0.0, 0.0, 0.0, 0.0},
        ClassCase{"Empty", {{0, 0}, {0, 0}}, 0, 0.0, 0.0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClsStats, OverallStatistics) {
    const TClsStats three = Stats(kThree);
    // Accuracy is the diagonal over the total: (5+4+6)/22.
    EXPECT_DOUBLE_EQ(three.Accuracy(), 15.0 / 22);
    EXPECT_DOUBLE_EQ(three.BalancedAccuracy(), (5.0 / 6 + 4.0 / 9 + 6.0 / 7) / 3);
    // A class without records still counts in the mean.
    EXPECT_DOUBLE_EQ(Stats({{2, 1}, {0, 0}}).BalancedAccuracy(), (2.0 / 3) / 2);
    const TClsStats fresh;
    // A default object has an empty matrix; accuracy and balanced accuracy are then 0 rather than
    // a division by zero.
    EXPECT_EQ(fresh.FExpOld, -1);
    EXPECT_EQ(fresh.Accuracy(), 0.0);
    EXPECT_EQ(fresh.BalancedAccuracy(), 0.0);
}

TEST(ClsStats, MCCBeyond64BitsStaysSound) {
    // The product of the four sums, (3e9)^4, no longer fits 64 bits.
    const TClsStats s = Stats({{2000000000, 1000000000}, {1000000000, 2000000000}});
    // TP=TN=2e9 and FP=FN=1e9 give (4e18-1e18)/sqrt((3e9)^4) = 3e18/9e18 = 1/3.
    EXPECT_NEAR(s.MCC(0), 1.0 / 3, 1e-15);
    // Sums near 2^31 keep a numerator beyond 64 bits exact.
    const TClsStats big = Stats({{2147483647, 0, 0}, {0, 2147483647, 0}, {0, 0, 2147483647}});
    EXPECT_DOUBLE_EQ(big.MCC(0), 1.0);
    EXPECT_DOUBLE_EQ(big.Accuracy(), 1.0);
}

TEST(ClsStats, ClassOutsideTheMatrixIsAListError) {
    const TClsStats s = Stats(kTwo);
    // Negative and too-large class indices both raise a list error naming the index, even when the
    // matrix is empty.
    EXPECT_EQ(MessageOf<common::EListError>([&] { s.Recall(2); }), "List index (2) out of bounds");
    EXPECT_EQ(MessageOf<common::EListError>([&] { s.MCC(-1); }), "List index (-1) out of bounds");
    EXPECT_EQ(MessageOf<common::EListError>([&] { TClsStats().Precision(0); }),
              "List index (0) out of bounds");
}

TEST(ClsStats, InitConfusionClearsToSquareZeros) {
    TClsStats s = Stats(kThree);
    s.InitConfusion(3);
    EXPECT_EQ(s.Confusion, TAofPop(3, std::vector<int32_t>(3, 0)));
    // A negative size leaves an empty matrix rather than failing.
    s.InitConfusion(-1);
    EXPECT_TRUE(s.Confusion.empty());
}

TEST(ClsStats, ConfusionsPrintsTheTranspose) {
    const std::vector<std::string> expected = {
        "------",
        "      CONFUSION MATRIX",
        "       |      0      1",
        "-------+--------------",
        "      0|      5      1",
        "      1|      2      7",
    };
    // Printed row i shows column i of the matrix: Confusion[1][0]=1 appears as the second value of
    // row 0.
    EXPECT_EQ(Stats({{5, 2}, {1, 7}}).Confusions(), expected);
    EXPECT_EQ(TClsStats().Confusions(),
              (std::vector<std::string>{"------", "      CONFUSION MATRIX", "       |", "-------+"}));
}

TEST(ClsStats, ConfusionsWidths) {
    TClsStats s;
    s.InitConfusion(12);
    s.Confusion[11][0] = 1234567;
    const auto lines = s.Confusions();
    // 4 header lines plus 12 class rows; each line after the rule is 8 characters of label and bar
    // plus 12 fields of 7, which is 92.
    ASSERT_EQ(lines.size(), 16u);
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 92u) << i;
    EXPECT_EQ(lines[15].substr(0, 8), "     11|");
    // Confusion[11][0] ends printed row 0 because the printout is transposed.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 7), "1234567");
    // A count wider than its field is written whole.
    s.Confusion[0][0] = 12345678;
    EXPECT_EQ(s.Confusions()[4].substr(0, 16), "      0|12345678");
}

} // namespace
} // namespace results
