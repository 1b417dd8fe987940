#include "../alloc_failure.h"
#include "errors.h"
#include "helpers.h"
#include "hugebuffer.h"
#include "literal_sort.h"
#include "unitclstbl.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>

namespace results {
namespace {

using testing::AddRecords;
using testing::Ids;
using testing::Load;
using testing::MessageOf;
using testing::Rec;

void ExpectCell(const TClsTbl& t, int e, int p, int32_t pop, int32_t bmf, int32_t bml) {
    const TCelltbl& c = t.ClsPrds[e][p];
    EXPECT_EQ(c.Pop, pop) << "[" << e << "][" << p << "]";
    EXPECT_EQ(c.BMF, bmf) << "[" << e << "][" << p << "]";
    EXPECT_EQ(c.BML, bml) << "[" << e << "][" << p << "]";
}

// (ID, Exp, prediction, confidence); 2 is "no prediction" with two classes.
const std::vector<Rec> kFive = {
    {1, 0, {0}, {0.9}}, {2, 1, {1}, {0.8}}, {3, 0, {1}, {0.7}}, {4, 0, {0}, {0.6}}, {5, 1, {2}, {0.0}},
};

TEST(ClsTbl, CreateAndClearGiveTheEmptyState) {
    TClsTbl t;
    const auto expectEmpty = [](const TClsTbl& t) {
        EXPECT_EQ(t.Count(), 0);
        EXPECT_EQ(t.FNCls, 1);
        EXPECT_EQ(t.FNPred, 1);
        EXPECT_EQ(t.FPredID, 0);
        EXPECT_EQ(t.FCurrM, 1);
        EXPECT_EQ(t.FCurrE, -1);
        EXPECT_EQ(t.FCurrP, -1);
        EXPECT_TRUE(t.FSDFFlenme.empty());
        EXPECT_TRUE(t.FWeights.empty());
        EXPECT_TRUE(t.ClsPrds.empty());
        const TCelltbl c = t.GetClsPrds();
        EXPECT_EQ(c.Pop, 0);
        EXPECT_EQ(c.BMF, -1);
        EXPECT_EQ(c.BML, -1);
    };
    expectEmpty(t);
    Load(t, 2, 1, kFive);
    t.FSDFFlenme = "x.sdf";
    t.ClsStat.FExpOld = 1;
    t.Clear();
    expectEmpty(t);
    // The statistics keep the last counts and the class printed last.
    EXPECT_EQ(t.ClsStat.Confusion, (TAofPop{{2, 1}, {0, 1}}));
    EXPECT_EQ(t.ClsStat.FExpOld, 1);
}

TEST(ClsTbl, ItemsOutsideTheListIsAListError) {
    TClsTbl t;
    Load(t, 2, 1, kFive);
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.Items(5); }), "List index (5) out of bounds");
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.Items(-1); }), "List index (-1) out of bounds");
}

struct SortCase {
    const char* name;
    std::vector<int32_t> keys; // experimental classes; everything else equal
    std::vector<int32_t> order;
};

class ListSort : public ::testing::TestWithParam<SortCase> {};

// Records A, B, C, ... have IDs 1, 2, 3, ...
TEST_P(ListSort, EqualKeysEndWhereTheQuicksortLeavesThem) {
    const SortCase& c = GetParam();
    TClsTbl t;
    std::vector<Rec> recs;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
        recs.push_back({static_cast<int32_t>(i + 1), c.keys[i], {0}, {0.5}});
    AddRecords(t, recs);
    t.SortOn(0);
    EXPECT_EQ(Ids(t), c.order);
}

INSTANTIATE_TEST_SUITE_P(Orders, ListSort,
                         ::testing::Values(SortCase{"BA", {0, 0}, {2, 1}},
                                           SortCase{"CBA", {0, 0, 0}, {3, 2, 1}},
                                           SortCase{"CDAB", {0, 0, 0, 0}, {3, 4, 1, 2}},
                                           SortCase{"DBEAC", {1, 0, 1, 0, 1}, {4, 2, 5, 1, 3}},
                                           SortCase{"One", {0}, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClsTbl, SortFollowsTheQuicksortStepsOnManyEqualKeys) {
    uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 300; ++round) {
        const int n = 2 + static_cast<int>(next() % 60);
        const int keys = 1 + static_cast<int>(next() % 4);
        std::vector<std::pair<int, int>> ref;
        std::vector<Rec> recs;
        for (int i = 0; i < n; ++i) {
            const int k = static_cast<int>(next() % static_cast<uint32_t>(keys));
            ref.push_back({k, i + 1});
            recs.push_back({i + 1, k, {0}, {0.5}});
        }
        testing::LiteralSort(ref);
        TClsTbl t;
        AddRecords(t, recs);
        t.SortOn(0);
        std::vector<int32_t> expected;
        for (const auto& p : ref)
            expected.push_back(p.second);
        ASSERT_EQ(Ids(t), expected) << "round " << round;
    }
}

// Shapes of ordinary data that nest deep for this pivot rule still sort by the literal steps.
TEST(ClsTbl, ShapedCellsSortByTheQuicksortSteps) {
    // One cell of 200 records whose confidences rise and then fall in file order.
    std::vector<Rec> recs;
    for (int i = 0; i < 200; ++i)
        recs.push_back({i + 1, 0, {0}, {(i < 100 ? i : 199 - i) / 100.0}});
    TClsTbl t;
    Load(t, 2, 1, recs);
    EXPECT_EQ(t.Items(0)->ID, 200);

    const int n = 4000;
    const std::vector<std::function<int(int)>> shapes = {
        [](int i) { return i < n / 2 ? i / 2 : (n - 1 - i) / 2; }, // rising then falling
        [](int i) { return i < n / 2 ? n / 2 - i : i - n / 2; },   // falling then rising
        [](int i) { return i / 3; },                               // sorted, with ties
        [](int i) { return (n - i) / 3; },                         // reversed, with ties
        [](int i) { return i % 64; },                              // saw teeth
    };
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        std::vector<std::pair<int, int>> ref;
        std::vector<Rec> rs;
        for (int i = 0; i < n; ++i) {
            const int k = shapes[s](i);
            ref.push_back({k, i + 1});
            rs.push_back({i + 1, 0, {0}, {k / 1000.0}});
        }
        testing::LiteralSort(ref);
        Load(t, 2, 1, rs);
        std::vector<int32_t> expected;
        for (const auto& p : ref)
            expected.push_back(p.second);
        EXPECT_EQ(Ids(t), expected) << "shape " << s;
    }
}

TEST(ClsTbl, WorkedExampleCellsAndMoves) {
    TClsTbl t;
    Load(t, 2, 1, kFive);
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{4, 1, 3, 2, 5}));
    ExpectCell(t, 0, 0, 2, 0, 1);
    ExpectCell(t, 0, 1, 1, 2, 2);
    ExpectCell(t, 1, 1, 1, 3, 3);
    ExpectCell(t, 1, 2, 1, 4, 4);
    ExpectCell(t, 0, 2, 0, -1, -1);
    ExpectCell(t, 1, 0, 0, -1, -1);
    for (int p = 0; p < 3; ++p)
        ExpectCell(t, 2, p, 0, -1, -1);
    EXPECT_EQ(t.ClsStat.Confusion, (TAofPop{{2, 1}, {0, 1}}));
    EXPECT_EQ(t.FCurrM, 0);
    EXPECT_EQ(t.FCurrE, 0);
    EXPECT_EQ(t.FCurrP, 0);

    EXPECT_FALSE(t.PrevCurrM());
    EXPECT_TRUE(t.NextCurrM());
    EXPECT_EQ(t.Items(t.FCurrM)->ID, 1);
    EXPECT_FALSE(t.NextCurrM());
    EXPECT_EQ(t.FCurrM, 1);
    EXPECT_TRUE(t.FirstCurrM());
    EXPECT_EQ(t.FCurrM, 0);
    EXPECT_TRUE(t.LastCurrM());
    EXPECT_EQ(t.FCurrM, 1);
    EXPECT_TRUE(t.PrevCurrM());
    EXPECT_EQ(t.FCurrM, 0);

    // The no-prediction cell, then an empty cell, which changes nothing.
    EXPECT_TRUE(t.SetCurrM(1, 2));
    EXPECT_EQ(t.FCurrM, 4);
    EXPECT_EQ(t.FCurrE, 1);
    EXPECT_EQ(t.FCurrP, 2);
    EXPECT_FALSE(t.SetCurrM(1, 0));
    EXPECT_EQ(t.FCurrM, 4);
    EXPECT_EQ(t.FCurrE, 1);
    EXPECT_EQ(t.FCurrP, 2);
    const TCelltbl c = t.GetClsPrds();
    EXPECT_EQ(c.Pop, 1);
    EXPECT_EQ(c.BMF, 4);
    EXPECT_EQ(c.BML, 4);
}

TEST(ClsTbl, OneRecord) {
    TClsTbl t;
    Load(t, 2, 1, {{7, 1, {0}, {0.5}}});
    ExpectCell(t, 1, 0, 1, 0, 0);
    EXPECT_EQ(t.FCurrM, 0);
    EXPECT_FALSE(t.PrevCurrM());
    EXPECT_FALSE(t.NextCurrM());
    EXPECT_TRUE(t.FirstCurrM());
    EXPECT_TRUE(t.LastCurrM());
    EXPECT_EQ(t.FCurrM, 0);
}

// Two models over four records; model 1 gives no prediction for record 4.
const std::vector<Rec> kTwoModels = {
    {1, 0, {0, 1}, {0.9, 0.2}},
    {2, 1, {1, 1}, {0.8, 0.7}},
    {3, 0, {1, 0}, {0.7, 0.6}},
    {4, 1, {0, 2}, {0.4, 0.0}},
};

TEST(ClsTbl, ModelSwitches) {
    TClsTbl t;
    Load(t, 2, 2, kTwoModels);
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{1, 3, 4, 2}));
    EXPECT_FALSE(t.PrevPred());
    EXPECT_FALSE(t.GotoPred(-1));
    EXPECT_FALSE(t.GotoPred(2));
    EXPECT_EQ(t.FPredID, 0);
    ASSERT_TRUE(t.SetCurrM(1, 1));

    ASSERT_TRUE(t.NextPred());
    EXPECT_EQ(t.FPredID, 1);
    for (int32_t i = 0; i < t.Count(); ++i)
        EXPECT_EQ(t.Items(i)->PredID, 1);
    // The record without a prediction is the last block of its class.
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{3, 1, 2, 4}));
    ExpectCell(t, 0, 0, 1, 0, 0);
    ExpectCell(t, 0, 1, 1, 1, 1);
    ExpectCell(t, 1, 1, 1, 2, 2);
    ExpectCell(t, 1, 2, 1, 3, 3);
    EXPECT_EQ(t.ClsStat.Confusion, (TAofPop{{1, 1}, {0, 1}}));
    EXPECT_EQ(t.FCurrM, 0);
    EXPECT_EQ(t.FCurrE, 0);
    EXPECT_EQ(t.FCurrP, 0);
    EXPECT_FALSE(t.NextPred());
    EXPECT_EQ(t.FPredID, 1);

    // Going to the current model sorts again and goes back to the first record.
    ASSERT_TRUE(t.SetCurrM(1, 2));
    EXPECT_TRUE(t.GotoPred(1));
    EXPECT_EQ(t.FCurrM, 0);
    EXPECT_EQ(t.FCurrE, 0);
    EXPECT_EQ(t.FCurrP, 0);

    ASSERT_TRUE(t.PrevPred());
    EXPECT_EQ(Ids(t), (std::vector<int32_t>{1, 3, 4, 2}));
    ExpectCell(t, 0, 0, 1, 0, 0);
    ExpectCell(t, 1, 2, 0, -1, -1);
}

TEST(ClsTbl, WithoutACurrentCellNothingMoves) {
    TClsTbl t;
    for (auto move : {&TClsTbl::FirstCurrM, &TClsTbl::PrevCurrM, &TClsTbl::NextCurrM, &TClsTbl::LastCurrM})
        EXPECT_FALSE((t.*move)());
    EXPECT_FALSE(t.SetCurrM(0, 0));
    EXPECT_EQ(t.FCurrM, 1);
    Load(t, 2, 1, kFive);
    // Cells outside the matrix, as the window might name them.
    EXPECT_FALSE(t.SetCurrM(3, 0));
    EXPECT_FALSE(t.SetCurrM(0, -1));
    t.FCurrE = 5;
    EXPECT_FALSE(t.NextCurrM());
    EXPECT_FALSE(t.FirstCurrM());
    EXPECT_EQ(t.GetClsPrds().BMF, -1);
    t.FCurrE = 0;
    t.FCurrP = 2; // an empty cell
    EXPECT_FALSE(t.FirstCurrM());
    EXPECT_FALSE(t.LastCurrM());
    EXPECT_EQ(t.FCurrM, 0);
}

TEST(ClsTbl, FillClsPrdsRefusesWhatHasNoCell) {
    TClsTbl t;
    // An empty table: the list error for position 0, before anything changes.
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.FillClsPrds(); }), "List index (0) out of bounds");
    EXPECT_EQ(t.FCurrE, -1);
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.GotoPred(0); }), "List index (0) out of bounds");

    // Records without a cell matrix, as a failed Weka read leaves them.
    TClsTbl u;
    AddRecords(u, kFive);
    u.FNCls = 2;
    EXPECT_EQ(MessageOf<common::EListError>([&] { u.GotoPred(0); }),
              "No cell matrix for 2 classes: the last results file was not loaded");
    EXPECT_EQ(u.FCurrE, -1);

    // A class beyond the matrix.
    u.SetLngthClsPrds();
    AddRecords(u, {{9, 0, {3}, {0.1}}});
    EXPECT_EQ(MessageOf<common::EListError>([&] { u.GotoPred(0); }),
              "Record 9 has class 0 and prediction 3, outside the classes 0..2");
    EXPECT_EQ(u.FCurrE, -1);
    EXPECT_EQ(u.FCurrP, -1);
    for (const auto& row : u.ClsPrds)
        for (const TCelltbl& c : row)
            EXPECT_EQ(c.Pop, 0);
}

// Records added one by one keep every model's values while the table makes room.
TEST(ClsTbl, AddedRecordsKeepTheirValues) {
    TClsTbl t;
    std::vector<Rec> recs;
    for (int i = 0; i < 100; ++i)
        recs.push_back({i + 1, i % 2, {i % 3, (i + 1) % 3, 2}, {i / 100.0, 0.5, -i / 10.0}});
    AddRecords(t, recs);
    ASSERT_EQ(t.Count(), 100);
    for (int32_t i = 0; i < 100; ++i) {
        const PTClsData r = t.Items(i);
        EXPECT_EQ(r->ID, recs[i].ID);
        EXPECT_EQ(r->Exp, recs[i].Exp);
        EXPECT_EQ(r->Preds, recs[i].Preds);
        EXPECT_EQ(r->Confidence, recs[i].Conf);
    }
    // A record of another number of models cannot join them.
    EXPECT_EQ(MessageOf<common::EListError>([&] { AddRecords(t, {{101, 0, {0}, {0.5}}}); }),
              "Every record holds as many models as the first: 3, not 1");
    EXPECT_EQ(t.Count(), 100);
}

// Memory running out while the table makes room, at each allocation of the regrowth in turn:
// the records added before keep every value, and the table takes more records afterwards.
TEST(ClsTbl, AFailedRegrowthKeepsEveryRecord) {
    std::vector<TClsData> recs(40);
    std::vector<std::pair<TAofI, TAofD>> values;
    for (int32_t i = 0; i < 40; ++i)
        values.push_back({{i % 3, (i + 1) % 3, 3}, {i / 100.0, 0.5 + i, -i / 10.0}});
    for (int32_t i = 0; i < 40; ++i)
        recs[i] = {i + 1, i % 3, i % 2, values[i].first, values[i].second};
    // The model is each record's own until a sort sets one for all.
    const auto expectKept = [&](const TClsTbl& t, int32_t model) {
        for (int32_t i = 0; i < t.Count(); ++i) {
            const PTClsData r = t.Items(i);
            ASSERT_TRUE(r->ID >= 1 && r->ID <= 40);
            const TClsData& want = recs[r->ID - 1];
            EXPECT_EQ(r->PredID, model < 0 ? want.PredID : model) << r->ID;
            EXPECT_EQ(r->Exp, want.Exp) << r->ID;
            EXPECT_EQ(r->Preds, want.Preds) << r->ID;
            EXPECT_EQ(r->Confidence, want.Confidence) << r->ID;
        }
    };
    // Room for 16 records comes first: the 17th regrows every column.
    constexpr int32_t kFirst = 16;
    for (std::size_t failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        TClsTbl t;
        t.FNCls = 3;
        t.FNPred = 3;
        t.SetLngthClsPrds();
        for (int32_t i = 0; i < kFirst; ++i)
            t.Add(recs[i]);
        {
            const ScopedAllocationFailure armed(failing);
            EXPECT_THROW(t.Add(recs[kFirst]), std::bad_alloc);
        }
        ASSERT_EQ(t.Count(), kFirst);
        expectKept(t, -1);
        for (int32_t i = kFirst; i < 40; ++i)
            t.Add(recs[i]);
        ASSERT_EQ(t.Count(), 40);
        t.SortOn(1);
        t.FillClsPrds();
        expectKept(t, 1);
        EXPECT_EQ(t.ClsPrds[1][2].Pop, 7); // Exp 1 and model 1 predicting 2: i % 3 == 1, i % 2 == 1
    }
}

TEST(ClsTbl, SortOnAModelThatDoesNotExist) {
    TClsTbl t;
    Load(t, 2, 1, kFive);
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.SortOn(1); }), "List index (1) out of bounds");
    EXPECT_EQ(t.FPredID, 0);
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.Add(TClsData{}); }),
              "List index (0) out of bounds");
}

TEST(ClsTbl, RecordsWithoutPredictionStayOutOfTheStatistics) {
    // Ten records: six right, two wrong, two without a prediction.
    std::vector<Rec> recs;
    for (int i = 0; i < 10; ++i) {
        const int32_t exp = i % 2;
        const int32_t pred = i < 6 ? exp : i < 8 ? 1 - exp : 2;
        recs.push_back({i + 1, exp, {pred}, {0.5}});
    }
    TClsTbl t;
    Load(t, 2, 1, recs);
    EXPECT_DOUBLE_EQ(t.ClsStat.Accuracy(), 0.75);
    EXPECT_EQ(t.ClsPrds[0][2].Pop + t.ClsPrds[1][2].Pop, 2);
}

TEST(ClsTbl, Weights) {
    TClsTbl t;
    t.FNPred = 3;
    t.SetLengthWeight(3);
    t.SetWeightVal(2, 0.5);
    EXPECT_EQ(t.GetWeightVal(2), 0.5);
    t.SetLengthWeight(3);
    EXPECT_EQ(t.FWeights, (TAofD{1.0, 1.0, 1.0}));
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.GetWeightVal(3); }), "List index (3) out of bounds");
    EXPECT_EQ(MessageOf<common::EListError>([&] { t.SetWeightVal(-1, 1.0); }),
              "List index (-1) out of bounds");

    // A model without a weight entry weighs 1.0 until one is set.
    TClsTbl u;
    EXPECT_EQ(u.GetWeightVal(0), 1.0);
    u.SetWeightVal(0, 0.0);
    EXPECT_EQ(u.FWeights, (TAofD{0.0}));
    EXPECT_EQ(MessageOf<common::EListError>([&] { u.SetWeightVal(1, 1.0); }), "List index (1) out of bounds");
}

TEST(ClsTbl, SetLngthPPrdsMarksEveryPrediction) {
    TClsTbl t;
    Load(t, 2, 2, kTwoModels);
    t.SetLngthPPrds();
    for (int32_t i = 0; i < t.Count(); ++i)
        EXPECT_EQ(t.Items(i)->Preds, (TAofI{-1, -1}));
    // Such predictions have no cell: a switch reports it instead of counting outside the matrix.
    EXPECT_THROW(t.GotoPred(0), common::EListError);
}

} // namespace
} // namespace results
