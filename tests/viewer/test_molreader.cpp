/*
 * Tests how molfile and SD file text is read into a TMolFields. GetSumOfMols indexes the records
 * of ListMol by their separator lines, ReadMol2 reads one indexed record by its number, and
 * ReadMol reads the whole text as one molfile. Each test fills ListMol from a string or a fixture
 * file, indexes it, reads, and then checks counts, coordinates, symbols, the formula entries, the
 * molecular weight and the dialog boxes raised. The fixture's RecordingDialogs collects every box,
 * so a test can require none, or exactly one with a given text. Records are built from
 * fixed-column lines that Put overwrites at chosen columns.
 */
#include "Dialogs.h"
#include "Elements.h"
#include "MolReader.h"
#include "errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using viewer::TMolFields;

// DRAVEMON_FIXTURES must expand to a character string naming the fixtures folder; the SD fixtures
// sit in its "sdf" subfolder.
std::string Fixture(const char* name) {
    return std::string(DRAVEMON_FIXTURES) + "/sdf/" + name;
}

// The fields are large (the record index): keep them off the stack.
std::unique_ptr<TMolFields> Load(std::string text) {
    auto m = std::make_unique<TMolFields>();
    m->ListMol.Assign(std::move(text));
    // Indexing must follow the assignment: ReadMol2 reads records through the SumMols and
    // MolStartLine that this call fills from the current text.
    viewer::GetSumOfMols(*m);
    return m;
}

std::unique_ptr<TMolFields> LoadFile(const char* name) {
    auto m = std::make_unique<TMolFields>();
    m->ListMol.LoadFromFile(Fixture(name));
    viewer::GetSumOfMols(*m);
    return m;
}

using Formula = std::vector<std::pair<std::string, int32_t>>;
// Entries 1 through SumEmpi are taken and entry 0 is skipped, because the reader's arrays are
// 1-based; a record with no atoms gives an empty vector.
Formula Entries(const TMolFields& m) {
    Formula f;
    for (int k = 1; k <= m.SumEmpi; ++k)
        f.emplace_back(m.AtomEmp[k], m.CoefEmp[k]);
    return f;
}

// Lines of a record in fixed columns.
const std::string kCounts2 = "  2  1  0  0  0  0  0  0  0  0999 V2000";
// Atom lines use the V2000 column layout: x, y and z take ten columns each from column 1, the
// symbol starts at column 32, and three-column fields follow. The tests overwrite the charge at
// 37, the stereo parity at 40, the hydrogen count at 43 and the exact-change flag at 67.
const std::string kAtomC = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0";
const std::string kAtomO = "    1.2990    0.7500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0";
// Bond columns: first atom 1-3, second atom 4-6, type 7-9, stereo 10-12 and topology 16-18.
const std::string kBond = "  1  2  1  0  0  0  0";

// Overwrites the columns from col (1-based) with text.
std::string Put(std::string line, std::size_t col, const std::string& text) {
    // Pads with spaces when the text would run past the line's end, so a line can also be built
    // from an empty string. For example, Put("", 11, "   12.5000") gives ten blanks and then the
    // number, ending at column 20.
    if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
    line.replace(col - 1, text.size(), text);
    return line;
}

std::string Record(const std::string& counts, const std::vector<std::string>& body) {
    std::string r = "name\n  program\n\n" + counts + "\n";
    for (const std::string& l : body)
        r += l + "\n";
    return r + "M  END\n$$$$\n";
}

std::string Methanol() {
    return Record(kCounts2, {kAtomC, kAtomO, kBond});
}

class MolReaderTest : public testing::Test {
  protected:
    platform::RecordingDialogs dialogs;
    platform::ScopedDialogs scope{dialogs};
};

TEST_F(MolReaderTest, IndexFindsSeparatorsAnywhereInALine) {
    struct Case {
        const char* name;
        std::string text;
        int32_t sumMols;
        std::vector<int32_t> starts; // entries 1..SumMols + 1
    };
    const Case cases[] = {
        {"empty list", "", 0, {0}},
        {"no separator", "a\nb\nc\n", 0, {0}},
        {"three dollars are no separator", "a\n$$$\nb\n", 0, {0}},
        {"separator inside text", "a\nx $$$$ y\nb\n$$$$\n", 2, {0, 2, 4}},
        {"trailing record without separator", "a\n$$$$\nb\nc\n", 1, {0, 2}},
        {"CR LF lines", "a\r\n$$$$\r\nb\r\n$$$$\r\n", 2, {0, 2, 4}},
        {"CR lines", "a\r$$$$\rb\r$$$$\r", 2, {0, 2, 4}},
        {"LF CR ends an empty line", "$$$$\n\r$$$$", 2, {0, 1, 3}},
        {"dollars split over two lines", "$$\n$$\n$$$\r$\n", 0, {0}},
        {"five dollars, then a separator at a line's end", "$$$$$\nab$$$$\n", 2, {0, 1, 2}},
        {"separator on a last line without end", "a\nx$$$$", 1, {0, 2}},
    };
    for (const Case& c : cases) {
        // Each case loads a fresh TMolFields, so no index carries over from one case to the next.
        auto m = Load(c.text);
        EXPECT_EQ(m->SumMols, c.sumMols) << c.name;
        for (std::size_t k = 0; k < c.starts.size(); ++k)
            EXPECT_EQ(m->MolStartLine[k + 1], c.starts[k]) << c.name << " entry " << k + 1;
    }
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MolReaderTest, IndexHoldsAtMostTheRecordLimit) {
    std::string text;
    for (int k = 0; k < viewer::MAXSUMMOL; ++k)
        text += "$$$$\n";
    auto m = Load(text);
    EXPECT_EQ(m->SumMols, viewer::MAXSUMMOL);
    EXPECT_TRUE(dialogs.Boxes.empty());

    // The same fields are indexed again after new text is assigned. Two separators beyond the
    // limit stop the index at MAXSUMMOL records and raise one information box.
    m->ListMol.Assign(text + "$$$$\n$$$$\nmore\n");
    viewer::GetSumOfMols(*m);
    EXPECT_EQ(m->SumMols, viewer::MAXSUMMOL);
    // With one separator per line, record k starts at line k - 1, so the closing entry MAXSUMMOL +
    // 1 is line MAXSUMMOL, the line after the last separator kept.
    EXPECT_EQ(m->MolStartLine[viewer::MAXSUMMOL + 1], viewer::MAXSUMMOL);
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Kind, "MessageDlg");
    EXPECT_EQ(dialogs.Boxes[0].Text, "User can load up to 100000 mols.");
    EXPECT_EQ(dialogs.Boxes[0].Type, platform::MsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.Boxes[0].Buttons, unsigned{platform::mbOK});
}

TEST_F(MolReaderTest, ReadsEveryRecordOfTheFixture) {
    struct Case {
        const char* name;
        Formula formula;
        double mw;
    };
    // The nine cases follow the order of the records in molecules.sdf. Each formula lists its
    // symbols in the order the reader produces them: water has O before H, and sodium chloride has
    // Cl before Na.
    const Case cases[] = {
        {"benzene", {{"C", 6}, {"H", 6}}, 78.1134},
        {"ethanol", {{"C", 2}, {"H", 6}, {"O", 1}}, 46.0688},
        {"water", {{"O", 1}, {"H", 2}}, 18.0152},
        {"pyridine", {{"C", 5}, {"H", 5}, {"N", 1}}, 79.1012},
        {"thiophene", {{"C", 4}, {"H", 4}, {"S", 1}}, 84.1416},
        {"ammonium", {{"N", 1}, {"H", 4}}, 18.0383},
        {"hydroxide", {{"O", 1}, {"H", 1}}, 17.0073},
        {"sodium chloride", {{"Cl", 1}, {"Na", 1}}, 58.4428},
        {"no atoms", {}, 0.0},
    };
    auto m = LoadFile("molecules.sdf");
    ASSERT_EQ(m->SumMols, 9);
    // Backwards, so every record follows one with other counts.
    for (int32_t no = 9; no >= 1; --no) {
        const Case& c = cases[no - 1];
        viewer::ReadMol2(*m, no);
        ASSERT_TRUE(m->Display_Something) << c.name;
        EXPECT_EQ(Entries(*m), c.formula) << c.name;
        EXPECT_NEAR(m->MW, c.mw, 1e-9) << c.name;
        // After each read, the per-atom and per-bond arrays hold NP entries beyond the record's
        // counts.
        EXPECT_EQ(m->AtomX.size(), static_cast<std::size_t>(m->NAtom + viewer::NP)) << c.name;
        EXPECT_EQ(m->At1.size(), static_cast<std::size_t>(m->NBond + viewer::NP)) << c.name;
    }
    EXPECT_TRUE(dialogs.Boxes.empty());

    // Record 1 is benzene: coordinates, symbols and bonds as written.
    EXPECT_EQ(m->NAtom, 6);
    // Benzene has six atoms but the formula has six hydrogens, so the hydrogens in the formula are
    // counted without being stored as atoms.
    EXPECT_EQ(m->NBond, 6);
    EXPECT_EQ(m->NProLin, 999);
    EXPECT_DOUBLE_EQ(m->AtomX[2], 0.7);
    EXPECT_DOUBLE_EQ(m->AtomY[5], -1.2124);
    EXPECT_EQ(m->AtomSym[6], "C");
    EXPECT_EQ(m->At1[6], 6);
    EXPECT_EQ(m->At2[6], 1);
    EXPECT_EQ(m->BondTyp[6], 4);
    // AW and Period are filled for each atom by its symbol. An unmatched symbol such as "CL" gets
    // 0 for both, as FieldRule shows.
    EXPECT_EQ(m->AW[1], 12.011);
    EXPECT_EQ(m->Period[1], 4);
}

TEST_F(MolReaderTest, FewerAtomsAfterMoreKeepTheRestOfTheArrays) {
    auto m = LoadFile("molecules.sdf");
    viewer::ReadMol2(*m, 1);
    // Reading the one-atom water record after benzene overwrites only entry 1. Entries 2 and on
    // keep benzene's values, so callers must bound their loops by NAtom, not by the array
    // contents.
    viewer::ReadMol2(*m, 3);
    ASSERT_TRUE(m->Display_Something);
    EXPECT_EQ(m->NAtom, 1);
    EXPECT_EQ(m->AtomSym[1], "O");
    EXPECT_EQ(m->AtomSym[2], "C");
    EXPECT_DOUBLE_EQ(m->AtomX[2], 0.7);
}

TEST_F(MolReaderTest, FileWithoutSeparatorHasNoRecord) {
    auto m = LoadFile("no_separator.sdf");
    EXPECT_EQ(m->SumMols, 0);
    EXPECT_EQ(m->MolStartLine[1], 0);
    // Display_Something is set first so the test proves that a read of an unindexed record clears
    // it.
    m->Display_Something = true;
    viewer::ReadMol2(*m, 1);
    EXPECT_FALSE(m->Display_Something);
    EXPECT_EQ(m->NAtom, 0);
    // Read as a single molfile it is water.
    viewer::ReadMol(*m);
    EXPECT_TRUE(m->Display_Something);
    EXPECT_EQ(Entries(*m), (Formula{{"O", 1}, {"H", 2}}));
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MolReaderTest, RecordCutShortAtTheEnd) {
    auto m = LoadFile("cut_short.sdf");
    ASSERT_EQ(m->SumMols, 2);
    viewer::ReadMol2(*m, 2);
    EXPECT_FALSE(m->Display_Something);
    // The cut-off second record fails in its counts block, and the record number is appended to
    // the message. Record 1 of the same file still reads afterwards.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Read quantity; error: Mol. no. 2"});
    viewer::ReadMol2(*m, 1);
    EXPECT_TRUE(m->Display_Something);
}

TEST_F(MolReaderTest, NumberOutsideTheIndexReadsNothing) {
    auto m = Load(Methanol());
    viewer::ReadMol2(*m, 1);
    ASSERT_TRUE(m->Display_Something);
    // A number outside 1..SumMols clears Display_Something without a box and keeps NAtom from the
    // last good read. The list includes the int32 extremes and the first number past the index.
    for (int32_t no : {0, -1, 2, viewer::MAXSUMMOL + 1, INT32_MAX, INT32_MIN}) {
        viewer::ReadMol2(*m, no);
        EXPECT_FALSE(m->Display_Something) << no;
        EXPECT_EQ(m->NAtom, 2) << no;
    }
    m->SumMols = INT32_MAX; // TotalMols is writable
    // With SumMols forced above the index size, a number past MAXSUMMOL is still refused, so the
    // check does not rest on SumMols alone.
    viewer::ReadMol2(*m, viewer::MAXSUMMOL + 1);
    EXPECT_FALSE(m->Display_Something);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MolReaderTest, CountsLineBeyondTheLastLineRaisesTheListError) {
    // The record has only two lines, so its counts line at index 3 lies past the list. The string
    // list raises EStringListError instead of showing a box, and Display_Something is cleared
    // anyway.
    auto m = Load("name\n$$$$\n");
    ASSERT_EQ(m->SumMols, 1);
    try {
        viewer::ReadMol2(*m, 1);
        FAIL() << "no error";
    } catch (const common::EStringListError& e) {
        EXPECT_STREQ(e.what(), "List index (3) out of bounds");
    }
    EXPECT_FALSE(m->Display_Something);
}

TEST_F(MolReaderTest, RefusedRecordsNameTheirBlockAndNumber) {
    struct Case {
        const char* name;
        std::string counts;
        std::vector<std::string> body;
        const char* message; // followed by the record number, 2
    };
    const Case cases[] = {
        {"atom count not a number",
         Put(kCounts2, 1, "  x"),
         {kAtomC, kAtomO, kBond},
         "Read quantity; error: Mol. no. "},
        {"bond count not a number",
         Put(kCounts2, 4, "1.0"),
         {kAtomC, kAtomO, kBond},
         "Read quantity; error: Mol. no. "},
        {"negative atom count",
         Put(kCounts2, 1, " -1"),
         {kAtomC, kAtomO, kBond},
         "Read quantity; error: Mol. no. "},
        {"negative bond count",
         Put(kCounts2, 4, "-11"),
         {kAtomC, kAtomO, kBond},
         "Read quantity; error: Mol. no. "},
        {"counts past the end of the file",
         Put(kCounts2, 4, "  9"),
         {kAtomC, kAtomO, kBond},
         "Read quantity; error: Mol. no. "},
        {"atom lists", Put(kCounts2, 7, " 0x"), {kAtomC, kAtomO, kBond}, "Read atom lists; error: Mol. no. "},
        {"stext count", Put(kCounts2, 16, "  -"), {kAtomC, kAtomO, kBond}, "Read error: Mol. no. "},
        {"property lines", Put(kCounts2, 31, "9 9"), {kAtomC, kAtomO, kBond}, "Read error: Mol. no. "},
        {"x coordinate",
         kCounts2,
         {Put(kAtomC, 1, "   1,5    "), kAtomO, kBond},
         "Read atom; error: Mol. no. "},
        {"z coordinate",
         kCounts2,
         {kAtomC, Put(kAtomO, 21, "    1e    "), kBond},
         "Read atom; error: Mol. no. "},
        {"charge", kCounts2, {kAtomC, Put(kAtomO, 37, "  +"), kBond}, "Read atom; error: Mol. no. "},
        {"stereo parity negative",
         kCounts2,
         {kAtomC, Put(kAtomO, 40, " -1"), kBond},
         "Read atom; error: Mol. no. "},
        {"exact change flag",
         kCounts2,
         {kAtomC, Put(kAtomO, 67, "  a"), kBond},
         "Read atom; error: Mol. no. "},
        {"bond type negative",
         kCounts2,
         {kAtomC, kAtomO, Put(kBond, 7, " -1")},
         "Read bond; error: Mol. no. "},
        {"bond topology", kCounts2, {kAtomC, kAtomO, Put(kBond, 16, "  ?")}, "Read bond; error: Mol. no. "},
        {"bond to atom 0", kCounts2, {kAtomC, kAtomO, Put(kBond, 1, "  0")}, "Read bond; error: Mol. no. "},
        {"bond to a missing atom",
         kCounts2,
         {kAtomC, kAtomO, Put(kBond, 4, "  3")},
         "Read bond; error: Mol. no. "},
        {"bond to a negative atom",
         kCounts2,
         {kAtomC, kAtomO, Put(kBond, 1, " -1")},
         "Read bond; error: Mol. no. "},
        {"empty bond atom", kCounts2, {kAtomC, kAtomO, Put(kBond, 4, "   ")}, "Read bond; error: Mol. no. "},
    };
    for (const Case& c : cases) {
        // Clearing the recorder for each case makes Texts() hold only that case's box.
        dialogs.Clear();
        // The record under test is the last one, so "past the end" is past the file.
        auto m = Load(Methanol() + Record(c.counts, c.body));
        ASSERT_EQ(m->SumMols, 2) << c.name;
        viewer::ReadMol2(*m, 1);
        const Formula before = Entries(*m);
        viewer::ReadMol2(*m, 2);
        EXPECT_FALSE(m->Display_Something) << c.name;
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{std::string(c.message) + "2"}) << c.name;
        EXPECT_EQ(Entries(*m), before) << c.name << ": the formula stays that of the last record read";
    }
}

// Worked numbers below: a charge field of 200 is stored in a signed byte as 200 - 256 = -56, and a
// bond type of 300 is stored in an unsigned byte as 300 - 256 = 44. The short counts line "  3  2"
// leaves NAtLi and NProLin at 0, and the short bond line "  2  3  1" leaves BTopol 0.
TEST_F(MolReaderTest, FieldRule) {
    // Chiral flag "x" reads 0 with the read going on; a counts line of six characters
    // reads the later counts 0; blank fields are 0.
    auto m = Load(Record(Put(kCounts2, 13, "  x"), {kAtomC, kAtomO, kBond}) +
                  Record("  3  2", {Put(Put(kAtomC, 1, " -123.4567"), 37, "200"), Put(kAtomO, 32, "CL"),
                                    Put(Put("", 11, "   12.5000"), 32, "Cl"),
                                    Put(Put(kBond, 7, "300"), 10, "  6"), "  2  3  1"}));
    ASSERT_EQ(m->SumMols, 2);
    viewer::ReadMol2(*m, 1);
    EXPECT_TRUE(m->Display_Something);
    EXPECT_EQ(m->Chiral, 0);
    viewer::ReadMol2(*m, 2);
    ASSERT_TRUE(m->Display_Something);
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_EQ(m->NAtLi, 0);
    EXPECT_EQ(m->NProLin, 0);
    EXPECT_DOUBLE_EQ(m->AtomX[1], -123.4567);
    EXPECT_EQ(m->Charge[1], -56);
    EXPECT_EQ(m->BondTyp[1], 44);
    EXPECT_EQ(m->BStereo[1], 6);
    // Symbols are kept with their case as written. "CL" finds no element while "Cl" does, so only
    // atom 3 gets a weight and a period.
    EXPECT_EQ(m->AtomSym[2], "CL");
    EXPECT_EQ(m->AW[2], 0.0);
    EXPECT_EQ(m->Period[2], 0);
    // An atom line that ends after the symbol reads the later fields as 0, a blank x as 0.
    EXPECT_DOUBLE_EQ(m->AtomX[3], 0.0);
    EXPECT_DOUBLE_EQ(m->AtomY[3], 12.5);
    EXPECT_DOUBLE_EQ(m->AtomZ[3], 0.0);
    EXPECT_EQ(m->AtomSym[3], "Cl");
    EXPECT_EQ(m->Charge[3], 0);
    EXPECT_EQ(m->EChFlag[3], 0);
    EXPECT_EQ(m->AW[3], 35.453);
    EXPECT_EQ(m->Period[3], 7);
    EXPECT_FALSE(m->ErrAt);
    EXPECT_EQ(m->BTopol[2], 0);
}

TEST_F(MolReaderTest, ChargeAndHydrogenFieldsAsStored) {
    // A later field fails, so the stored values are seen before the hydrogens replace them.
    struct Case {
        const char* charge;
        const char* hydrog;
        int8_t chargeStored;
        uint8_t hydrogStored;
    };
    // The cases fix the stored byte for each pair of fields, including the edges 127 for the
    // signed charge and 255 for the unsigned hydrogen field. Hydrogen "  1" is stored as 0.
    const Case cases[] = {{" -1", "  1", -1, 0}, {"  5", "  2", 5, 2}, {"127", "255", 127, 255}};
    for (const Case& c : cases) {
        dialogs.Clear();
        // The "x" at column 46 comes after the charge and hydrogen fields, so the read fails once
        // both are stored.
        const std::string atom = Put(Put(Put(kAtomC, 37, c.charge), 43, c.hydrog), 46, "  x");
        auto m = Load(Record("  1  0", {atom}));
        viewer::ReadMol2(*m, 1);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Read atom; error: Mol. no. 1"});
        EXPECT_EQ(m->Charge[1], c.chargeStored) << c.charge;
        EXPECT_EQ(m->Hydrog[1], c.hydrogStored) << c.hydrog;
    }
}

TEST_F(MolReaderTest, SingleMolfileMessages) {
    struct Case {
        const char* name;
        std::string counts;
        std::vector<std::string> body;
        const char* message;
    };
    // ReadMol reports different texts from ReadMol2 and gives no record number. A count that is
    // not a number or is negative gives "Erreur", lines that run past the end or a bond to a
    // missing atom give "Input file error", and a bad atom field gives "Error".
    const Case cases[] = {
        {"counts not a number", Put(kCounts2, 1, "abc"), {kAtomC, kAtomO, kBond}, "Erreur"},
        {"negative count", Put(kCounts2, 4, " -1"), {kAtomC, kAtomO, kBond}, "Erreur"},
        {"lines run past the end", Put(kCounts2, 1, " 99"), {kAtomC, kAtomO, kBond}, "Input file error"},
        {"charge", kCounts2, {kAtomC, Put(kAtomO, 37, "  x"), kBond}, "Error"},
        {"stereo parity negative", kCounts2, {kAtomC, Put(kAtomO, 40, " -1"), kBond}, "Error"},
        {"hydrogen", kCounts2, {kAtomC, Put(kAtomO, 43, "1.0"), kBond}, "Error"},
        {"bond to a missing atom", kCounts2, {kAtomC, kAtomO, Put(kBond, 4, "  5")}, "Input file error"},
    };
    for (const Case& c : cases) {
        dialogs.Clear();
        auto m = std::make_unique<TMolFields>();
        m->ListMol.Assign(Record(c.counts, c.body));
        // Display_Something is set before each read so the test proves that a failed
        // single-molfile read clears it.
        m->Display_Something = true;
        viewer::ReadMol(*m);
        EXPECT_FALSE(m->Display_Something) << c.name;
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{c.message}) << c.name;
    }
}

TEST_F(MolReaderTest, SingleMolfileConversions) {
    auto m = std::make_unique<TMolFields>();
    // Three lines with no counts line fail quietly: Display_Something is cleared and no box is
    // raised.
    m->ListMol.Assign("a\nb\nc\n");
    m->Display_Something = true;
    viewer::ReadMol(*m);
    EXPECT_FALSE(m->Display_Something);
    EXPECT_TRUE(dialogs.Boxes.empty());

    // y and z: commas removed, anything else that is not a decimal gives 0.0.
    const std::string atom1 = Put(Put(kAtomC, 11, "       1,5"), 21, "       abc");
    const std::string atom2 = Put(Put(kAtomO, 11, "          "), 21, " -123.4567");
    m->ListMol.Assign(Record(kCounts2, {atom1, atom2, Put(kBond, 7, " -1")}));
    viewer::ReadMol(*m);
    ASSERT_TRUE(m->Display_Something);
    // The y field "1,5" loses its comma and reads 15.0, "abc" reads 0.0, and a blank y reads 0.0.
    // The bond type -1 is stored as 255.
    EXPECT_DOUBLE_EQ(m->AtomY[1], 15.0);
    EXPECT_DOUBLE_EQ(m->AtomZ[1], 0.0);
    EXPECT_DOUBLE_EQ(m->AtomY[2], 0.0);
    EXPECT_DOUBLE_EQ(m->AtomZ[2], -123.4567);
    EXPECT_EQ(m->BondTyp[1], 255);
    // With the bond adding nothing, the six hydrogens equal those of a lone carbon and a lone
    // oxygen, 4 + 2.
    EXPECT_EQ(Entries(*m), (Formula{{"C", 1}, {"H", 6}, {"O", 1}})); // the bond code 255 adds nothing

    // An empty x column and an empty bond stereo column raise the conversion errors.
    struct Raise {
        std::string text;
        const char* what;
    };
    // The x field and the bond stereo field are converted strictly and raise EConvertError with
    // the field's trimmed text: "      1,5 " is reported as "1,5". Display_Something is still
    // cleared, and no box is shown.
    const Raise raises[] = {
        {Record(kCounts2, {Put(kAtomC, 1, "          "), kAtomO, kBond}), "\"\" is an invalid float"},
        {Record(kCounts2, {Put(kAtomC, 1, "      1,5 "), kAtomO, kBond}), "\"1,5\" is an invalid float"},
        {Record(kCounts2, {kAtomC, kAtomO, "  1  2  1"}), "\"\" is an invalid integer"},
        {Record(kCounts2, {kAtomC, kAtomO, Put(kBond, 1, " 1a")}), "\"1a\" is an invalid integer"},
    };
    for (const Raise& r : raises) {
        m->ListMol.Assign(r.text);
        m->Display_Something = true;
        try {
            viewer::ReadMol(*m);
            ADD_FAILURE() << "no error for " << r.what;
        } catch (const common::EConvertError& e) {
            EXPECT_STREQ(e.what(), r.what);
        }
        EXPECT_FALSE(m->Display_Something) << r.what;
    }
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MolReaderTest, SingleMolfileReadsTheFirstRecordOfAnSdFile) {
    auto m = LoadFile("molecules.sdf");
    // On SD text, ReadMol reads only the lines of the first record, so the result is benzene.
    viewer::ReadMol(*m);
    ASSERT_TRUE(m->Display_Something);
    EXPECT_EQ(Entries(*m), (Formula{{"C", 6}, {"H", 6}}));
    EXPECT_NEAR(m->MW, 78.1134, 1e-9);
}

} // namespace
