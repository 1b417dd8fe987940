/*
 * Holds the table of element rows, indexed by atomic number with row 0 unused, and works out three
 * things from a molecule's atom and bond arrays: each atom's bond-order sum, its implicit
 * hydrogens, and the empirical formula with its weight. Atom, bond and formula arrays are all read
 * from index 1, so each must be longer than its count. PrepEmpiFormula calls NumAttaHydr first and
 * relies on the Hydrog values it writes. FindElem links formula symbols back to the table's
 * weights.
 */
#include "Elements.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace viewer {

// The rows hold the program's own values, also where other references differ.
const std::array<ELEMENT, SUMELEM + 1> Elem = {{
    {"", {0, 0, 0, 0, 0, 0}, 0, 0.0},         // unused
    {"H", {0, 0, 1, 0, 0, 0}, 1, 1.0079},     // 1
    {"He", {0, 0, 0, 0, 0, 0}, 0, 4.0026},    // 2
    {"Li", {0, 0, 1, 0, 0, 0}, 1, 6.941},     // 3
    {"Be", {0, 0, 2, 0, 0, 0}, 2, 9.0122},    // 4
    {"B", {0, 0, 3, 0, 0, 0}, 3, 10.811},     // 5
    {"C", {0, 0, 4, 0, 0, 0}, 4, 12.011},     // 6
    {"N", {0, 0, 3, 5, 0, 0}, 5, 14.0067},    // 7
    {"O", {0, 0, 2, 0, 0, 0}, 6, 15.9994},    // 8
    {"F", {0, 0, 1, 0, 0, 0}, 7, 18.9984},    // 9
    {"Ne", {0, 0, 0, 0, 0, 0}, 0, 20.179},    // 10
    {"Na", {0, 0, 1, 0, 0, 0}, 1, 22.9898},   // 11
    {"Mg", {0, 0, 2, 0, 0, 0}, 2, 24.305},    // 12
    {"Al", {0, 0, 3, 0, 0, 0}, 3, 26.9815},   // 13
    {"Si", {0, 0, 4, 0, 0, 0}, 4, 28.0855},   // 14
    {"P", {0, 0, 3, 5, 0, 0}, 5, 30.9738},    // 15
    {"S", {0, 0, 2, 4, 6, 0}, 6, 32.066},     // 16
    {"Cl", {0, 0, 1, 3, 5, 7}, 7, 35.453},    // 17
    {"Ar", {0, 0, 0, 0, 0, 0}, 0, 39.948},    // 18
    {"K", {0, 0, 1, 0, 0, 0}, 1, 39.0983},    // 19
    {"Ca", {0, 0, 2, 0, 0, 0}, 2, 40.078},    // 20
    {"Sc", {0, 0, 3, 0, 0, 0}, 3, 44.9559},   // 21
    {"Ti", {0, 0, 3, 4, 0, 0}, 4, 47.88},     // 22
    {"V", {0, 0, 2, 3, 4, 5}, 5, 50.9415},    // 23
    {"Cr", {0, 0, 2, 3, 6, 0}, 6, 51.996},    // 24
    {"Mn", {0, 0, 2, 3, 4, 6}, 7, 54.938},    // 25
    {"Fe", {0, 0, 2, 3, 4, 6}, 8, 55.847},    // 26
    {"Co", {0, 0, 2, 3, 0, 0}, 8, 58.9332},   // 27
    {"Ni", {0, 0, 2, 3, 0, 0}, 8, 58.69},     // 28
    {"Cu", {0, 0, 1, 2, 0, 0}, 1, 63.546},    // 29
    {"Zn", {0, 0, 2, 0, 0, 0}, 2, 65.39},     // 30
    {"Ga", {0, 0, 3, 0, 0, 0}, 3, 69.723},    // 31
    {"Ge", {0, 0, 2, 4, 0, 0}, 4, 72.59},     // 32
    {"As", {0, 0, 3, 5, 0, 0}, 5, 74.9216},   // 33
    {"Se", {0, 0, 2, 4, 6, 0}, 6, 78.96},     // 34
    {"Br", {0, 0, 1, 3, 5, 7}, 7, 79.904},    // 35
    {"Kr", {0, 0, 0, 0, 0, 0}, 0, 83.8},      // 36
    {"Rb", {0, 0, 1, 0, 0, 0}, 1, 85.4678},   // 37
    {"Sr", {0, 0, 2, 0, 0, 0}, 2, 87.62},     // 38
    {"Y", {0, 0, 3, 0, 0, 0}, 3, 88.9059},    // 39
    {"Zr", {0, 0, 4, 0, 0, 0}, 4, 91.224},    // 40
    {"Nb", {0, 0, 3, 5, 0, 0}, 5, 92.9064},   // 41
    {"Mo", {0, 0, 3, 4, 5, 6}, 6, 95.94},     // 42
    {"Tc", {0, 0, 7, 0, 0, 0}, 7, 98.9062},   // 43
    {"Ru", {0, 0, 2, 3, 4, 6}, 8, 101.07},    // 44
    {"Rh", {0, 0, 2, 3, 4, 0}, 8, 102.9055},  // 45
    {"Pd", {0, 0, 2, 4, 0, 0}, 8, 106.42},    // 46
    {"Ag", {0, 0, 1, 0, 0, 0}, 1, 107.868},   // 47
    {"Cd", {0, 0, 2, 0, 0, 0}, 2, 112.41},    // 48
    {"In", {0, 0, 3, 0, 0, 0}, 3, 114.82},    // 49
    {"Sn", {0, 0, 2, 4, 0, 0}, 4, 118.71},    // 50
    {"Sb", {0, 0, 3, 5, 0, 0}, 5, 121.75},    // 51
    {"Te", {0, 0, 2, 4, 6, 0}, 6, 127.6},     // 52
    {"I", {0, 0, 1, 3, 5, 7}, 7, 126.9045},   // 53
    {"Xe", {0, 0, 0, 0, 0, 0}, 0, 131.29},    // 54
    {"Cs", {0, 0, 1, 0, 0, 0}, 1, 132.905},   // 55
    {"Ba", {0, 0, 2, 0, 0, 0}, 2, 137.33},    // 56
    {"La", {0, 0, 3, 0, 0, 0}, 3, 138.9055},  // 57
    {"Ce", {0, 0, 3, 4, 0, 0}, 3, 140.12},    // 58
    {"Pr", {0, 0, 3, 4, 0, 0}, 3, 140.9077},  // 59
    {"Nd", {0, 0, 3, 0, 0, 0}, 3, 144.24},    // 60
    {"Pm", {0, 0, 3, 0, 0, 0}, 3, 147.0},     // 61
    {"Sm", {0, 0, 2, 3, 0, 0}, 3, 150.36},    // 62
    {"Eu", {0, 0, 2, 3, 0, 0}, 3, 151.96},    // 63
    {"Gd", {0, 0, 3, 0, 0, 0}, 3, 157.25},    // 64
    {"Tb", {0, 0, 3, 4, 0, 0}, 3, 158.9254},  // 65
    {"Dy", {0, 0, 3, 0, 0, 0}, 3, 162.5},     // 66
    {"Ho", {0, 0, 3, 0, 0, 0}, 3, 164.9304},  // 67
    {"Er", {0, 0, 3, 0, 0, 0}, 3, 167.26},    // 68
    {"Tm", {0, 0, 2, 3, 0, 0}, 3, 168.9342},  // 69
    {"Yb", {0, 0, 2, 3, 0, 0}, 3, 173.04},    // 70
    {"Lu", {0, 0, 3, 0, 0, 0}, 3, 174.967},   // 71
    {"Hf", {0, 0, 4, 0, 0, 0}, 4, 178.49},    // 72
    {"Ta", {0, 0, 5, 0, 0, 0}, 5, 180.9479},  // 73
    {"W", {0, 0, 3, 4, 5, 6}, 6, 183.85},     // 74
    {"Re", {0, 0, 2, 4, 6, 7}, 7, 186.207},   // 75
    {"Os", {0, 0, 2, 3, 4, 6}, 8, 190.2},     // 76
    {"Ir", {0, 0, 2, 3, 4, 6}, 8, 192.22},    // 77
    {"Pt", {0, 0, 2, 4, 0, 0}, 8, 195.08},    // 78
    {"Au", {0, 0, 1, 3, 0, 0}, 1, 196.9665},  // 79
    {"Hg", {0, 0, 1, 2, 0, 0}, 2, 200.59},    // 80
    {"Tl", {0, 0, 1, 3, 0, 0}, 3, 204.383},   // 81
    {"Pb", {0, 0, 2, 4, 0, 0}, 4, 207.2},     // 82
    {"Bi", {0, 0, 3, 5, 0, 0}, 5, 208.9804},  // 83
    {"Po", {0, 0, 2, 4, 0, 0}, 6, 209.0},     // 84
    {"At", {0, 0, 1, 3, 5, 7}, 7, 210.0},     // 85
    {"Rn", {0, 0, 0, 0, 0, 0}, 0, 222.0},     // 86
    {"Fr", {0, 0, 1, 0, 0, 0}, 1, 223.0},     // 87
    {"Ra", {0, 0, 2, 0, 0, 0}, 2, 226.0254},  // 88
    {"Ac", {0, 0, 3, 0, 0, 0}, 3, 227.0},     // 89
    {"Th", {0, 0, 3, 4, 0, 0}, 3, 232.0381},  // 90
    {"Pa", {0, 0, 3, 4, 5, 0}, 3, 231.03559}, // 91
    {"U", {0, 0, 3, 4, 5, 6}, 3, 238.0289},   // 92
    {"Np", {0, 0, 3, 4, 5, 6}, 3, 237.0482},  // 93
    {"Pu", {0, 0, 3, 4, 5, 6}, 3, 242.0},     // 94
    {"Am", {0, 0, 3, 4, 5, 6}, 3, 243.0},     // 95
    {"Cm", {0, 0, 3, 0, 0, 0}, 3, 247.0},     // 96
    {"Bk", {0, 0, 3, 4, 0, 0}, 3, 247.0},     // 97
    {"Cf", {0, 0, 3, 0, 0, 0}, 3, 249.0},     // 98
    {"Es", {0, 0, 3, 0, 0, 0}, 3, 254.0},     // 99
    {"Fm", {0, 0, 3, 0, 0, 0}, 3, 253.0},     // 100
    {"Md", {0, 0, 3, 0, 0, 0}, 3, 256.0},     // 101
    {"No", {0, 0, 1, 0, 0, 0}, 3, 254.0},     // 102
    {"Lr", {0, 0, 1, 0, 0, 0}, 3, 257.0},     // 103
}};

// Searches rows 1 to SUMELEM in turn, so row 0 is never matched. A return of 0 means the symbol is
// not in the table, and PrepEmpiFormula skips such symbols when it sums the weight.
int32_t FindElem(std::string_view sym) {
    for (int32_t e = 1; e <= SUMELEM; ++e)
        if (sym == Elem[e].ES) return e;
    return 0;
}

namespace {

// Bond order that a bond code adds to the sum of each of its atoms; a change code adds
// the larger of its two orders, 8 standing for no bond.
int BondOrder(uint8_t code) {
    // Examples from the mapping: codes 1, 2 and 3 give 1, 2 and 3. Code 4 gives 2, and NumAttaHydr
    // also counts it as aromatic. Change code 28 gives 2 (2 against no bond), and 32 gives 3, the
    // larger of 3 and 2. Any code not listed adds 0.
    switch (code) {
    case 1:
    case 5:
    case 8:
    case 18:
    case 81:
        return 1;
    case 2:
    case 4:
    case 6:
    case 12:
    case 21:
    case 28:
    case 82:
        return 2;
    case 3:
    case 7:
    case 13:
    case 23:
    case 31:
    case 32:
        return 3;
    default:
        return 0;
    }
}

// Gives the order a charge code adds to an atom's sum: 1 and 7 add 3; 2 and 6 add 2; 3, 4 and 5
// add 1; any other code, 0 included, adds 0. Codes c and 8 - c therefore add the same, and
// NumAttaHydr tells the two sides apart by code > 4.
int ChargeOrder(int8_t code) {
    switch (code) {
    case 1:
    case 7:
        return 3;
    case 2:
    case 6:
        return 2;
    case 3:
    case 4:
    case 5:
        return 1;
    default:
        return 0;
    }
}

// Keeps sums within uint8_t: a negative value gives 0 and anything past 255 gives 255, where a
// plain cast would wrap.
uint8_t Saturate(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Last slot (in the scan's direction) whose valence is at least s gives the count.
uint8_t ScanDown(const TValeRow& v, uint8_t s) {
    // Reads slots MAXVALE down to 1 and never slot 0. Each match overwrites h, so the lowest
    // matching slot wins. With 3 in slot 2, 5 in slot 3 and s = 1, the result is 3 - 1 = 2. A row
    // with no slot at or above s gives 0.
    uint8_t h = 0;
    for (int k = MAXVALE; k >= 1; --k)
        if (v[k] >= s) h = static_cast<uint8_t>(v[k] - s);
    return h;
}

// Here the highest matching slot wins: for the same row and s = 1 the result is 5 - 1 = 4.
uint8_t ScanUp(const TValeRow& v, uint8_t s) {
    uint8_t h = 0;
    for (int k = 1; k <= MAXVALE; ++k)
        if (v[k] >= s) h = static_cast<uint8_t>(v[k] - s);
    return h;
}

// A field set whose arrays are shorter than its counts would be indexed outside them.
void CheckSizes(const TMolFields& m) {
    // Counts below zero are taken as zero. Arrays are read from index 1, so an array whose size
    // equals its count is still one short. Each set of arrays is checked only when its count is
    // positive.
    const auto na = static_cast<std::size_t>(std::max(m.NAtom, 0));
    const auto nb = static_cast<std::size_t>(std::max(m.NBond, 0));
    const bool atomsOk = m.AtomSym.size() > na && m.Charge.size() > na && m.ValeRow.size() > na &&
                         m.Period.size() > na && m.AW.size() > na && m.SceVale.size() > na &&
                         m.Hydrog.size() > na;
    const bool bondsOk = m.At1.size() > nb && m.At2.size() > nb && m.BondTyp.size() > nb;
    if ((m.NAtom > 0 && !atomsOk) || (m.NBond > 0 && !bondsOk))
        throw std::logic_error("molecule arrays are shorter than their counts");
}

} // namespace

// Each atom scans every bond, so the work grows with atoms times bonds. A bond whose two ends are
// the same atom counts once.
void NumAttaHydr(TMolFields& m) {
    CheckSizes(m);
    for (int32_t i = 1; i <= m.NAtom; ++i) {
        int sum = 0;
        int aromatic = 0;
        for (int32_t j = 1; j <= m.NBond; ++j) {
            if (m.At1[j] != i && m.At2[j] != i) continue;
            sum += BondOrder(m.BondTyp[j]);
            if (m.BondTyp[j] == 4) ++aromatic;
        }
        // The sum is 8-bit: more than 85 bonds on one atom saturate instead of wrapping round.
        uint8_t s = Saturate(sum);
        m.Hydrog[i] = 0;
        // With exactly two aromatic bonds (code 4, order 2 each) the sum is at least 4, so the
        // step down cannot wrap. An uncharged N with two aromatic bonds and one single bond goes
        // from 5 to 4, then to 3.
        if (aromatic == 2) {
            s = static_cast<uint8_t>(s - 1);
            if (m.AtomSym[i] == "N" && s == 4 && m.Charge[i] == 0) --s;
            if (m.AtomSym[i] == "S" && s == 3 && m.Charge[i] == 0) --s;
        }
        m.SceVale[i] = s;
        // Atoms of weight 41.0 or more keep zero hydrogens, and their SceVale stays the bond sum.
        if (m.AW[i] >= 41.0) continue;

        const int8_t code = m.Charge[i];
        const TValeRow& v = m.ValeRow[i];
        if (code == 0) {
            m.Hydrog[i] = ScanDown(v, s);
            // An uncharged atom with no bonds takes slot 2 of its row outright, overriding the
            // scan.
            if (s == 0) m.Hydrog[i] = v[2];
            continue;
        }
        // A charged atom's sum grows by its charge order before the scan, and SceVale is rewritten
        // to match.
        s = Saturate(s + ChargeOrder(code));
        m.SceVale[i] = s;
        const uint8_t group = m.Period[i];
        // Codes above 4 take the lowest matching slot when Period is 4 or more. Codes up to 4 take
        // it when Period is 4 or less. Otherwise the highest matching slot is used.
        const bool down = code > 4 ? group >= 4 : group <= 4;
        m.Hydrog[i] = down ? ScanDown(v, s) : ScanUp(v, s);
    }
}

void PrepEmpiFormula(TMolFields& m) {
    // Runs first so that Hydrog holds each atom's implicit hydrogens before they are added to the
    // H entry.
    NumAttaHydr(m);

    // Entries in first-occurrence order. Atoms are grouped by their whole symbol, so a
    // three-character symbol keeps one entry of its own; the list is not bounded here.
    std::vector<std::pair<std::string, int32_t>> entries;
    // Each atom costs a linear search over the entries found so far.
    for (int32_t i = 1; i <= m.NAtom; ++i) {
        const std::string& sym = m.AtomSym[i];
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == sym; });
        if (it != entries.end())
            ++it->second;
        else
            entries.emplace_back(sym, 1);
    }

    auto isH = [](const auto& e) { return e.first == "H"; };
    auto hIt = std::find_if(entries.begin(), entries.end(), isH);
    // Implicit hydrogens join the count of explicit "H" atoms in one entry. When there are no
    // explicit H atoms, a temporary entry is appended and removed again if its total stays 0, so
    // the formula never shows H0.
    if (hIt == entries.end()) {
        entries.emplace_back("H", 0);
        hIt = entries.end() - 1;
    }
    for (int32_t i = 1; i <= m.NAtom; ++i)
        hIt->second += m.Hydrog[i];
    if (hIt->second == 0) entries.erase(hIt);

    // Symbols not in the table add no weight but still appear in the formula.
    m.MW = 0.0;
    for (const auto& e : entries) {
        const int32_t row = FindElem(e.first);
        if (row != 0) m.MW = e.second * Elem[row].AW + m.MW;
    }

    // Display order; std::string compares byte-wise as unsigned characters.
    auto byBytes = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto cIt = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == "C"; });
    const bool hasH = std::any_of(entries.begin(), entries.end(), isH);
    auto rest = entries.begin();
    // With carbon present, C goes first, H second and the rest follow in byte order. Without
    // carbon, the first non-H entry in atom order stays first and H is sorted with the rest: atoms
    // O and N plus implicit hydrogens give O, H, N. With neither, all entries are sorted.
    if (cIt != entries.end()) {
        std::rotate(entries.begin(), cIt, cIt + 1);
        rest = entries.begin() + 1;
        if (hasH) {
            auto h = std::find_if(rest, entries.end(), isH);
            std::rotate(rest, h, h + 1);
            ++rest;
        }
    } else if (hasH) {
        auto first = std::find_if_not(entries.begin(), entries.end(), isH);
        if (first != entries.end()) {
            std::rotate(entries.begin(), first, first + 1);
            rest = entries.begin() + 1;
        }
    }
    std::sort(rest, entries.end(), byBytes);

    // The formula holds SUMELEM slots: a record with more distinct symbols (possible only
    // with symbols outside the table) shows its first SUMELEM entries in display order.
    const std::size_t n = std::min<std::size_t>(entries.size(), SUMELEM);
    // SumEmpi counts the slots filled. Slots are written from 1, and any slot past n keeps its
    // earlier contents.
    m.SumEmpi = static_cast<uint8_t>(n);
    for (std::size_t k = 0; k < n; ++k) {
        m.AtomEmp[k + 1] = entries[k].first;
        m.CoefEmp[k + 1] = entries[k].second;
    }
}

} // namespace viewer
