/*
 * Builds molecules with drawtest::Mol, draws them onto a RecordingCanvas and compares Describe's
 * lines (position, text, colour, font size) with the expected ones. viewer::DrawAtoms places atom
 * symbols, hydrogens, counts, charges and stars. viewer::ChargeDraw with an index outside the
 * record draws nothing and shows a box through the recorded dialogs. viewer::EmpiFormDraw and
 * viewer::MWText write the formula and the weight.
 */
#include "Dialogs.h"
#include "MolAtoms.h"
#include "test_draw_mol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Recording metrics at size 9: "W" 18 wide, "H" 9, every text 18 high, so FWH = 6 and
// FHH = 9; the charge font has size 8 ("H" 8 wide, 16 high).
namespace {

using drawtest::Describe;
using drawtest::Mol;
using platform::RecordingCanvas;

// One atom for Mol::Atom: symbol, position, then charge, hydrogen count and stereo value, passed
// on as given.
struct A {
    std::string sym;
    int32_t x, y;
    int8_t charge = 0;
    uint8_t hydrog = 0, stereo = 0;
};
struct LabelCase {
    std::string name;
    std::vector<A> atoms;
    std::vector<std::pair<int32_t, int32_t>> bonds;
    std::vector<std::string> expected;
    bool terminalGroups = true, colorAtoms = true;
};

// Atoms are added in order and bonds name them from 1, as {1, 2} for two atoms shows; every bond
// has order 1, and terminalGroups picks DrawStyle 1 over 2.
std::vector<std::string> DrawLabels(const LabelCase& c) {
    Mol m;
    for (const A& a : c.atoms)
        m.Atom(a.sym, a.x, a.y, a.charge, a.hydrog, a.stereo);
    for (const auto& [i, j] : c.bonds)
        m.Bond(i, j, 1);
    m.M.DrawStyle = c.terminalGroups ? 1 : 2;
    m.M.AtomColor = c.colorAtoms;
    RecordingCanvas canvas;
    viewer::DrawAtoms(m.M, canvas);
    return Describe(canvas);
}

class LabelTable : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelTable, PlacesTheTexts) {
    EXPECT_EQ(DrawLabels(GetParam()), GetParam().expected);
}

// A symbol starts FWH left of and FHH above its atom, so O at (100, 100) is drawn at 94,91 and an
// "H" to its right starts at 106. A carbon with zero or two hydrogens draws no text, and one with
// three shows its hydrogens only under DrawStyle 1.
INSTANTIATE_TEST_SUITE_P(
    Labels, LabelTable,
    testing::Values(
        // "H" in front of "O": its left edge 1.6 "H" widths left of the centre.
        LabelCase{"hydroxyl_carbon_right",
                  {{"O", 100, 100, 0, 1}, {"C", 140, 100}},
                  {{1, 2}},
                  {"text 94,91 O red 9", "text 86,91 H black 9"}},
        LabelCase{"hydroxyl_carbon_left",
                  {{"O", 100, 100, 0, 1}, {"C", 60, 100}},
                  {{1, 2}},
                  {"text 94,91 O red 9", "text 106,91 H black 9"}},
        LabelCase{"hydroxyl_carbon_below",
                  {{"O", 100, 100, 0, 1}, {"C", 100, 140}},
                  {{1, 2}},
                  {"text 94,91 O red 9", "text 106,91 H black 9"}},
        LabelCase{"methyl_neighbour_left",
                  {{"C", 100, 100, 0, 3}, {"C", 60, 100}},
                  {{1, 2}},
                  {"text 94,91 C black 9", "text 106,91 H black 9", "text 115,96 3 black 9"}},
        LabelCase{"methyl_neighbour_right",
                  {{"C", 100, 100, 0, 3}, {"C", 140, 100}},
                  {{1, 2}},
                  {"text 94,91 C black 9", "text 79,91 H black 9", "text 88,96 3 black 9"}},
        LabelCase{
            "methyl_terminal_groups_off", {{"C", 100, 100, 0, 3}, {"C", 140, 100}}, {{1, 2}}, {}, false},
        LabelCase{"carbon_with_two_hydrogens", {{"C", 100, 100, 0, 2}, {"C", 140, 100, 0, 0}}, {{1, 2}}, {}},
        // The "+" sits between the "H" and its lowered count.
        LabelCase{"ammonium",
                  {{"N", 100, 100, 3, 4}},
                  {},
                  {"text 94,91 N blue 9", "text 106,91 H black 9", "text 113,85 + black 8",
                   "text 115,96 4 black 9"}},
        LabelCase{"charged_carbon_terminal_groups_off",
                  {{"C", 100, 100, 5, 0}},
                  {},
                  {"text 105,85 - black 8"},
                  false},
        LabelCase{"radical_and_triple_charges",
                  {{"C", 100, 100, 4}, {"C", 200, 100, 1}, {"C", 300, 100, 7}},
                  {},
                  {"text 94,91 C black 9", "text 105,85 . black 8", "text 194,91 C black 9",
                   "text 205,85 3+ black 8", "text 294,91 C black 9", "text 305,85 3- black 8"}},
        LabelCase{"sodium_black_without_hydrogens",
                  {{"Na", 100, 100, 3, 1}},
                  {},
                  {"text 94,91 Na black 9", "text 113,85 + black 8"}},
        LabelCase{"element_colours",
                  {{"S", 0, 100},
                   {"P", 40, 100},
                   {"F", 80, 100},
                   {"Cl", 120, 100},
                   {"Br", 160, 100},
                   {"I", 200, 100},
                   {"H", 240, 100}},
                  {},
                  {"text -6,91 S olive 9", "text 34,91 P fuchsia 9", "text 74,91 F green 9",
                   "text 114,91 Cl green 9", "text 154,91 Br green 9", "text 194,91 I green 9",
                   "text 234,91 H teal 9"}},
        // The star: FWH on both axes, in the font of the text before it.
        LabelCase{"star_on_plain_carbon", {{"C", 100, 100, 0, 0, 7}}, {}, {"text 106,106 * red 9"}},
        LabelCase{"star_after_charge",
                  {{"C", 100, 100, 3, 0, 7}, {"O", 200, 100}},
                  {},
                  {"text 94,91 C black 9", "text 105,85 + black 8", "text 106,106 * red 8",
                   "text 194,91 O black 9"},
                  true,
                  false},
        LabelCase{"symbols_compared_exactly",
                  {{"c", 100, 100, 0, 3}, {"CL", 200, 100}, {"", 300, 100}},
                  {},
                  {"text 94,91 c black 9", "text 194,91 CL black 9", "text 294,91  black 9"}}),
    [](const testing::TestParamInfo<LabelCase>& p) { return p.param.name; });

TEST(Labels, RecordWithoutAtomsDrawsNoText) {
    Mol m;
    RecordingCanvas canvas;
    viewer::DrawAtoms(m.M, canvas);
    EXPECT_TRUE(canvas.Ops.empty());
}

// With one atom in the record, indices 0, 2 and -1 all fall outside it: nothing is drawn and each
// call shows the box once.
TEST(Labels, ChargeDrawOutsideTheRecordShowsTheBox) {
    platform::RecordingDialogs dialogs;
    platform::ScopedDialogs scope(dialogs);
    Mol m;
    m.Atom("N", 10, 10, 3);
    RecordingCanvas canvas;
    for (int32_t ci : {0, 2, -1})
        viewer::ChargeDraw(m.M, canvas, 0, ci);
    EXPECT_TRUE(canvas.Ops.empty());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>(3, "ERROR: CHARGE DRAW"));
}

TEST(Formula, SymbolsUpperCountsLowerThenWeight) {
    Mol m;
    m.M.R = {0, 0, 400, 300};
    m.M.SumEmpi = 3;
    m.M.AtomEmp[1] = "C";
    m.M.CoefEmp[1] = 6;
    m.M.AtomEmp[2] = "H";
    m.M.CoefEmp[2] = 12;
    m.M.AtomEmp[3] = "O";
    m.M.CoefEmp[3] = 6;
    m.M.MW = 180.1548;
    RecordingCanvas canvas;
    viewer::EmpiFormDraw(m.M, canvas);
    // Rows at 300 - 18 - 9 and 300 - 18; the blank is 4 wide.
    EXPECT_EQ(Describe(canvas), (std::vector<std::string>{"text 4,273 C maroon 9", "text 13,282 6 maroon 9",
                                                          "text 22,273 H maroon 9", "text 31,282 12 maroon 9",
                                                          "text 49,273 O maroon 9", "text 58,282 6 maroon 9",
                                                          "text 87,273 MW 180.155 maroon 9"}));
    // NamEmpi holds the same formula as one text, with counts inline and a leading blank.
    EXPECT_EQ(m.M.NamEmpi, " C6H12O6");
}

TEST(Formula, CountsOfOneAreNotWrittenAndNoAtomsGiveZeroWeight) {
    Mol m;
    m.M.R = {0, 0, 100, 50};
    RecordingCanvas canvas;
    viewer::EmpiFormDraw(m.M, canvas);
    // With no elements only the weight is drawn, 27 above the bottom of R (50 - 27 = 23), and a
    // zero weight reads 0.000.
    EXPECT_EQ(Describe(canvas), std::vector<std::string>{"text 24,23 MW 0.000 maroon 9"});

    m.M.SumEmpi = 1;
    m.M.AtomEmp[1] = "Na";
    m.M.CoefEmp[1] = 1;
    RecordingCanvas one;
    viewer::EmpiFormDraw(m.M, one);
    // A count of 1 is not drawn, so the weight follows "Na" directly.
    EXPECT_EQ(Describe(one),
              (std::vector<std::string>{"text 4,23 Na maroon 9", "text 42,23 MW 0.000 maroon 9"}));
}

TEST(Formula, LongFormulaTextIsCut) {
    Mol m;
    m.M.SumEmpi = viewer::SUMELEM;
    for (int i = 1; i <= viewer::SUMELEM; ++i) {
        m.M.AtomEmp[i] = "Xx";
        m.M.CoefEmp[i] = 1000;
    }
    RecordingCanvas canvas;
    viewer::EmpiFormDraw(m.M, canvas);
    // NamEmpi is cut to 255 characters, yet every element is still drawn: one symbol and one count
    // each, plus the weight.
    EXPECT_EQ(m.M.NamEmpi.size(), 255u);
    EXPECT_EQ(canvas.Ops.size(), 2u * viewer::SUMELEM + 1);
}

TEST(Formula, WeightWithThreeDecimalsRounded) {
    const std::vector<std::pair<double, std::string>> cases{
        {12.9996, "MW 13.000"}, {0.0004, "MW 0.000"},   {18.0153, "MW 18.015"},    {0, "MW 0.000"},
        {78.1134, "MW 78.113"}, {46.0688, "MW 46.069"}, {999.9995, "MW 1000.000"}, {5.05, "MW 5.050"}};
    // Weights are rounded to three decimals, and the carry reaches the integer part, as 12.9996
    // and 999.9995 show.
    for (const auto& [mw, text] : cases)
        EXPECT_EQ(viewer::MWText(mw), text) << mw;
}

} // namespace
