// The table against the plain model of its behaviour (reference_table.h): the same order of
// every record after a load, after every model switch and after every ROC curve, the same
// cells and the same curve lines and area, on random files and on shaped ones.
#include "helpers.h"
#include "reference_table.h"
#include "unitclstbl.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <random>

namespace results {
namespace {

using testing::ScratchDir;

enum class Shape { Random, FewValues, RisingThenFalling, Sorted, Reversed, AllEqual };

struct FileCase {
    const char* name;
    Shape shape;
    int records, models, classes;
    uint64_t seed;
};

// A sound TXT results file: some predictions "?", some lines without confidences.
std::string MakeFile(const FileCase& c) {
    std::mt19937_64 rng(c.seed);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    std::string s = "#SDF x.sdf\n#Classes " + std::to_string(c.classes) + "\n#Predictions " +
                    std::to_string(c.models) + "\n";
    for (int i = 0; i < c.records; ++i) {
        const int exp = c.shape == Shape::AllEqual ? 0 : pick(c.classes);
        std::string preds, confs;
        for (int m = 0; m < c.models; ++m) {
            const int q = pick(20);
            preds += ' ';
            if (c.shape == Shape::AllEqual)
                preds += '0';
            else if (q == 0)
                preds += '?';
            else
                preds += std::to_string(q < 12 ? exp : pick(c.classes));
            // Confidences in thousandths, shaped along the file.
            const int half = c.records / 2;
            int v = 0;
            switch (c.shape) {
            case Shape::Random: v = pick(1000000); break;
            case Shape::FewValues: v = 100 * pick(4); break;
            case Shape::RisingThenFalling: v = (i < half ? i : c.records - 1 - i) * 997 / c.records; break;
            case Shape::Sorted: v = i * 997 / c.records; break;
            case Shape::Reversed: v = (c.records - i) * 997 / c.records; break;
            case Shape::AllEqual: v = 500; break;
            }
            confs += ' ';
            confs += c.shape == Shape::Random ? std::to_string(v / 1000000.0).substr(0, 8)
                                              : "0." + std::to_string(1000 + v).substr(1);
        }
        s += std::to_string(i + 1) + ' ' + std::to_string(exp) + preds;
        if (pick(50) != 0) s += confs; // else every confidence is 1.0
        s += '\n';
    }
    return s;
}

class Differential : public ::testing::TestWithParam<FileCase> {};

TEST_P(Differential, SameOrderCellsAndCurves) {
    const FileCase& c = GetParam();
    ScratchDir dir;
    const std::string text = MakeFile(c);
    TClsTbl t;
    t.ReadTxt(dir.Write("r.txt", text));
    reference::Table m;
    ASSERT_TRUE(m.ReadTxt(text));
    ASSERT_TRUE(t.LastSortLiteral());
    ASSERT_EQ(reference::Differences(t, m), "") << "after the load";
    ASSERT_EQ(reference::CellDifferences(t, m), "") << "after the load";
    EXPECT_EQ(t.FCurrM, 0);

    const auto curves = [&](const std::string& when) {
        for (int32_t cls = 0; cls < c.classes; ++cls) {
            std::vector<std::string> a, b;
            double areaA = t.ROC(cls, a), areaB = 0;
            ASSERT_TRUE(m.ROC(cls, b, areaB));
            ASSERT_EQ(a, b) << when << ", class " << cls;
            ASSERT_EQ(std::bit_cast<uint64_t>(areaA), std::bit_cast<uint64_t>(areaB)) << when;
            ASSERT_EQ(reference::Differences(t, m), "") << "after the curve of class " << cls << ", " << when;
            ASSERT_EQ(reference::CellDifferences(t, m), "") << when;
        }
    };
    curves("model 0");
    for (int32_t p = c.models - 1; p >= 0; --p) {
        ASSERT_TRUE(t.GotoPred(p));
        ASSERT_TRUE(m.SortOn(p));
        ASSERT_EQ(reference::Differences(t, m), "") << "after the switch to model " << p;
        ASSERT_EQ(reference::CellDifferences(t, m), "") << "after the switch to model " << p;
        if (p == 1) curves("model 1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Differential,
    ::testing::Values(FileCase{"Random", Shape::Random, 3000, 3, 3, 1},
                      FileCase{"RandomOneModel", Shape::Random, 500, 1, 2, 2},
                      FileCase{"FewValues", Shape::FewValues, 3000, 4, 3, 3},
                      FileCase{"FewValuesManyClasses", Shape::FewValues, 2000, 2, 9, 4},
                      FileCase{"RisingThenFalling", Shape::RisingThenFalling, 4000, 2, 2, 5},
                      FileCase{"Sorted", Shape::Sorted, 3000, 2, 2, 6},
                      FileCase{"Reversed", Shape::Reversed, 3000, 2, 3, 7},
                      FileCase{"AllEqual", Shape::AllEqual, 2000, 2, 1, 8},
                      FileCase{"Tiny", Shape::FewValues, 3, 2, 2, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// A large random file: the sort back after a curve is where a depth limit once cut the
// literal steps short.
TEST(DifferentialLarge, CurveOnALargeRandomFile) {
    ScratchDir dir;
    const std::string text = MakeFile({"Large", Shape::Random, 150000, 2, 3, 10});
    TClsTbl t;
    t.ReadTxt(dir.Write("r.txt", text));
    reference::Table m;
    ASSERT_TRUE(m.ReadTxt(text));
    std::vector<std::string> a, b;
    double area = 0;
    (void)t.ROC(1, a);
    ASSERT_TRUE(m.ROC(1, b, area));
    EXPECT_EQ(a, b);
    EXPECT_EQ(reference::Differences(t, m), "");
}

// Fields between runs of every blank-like byte, of every length, lines ending anywhere near a
// block of 16 bytes and near the end of the file: split as the text layer splits them.
TEST(Differential, FieldsBetweenBlanksOfEveryKind) {
    std::mt19937_64 rng(11);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    const std::string blanks(" \t\x01\x0b\x1f\x00 ", 7);
    for (int round = 0; round < 40; ++round) {
        const auto sep = [&] {
            std::string s;
            for (int k = 1 + pick(3 + 20 * (pick(8) == 0)); k > 0; --k)
                s += blanks[static_cast<std::size_t>(pick(static_cast<int>(blanks.size())))];
            return s;
        };
        std::string text = "#Classes 3" + sep() + "\n#Predictions 2\n";
        const int lines = 1 + pick(60);
        for (int i = 0; i < lines; ++i) {
            if (pick(3) == 0) text += sep();
            text += std::string(static_cast<std::size_t>(pick(4)), '0') + std::to_string(i + 1) + sep() +
                    std::to_string(pick(3)) + sep() + (pick(5) == 0 ? "?" : std::to_string(pick(3))) + sep() +
                    std::to_string(pick(3));
            if (pick(4) != 0) {
                text += sep() + "0." + std::to_string(pick(100000)) + sep() + std::to_string(pick(2)) + "." +
                        std::string(static_cast<std::size_t>(pick(12)), static_cast<char>('0' + pick(10)));
                if (pick(3) == 0) text += sep() + "extra" + sep() + "x";
            }
            if (pick(3) == 0) text += sep();
            if (i + 1 < lines || pick(2) == 0) text += pick(4) == 0 ? "\r\n" : "\n";
        }
        ScratchDir dir;
        TClsTbl t;
        t.ReadTxt(dir.Write("r.txt", text));
        reference::Table m;
        ASSERT_TRUE(m.ReadTxt(text));
        ASSERT_EQ(reference::Differences(t, m), "") << "round " << round;
    }
}

// Records given by hand may hold what no file gives: classes beyond 16 bits, NaN confidences,
// negative zero. The table sorts them by the comparison as written all the same.
TEST(Differential, RecordsOutsideTheCompactKeys) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<testing::Rec> recs = {
        {1, 0, {0, 70000}, {0.5, 0.0}},  {2, 0, {0, 70000}, {-0.0, 0.0}}, {3, 1, {1, 1}, {nan, 0.2}},
        {4, 1, {1, 1}, {0.3, -0.0}},     {5, 0, {0, 2}, {0.0, 0.5}},       {6, 1, {1, 1}, {0.1, 0.2}},
        {7, 0, {0, -40000}, {0.0, 0.5}}, {8, 1, {1, 1}, {0.3, nan}},
        {9, 0, {0, INT32_MAX}, {0.1, 0.5}}, {10, INT32_MIN, {0, INT32_MIN}, {0.1, 0.5}},
    };
    for (int32_t model = 0; model < 2; ++model) {
        TClsTbl t;
        testing::AddRecords(t, recs);
        t.FNPred = 2;
        reference::Table m;
        for (const auto& r : recs)
            m.Add(r.ID, r.Exp, r.Preds, r.Conf);
        t.SortOn(model);
        ASSERT_TRUE(m.SortOn(model));
        // NaN compares as equal to everything: both sorts take the same steps all the same.
        std::vector<int32_t> a, b;
        for (int32_t i = 0; i < t.Count(); ++i)
            a.push_back(t.Items(i)->ID);
        for (const auto& r : m.Items)
            b.push_back(r->ID);
        EXPECT_EQ(a, b) << "model " << model;
    }
}

} // namespace
} // namespace results
