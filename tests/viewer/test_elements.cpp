/*
 * Tests the element table and the two routines that derive per-atom and per-molecule fields from
 * it: NumAttaHydr, which sets implicit hydrogen counts and bond sums, and PrepEmpiFormula, which
 * builds the empirical formula and molecular weight. Molecule builds a TMolFields the way a reader
 * would, with 1-based arrays whose valence row, period and weight come from Elem through FindElem.
 * Ring builds bond lists, and Hydrogens and Entries read the results back into plain vectors. Each
 * table case builds a fresh molecule, runs one routine and compares.
 */
#include "Elements.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using viewer::Elem;
using viewer::TMolFields;

// One input atom: its symbol and the charge code stored for it, 0 unless a case gives one.
struct A {
    std::string sym;
    int8_t charge = 0;
};
// One input bond: 1-based atom numbers of its ends and its bond type code.
struct B {
    int32_t at1, at2;
    uint8_t code;
};

// The fields as a reader leaves them: arrays sized count + NP, element data copied.
TMolFields Molecule(const std::vector<A>& atoms, const std::vector<B>& bonds) {
    TMolFields m;
    m.NAtom = static_cast<int32_t>(atoms.size());
    m.NBond = static_cast<int32_t>(bonds.size());
    // Slot 0 stays unused: input atom i lands in slot i + 1, as do bonds.
    const std::size_t na = atoms.size() + viewer::NP, nb = bonds.size() + viewer::NP;
    m.AtomSym.resize(na);
    m.Charge.resize(na);
    // The 9 lets a test see when a routine leaves an atom's count untouched.
    m.Hydrog.assign(na, 9); // whatever the file said is replaced
    m.SceVale.resize(na);
    m.ValeRow.resize(na);
    m.Period.resize(na);
    m.AW.resize(na);
    m.At1.resize(nb);
    m.At2.resize(nb);
    m.BondTyp.resize(nb);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        // Unknown symbols give 0, so such atoms take their valence, period and weight from row 0.
        const int32_t e = viewer::FindElem(atoms[i].sym);
        m.AtomSym[i + 1] = atoms[i].sym;
        m.Charge[i + 1] = atoms[i].charge;
        m.ValeRow[i + 1] = Elem[e].V;
        m.Period[i + 1] = Elem[e].P;
        m.AW[i + 1] = Elem[e].AW;
    }
    for (std::size_t j = 0; j < bonds.size(); ++j) {
        m.At1[j + 1] = bonds[j].at1;
        m.At2[j + 1] = bonds[j].at2;
        m.BondTyp[j + 1] = bonds[j].code;
    }
    return m;
}

// Bonds first→first+1 … last→first, closing the ring. Ring(1, 6) gives (1,2) … (5,6), (6,1). The
// default code 4 is the aromatic one.
std::vector<B> Ring(int32_t first, int32_t n, uint8_t code = 4) {
    std::vector<B> r;
    for (int32_t k = 0; k < n; ++k)
        r.push_back({first + k, first + (k + 1) % n, code});
    return r;
}

// Copies atoms 1..NAtom into a 0-based vector for comparison.
std::vector<int> Hydrogens(const TMolFields& m) {
    std::vector<int> h;
    for (int32_t i = 1; i <= m.NAtom; ++i)
        h.push_back(m.Hydrog[i]);
    return h;
}

using Formula = std::vector<std::pair<std::string, int32_t>>;
// Pairs symbol and count for entries 1..SumEmpi, in the order the routine stored them.
Formula Entries(const TMolFields& m) {
    Formula f;
    for (int k = 1; k <= m.SumEmpi; ++k)
        f.emplace_back(m.AtomEmp[k], m.CoefEmp[k]);
    return f;
}

// For every row: the symbol has one or two characters and is unique, slot 1 of V is 0, and any
// nonzero slot from 3 up exceeds the slot before it. FindElem also returns the row's own number
// for its symbol.
TEST(ElementTable, RowsAreWellFormed) {
    std::set<std::string> seen;
    for (int e = 1; e <= viewer::SUMELEM; ++e) {
        const viewer::ELEMENT& r = Elem[e];
        const std::string es = r.ES;
        EXPECT_TRUE(es.size() == 1 || es.size() == 2) << e;
        EXPECT_TRUE(seen.insert(es).second) << "symbol twice: " << es;
        EXPECT_EQ(r.V[1], 0) << es;
        for (int k = 3; k <= viewer::MAXVALE; ++k)
            EXPECT_TRUE(r.V[k] == 0 || r.V[k] > r.V[k - 1]) << es << " slot " << k;
        EXPECT_EQ(viewer::FindElem(es), e);
    }
    EXPECT_STREQ(Elem[1].ES, "H");
    EXPECT_STREQ(Elem[103].ES, "Lr");
}

// Pins valence slots 2..5, P and AW for sample rows. Weights are compared exactly because both
// sides are the same literals.
TEST(ElementTable, KeepsItsOwnValues) {
    struct Row {
        const char* es;
        std::array<uint8_t, 4> v;
        uint8_t p;
        double aw;
    };
    const Row rows[] = {
        {"H", {1, 0, 0, 0}, 1, 1.0079},  {"C", {4, 0, 0, 0}, 4, 12.011},   {"N", {3, 5, 0, 0}, 5, 14.0067},
        {"S", {2, 4, 6, 0}, 6, 32.066},  {"Cl", {1, 3, 5, 7}, 7, 35.453},  {"Ar", {0, 0, 0, 0}, 0, 39.948},
        {"Ca", {2, 0, 0, 0}, 2, 40.078}, {"Sc", {3, 0, 0, 0}, 3, 44.9559}, {"Mn", {2, 3, 4, 6}, 7, 54.938},
        {"Cu", {1, 2, 0, 0}, 1, 63.546}, {"Tc", {7, 0, 0, 0}, 7, 98.9062}, {"Ag", {1, 0, 0, 0}, 1, 107.868},
        {"Cd", {2, 0, 0, 0}, 2, 112.41}, {"Ce", {3, 4, 0, 0}, 3, 140.12},  {"Au", {1, 3, 0, 0}, 1, 196.9665},
        {"Hg", {1, 2, 0, 0}, 2, 200.59}, {"Po", {2, 4, 0, 0}, 6, 209.0},   {"Pa", {3, 4, 5, 0}, 3, 231.03559},
        {"Cm", {3, 0, 0, 0}, 3, 247.0},  {"Bk", {3, 4, 0, 0}, 3, 247.0},   {"Es", {3, 0, 0, 0}, 3, 254.0},
        {"Fm", {3, 0, 0, 0}, 3, 253.0},  {"Md", {3, 0, 0, 0}, 3, 256.0},   {"No", {1, 0, 0, 0}, 3, 254.0},
        {"Lr", {1, 0, 0, 0}, 3, 257.0},
    };
    for (const Row& r : rows) {
        const int e = viewer::FindElem(r.es);
        ASSERT_NE(e, 0) << r.es;
        // Row slot k of the table maps to V[k + 2].
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Elem[e].V[k + 2], r.v[k]) << r.es << " slot " << k + 2;
        EXPECT_EQ(Elem[e].P, r.p) << r.es;
        EXPECT_EQ(Elem[e].AW, r.aw) << r.es;
    }
    for (int e = 57; e <= 71; ++e)
        EXPECT_EQ(Elem[e].P, 3) << Elem[e].ES; // lanthanides
    for (int e = 89; e <= 103; ++e)
        EXPECT_EQ(Elem[e].P, 3) << Elem[e].ES; // actinides
}

// Lookup is case-sensitive, does no trimming and returns 0 for an empty or unknown symbol.
TEST(ElementTable, LookupIsExact) {
    EXPECT_EQ(viewer::FindElem("Cl"), 17);
    EXPECT_EQ(viewer::FindElem("CL"), 0);
    EXPECT_EQ(viewer::FindElem("cl"), 0);
    EXPECT_EQ(viewer::FindElem("Cl "), 0);
    EXPECT_EQ(viewer::FindElem(""), 0);
    EXPECT_EQ(viewer::FindElem("Xyz"), 0);
}

// Lone atoms with charge code 0: the count is expected straight from the table, and SceVale stays
// 0 with no bonds. Unknown symbols such as "CL" and "R" get 0.
TEST(NumAttaHydr, IsolatedAtoms) {
    const std::pair<std::string, int> cases[] = {{"C", 4},  {"N", 3},  {"O", 2},  {"Cl", 1}, {"B", 3},
                                                 {"He", 0}, {"Na", 1}, {"H", 1},  {"Ca", 2}, {"Br", 0},
                                                 {"Sc", 0}, {"Fe", 0}, {"CL", 0}, {"R", 0}};
    for (const auto& [sym, h] : cases) {
        TMolFields m = Molecule({{sym}}, {});
        viewer::NumAttaHydr(m);
        EXPECT_EQ(m.Hydrog[1], h) << sym;
        EXPECT_EQ(m.SceVale[1], 0) << sym;
    }
}

// Lone atoms with a charge code. The inline notes name the direction each code makes NumAttaHydr
// scan the valence slots. The last two columns are the expected Hydrog and SceVale.
TEST(NumAttaHydr, ChargeChoosesTheScan) {
    struct Case {
        std::string sym;
        int8_t charge;
        int hydrog;
        int sum;
    };
    const Case cases[] = {
        {"N", 3, 4, 1},   // ammonium: largest valence 5
        {"N", 4, 4, 1},   // doublet radical counts as +1
        {"O", 5, 1, 1},   // hydroxide: smallest valence 2
        {"C", 3, 3, 1},   // group 4 always scans down
        {"C", 5, 3, 1},   //
        {"B", 5, 2, 1},   // negative charge below group 4 scans up
        {"Cl", 3, 6, 1},  // positive charge above group 4 scans up
        {"Cl", 8, 0, 0},  // not a charge code, treated as negative: scan down ends on slot 1
        {"Cl", -1, 7, 0}, // below 0, treated as positive: scan up ends on slot 5
        {"O", 6, 0, 2},   {"N", 1, 2, 3},
    };
    for (const Case& c : cases) {
        TMolFields m = Molecule({{c.sym, c.charge}}, {});
        viewer::NumAttaHydr(m);
        EXPECT_EQ(m.Hydrog[1], c.hydrog) << c.sym << " code " << int(c.charge);
        EXPECT_EQ(m.SceVale[1], c.sum) << c.sym << " code " << int(c.charge);
    }
}

// Whole molecules, checking how bond codes add to an atom's sum and how aromatic bonds are
// handled. The expected vector lists every atom's hydrogen count in order.
TEST(NumAttaHydr, BondsAndAromaticRules) {
    struct Case {
        const char* name;
        std::vector<A> atoms;
        std::vector<B> bonds;
        std::vector<int> hydrog;
    };
    std::vector<B> naphthalene = Ring(1, 6);
    // Adds the second ring 5-7-8-9-10-6, closed by the 5–6 bond already in Ring(1, 6). Atoms 5 and
    // 6 then carry three aromatic bonds and expect 0 hydrogens.
    for (B b : std::vector<B>{{5, 7, 4}, {7, 8, 4}, {8, 9, 4}, {9, 10, 4}, {10, 6, 4}})
        naphthalene.push_back(b);
    std::vector<B> methylPyrrole = Ring(1, 5);
    // The methyl carbon, atom 6, hangs off the nitrogen. The nitrogen then expects 0 hydrogens and
    // the methyl 3.
    methylPyrrole.push_back({1, 6, 1});
    const std::vector<Case> cases = {
        {"benzene", std::vector<A>(6, {"C"}), Ring(1, 6), {1, 1, 1, 1, 1, 1}},
        {"naphthalene", std::vector<A>(10, {"C"}), naphthalene, {1, 1, 1, 1, 0, 0, 1, 1, 1, 1}},
        {"pyridine", {{"N"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}}, Ring(1, 6), {0, 1, 1, 1, 1, 1}},
        {"N-methylpyrrole", {{"N"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}}, methylPyrrole, {0, 1, 1, 1, 1, 3}},
        {"thiophene", {{"S"}, {"C"}, {"C"}, {"C"}, {"C"}}, Ring(1, 5), {0, 1, 1, 1, 1}},
        {"ethanol", {{"C"}, {"C"}, {"O"}}, {{1, 2, 1}, {2, 3, 1}}, {3, 2, 1}},
        {"alkoxide", {{"C"}, {"O", 5}}, {{1, 2, 1}}, {3, 0}},
        {"carbocation", {{"C", 3}, {"C"}, {"C"}, {"C"}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {0, 3, 3, 3}},
        {"carbanion", {{"C", 5}, {"C"}, {"C"}, {"C"}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {0, 3, 3, 3}},
        {"hydrogen chloride", {{"H"}, {"Cl"}}, {{1, 2, 1}}, {0, 0}},
        {"one aromatic bond", {{"C"}, {"C"}}, {{1, 2, 4}}, {2, 2}},
        {"code 8 adds 1", {{"C"}, {"C"}}, {{1, 2, 8}}, {3, 3}},
        {"code 9 adds nothing", {{"C"}, {"C"}}, {{1, 2, 9}}, {4, 4}},
        {"unlisted code", {{"C"}, {"C"}}, {{1, 2, 10}}, {4, 4}},
        {"change code 12", {{"C"}, {"C"}}, {{1, 2, 12}}, {2, 2}},
        {"change code 31", {{"C"}, {"C"}}, {{1, 2, 31}}, {1, 1}},
        {"change code 82", {{"C"}, {"C"}}, {{1, 2, 82}}, {2, 2}},
        {"bond to itself counts once", {{"C"}}, {{1, 1, 1}}, {3}},
        {"heavy atom", {{"C"}, {"Fe"}}, {{1, 2, 1}}, {3, 0}},
    };
    for (const Case& c : cases) {
        TMolFields m = Molecule(c.atoms, c.bonds);
        viewer::NumAttaHydr(m);
        EXPECT_EQ(Hydrogens(m), c.hydrog) << c.name;
    }
}

TEST(NumAttaHydr, SumOfManyBondsSaturates) {
    // 86 triple bonds on one atom pass 255: the sum stays at 255 instead of wrapping to 2.
    std::vector<A> atoms(87, {"C"});
    std::vector<B> bonds;
    // Atom 1 is bonded to atoms 2..87 by code 3, so its sum is 86 × 3 = 258 before saturation.
    for (int32_t k = 2; k <= 87; ++k)
        bonds.push_back({1, k, 3});
    TMolFields m = Molecule(atoms, bonds);
    viewer::NumAttaHydr(m);
    EXPECT_EQ(m.SceVale[1], 255);
    EXPECT_EQ(m.Hydrog[1], 0);
    // Each neighbour has just the one code-3 bond and keeps 4 − 3 = 1 hydrogen.
    EXPECT_EQ(m.Hydrog[2], 1);
}

// Each case lists the formula entries in their expected order and the weight, with implicit
// hydrogens included. Unknown symbols get an entry but no weight. In the byte-wise case, "ba" and
// "R" add nothing, so the weight is Rb + Br + Ba only.
TEST(PrepEmpiFormula, EntriesOrderAndWeight) {
    struct Case {
        const char* name;
        std::vector<A> atoms;
        std::vector<B> bonds;
        Formula formula;
        double mw;
    };
    const std::vector<Case> cases = {
        {"benzene", std::vector<A>(6, {"C"}), Ring(1, 6), {{"C", 6}, {"H", 6}}, 78.1134},
        {"ethanol", {{"C"}, {"C"}, {"O"}}, {{1, 2, 1}, {2, 3, 1}}, {{"C", 2}, {"H", 6}, {"O", 1}}, 46.0688},
        {"water", {{"O"}}, {}, {{"O", 1}, {"H", 2}}, 18.0152},
        {"sodium", {{"Na"}}, {}, {{"Na", 1}, {"H", 1}}, 23.9977},
        {"sodium chloride", {{"Na", 3}, {"Cl", 5}}, {}, {{"Cl", 1}, {"Na", 1}}, 58.4428},
        {"hydrogen chloride", {{"H"}, {"Cl"}}, {{1, 2, 1}}, {{"Cl", 1}, {"H", 1}}, 36.4609},
        {"hydrogen", {{"H"}, {"H"}}, {{1, 2, 1}}, {{"H", 2}}, 2.0158},
        {"H first, then O, C, N",
         {{"H"}, {"O"}, {"C"}, {"N"}},
         {},
         {{"C", 1}, {"H", 11}, {"N", 1}, {"O", 1}},
         12.011 + 11 * 1.0079 + 14.0067 + 15.9994},
        {"no C: earliest entry stays first",
         {{"O"}, {"N"}},
         {},
         {{"O", 1}, {"H", 5}, {"N", 1}},
         15.9994 + 5 * 1.0079 + 14.0067},
        {"byte-wise order",
         {{"ba"}, {"Rb"}, {"Br"}, {"R"}, {"Ba"}},
         {},
         {{"Ba", 1}, {"Br", 1}, {"R", 1}, {"Rb", 1}, {"ba", 1}},
         85.4678 + 79.904 + 137.33},
        {"C before Ca before Cl",
         {{"Cl"}, {"Ca"}, {"C"}},
         {{1, 3, 1}, {2, 3, 2}},
         {{"C", 1}, {"H", 1}, {"Ca", 1}, {"Cl", 1}},
         35.453 + 40.078 + 12.011 + 1.0079},
        {"no atoms", {}, {}, {}, 0.0},
    };
    // No NumAttaHydr call comes first. Benzene still expects H 6, not the Molecule 9s, so
    // PrepEmpiFormula sets the counts itself.
    for (const Case& c : cases) {
        TMolFields m = Molecule(c.atoms, c.bonds);
        viewer::PrepEmpiFormula(m);
        EXPECT_EQ(Entries(m), c.formula) << c.name;
        EXPECT_NEAR(m.MW, c.mw, 1e-9) << c.name;
    }
}

// "Xyz" is unknown and must not merge with "Xy". The two "Xyz" atoms share one entry with count 2.
// Only the singly bonded carbon adds weight: C + 3 H.
TEST(PrepEmpiFormula, ThreeCharacterSymbolsKeepTheirOwnEntry) {
    TMolFields m = Molecule({{"Xyz"}, {"Xy"}, {"Xyz"}, {"C"}}, {{1, 4, 1}});
    viewer::PrepEmpiFormula(m);
    EXPECT_EQ(Entries(m), (Formula{{"C", 1}, {"H", 3}, {"Xy", 1}, {"Xyz", 2}}));
    EXPECT_NEAR(m.MW, 12.011 + 3 * 1.0079, 1e-9);
}

// 120 distinct unknown symbols plus C overflow the entries, which stop at SUMELEM. Symbol k is 'A'
// + k/26, 'a' + k%26, 'q'. For k = 100 that gives 'D', 'w', so "Dwq" is the 101st after C and H,
// in slot 103.
TEST(PrepEmpiFormula, MoreSymbolsThanSlotsKeepsTheFirstInDisplayOrder) {
    std::vector<A> atoms;
    for (int k = 0; k < 120; ++k)
        atoms.push_back({std::string{char('A' + k / 26), char('a' + k % 26), 'q'}});
    atoms.push_back({"C"});
    TMolFields m = Molecule(atoms, {});
    viewer::PrepEmpiFormula(m);
    ASSERT_EQ(m.SumEmpi, viewer::SUMELEM);
    EXPECT_EQ(m.AtomEmp[1], "C");
    EXPECT_EQ(m.AtomEmp[2], "H");
    EXPECT_EQ(m.CoefEmp[2], 4);
    EXPECT_EQ(m.AtomEmp[3], "Aaq");
    EXPECT_EQ(m.AtomEmp[103], "Dwq"); // the 101st symbol in byte-wise order
    EXPECT_NEAR(m.MW, 12.011 + 4 * 1.0079, 1e-9);
}

// Reuses one TMolFields for a second record. No benzene entry may survive and the weight must
// start again from zero.
TEST(PrepEmpiFormula, RebuildsEverythingForTheNextRecord) {
    TMolFields m = Molecule(std::vector<A>(6, {"C"}), Ring(1, 6));
    viewer::PrepEmpiFormula(m);
    TMolFields w = Molecule({{"O"}}, {});
    // Only the counts and slot 1 are overwritten. The arrays keep benzene's size, and slots past
    // NAtom still hold carbon data.
    m.NAtom = w.NAtom;
    m.NBond = w.NBond;
    m.AtomSym[1] = "O";
    m.ValeRow[1] = w.ValeRow[1];
    m.Period[1] = w.Period[1];
    m.AW[1] = w.AW[1];
    viewer::PrepEmpiFormula(m);
    EXPECT_EQ(Entries(m), (Formula{{"O", 1}, {"H", 2}}));
    EXPECT_NEAR(m.MW, 18.0152, 1e-9);
}

} // namespace
