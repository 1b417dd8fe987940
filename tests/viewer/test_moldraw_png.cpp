// Renders hand-written molecules to PNG files for looking at them:
//   DRAVEMON_PNG_DIR=/some/folder viewer_tests --gtest_filter='RenderPng.*'
// Without the variable the test is skipped.
#include "Dialogs.h"
#include "MolDraw.h"
#include "test_draw_mol.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using drawtest::Molfile;

// A regular polygon of n atoms with bond length 1 around (cx, cy), first atom at angle a0 degrees.
std::vector<Molfile::At> Ring(int n, double cx, double cy, double a0, const std::string& sym = "C") {
    std::vector<Molfile::At> out;
    const double r = 0.5 / std::sin(M_PI / n);
    for (int k = 0; k < n; ++k) {
        const double a = (a0 + 360.0 * k / n) * M_PI / 180;
        out.push_back({sym, cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

std::vector<Molfile> Molecules() {
    std::vector<Molfile> mols;

    // Naphthalene, Kekule bonds: two fused six-rings.
    mols.push_back({"naphthalene",
                    {{"C", 0, 0.5},
                     {"C", 0, -0.5},
                     {"C", -0.866, 1},
                     {"C", -1.732, 0.5},
                     {"C", -1.732, -0.5},
                     {"C", -0.866, -1},
                     {"C", 0.866, 1},
                     {"C", 1.732, 0.5},
                     {"C", 1.732, -0.5},
                     {"C", 0.866, -1}},
                    {{1, 3, 1},
                     {3, 4, 2},
                     {4, 5, 1},
                     {5, 6, 2},
                     {6, 2, 1},
                     {2, 1, 2},
                     {1, 7, 1},
                     {7, 8, 2},
                     {8, 9, 1},
                     {9, 10, 2},
                     {10, 2, 1}}});

    // Indole with aromatic bonds (code 4): a six-ring fused to a five-ring with N-H.
    {
        Molfile m{"indole aromatic", Ring(6, 0, 0, 30), {}};
        for (int k = 0; k < 6; ++k)
            m.bonds.push_back({k + 1, (k + 1) % 6 + 1, 4});
        // atoms 1 (0.866, 0.5) and 6 (0.866, -0.5) carry the five-ring
        m.atoms.push_back({"C", 1.82, 0.81});
        m.atoms.push_back({"C", 2.41, 0});
        m.atoms.push_back({"N", 1.82, -0.81});
        m.bonds.push_back({1, 7, 4});
        m.bonds.push_back({7, 8, 4});
        m.bonds.push_back({8, 9, 4});
        m.bonds.push_back({9, 6, 4});
        mols.push_back(m);
    }

    // Thiophene and pyridine side by side, Kekule.
    {
        Molfile m{"thiophene and pyridine", Ring(5, -2, 0, 90), {}};
        m.atoms[0].sym = "S";
        m.bonds = {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 1, 1}};
        auto py = Ring(6, 1.5, 0, 90);
        py[0].sym = "N";
        for (auto& a : py)
            m.atoms.push_back(a);
        for (int k = 0; k < 6; ++k)
            m.bonds.push_back({6 + k, 6 + (k + 1) % 6, k % 2 ? 1 : 2});
        mols.push_back(m);
    }

    // A stereo centre with both wedge kinds: CHFClBr with a methyl, and a starred atom.
    mols.push_back(
        {"stereo centre",
         {{"C", 0, 0, 0, 7}, {"F", 0.87, 0.5}, {"Cl", -0.87, 0.5}, {"Br", 0, -1}, {"C", 1.6, -0.4}},
         {{1, 2, 1, 1}, {1, 3, 1, 6}, {1, 4, 1}, {2, 5, 1}}});

    // Charged N: tetramethylammonium.
    mols.push_back({"tetramethylammonium",
                    {{"N", 0, 0, 3}, {"C", 1, 0}, {"C", -1, 0}, {"C", 0, 1}, {"C", 0, -1}},
                    {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}});

    // Nitrobenzene: N+ with =O and O-.
    {
        Molfile m{"nitrobenzene", Ring(6, 0, 0, 90), {}};
        for (int k = 0; k < 6; ++k)
            m.bonds.push_back({k + 1, (k + 1) % 6 + 1, k % 2 ? 2 : 1});
        m.atoms.push_back({"N", 0, 2, 3});
        m.atoms.push_back({"O", -0.87, 2.5});
        m.atoms.push_back({"O", 0.87, 2.5, 5});
        m.bonds.push_back({1, 7, 1});
        m.bonds.push_back({7, 8, 2});
        m.bonds.push_back({7, 9, 1});
        mols.push_back(m);
    }

    // A Diels-Alder reaction drawn as one graph: made (green) and broken (red) marks.
    {
        Molfile m{"diels alder", Ring(6, 0, 0, 0), {}};
        m.bonds = {{1, 2, 21}, {2, 3, 12}, {3, 4, 21}, {4, 5, 81}, {5, 6, 21}, {6, 1, 81}};
        mols.push_back(m);
    }

    // Every change code: a chain with 18, 28, 82, 13, 31, 23, 32.
    {
        Molfile m{"change codes", {}, {}};
        const std::vector<int> codes{18, 28, 82, 13, 31, 23, 32};
        for (std::size_t k = 0; k <= codes.size(); ++k)
            m.atoms.push_back({"C", 1.0 * k, k % 2 ? 0.5 : 0.0});
        for (std::size_t k = 0; k < codes.size(); ++k)
            m.bonds.push_back({static_cast<int>(k) + 1, static_cast<int>(k) + 2, codes[k]});
        mols.push_back(m);
    }

    // A long chain ending in OH, with a C=O in the middle.
    {
        Molfile m{"long chain", {}, {}};
        for (int k = 0; k < 14; ++k)
            m.atoms.push_back({"C", 0.866 * k, k % 2 ? 0.5 : 0.0});
        m.atoms.back().sym = "O";
        for (int k = 1; k < 14; ++k)
            m.bonds.push_back({k, k + 1, 1});
        m.atoms.push_back({"O", 0.866 * 6, -1});
        m.bonds.push_back({7, 15, 2});
        mols.push_back(m);
    }

    // One-atom records: water, and ammonium.
    mols.push_back({"water", {{"O", 0, 0}}, {}});
    mols.push_back({"ammonium", {{"N", 0, 0, 3}}, {}});

    // Acetonitrile and propyne: triple bonds; and the dotted kinds 5, 7, 8, 9.
    mols.push_back({"triples",
                    {{"C", 0, 0}, {"C", 1, 0}, {"N", 2, 0}, {"C", 0, -1.5}, {"C", 1, -1.2}, {"C", 2, -0.9}},
                    {{1, 2, 1}, {2, 3, 3}, {4, 5, 1}, {5, 6, 3}}});
    mols.push_back({"dotted kinds",
                    {{"C", 0, 0}, {"C", 1, 0.5}, {"C", 2, 0}, {"C", 3, 0.5}, {"C", 4, 0}},
                    {{1, 2, 5}, {2, 3, 7}, {3, 4, 8}, {4, 5, 9}}});

    // A salt with charges, and a record without atoms.
    mols.push_back({"sodium chloride", {{"Na", 0, 0, 3}, {"Cl", 2, 0, 5}}, {}});
    mols.push_back({"no atoms", {}, {}});
    return mols;
}

TEST(RenderPng, HandWrittenMolecules) {
    const char* dir = std::getenv("DRAVEMON_PNG_DIR");
    if (!dir) GTEST_SKIP() << "set DRAVEMON_PNG_DIR to write the pictures";
    platform::RecordingDialogs dialogs;
    platform::ScopedDialogs scope(dialogs);
    int n = 0;
    for (const Molfile& m : Molecules()) {
        viewer::TMol2DView view;
        view.resize(450, 300);
        view.LoadFromList(m.List());
        ASSERT_TRUE(view.Fields().Display_Something) << m.name;
        std::string file = m.name;
        for (char& c : file)
            if (c == ' ') c = '_';
        ++n;
        const std::string path =
            std::string(dir) + "/" + (n < 10 ? "0" : "") + common::IntToStr(n) + "_" + file + ".png";
        EXPECT_TRUE(view.grab().save(QString::fromStdString(path))) << path;
    }
    EXPECT_TRUE(dialogs.Boxes.empty());
}

} // namespace
