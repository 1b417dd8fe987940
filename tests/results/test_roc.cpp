/*
 * Checks TClsTbl::ROC on small tables loaded through Load. Each call appends a title and one
 * "1-Specificity;Selectivity;Threshold" row per point to the given vector, and returns the area.
 * Records predicted as the asked class enter with their confidence, and records predicted as
 * another class enter with it negated, so the rows walk down from the highest score. A Snapshot
 * taken before and after each call must match: ROC must leave the cells, the confidences and
 * FCurrM, FCurrE and FCurrP as they were.
 */
#include "errors.h"
#include "helpers.h"
#include "numtext.h"
#include "unitclstbl.h"

#include <gtest/gtest.h>

namespace results {
namespace {

using testing::Load;
using testing::MessageOf;
using testing::Rec;

const std::string kTitle = "\"1-Specificity\";\"Selectivity\";\"Threshold\"";

// (Exp, prediction, confidence) with IDs 1, 2, ...
TClsTbl& LoadRecords(TClsTbl& t, int32_t nCls, const std::vector<std::tuple<int32_t, int32_t, double>>& r) {
    std::vector<Rec> recs;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const auto [e, p, c] = r[i];
        recs.push_back({static_cast<int32_t>(i + 1), e, {p}, {c}});
    }
    Load(t, nCls, 1, recs);
    return t;
}

struct Snapshot {
    // Pop of every cell, plus BMF and BML packed as BMF × 100000 + BML so that one comparison
    // covers both.
    std::vector<std::vector<int32_t>> pops, bmfs;
    std::vector<std::pair<int32_t, double>> confs; // ID and stored confidence, by ID
    int32_t currM, currE, currP;
};

// confs is sized to Count() and filled at ID - 1, so the IDs must run 1..Count(); each entry holds
// the confidence at the record's own PredID.
Snapshot Take(const TClsTbl& t) {
    Snapshot s{
        {},       {},       std::vector<std::pair<int32_t, double>>(static_cast<std::size_t>(t.Count())),
        t.FCurrM, t.FCurrE, t.FCurrP};
    for (const auto& row : t.ClsPrds) {
        s.pops.emplace_back();
        s.bmfs.emplace_back();
        for (const TCelltbl& c : row) {
            s.pops.back().push_back(c.Pop);
            s.bmfs.back().push_back(c.BMF * 100000 + c.BML);
        }
    }
    for (int32_t i = 0; i < t.Count(); ++i) {
        const PTClsData r = t.Items(i);
        s.confs[static_cast<std::size_t>(r->ID - 1)] = {r->ID,
                                                        r->Confidence[static_cast<std::size_t>(r->PredID)]};
    }
    return s;
}

void ExpectUnchanged(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.pops, b.pops);
    EXPECT_EQ(a.bmfs, b.bmfs);
    EXPECT_EQ(a.confs, b.confs);
    EXPECT_EQ(a.currM, b.currM);
    EXPECT_EQ(a.currE, b.currE);
    EXPECT_EQ(a.currP, b.currP);
}

TEST(ROC, FiveRecordExample) {
    TClsTbl t;
    LoadRecords(t, 2, {{1, 1, 0.9}, {0, 1, 0.8}, {1, 1, 0.7}, {1, 0, 0.6}, {0, 0, 0.9}});
    const Snapshot before = Take(t);
    // ROC appends to the vector: the line already there stays first and the title follows it.
    std::vector<std::string> lines{"kept"};
    const double area = t.ROC(1, lines);
    // Scores under class 1 are 0.9, 0.8, 0.7, and then -0.6 and -0.9 for the two records predicted
    // 0; with 3 positives and 2 negatives, each row adds one record, so the selectivity steps by
    // 1/3 and 1-specificity by 1/2.
    const std::vector<std::string> expected = {
        "kept",
        kTitle,
        "0;0;0.9",
        "0;0.33333333333333;0.9",
        "0.5;0.33333333333333;0.8",
        "0.5;0.66666666666666;0.7",
        "0.5;1;-0.6",
        "1;1;-0.9",
    };
    EXPECT_EQ(lines, expected);
    // Each move right adds its width times the height before it: 0.5 × 1/3 + 0.5 × 1.
    EXPECT_DOUBLE_EQ(area, 1.0 / 6 + 1.0 / 2);
    // The text for 2/3 ends in 6, with no rounding of the last digit.
    EXPECT_EQ(common::FloatToStr(area), "0.66666666666666");
    ExpectUnchanged(before, Take(t));
}

struct RocCase {
    const char* name;
    int32_t nCls, cls;
    std::vector<std::tuple<int32_t, int32_t, double>> records;
    std::vector<std::string> lines; // after the title
    // In TiedBlock the step from (0, 0.5) to (0.5, 1) adds 0.5 × 0.5 and the last step adds 0.5 ×
    // 1, giving 0.75 where a trapezoid would give 0.875.
    double area;
};

class ROCCases : public ::testing::TestWithParam<RocCase> {};

TEST_P(ROCCases, LinesAndArea) {
    const RocCase& c = GetParam();
    TClsTbl t;
    LoadRecords(t, c.nCls, c.records);
    const Snapshot before = Take(t);
    std::vector<std::string> lines;
    const double area = t.ROC(c.cls, lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], kTitle);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.lines);
    EXPECT_DOUBLE_EQ(area, c.area);
    ExpectUnchanged(before, Take(t));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ROCCases,
    ::testing::Values(
        RocCase{"SameScore", 2, 0, {{0, 0, 0.5}, {1, 0, 0.5}, {0, 0, 0.5}}, {"0;0;0.5", "1;1;0.5"}, 0.0},
        RocCase{"OneRecord", 2, 1, {{1, 1, 0.7}}, {"0;0;0.7", "1;1;0.7"}, 0.0},
        RocCase{"NoPositives",
                3,
                2,
                {{0, 2, 0.9}, {1, 2, 0.4}, {0, 0, 0.8}},
                {"0;0;0.9", "0.33333333333333;0;0.9", "0.66666666666666;0;0.4", "1;1;-0.8"},
                0.0},
        RocCase{"AllPositives",
                2,
                0,
                {{0, 0, 0.9}, {0, 0, 0.4}, {0, 1, 0.8}},
                {"0;0;0.9", "1;0.33333333333333;0.9", "1;0.66666666666666;0.4", "1;1;-0.8"},
                0.0},
        // Two records of different classes share a score: they enter the next point together.
        RocCase{"TiedBlock",
                2,
                1,
                {{1, 1, 0.9}, {1, 1, 0.6}, {0, 1, 0.6}, {0, 0, 0.5}},
                {"0;0;0.9", "0;0.5;0.9", "0.5;1;0.6", "1;1;-0.5"},
                0.75},
        // A record without a prediction scores 0 (or what its model gave) and opens no step.
        RocCase{"NoPredictionOpensNoStep",
                2,
                1,
                {{1, 1, 0.9}, {0, 2, 0.0}, {0, 0, 0.8}},
                {"0;0;0.9", "0.5;1;0.9", "1;1;-0.8"},
                0.5},
        // One of the positive class without a prediction is no positive and never counts in TP,
        // so the sensitivity reaches exactly 1.
        RocCase{"PositiveWithoutPrediction",
                2,
                1,
                {{1, 1, 0.9}, {1, 2, 0.0}, {0, 0, 0.8}},
                {"0;0;0.9", "0;1;0.9", "1;1;-0.8"},
                1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ROC, CurrentModelAndEqualKeys) {
    // Model 1 is current; records 2 and 3 have equal keys under it.
    TClsTbl t;
    Load(t, 2, 2,
         {{1, 0, {1, 0}, {0.1, 0.9}},
          {2, 1, {1, 1}, {0.2, 0.5}},
          {3, 1, {1, 1}, {0.3, 0.5}},
          {4, 0, {0, 1}, {0.4, 0.7}}});
    // Under model 1 the scores are 0.7, 0.5, 0.5 and -0.9; the two 0.5 records are both positives
    // and enter one row together.
    ASSERT_TRUE(t.GotoPred(1));
    const Snapshot before = Take(t);
    std::vector<std::string> lines;
    const double area = t.ROC(1, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{kTitle, "0;0;0.7", "0.5;0;0.7", "0.5;1;0.5", "1;1;-0.9"}));
    EXPECT_DOUBLE_EQ(area, 0.5);
    ExpectUnchanged(before, Take(t));
    // ROC must leave every record on model 1.
    for (int32_t i = 0; i < t.Count(); ++i)
        EXPECT_EQ(t.Items(i)->PredID, 1);
}

TEST(ROC, EmptyTableRaisesAfterTheTitle) {
    TClsTbl t;
    std::vector<std::string> lines;
    // The error is raised only after the title has been written.
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.ROC(0, lines); }), "List index (0) out of bounds");
    EXPECT_EQ(lines, (std::vector<std::string>{kTitle}));
}

} // namespace
} // namespace results
