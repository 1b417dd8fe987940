#pragma once
// The molecule fields of the viewer: the SD file as held, its record index, the record
// read last, its formula, and the fitting and drawing settings. Plain data, no Qt, so
// reading, formula, fitting and drawing are tested without a window.
#include "textfile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

constexpr int32_t MAXSUMMOL = 100000; // the most records that the index holds
constexpr int32_t NP = 10;            // spare elements of every per-atom and per-bond array
constexpr int32_t MAXVALE = 5;        // valence slots per element and per atom
constexpr int32_t SUMELEM = 103;      // rows of the element table

// A line that holds it ends a record.
constexpr std::string_view kSeparator = "$$$$";

// Valence slots, used at indices 1..MAXVALE (index 0 unused).
using TValeRow = std::array<uint8_t, MAXVALE + 1>;

struct TRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TMolFields {
    bool Display_Something = false; // a record read without error is held; Paint draws only then
    std::string MolFile;            // path last loaded (FileName)
    // Every line of the loaded file (Lines); the separator lines are noted for the index.
    common::TextLines ListMol = common::TextLines::NotingLinesWith(kSeparator);
    double MolArea = 0;

    // Counts of the record read last.
    int32_t NAtom = 0, NBond = 0, NAtLi = 0;
    uint8_t Chiral = 0;
    int32_t NSText = 0, NReaCo = 0, NReaGe = 0, NProdu = 0, NInMed = 0, NProLin = 0;

    std::vector<int32_t> XS, YS; // screen positions, per atom
    bool ErrAt = false;
    int32_t SumMols = 0; // indexed records (TotalMols)
    int32_t MolNo = 0;   // CurrentMol; the viewer neither sets nor reads it

    // Per-atom arrays: NAtom + NP elements, used at 1..NAtom.
    std::vector<double> AtomX, AtomY, AtomZ;
    double CentrX = 0, CentrY = 0, CentrZ = 0;
    std::vector<std::string> AtomSym; // at most 3 characters
    std::vector<int8_t> MasDif, Charge;
    std::vector<uint8_t> Stereo, Hydrog, SterBox, Valence;
    std::vector<int8_t> H0;
    std::vector<uint8_t> ReaType, ReaNo, AAMapNo, IReFlag, EChFlag;

    // Per-bond arrays: NBond + NP elements, used at 1..NBond.
    std::vector<int32_t> At1, At2;
    std::vector<uint8_t> BondTyp, BStereo, BTopol;
    std::vector<int8_t> ReaCent;

    // Per-atom copies of element data and the computed bond-order sums.
    std::vector<TValeRow> ValeRow;
    std::vector<uint8_t> SceVale, Period;
    std::vector<double> AW;

    // Formula entries, slots 1..SumEmpi (index 0 unused).
    uint8_t SumEmpi = 0;
    std::array<std::string, SUMELEM + 1> AtomEmp;
    std::array<int32_t, SUMELEM + 1> CoefEmp{};
    std::string NamEmpi; // at most 255 characters
    double MW = 0;

    // Record index, entries 1..MAXSUMMOL + 1 (index 0 unused).
    std::vector<int32_t> MolStartLine = std::vector<int32_t>(MAXSUMMOL + 2, 0);

    // Fitting.
    double Slope = 0, XIcept = 0, YIcept = 0;
    TRect R; // client rectangle, stored at every paint

    // Settings.
    uint8_t DrawStyle = 1; // 1 terminal groups shown, 2 hidden
    uint8_t DtSpace = 3;   // DoubleBoundSpace
    uint8_t SBWidth = 2;   // StereoBoundWidth
    bool AtomColor = true; // ColorAtoms
    int32_t FontSizeForAtom = 9;
    std::string FontNameForAtom = "Times New Roman";
};

} // namespace viewer
