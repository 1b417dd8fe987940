/*
 * Tests ToScale, which fits molfile coordinates into the rectangle R to give integer pixel
 * positions XS/YS, and sets Slope, MolArea and the intercepts. It also tests the MinMax_XY and
 * MolCentre helpers. Mol from test_draw_mol builds the record, AtomAt adds an atom, and R has to
 * be set before ToScale runs.
 */
#include "MolFit.h"
#include "test_draw_mol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using drawtest::Mol;
using viewer::TRect;

struct FitCase {
    std::string name;
    int32_t width, height;
    std::vector<std::pair<double, double>> atoms; // molfile x, y
    // Expected pixel positions per atom in input order, with atom 1 first.
    std::vector<std::pair<int32_t, int32_t>> expected;
    double slope;
};

class FitTable : public testing::TestWithParam<FitCase> {};

TEST_P(FitTable, PlacesAtoms) {
    const FitCase& c = GetParam();
    Mol m;
    for (const auto& [x, y] : c.atoms)
        m.AtomAt("C", x, y);
    m.M.R = TRect{0, 0, c.width, c.height};
    viewer::ToScale(m.M);
    EXPECT_DOUBLE_EQ(m.M.Slope, c.slope);
    // 0.9 whenever the record has atoms. Without atoms it is 0.05.
    EXPECT_DOUBLE_EQ(m.M.MolArea, 0.9);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(m.M.XS[i + 1], c.expected[i].first) << "atom " << i + 1;
        EXPECT_EQ(m.M.YS[i + 1], c.expected[i].second) << "atom " << i + 1;
    }
}

// In two_atoms, atom 2 sits at x = 27 + 2 × 153 = 333, with 27 being XIcept.
INSTANTIATE_TEST_SUITE_P(
    Fit, FitTable,
    testing::Values(
        // Halves of the unflipped y go to even before the flip from 270.
        FitCase{"two_atoms", 400, 300, {{0, 0}, {2, 1}}, {{27, 212}, {333, 58}}, 153},
        FitCase{"one_atom", 400, 300, {{5, 7}}, {{180, 135}}, 216},
        FitCase{
            "horizontal_row", 400, 300, {{0, 0}, {1, 0}, {2, 0}}, {{27, 135}, {180, 135}, {333, 135}}, 153},
        FitCase{"vertical_row", 400, 300, {{0, 0}, {0, 1}, {0, 2}}, {{180, 243}, {180, 135}, {180, 27}}, 108},
        // The margin is formed as (0.9 * 0.1) * size: 22.5 goes up to 23, 40.5 to 41.
        FitCase{"margin_250", 250, 250, {{0, 0}, {1, 1}}, {{23, 202}, {202, 23}}, 179},
        FitCase{"margin_450", 450, 450, {{0, 0}, {1, 1}}, {{41, 364}, {364, 41}}, 323},
        FitCase{"margin_227", 227, 227, {{0, 0}, {1, 1}}, {{20, 184}, {184, 20}}, 164},
        FitCase{"margin_228", 228, 228, {{0, 0}, {1, 1}}, {{21, 184}, {184, 21}}, 163},
        // Too narrow: the box runs from 20 back to 16 and the row is mirrored.
        FitCase{"narrow_mirrored", 40, 300, {{0, 0}, {1, 0}}, {{20, 135}, {16, 135}}, -4}),
    [](const testing::TestParamInfo<FitCase>& p) { return p.param.name; });

TEST(Fit, InterceptsOfTheWorkedExample) {
    Mol m;
    m.AtomAt("C", 0, 0);
    m.AtomAt("C", 2, 1);
    m.M.R = TRect{0, 0, 400, 300};
    viewer::ToScale(m.M);
    EXPECT_DOUBLE_EQ(m.M.XIcept, 27);
    EXPECT_DOUBLE_EQ(m.M.YIcept, 58.5);
}

// With NAtom 0, XS is neither resized nor written. A record whose arrays are empty stays empty,
// even with a zero-size rectangle.
TEST(Fit, RecordWithoutAtomsWritesNoPosition) {
    Mol m;
    m.M.XS.assign(3, 77);
    m.M.YS.assign(3, 77);
    m.M.R = TRect{0, 0, 400, 300};
    viewer::ToScale(m.M);
    EXPECT_DOUBLE_EQ(m.M.MolArea, 0.05);
    EXPECT_EQ(m.M.XS, std::vector<int32_t>(3, 77));

    // Arrays a record has never sized: still a fitting, nothing read or written.
    viewer::TMolFields bare;
    bare.R = TRect{0, 0, 0, 0};
    viewer::ToScale(bare);
    EXPECT_TRUE(bare.XS.empty());
}

// Coordinates of ±1e300 with degenerate or thin rectangles must still give positions within
// ±MAXPIXEL.
TEST(Fit, ExtremeCoordinatesAndSizesStayBounded) {
    for (const TRect r : {TRect{0, 0, 0, 0}, TRect{0, 0, 1, 1}, TRect{0, 0, 3, 100000}}) {
        Mol m;
        m.AtomAt("C", -1e300, 1e300);
        m.AtomAt("C", 1e300, -1e300);
        m.AtomAt("C", 0, 0);
        m.M.R = r;
        viewer::ToScale(m.M);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_LE(std::abs(m.M.XS[i]), viewer::MAXPIXEL);
            EXPECT_LE(std::abs(m.M.YS[i]), viewer::MAXPIXEL);
        }
    }
}

// Fitting again at the same size repeats the positions exactly. A new size moves them.
TEST(Fit, SameSizeSamePositionsAndResizeRefits) {
    Mol m;
    m.AtomAt("C", 0, 0);
    m.AtomAt("C", 1.5, 0.8);
    m.M.R = TRect{0, 0, 300, 200};
    viewer::ToScale(m.M);
    const auto xs = m.M.XS, ys = m.M.YS;
    viewer::ToScale(m.M);
    EXPECT_EQ(m.M.XS, xs);
    EXPECT_EQ(m.M.YS, ys);
    m.M.R = TRect{0, 0, 600, 400};
    viewer::ToScale(m.M);
    EXPECT_NE(m.M.XS[2], xs[2]);
}

// Only indices L..U are scanned, so index 0 (99, −99) is never seen. When U < L the outputs are
// the values at index L.
TEST(Fit, MinMaxScansBothArraysFromL) {
    const std::vector<double> a{99, 3, -1, 4}, b{-99, 0, 5, -2};
    double al, ah, bl, bh;
    viewer::MinMax_XY(a, b, 1, 3, al, ah, bl, bh);
    EXPECT_EQ(std::vector<double>({al, ah, bl, bh}), std::vector<double>({-1, 4, -2, 5}));
    // U < L: the seeds.
    viewer::MinMax_XY(a, b, 2, 1, al, ah, bl, bh);
    EXPECT_EQ(std::vector<double>({al, ah, bl, bh}), std::vector<double>({-1, -1, 5, 5}));
    // Indices beyond the arrays are left out.
    viewer::MinMax_XY(a, b, 1, 1000, al, ah, bl, bh);
    EXPECT_EQ(std::vector<double>({al, ah, bl, bh}), std::vector<double>({-1, 4, -2, 5}));
}

// The centre is the mean of X, Y and Z. (2,3,4) and (0,−1,0) give (1,1,2). With no atoms, the old
// centre is left alone.
TEST(Fit, MolCentre) {
    Mol m;
    m.M.CentrX = 7;
    viewer::MolCentre(m.M); // no atoms: unchanged
    EXPECT_EQ(m.M.CentrX, 7);
    m.AtomAt("C", 2, 3);
    m.M.AtomZ[1] = 4;
    viewer::MolCentre(m.M);
    EXPECT_EQ(std::vector<double>({m.M.CentrX, m.M.CentrY, m.M.CentrZ}), std::vector<double>({2, 3, 4}));
    m.AtomAt("C", 0, -1);
    viewer::MolCentre(m.M);
    EXPECT_EQ(std::vector<double>({m.M.CentrX, m.M.CentrY, m.M.CentrZ}), std::vector<double>({1, 1, 2}));
}

} // namespace
