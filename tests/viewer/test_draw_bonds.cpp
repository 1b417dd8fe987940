/*
 * Checks how viewer::BondDraw draws bonds by recording every canvas operation and comparing it, in
 * order, with short text lines. Each table case builds a small record through drawtest::Mol,
 * copies its spacing fields in, draws onto a fresh RecordingCanvas and compares the Describe
 * strings with the expected list. Separate tests cover other behaviour: the pen and brush state a
 * bond kind leaves behind, state carried between paints through a shared CanvasState, the warning
 * for coincident atoms of a double bond, bonds naming atoms outside the record, very large
 * spacings, and the SlantOffset and BondScale helpers. All positions are screen pixels with y
 * growing downward.
 */
#include "Dialogs.h"
#include "MolBonds.h"
#include "test_draw_mol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using drawtest::Describe;
using drawtest::Mol;
using platform::RecordingCanvas;
using platform::TPenStyle;

// One atom for Mol::Atom: element symbol and screen position; atoms are numbered from 1 in the
// order they are listed.
struct A {
    std::string sym;
    int32_t x, y;
};
struct B {
    // Atom numbers are 1-based, as Mol::Bond stores them without any range check, so out-of-range
    // numbers reach BondDraw unchanged.
    int32_t i, j;
    // The stereo code defaults to 0, so a three-value initialiser such as {1, 2, 2} is an ordinary
    // bond of code 2.
    uint8_t type, stereo = 0;
};
struct BondCase {
    std::string name;
    std::vector<A> atoms;
    std::vector<B> bonds;
    // Describe strings in drawing order; an empty list means the case must draw nothing at all.
    std::vector<std::string> expected;
    // Copied into DtSpace and SBWidth before drawing. With the defaults, a horizontal wedge ends 2
    // pixels either side of the far atom (140,52 and 140,48), and a triple bond's outer lines sit
    // 3 pixels off the middle one (y 83 and 77 around 80).
    uint8_t dt = 3, sbw = 2;
};

// Atoms are added before bonds so that each bond's numbers refer to atoms already in the record;
// the result holds exactly these atoms and bonds.
Mol Build(const std::vector<A>& atoms, const std::vector<B>& bonds) {
    Mol m;
    for (const A& a : atoms)
        m.Atom(a.sym, a.x, a.y);
    for (const B& b : bonds)
        m.Bond(b.i, b.j, b.type, b.stereo);
    return m;
}

// Fresh record and canvas on every call, so the returned list holds only what this case drew. The
// warning text is written out only when a pointer is given.
std::vector<std::string> Draw(const BondCase& c, std::string* warning = nullptr) {
    Mol m = Build(c.atoms, c.bonds);
    m.M.DtSpace = c.dt;
    m.M.SBWidth = c.sbw;
    RecordingCanvas canvas;
    const std::string w = viewer::BondDraw(m.M, canvas);
    if (warning) *warning = w;
    return Describe(canvas);
}

// Value-parameterised fixture; each case's name becomes its test name through the lambda passed to
// the instantiations.
class BondTable : public testing::TestWithParam<BondCase> {};

// Every table case must also draw without a warning, so coincident-atom layouts are tested
// separately below.
TEST_P(BondTable, DrawsTheLines) {
    std::string warning;
    EXPECT_EQ(Draw(GetParam(), &warning), GetParam().expected);
    EXPECT_EQ(warning, "");
}

// A 40-pixel bond along y = 50, drawn from left to right.
const std::vector<A> kHorizontal{{"C", 100, 50}, {"C", 140, 50}};
// Falls to the right on screen: dx 30, dy 40, length 50.
const std::vector<A> kSlanted{{"C", 100, 100}, {"C", 130, 140}};
// Same shape as kHorizontal but at another place, so its offsets are easy to read in the triple
// and code 5 to 9 cases.
const std::vector<A> kTriple{{"C", 50, 80}, {"C", 90, 80}};
// The same bond drawn from its other end, and a bond rising to the right on screen (RR = -4/3).
const std::vector<A> kSlantedReversed{{"C", 130, 140}, {"C", 100, 100}};
const std::vector<A> kRising{{"C", 100, 140}, {"C", 130, 100}};
const std::vector<A> kRisingReversed{{"C", 130, 100}, {"C", 100, 140}};

// Single bonds, wedges, triples, the codes 5, 7, 8, 9 and the marks.
INSTANTIATE_TEST_SUITE_P(
    Single, BondTable,
    testing::Values(
        BondCase{"solid", kHorizontal, {{1, 2, 1}}, {"line 100,50 140,50 black 1 solid"}},
        BondCase{"wedge_horizontal",
                 kHorizontal,
                 {{1, 2, 1, 1}},
                 {"poly 100,50 140,52 140,48 pen black brush black"}},
        BondCase{"wedge_vertical",
                 {{"C", 100, 50}, {"C", 100, 90}},
                 {{1, 2, 1, 1}},
                 {"poly 100,50 102,90 98,90 pen black brush black"}},
        BondCase{"wedge_same_pixel",
                 {{"C", 100, 50}, {"C", 100, 50}},
                 {{1, 2, 1, 1}},
                 {"poly 100,50 100,52 100,48 pen black brush black",
                  "poly 100,50 102,50 98,50 pen black brush black"}},
        BondCase{"wedge_slanted",
                 kSlanted,
                 {{1, 2, 1, 1}},
                 {"poly 100,100 132,139 128,141 pen black brush black"}},
        BondCase{"wedge_silver",
                 kSlanted,
                 {{1, 2, 1, 6}},
                 {"poly 100,100 132,139 128,141 pen silver brush silver"}},
        BondCase{"wedge_nearly_horizontal",
                 {{"C", 100, 100}, {"C", 160, 101}},
                 {{1, 2, 1, 1}},
                 {"poly 100,100 161,99 159,103 pen black brush black"}},
        // Rising on screen (RR < 0): DX = 2, DY = 1 on the sides (+DX, +DY) and (-DX, -DY).
        BondCase{"wedge_rising",
                 kRising,
                 {{1, 2, 1, 1}},
                 {"poly 100,140 132,101 128,99 pen black brush black"}},
        BondCase{"wedge_rising_reversed",
                 kRisingReversed,
                 {{1, 2, 1, 1}},
                 {"poly 130,100 102,141 98,139 pen black brush black"}},
        BondCase{"wedge_slanted_reversed",
                 kSlantedReversed,
                 {{1, 2, 1, 1}},
                 {"poly 130,140 102,99 98,101 pen black brush black"}},
        BondCase{"wedge_made_code_no_mark",
                 kHorizontal,
                 {{1, 2, 81, 1}},
                 {"poly 100,50 140,52 140,48 pen black brush black"}},
        BondCase{"wedge_broken_code_no_mark",
                 kHorizontal,
                 {{1, 2, 18, 1}},
                 {"poly 100,50 140,52 140,48 pen black brush black"}},
        // Other stereo codes: an open wedge.
        BondCase{"wedge_other_stereo",
                 kHorizontal,
                 {{1, 2, 1, 4}},
                 {"poly 100,50 140,52 140,48 pen black brush white"}},
        BondCase{"made",
                 {{"C", 0, 0}, {"C", 30, 0}},
                 {{1, 2, 81}},
                 {"line 0,0 30,0 black 1 solid", "line 20,0 10,0 green 3 solid"}},
        BondCase{"made_short",
                 {{"C", 10, 20}, {"C", 11, 20}},
                 {{1, 2, 81}},
                 {"line 10,20 11,20 black 1 solid", "line 11,20 10,20 green 3 solid"}},
        // The centre's 20.5 goes to the even 20.
        BondCase{"broken_horizontal",
                 {{"C", 10, 20}, {"C", 31, 20}},
                 {{1, 2, 18}},
                 {"line 10,20 31,20 black 1 solid", "line 20,20 20,22 red 3 solid",
                  "line 20,20 20,18 red 3 solid"}},
        BondCase{
            "broken_steep_perpendicular",
            {{"C", 0, 0}, {"C", 30, 10}},
            {{1, 2, 18}},
            {"line 0,0 30,10 black 1 solid", "line 15,5 15,8 red 3 solid", "line 15,5 15,2 red 3 solid"}},
        BondCase{
            "broken_flat_perpendicular",
            {{"C", 0, 0}, {"C", 10, 30}},
            {{1, 2, 18}},
            {"line 0,0 10,30 black 1 solid", "line 5,15 8,15 red 3 solid", "line 5,15 2,15 red 3 solid"}},
        BondCase{"broken_45_degrees",
                 {{"C", 0, 0}, {"C", 10, 10}},
                 {{1, 2, 18}},
                 {"line 0,0 10,10 black 1 solid", "line 5,5 8,5 red 3 solid", "line 5,5 2,5 red 3 solid"}},
        BondCase{"triple_horizontal",
                 kTriple,
                 {{1, 2, 3}},
                 {"line 50,80 90,80 black 1 solid", "line 50,83 90,83 black 1 solid",
                  "line 50,77 90,77 black 1 solid"}},
        BondCase{"triple_vertical",
                 {{"C", 50, 80}, {"C", 50, 120}},
                 {{1, 2, 3}},
                 {"line 50,80 50,120 black 1 solid", "line 53,80 53,120 black 1 solid",
                  "line 47,80 47,120 black 1 solid"}},
        BondCase{"triple_slanted",
                 {{"C", 100, 100}, {"C", 140, 120}},
                 {{1, 2, 3}},
                 {"line 100,100 140,120 black 1 solid", "line 102,97 142,117 black 1 solid",
                  "line 98,103 138,123 black 1 solid"}},
        // RR = -0.5: DX = 2, DY = 3; line A takes (+DX, +DY).
        BondCase{"triple_rising",
                 {{"C", 100, 120}, {"C", 140, 100}},
                 {{1, 2, 3}},
                 {"line 100,120 140,100 black 1 solid", "line 102,123 142,103 black 1 solid",
                  "line 98,117 138,97 black 1 solid"}},
        BondCase{"triple_rising_reversed",
                 {{"C", 140, 100}, {"C", 100, 120}},
                 {{1, 2, 3}},
                 {"line 140,100 100,120 black 1 solid", "line 142,103 102,123 black 1 solid",
                  "line 138,97 98,117 black 1 solid"}},
        BondCase{"triple_slanted_reversed",
                 {{"C", 140, 120}, {"C", 100, 100}},
                 {{1, 2, 3}},
                 {"line 140,120 100,100 black 1 solid", "line 142,117 102,97 black 1 solid",
                  "line 138,123 98,103 black 1 solid"}},
        // The perpendicular of slope 2 is steep: vertical ticks of half-length DtSpace - 2.
        BondCase{"triple_rising_31",
                 {{"C", 100, 120}, {"C", 140, 100}},
                 {{1, 2, 31}},
                 {"line 100,120 140,100 black 1 solid", "line 102,123 142,103 black 1 solid",
                  "line 122,113 122,114 red 3 solid", "line 122,113 122,112 red 3 solid",
                  "line 98,117 138,97 black 1 solid", "line 118,107 118,108 red 3 solid",
                  "line 118,107 118,106 red 3 solid"}},
        BondCase{"triple_32",
                 kTriple,
                 {{1, 2, 32}},
                 {"line 50,80 90,80 black 1 solid", "line 50,83 90,83 black 1 solid",
                  "line 70,83 70,84 red 3 solid", "line 70,83 70,82 red 3 solid",
                  "line 50,77 90,77 black 1 solid"}},
        BondCase{"triple_31",
                 kTriple,
                 {{1, 2, 31}},
                 {"line 50,80 90,80 black 1 solid", "line 50,83 90,83 black 1 solid",
                  "line 70,83 70,84 red 3 solid", "line 70,83 70,82 red 3 solid",
                  "line 50,77 90,77 black 1 solid", "line 70,77 70,78 red 3 solid",
                  "line 70,77 70,76 red 3 solid"}},
        BondCase{"triple_13",
                 kTriple,
                 {{1, 2, 13}},
                 {"line 50,80 90,80 black 1 solid", "line 50,83 90,83 black 1 solid",
                  "line 77,83 63,83 green 3 solid", "line 50,77 90,77 black 1 solid",
                  "line 77,77 63,77 green 3 solid"}},
        BondCase{"triple_23",
                 kTriple,
                 {{1, 2, 23}},
                 {"line 50,80 90,80 black 1 solid", "line 50,83 90,83 black 1 solid",
                  "line 77,83 63,83 green 3 solid", "line 50,77 90,77 black 1 solid"}},
        BondCase{
            "code7_three_dotted",
            kTriple,
            {{1, 2, 7}},
            {"line 50,80 90,80 black 1 dot", "line 50,83 90,83 black 1 dot", "line 50,77 90,77 black 1 dot"}},
        BondCase{"code5_dotted", kTriple, {{1, 2, 5}}, {"line 50,80 90,80 black 1 dot"}},
        BondCase{"code8_silver_dashdot", kTriple, {{1, 2, 8}}, {"line 50,80 90,80 silver 1 dashdot"}},
        BondCase{"code9_silver_dashdotdot", kTriple, {{1, 2, 9}}, {"line 50,80 90,80 silver 1 dashdotdot"}},
        BondCase{"unknown_codes_draw_nothing", kTriple, {{1, 2, 0}, {1, 2, 10}, {1, 2, 99}}, {}}),
    [](const testing::TestParamInfo<BondCase>& p) { return p.param.name; });

// A ring below the bond: each end has a neighbour below it (code 0 bonds vote, draw nothing).
const std::vector<A> kRingBelow{{"C", 100, 50}, {"C", 140, 50}, {"C", 90, 70}, {"C", 150, 70}};
// The tested bond is listed first, so its lines come first in each expectation; the two code 0
// bonds join atoms 3 and 4 at y = 70, below the bond at y = 50.
std::vector<B> RingBelow(uint8_t code) {
    return {{1, 2, code}, {1, 3, 0}, {2, 4, 0}};
}

INSTANTIATE_TEST_SUITE_P(
    Double, BondTable,
    testing::Values(BondCase{"terminal_horizontal",
                             {{"C", 100, 50}, {"O", 140, 50}},
                             {{1, 2, 2}},
                             {"line 100,52 140,52 black 1 solid", "line 100,48 140,48 black 1 solid"}},
                    BondCase{"terminal_vertical",
                             {{"C", 100, 50}, {"O", 100, 90}},
                             {{1, 2, 2}},
                             {"line 98,50 98,90 black 1 solid", "line 102,50 102,90 black 1 solid"}},
                    BondCase{"terminal_slanted",
                             kSlanted,
                             {{1, 2, 2}},
                             {"line 102,99 132,139 black 1 solid", "line 98,101 128,141 black 1 solid"}},
                    // Line A at (-DX, -DY) when RR < 0, at (+DX, -DY) when RR > 0; DX = 2, DY = 1.
                    BondCase{"terminal_rising",
                             kRising,
                             {{1, 2, 2}},
                             {"line 98,139 128,99 black 1 solid", "line 102,141 132,101 black 1 solid"}},
                    BondCase{"terminal_rising_reversed",
                             kRisingReversed,
                             {{1, 2, 2}},
                             {"line 128,99 98,139 black 1 solid", "line 132,101 102,141 black 1 solid"}},
                    BondCase{"terminal_slanted_reversed",
                             kSlantedReversed,
                             {{1, 2, 2}},
                             {"line 132,139 102,99 black 1 solid", "line 128,141 98,101 black 1 solid"}},
                    BondCase{"ring_below",
                             kRingBelow,
                             RingBelow(2),
                             {"line 100,50 140,50 black 1 solid", "line 104,54 136,54 black 1 solid"}},
                    BondCase{"ring_slanted_positive",
                             {{"C", 100, 100}, {"C", 130, 140}, {"C", 80, 140}, {"C", 110, 180}},
                             {{1, 2, 2}, {1, 3, 0}, {2, 4, 0}},
                             {"line 100,100 130,140 black 1 solid", "line 100,107 124,139 black 1 solid"}},
                    // Neighbours above the bond: the negative side, offset (+DX, -DY) = (3, -3).
                    BondCase{"ring_slanted_negative",
                             {{"C", 100, 100}, {"C", 130, 140}, {"C", 120, 80}, {"C", 150, 120}},
                             {{1, 2, 2}, {1, 3, 0}, {2, 4, 0}},
                             {"line 100,100 130,140 black 1 solid", "line 106,101 130,133 black 1 solid"}},
                    // Rising bonds (RR = -4/3): the positive side below takes (+DX, +DY) = (3, 3),
                    // the negative side above (-3, -3).
                    BondCase{"ring_rising_positive",
                             {{"C", 100, 140}, {"C", 130, 100}, {"C", 120, 160}, {"C", 150, 120}},
                             {{1, 2, 2}, {1, 3, 0}, {2, 4, 0}},
                             {"line 100,140 130,100 black 1 solid", "line 106,139 130,107 black 1 solid"}},
                    BondCase{"ring_rising_negative",
                             {{"C", 100, 140}, {"C", 130, 100}, {"C", 80, 120}, {"C", 110, 80}},
                             {{1, 2, 2}, {1, 3, 0}, {2, 4, 0}},
                             {"line 100,140 130,100 black 1 solid", "line 100,133 124,101 black 1 solid"}},
                    BondCase{"ring_rising_reversed_positive",
                             {{"C", 130, 100}, {"C", 100, 140}, {"C", 150, 120}, {"C", 120, 160}},
                             {{1, 2, 2}, {1, 3, 0}, {2, 4, 0}},
                             {"line 130,100 100,140 black 1 solid", "line 130,107 106,139 black 1 solid"}},
                    // No atom votes and the centroid lies on the line: the second line goes above.
                    BondCase{"chain_straight",
                             {{"C", 50, 100}, {"C", 150, 100}, {"C", 250, 100}, {"C", 350, 100}},
                             {{1, 2, 0}, {2, 3, 2}, {3, 4, 0}},
                             {"line 150,100 250,100 black 1 solid", "line 160,96 240,96 black 1 solid"}},
                    BondCase{"chain_symmetric",
                             {{"C", 50, 0}, {"C", 150, 100}, {"C", 250, 100}, {"C", 350, 200}},
                             {{1, 2, 0}, {2, 3, 2}, {3, 4, 0}},
                             {"line 150,100 250,100 black 1 solid", "line 160,96 240,96 black 1 solid"}},
                    // The third atom of a three-membered ring votes twice and outweighs the one below.
                    BondCase{"three_ring_votes_twice",
                             {{"C", 100, 100}, {"C", 180, 100}, {"C", 140, 60}, {"C", 60, 300}},
                             {{1, 2, 2}, {1, 3, 0}, {2, 3, 0}, {1, 4, 0}},
                             {"line 100,100 180,100 black 1 solid", "line 108,96 172,96 black 1 solid"}},
                    BondCase{"ring_code4",
                             kRingBelow,
                             RingBelow(4),
                             {"line 100,50 140,50 black 1 solid", "line 104,54 136,54 black 1 dot"}},
                    BondCase{"ring_code6",
                             kRingBelow,
                             RingBelow(6),
                             {"line 100,50 140,50 black 1 dot", "line 104,54 136,54 black 1 dot"}},
                    BondCase{"ring_code82",
                             kRingBelow,
                             RingBelow(82),
                             {"line 100,50 140,50 black 1 solid", "line 127,50 113,50 green 3 solid",
                              "line 104,54 136,54 black 1 solid", "line 125,54 115,54 green 3 solid"}},
                    BondCase{"ring_code12",
                             kRingBelow,
                             RingBelow(12),
                             {"line 100,50 140,50 black 1 solid", "line 104,54 136,54 black 1 solid",
                              "line 125,54 115,54 green 3 solid"}},
                    BondCase{"terminal_code28",
                             {{"C", 100, 50}, {"O", 140, 50}},
                             {{1, 2, 28}},
                             {"line 100,52 140,52 black 1 solid", "line 120,52 120,54 red 3 solid",
                              "line 120,52 120,50 red 3 solid", "line 100,48 140,48 black 1 solid",
                              "line 120,48 120,50 red 3 solid", "line 120,48 120,46 red 3 solid"}},
                    BondCase{"terminal_code21",
                             {{"C", 100, 50}, {"O", 140, 50}},
                             {{1, 2, 21}},
                             {"line 100,52 140,52 black 1 solid", "line 100,48 140,48 black 1 solid",
                              "line 120,48 120,50 red 3 solid", "line 120,48 120,46 red 3 solid"}},
                    BondCase{"terminal_code4",
                             {{"C", 100, 50}, {"O", 140, 50}},
                             {{1, 2, 4}},
                             {"line 100,52 140,52 black 1 solid", "line 100,48 140,48 black 1 dot"}}),
    [](const testing::TestParamInfo<BondCase>& p) { return p.param.name; });

// For every kind, the pen left on the canvas must be black and of width 1. Only the style varies:
// solid, dot, dash-dot or dash-dot-dot. Code 99 draws nothing but still gets the black width-1
// pen, with its dash-dot style untouched. Wedges leave a white brush and keep the incoming style.
TEST(BondState, WhatEachKindLeaves) {
    struct Case {
        uint8_t type, stereo;
        platform::TPen pen;
        platform::TColor brush;
    };
    using platform::clBlack;
    using platform::clRed;
    // Start every bond from a red brush and a dash-dot pen of width 1, as a paint before may leave it.
    const std::vector<Case> cases{
        {1, 0, {clBlack, 1, TPenStyle::psSolid, {}}, clRed},
        {1, 1, {clBlack, 1, TPenStyle::psDashDot, {}}, platform::clWhite},
        {1, 6, {clBlack, 1, TPenStyle::psDashDot, {}}, platform::clWhite},
        {2, 0, {clBlack, 1, TPenStyle::psSolid, {}}, clRed},
        {6, 0, {clBlack, 1, TPenStyle::psSolid, {}}, clRed},
        {3, 0, {clBlack, 1, TPenStyle::psSolid, {}}, clRed},
        {13, 0, {clBlack, 1, TPenStyle::psSolid, {}}, clRed},
        {5, 0, {clBlack, 1, TPenStyle::psDot, {}}, clRed},
        {7, 0, {clBlack, 1, TPenStyle::psDot, {}}, clRed},
        {8, 0, {clBlack, 1, TPenStyle::psDashDot, {}}, clRed},
        {9, 0, {clBlack, 1, TPenStyle::psDashDotDot, {}}, clRed},
        {99, 0, {clBlack, 1, TPenStyle::psDashDot, {}}, clRed},
    };
    // Each case draws on its own canvas, so the state checked afterwards comes only from that one
    // bond.
    for (const Case& c : cases) {
        Mol m = Build(kSlanted, {{1, 2, c.type, c.stereo}});
        RecordingCanvas canvas;
        // The pen starts green with width 3, so the expected black width-1 pen shows that colour
        // and width are reset whatever the bond code.
        canvas.Pen = {platform::clGreen, 3, TPenStyle::psDashDot, {}};
        canvas.Brush.Color = clRed;
        viewer::BondDraw(m.M, canvas);
        EXPECT_EQ(canvas.Pen, c.pen) << "code " << int(c.type) << " stereo " << int(c.stereo);
        EXPECT_EQ(canvas.Brush.Color, c.brush) << "code " << int(c.type) << " stereo " << int(c.stereo);
        // The brush style is expected to stay solid in every case, the white-brush wedge cases
        // included.
        EXPECT_EQ(canvas.Brush.Style, platform::TBrushStyle::bsSolid);
    }
}

TEST(BondState, WedgeOutlineTakesTheStyleLeftBefore) {
    // Code 5 leaves the pen dotted, code 99 touches nothing, the wedge is outlined dotted.
    Mol m = Build({{"C", 10, 10}, {"C", 50, 10}, {"C", 90, 10}}, {{1, 2, 5}, {2, 3, 99}, {2, 3, 1, 1}});
    RecordingCanvas canvas;
    viewer::BondDraw(m.M, canvas);
    // Only polygons are kept: the code 5 line comes first, and Describe would not show a polygon's
    // pen style anyway.
    const auto polys = canvas.OfKind(RecordingCanvas::Kind::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].Pen.Style, TPenStyle::psDot);
}

// The CanvasState outlives both canvases, so whatever the first paint leaves is what the second
// paint starts from.
TEST(BondState, StateKeptFromOnePaintToTheNext) {
    platform::CanvasState state;
    Mol m = Build(kHorizontal, {{1, 2, 9}});
    {
        // Scoped so that this canvas is gone before the shared state is read.
        RecordingCanvas first(state);
        viewer::BondDraw(m.M, first);
    }
    // Code 9 is the last and only bond, so its dash-dot-dot style is what remains in the shared
    // state.
    EXPECT_EQ(state.Pen.Style, TPenStyle::psDashDotDot);
    // A record without bonds: only the set-up, the style stays.
    Mol none;
    // Mol's constructor sizes the arrays even with no atoms or bonds, so BondDraw gets a
    // well-formed empty record.
    RecordingCanvas second(state);
    viewer::BondDraw(none.M, second);
    // With no bonds, the canvas records no drawing operation at all.
    EXPECT_TRUE(second.Ops.empty());
    // Colour and width are set back to black and 1 even without bonds, while the style from the
    // earlier paint is kept.
    EXPECT_EQ(state.Pen, (platform::TPen{platform::clBlack, 1, TPenStyle::psDashDotDot, {}}));
}

// The listed codes are the double-bond kinds. The bond between the coincident atoms is second, and
// the test expects the first bond to be drawn and nothing from the second or third.
TEST(CoincidentAtoms, DoubleBondStopsTheBondsWithTheWarning) {
    for (uint8_t code : {2, 4, 6, 12, 21, 28, 82}) {
        // Atom numbers: C is 1, O is 2, N is 3; the warning text names the first two by symbol and
        // number.
        Mol m = Build({{"C", 100, 50}, {"O", 140, 50}, {"N", 120, 90}}, {{1, 3, 1}, {1, 2, code}, {2, 3, 1}});
        // Only the molfile coordinates are made equal; the screen positions in XS and YS stay
        // apart. The expected warning therefore shows the check is made on AtomX and AtomY.
        m.M.AtomX[2] = m.M.AtomX[1];
        m.M.AtomY[2] = m.M.AtomY[1];
        RecordingCanvas canvas;
        EXPECT_EQ(viewer::BondDraw(m.M, canvas), "Two atoms C(no. 1) and O(no. 2) occupy equal position");
        EXPECT_EQ(Describe(canvas), std::vector<std::string>{"line 100,50 120,90 black 1 solid"})
            << int(code);
        // Code 6 leaves a dotted pen even though nothing of it is drawn, so its style is set
        // before the coincidence stops the drawing.
        EXPECT_EQ(canvas.Pen.Style, code == 6 ? TPenStyle::psDot : TPenStyle::psSolid);
    }
}

TEST(CoincidentAtoms, OtherKindsDrawWithoutWarning) {
    // An int counter lets the loop reach 255 and stop; a uint8_t counter would wrap from 255 to 0
    // and never end.
    for (int code = 0; code < 256; ++code) {
        if (code == 2 || code == 4 || code == 6 || code == 12 || code == 21 || code == 28 || code == 82)
            continue;
        for (uint8_t stereo : {0, 1, 6, 3}) {
            // Mol::Atom writes both screen and molfile positions, so these atoms coincide in both.
            Mol m = Build({{"C", 100, 50}, {"C", 100, 50}}, {{1, 2, static_cast<uint8_t>(code), stereo}});
            // Only the returned warning is checked here, not what gets drawn.
            RecordingCanvas canvas;
            EXPECT_EQ(viewer::BondDraw(m.M, canvas), "");
        }
    }
}

// Only two atoms exist, so the bonds naming atoms 5, 0, -1 and 11 must be skipped without a
// warning, and just the last bond is drawn.
TEST(BadBonds, AtomsOutsideTheRecordAreNotDrawn) {
    Mol m = Build(kHorizontal, {{1, 5, 1}, {0, 2, 2}, {-1, 2, 3}, {2, 11, 1, 1}, {1, 2, 1}});
    RecordingCanvas canvas;
    EXPECT_EQ(viewer::BondDraw(m.M, canvas), "");
    EXPECT_EQ(Describe(canvas), std::vector<std::string>{"line 100,50 140,50 black 1 solid"});

    // Counts larger than the arrays: only what the arrays hold.
    m.M.NBond = 1000;
    RecordingCanvas again;
    viewer::BondDraw(m.M, again);
    EXPECT_EQ(Describe(again), std::vector<std::string>{"line 100,50 140,50 black 1 solid"});
}

// Covers every listed code at all three stereo values on horizontal, slanted and very short
// 4-pixel layouts. The extra code 0 bond gives each atom a neighbour for the double-bond side
// choice.
TEST(BadBonds, HugeSpacingsDrawEveryKind) {
    const std::vector<std::vector<A>> layouts{kHorizontal, kSlanted, {{"C", 5, 5}, {"C", 5, 9}}};
    for (const auto& atoms : layouts)
        for (uint8_t code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 18, 21, 23, 28, 31, 32, 81, 82})
            for (uint8_t stereo : {0, 1, 6}) {
                // Each combination gets its own record and canvas, so every result depends on that
                // one bond pair only.
                Mol m = Build(atoms, {{1, 2, code, stereo}, {2, 1, 0}});
                m.M.DtSpace = 255;
                m.M.SBWidth = 255;
                RecordingCanvas canvas;
                EXPECT_EQ(viewer::BondDraw(m.M, canvas), "");
                EXPECT_FALSE(canvas.Ops.empty());
            }
    // Offsets are whole numbers of pixels, not 8-bit values.
    Mol m = Build(kTriple, {{1, 2, 3}});
    // A triple bond's outer line is placed DtSpace pixels from the middle one, so 255 puts it far
    // below.
    m.M.DtSpace = 255;
    RecordingCanvas canvas;
    viewer::BondDraw(m.M, canvas);
    // The second operation is the first outer line: 80 + 255 = 335, a value too large for 8 bits.
    EXPECT_EQ(Describe(canvas.Ops[1]), "line 50,335 90,335 black 1 solid");
}

TEST(Marks, SlantOffsetRoundsPartsUp) {
    // 1.2 + 0.5 gives 2, 0.9 + 0.5 gives 1; a whole part k gives k when even.
    const viewer::TSlant s = viewer::SlantOffset(1.5L, 4.0 / 3.0);
    EXPECT_EQ(s.DX, 2);
    EXPECT_EQ(s.DY, 1);
    int32_t x1 = 97, y1 = 103, x2 = 127, y2 = 143;
    // Each end moves one tenth of the way toward the other: dx 30 and dy 40 give steps of 3 and 4,
    // so 97,103 becomes 100,107 and 127,143 becomes 124,139.
    viewer::BondScale(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int32_t>({x1, y1, x2, y2}), std::vector<int32_t>({100, 107, 124, 139}));
}

} // namespace
