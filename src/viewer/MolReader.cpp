#include "MolReader.h"

#include "Dialogs.h"
#include "Elements.h"
#include "numtext.h"
#include "stringlist.h"

#include <cstddef>
#include <limits>
#include <string_view>

namespace viewer {
namespace {

// Columns col..col+width-1 (1-based) of the line, trimmed; a short line gives fewer or none.
std::string_view Field(std::string_view line, std::size_t col, std::size_t width) {
    if (col - 1 >= line.size()) return {};
    return common::TrimView(line.substr(col - 1, width));
}

// The fixed-column field rule: an empty field is 0 and read without error; otherwise the
// text must be a whole number of the field's kind. A failed field holds 0.
bool ReadI32(std::string_view line, std::size_t col, std::size_t width, int32_t& out) {
    out = 0;
    const std::string_view t = Field(line, col, width);
    if (t.empty()) return true;
    int64_t n = 0;
    if (common::ValInt(t, n) != 0 || n < std::numeric_limits<int32_t>::min() ||
        n > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(n);
    return true;
}

// Low 8 bits as a two's-complement number: 200 is stored as -56.
bool ReadI8(std::string_view line, std::size_t col, std::size_t width, int8_t& out) {
    out = 0;
    const std::string_view t = Field(line, col, width);
    if (t.empty()) return true;
    int64_t n = 0;
    if (common::ValInt(t, n) != 0) return false;
    out = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(n) & 0xFFu));
    return true;
}

// A "-" fails the field; low 8 bits: 300 is stored as 44.
bool ReadU8(std::string_view line, std::size_t col, std::size_t width, uint8_t& out) {
    out = 0;
    const std::string_view t = Field(line, col, width);
    if (t.empty()) return true;
    uint64_t n = 0;
    if (common::ValUInt(t, n) != 0) return false;
    out = static_cast<uint8_t>(n & 0xFFu);
    return true;
}

bool ReadF64(std::string_view line, std::size_t col, std::size_t width, double& out) {
    out = 0.0;
    const std::string_view t = Field(line, col, width);
    if (t.empty()) return true;
    return common::ValFloat(t, out) == 0;
}

// Every "," removed, then read as a decimal; text that is not one gives 0.0.
double StrToFloatDef(std::string_view t) {
    char buf[16];
    std::size_t k = 0;
    for (char c : t)
        if (c != ',' && k < sizeof buf) buf[k++] = c;
    double x = 0.0;
    if (common::ValFloat(common::TrimView(std::string_view(buf, k)), x) != 0) return 0.0;
    return x;
}

// Resizing keeps the elements that exist before and after; new ones start at 0 or empty,
// and a record with the same counts as the one before allocates nothing.
void SizeArrays(TMolFields& m) {
    const auto na = static_cast<std::size_t>(m.NAtom) + NP;
    const auto nb = static_cast<std::size_t>(m.NBond) + NP;
    m.XS.resize(na);
    m.YS.resize(na);
    m.AtomX.resize(na);
    m.AtomY.resize(na);
    m.AtomZ.resize(na);
    m.AtomSym.resize(na);
    m.MasDif.resize(na);
    m.Charge.resize(na);
    m.Stereo.resize(na);
    m.Hydrog.resize(na);
    m.SterBox.resize(na);
    m.Valence.resize(na);
    m.H0.resize(na);
    m.ReaType.resize(na);
    m.ReaNo.resize(na);
    m.AAMapNo.resize(na);
    m.IReFlag.resize(na);
    m.EChFlag.resize(na);
    m.ValeRow.resize(na);
    m.SceVale.resize(na);
    m.Period.resize(na);
    m.AW.resize(na);
    m.At1.resize(nb);
    m.At2.resize(nb);
    m.BondTyp.resize(nb);
    m.BStereo.resize(nb);
    m.BTopol.resize(nb);
    m.ReaCent.resize(nb);
}

// Row 0 of the table is all zeros: a symbol outside the table gets zero slots, group and weight.
void LookupElement(TMolFields& m, int32_t n) {
    const int32_t e = FindElem(m.AtomSym[n]);
    m.ErrAt = e == 0;
    m.ValeRow[n] = Elem[e].V;
    m.Period[n] = Elem[e].P;
    m.AW[n] = Elem[e].AW;
}

bool BondAtomsExist(const TMolFields& m, int32_t n) {
    return m.At1[n] >= 1 && m.At1[n] <= m.NAtom && m.At2[n] >= 1 && m.At2[n] <= m.NAtom;
}

bool ReadAtom2(TMolFields& m, std::string_view l, int32_t n) {
    if (!ReadF64(l, 1, 10, m.AtomX[n]) || !ReadF64(l, 11, 10, m.AtomY[n]) || !ReadF64(l, 21, 10, m.AtomZ[n]))
        return false;
    m.AtomSym[n].assign(Field(l, 32, 3));
    if (!ReadI8(l, 35, 2, m.MasDif[n]) || !ReadI8(l, 37, 3, m.Charge[n]) || !ReadU8(l, 40, 3, m.Stereo[n]) ||
        !ReadU8(l, 43, 3, m.Hydrog[n]))
        return false;
    if (m.Hydrog[n] == 1) m.Hydrog[n] = 0;
    return ReadU8(l, 46, 3, m.SterBox[n]) && ReadU8(l, 49, 3, m.Valence[n]) && ReadI8(l, 52, 3, m.H0[n]) &&
           ReadU8(l, 55, 3, m.ReaType[n]) && ReadU8(l, 58, 3, m.ReaNo[n]) && ReadU8(l, 61, 3, m.AAMapNo[n]) &&
           ReadU8(l, 64, 3, m.IReFlag[n]) && ReadU8(l, 67, 3, m.EChFlag[n]);
}

bool ReadBond2(TMolFields& m, std::string_view l, int32_t n) {
    return ReadI32(l, 1, 3, m.At1[n]) && ReadI32(l, 4, 3, m.At2[n]) && ReadU8(l, 7, 3, m.BondTyp[n]) &&
           ReadU8(l, 10, 3, m.BStereo[n]) && ReadU8(l, 16, 3, m.BTopol[n]) && BondAtomsExist(m, n);
}

} // namespace

void GetSumOfMols(TMolFields& m) {
    if (m.MolStartLine.size() < static_cast<std::size_t>(MAXSUMMOL) + 2) m.MolStartLine.resize(MAXSUMMOL + 2);
    m.SumMols = 0;
    m.MolStartLine[1] = 0;
    const int64_t count = m.ListMol.Count();
    for (int64_t i = m.ListMol.NextHolding(0, kSeparator); i < count;
         i = m.ListMol.NextHolding(i + 1, kSeparator)) {
        // A start line must fit the index's 32-bit entries; later separators end no record.
        if (i + 1 > std::numeric_limits<int32_t>::max()) break;
        ++m.SumMols;
        if (m.SumMols > MAXSUMMOL) {
            platform::MessageDlg("User can load up to " + common::IntToStr(MAXSUMMOL) + " mols.",
                                 platform::MsgDlgType::mtInformation, platform::mbOK);
            m.SumMols = MAXSUMMOL;
            break;
        }
        m.MolStartLine[m.SumMols + 1] = static_cast<int32_t>(i + 1);
    }
}

void ReadMol2(TMolFields& m, int32_t MolNo) {
    m.Display_Something = false;
    // Callers ask only for indexed records; any other number reads nothing.
    if (MolNo < 1 || MolNo > m.SumMols || MolNo > MAXSUMMOL ||
        static_cast<std::size_t>(MolNo) >= m.MolStartLine.size())
        return;
    auto refuse = [MolNo](const char* text) { platform::ShowMessage(text + common::IntToStr(MolNo)); };

    const int64_t s = m.MolStartLine[MolNo];
    const std::string_view counts = m.ListMol.Line(s + 3);
    const bool atomsOk = ReadI32(counts, 1, 3, m.NAtom);
    const bool bondsOk = ReadI32(counts, 4, 3, m.NBond);
    // A negative count would read no line of its block and size its arrays below zero.
    if (!atomsOk || !bondsOk || m.NAtom < 0 || m.NBond < 0 ||
        m.ListMol.Count() < s + 4 + int64_t{m.NAtom} + m.NBond) {
        refuse("Read quantity; error: Mol. no. ");
        return;
    }
    SizeArrays(m);

    if (!ReadI32(counts, 7, 3, m.NAtLi)) {
        refuse("Read atom lists; error: Mol. no. ");
        return;
    }
    if (!ReadU8(counts, 13, 3, m.Chiral)) m.Chiral = 0;
    if (!ReadI32(counts, 16, 3, m.NSText) || !ReadI32(counts, 19, 3, m.NReaCo) ||
        !ReadI32(counts, 22, 3, m.NReaGe) || !ReadI32(counts, 25, 3, m.NProdu) ||
        !ReadI32(counts, 28, 3, m.NInMed) || !ReadI32(counts, 31, 3, m.NProLin)) {
        refuse("Read error: Mol. no. ");
        return;
    }

    for (int32_t n = 1; n <= m.NAtom; ++n) {
        if (!ReadAtom2(m, m.ListMol.Line(s + 3 + n), n)) {
            refuse("Read atom; error: Mol. no. ");
            return;
        }
        LookupElement(m, n);
    }
    // A bond must join atoms of the record: the drawing indexes the atom arrays with them.
    for (int32_t n = 1; n <= m.NBond; ++n) {
        if (!ReadBond2(m, m.ListMol.Line(s + 3 + m.NAtom + n), n)) {
            refuse("Read bond; error: Mol. no. ");
            return;
        }
    }

    PrepEmpiFormula(m);
    m.Display_Something = true;
}

void ReadMol(TMolFields& m) {
    m.Display_Something = false;
    if (m.ListMol.Count() < 4) return;

    const std::string_view counts = m.ListMol.Line(3);
    int32_t nAtom = 0, nBond = 0;
    const bool atomsOk = ReadI32(counts, 1, 3, nAtom);
    const bool bondsOk = ReadI32(counts, 4, 3, nBond);
    if (!atomsOk || !bondsOk || nAtom < 0 || nBond < 0) {
        platform::ShowMessage("Erreur");
        return;
    }
    if (m.ListMol.Count() < 4 + int64_t{nAtom} + nBond) {
        platform::ShowMessage("Input file error");
        return;
    }
    m.NAtom = nAtom;
    m.NBond = nBond;
    SizeArrays(m);

    for (int32_t n = 1; n <= m.NAtom; ++n) {
        const std::string_view l = m.ListMol.Line(3 + n);
        m.AtomX[n] = common::StrToFloat(Field(l, 1, 10));
        m.AtomY[n] = StrToFloatDef(Field(l, 11, 10));
        m.AtomZ[n] = StrToFloatDef(Field(l, 21, 10));
        m.AtomSym[n].assign(Field(l, 32, 3));
        if (!ReadI8(l, 37, 3, m.Charge[n]) || !ReadU8(l, 40, 3, m.Stereo[n]) ||
            !ReadU8(l, 43, 3, m.Hydrog[n])) {
            platform::ShowMessage("Error");
            return;
        }
        if (m.Hydrog[n] == 1) m.Hydrog[n] = 0;
        LookupElement(m, n);
    }
    for (int32_t n = 1; n <= m.NBond; ++n) {
        const std::string_view l = m.ListMol.Line(3 + m.NAtom + n);
        m.At1[n] = common::StrToInt(Field(l, 1, 3));
        m.At2[n] = common::StrToInt(Field(l, 4, 3));
        m.BondTyp[n] = static_cast<uint8_t>(common::StrToInt(Field(l, 7, 3)));
        m.BStereo[n] = static_cast<uint8_t>(common::StrToInt(Field(l, 10, 3)));
        if (!BondAtomsExist(m, n)) {
            platform::ShowMessage("Input file error");
            return;
        }
    }

    PrepEmpiFormula(m);
    m.Display_Something = true;
}

bool ReadMolLines(TMolFields& m, const common::TStringList& L) {
    if (L.Count() < 4) return false;
    std::string text;
    for (const std::string& line : L.Items()) {
        text += line;
        text += '\n';
    }
    m.Display_Something = true;
    m.ListMol.Assign(std::move(text));
    m.SumMols = 1;
    ReadMol(m);
    return true;
}

} // namespace viewer
