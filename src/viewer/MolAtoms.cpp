/*
 * Draws atom labels, implicit hydrogens, charges and the formula line onto a canvas from a
 * TMolFields record. DrawAtoms walks atoms 1..DrawnAtoms and decides which labels to print,
 * passing hydrogens to HydrogDraw, which calls ChargeDraw for raised charges. Each text call sets
 * its font first, because the canvas font is shared state and every measurement uses whatever font
 * is in force at that moment. EmpiFormDraw reads SumEmpi, AtomEmp, CoefEmp and MW as they already
 * stand, and rebuilds NamEmpi as it draws.
 */
#include "MolAtoms.h"

#include "Dialogs.h"
#include "MolFit.h"
#include "numtext.h"

#include <algorithm>
#include <cstddef>

namespace viewer {
namespace {

using platform::Canvas;

int32_t Rnd(long double x) {
    return static_cast<int32_t>(common::Round(x));
}

bool IsHetero(const std::string& s) {
    return s == "N" || s == "O" || s == "S" || s == "P" || s == "F" || s == "Cl" || s == "Br" || s == "I" ||
           s == "H";
}

std::size_t Ix(int32_t i) {
    return static_cast<std::size_t>(i);
}

// Offsets measured in the font in force: a third of a "W" and half a line.
int32_t MeasureFWH(Canvas& C) {
    return Rnd(0.33L * C.TextWidth("W"));
}
int32_t MeasureFHH(Canvas& C) {
    return Rnd(0.5L * C.TextHeight("H"));
}

constexpr std::size_t kMaxNamEmpi = 255;

// Caps the text at kMaxNamEmpi characters, so the measured width, and with it the x of later
// pieces, stops growing past that length.
void AppendCut(std::string& s, const std::string& piece) {
    s += piece;
    if (s.size() > kMaxNamEmpi) s.resize(kMaxNamEmpi);
}

} // namespace

void SetLabelFont(const TMolFields& M, Canvas& C, platform::TColor color) {
    C.Font.Name = M.FontNameForAtom;
    C.Font.Size = M.FontSizeForAtom;
    C.Font.Style = 0;
    C.Font.Color = color;
}

void SetChargeFont(const TMolFields& M, Canvas& C) {
    C.Font.Name = M.FontNameForAtom;
    C.Font.Size = Rnd(0.9L * M.FontSizeForAtom);
    C.Font.Style = 0;
    C.Font.Color = platform::clBlack;
}

void SetFormulaFont(const TMolFields& M, Canvas& C) {
    C.Font.Name = M.FontNameForAtom;
    C.Font.Size = M.FontSizeForAtom;
    C.Font.Style = 0;
    C.Font.Color = platform::clMaroon;
}

platform::TColor ElementColor(const std::string& sym) {
    if (sym == "N") return platform::clBlue;
    if (sym == "O") return platform::clRed;
    if (sym == "S") return platform::clOlive;
    if (sym == "P") return platform::clFuchsia;
    if (sym == "F" || sym == "Cl" || sym == "Br" || sym == "I") return platform::clGreen;
    if (sym == "H") return platform::clTeal;
    return platform::clBlack;
}

std::string ChargeText(int8_t code) {
    switch (code) {
    case 1:
        return "3+";
    case 2:
        return "2+";
    case 3:
        return "+";
    case 4:
        return ".";
    case 5:
        return "-";
    case 6:
        return "2-";
    case 7:
        return "3-";
    default:
        return {};
    }
}

// The +1 keeps K between 1000 and 2000 for a non-negative MW, so three digits with leading zeros
// survive. For example, 12.0107 gives T 12 and K 1011, printing "MW 12.011". For 12.9996, K
// becomes 2000, which carries to T 13 and K 1000, printing "MW 13.000".
std::string MWText(double MW) {
    int64_t T = common::Trunc(MW);
    int64_t K = common::Round(((MW - static_cast<double>(T)) + 1) * 1000);
    if (K >= 2000 && T < INT64_MAX) {
        ++T;
        K = 1000;
    }
    const std::string digits = common::IntToStr(1000 + (K < 0 ? -K : K) % 1000);
    return "MW " + common::IntToStr(T) + "." + digits.substr(digits.size() - 3);
}

void ChargeDraw(const TMolFields& M, Canvas& C, uint8_t IndH, int32_t CI) {
    // Guards the array reads below, and also covers direct calls from DrawAtoms for atoms that are
    // neither heteroatoms nor carbon.
    if (CI < 1 || CI > DrawnAtoms(M)) {
        platform::ShowMessage("ERROR: CHARGE DRAW");
        return;
    }
    // These are measured before SetChargeFont, so they follow the font in force on entry, normally
    // the label font.
    const int32_t FWH = MeasureFWH(C);
    const int32_t FHH = MeasureFHH(C);
    SetChargeFont(M, C);
    const std::string& sym = M.AtomSym[Ix(CI)];
    // The charge starts just right of the symbol. When IndH is 1 it moves one "H" width further,
    // past the hydrogen written after the symbol.
    int32_t CX = M.XS[Ix(CI)] - Rnd(0.5L * FWH) + C.TextWidth(sym);
    if (IndH == 1) CX += C.TextWidth("H");
    const int32_t CY = M.YS[Ix(CI)] - FHH - Rnd(0.4L * C.TextHeight(sym));
    const std::string text = ChargeText(M.Charge[Ix(CI)]);
    if (!text.empty()) C.TextOut(CX, CY, text);
}

void HydrogDraw(const TMolFields& M, Canvas& C, int32_t HI) {
    if (HI < 1 || HI > DrawnAtoms(M)) return;
    // Counts the bonds touching HI and keeps the last neighbour seen. Neighbo starts at HI, so an
    // atom with no bonds compares its x with itself.
    int32_t SumBons = 0, Neighbo = HI;
    const int32_t nb = DrawnBonds(M);
    for (int32_t z = 1; z <= nb; ++z) {
        if (!BondAtomsOk(M, z)) continue;
        if (M.At1[Ix(z)] == HI) {
            ++SumBons;
            Neighbo = M.At2[Ix(z)];
        }
        if (M.At2[Ix(z)] == HI) {
            ++SumBons;
            Neighbo = M.At1[Ix(z)];
        }
    }

    const int32_t FHH = MeasureFHH(C);
    SetLabelFont(M, C, platform::clBlack);
    const int32_t x = M.XS[Ix(HI)], y = M.YS[Ix(HI)];
    const uint8_t nH = M.Hydrog[Ix(HI)];
    const int32_t wH = C.TextWidth("H");

    int32_t HX = x + Rnd(0.69L * C.TextWidth(M.AtomSym[Ix(HI)]));
    const int32_t HY = y - FHH;
    int32_t HXI = HX + Rnd(0.9L * wH) + 1;
    const int32_t HYI = HY + Rnd(0.3L * C.TextHeight("H"));
    uint8_t IndH = 1;

    // A lone neighbour to the right puts the hydrogens in front of the label.
    if (SumBons == 1 && x < M.XS[Ix(Neighbo)]) {
        // The hydrogen now sits before the symbol, so the charge goes straight after the symbol.
        // With two or more hydrogens, the H moves 2.3 widths left instead of 1.6 to leave room for
        // the count.
        IndH = 0;
        if (nH >= 2) {
            HX = x - Rnd(2.3L * wH);
            HXI = HX + Rnd(0.9L * wH) + 1;
        } else {
            HX = x - Rnd(1.6L * wH);
        }
    }

    const bool charged = M.Charge[Ix(HI)] != 0;
    // With no hydrogens, the charge is drawn directly after the symbol, whatever the placement
    // above chose.
    if (nH == 0) {
        IndH = 0;
        if (charged) ChargeDraw(M, C, 0, HI);
    }
    if (nH >= 1) {
        SetLabelFont(M, C, platform::clBlack);
        // The "H" appears only in draw style 1, but the charge is drawn in every style.
        if (M.DrawStyle == 1) C.TextOut(HX, HY, "H");
        if (charged) ChargeDraw(M, C, IndH, HI);
    }
    if (nH >= 2) {
        SetLabelFont(M, C, platform::clBlack);
        if (M.DrawStyle == 1) C.TextOut(HXI, HYI, common::IntToStr(nH));
    }
}

void DrawAtoms(const TMolFields& M, Canvas& C) {
    SetLabelFont(M, C, platform::clBlack);
    const int32_t FWH = MeasureFWH(C);
    const int32_t FHH = MeasureFHH(C);
    const int32_t na = DrawnAtoms(M);
    // Heteroatoms always get a label and hydrogens. Carbon is labelled only when charged or
    // carrying 3 or 4 hydrogens. Any other symbol gets its label and charge but no hydrogens.
    for (int32_t I = 1; I <= na; ++I) {
        const std::string& sym = M.AtomSym[Ix(I)];
        const int32_t x = M.XS[Ix(I)], y = M.YS[Ix(I)];
        if (IsHetero(sym)) {
            SetLabelFont(M, C, M.AtomColor ? ElementColor(sym) : platform::clBlack);
            C.TextOut(x - FWH, y - FHH, sym);
            HydrogDraw(M, C, I);
        } else if (sym == "C") {
            const uint8_t nH = M.Hydrog[Ix(I)];
            if (M.Charge[Ix(I)] != 0 || nH == 3 || nH == 4) {
                SetLabelFont(M, C, platform::clBlack);
                if (M.DrawStyle == 1) C.TextOut(x - FWH, y - FHH, "C");
                HydrogDraw(M, C, I);
            }
        } else {
            SetLabelFont(M, C, platform::clBlack);
            C.TextOut(x - FWH, y - FHH, sym);
            ChargeDraw(M, C, 0, I);
        }
        // The star keeps the name and size of the text drawn just before it.
        if (M.Stereo[Ix(I)] == 7) {
            C.Font.Color = platform::clRed;
            C.TextOut(x + FWH, y + FWH, "*");
        }
    }
}

// NamEmpi starts as one space, so the first symbol is indented by a space width. Each later piece
// is placed at the width of the text built so far. Counts above 1 go half a line lower, as
// subscripts. For ethanol, "C" goes at width(" "), "2" lower at width(" C"), and "H" at width("
// C2").
void EmpiFormDraw(TMolFields& M, Canvas& C) {
    SetFormulaFont(M, C);
    const int32_t h = C.TextHeight("H");
    const int32_t upper = M.R.Bottom - h - h / 2;
    const int32_t lower = M.R.Bottom - h;
    M.NamEmpi = " ";
    // Bounds the loop to the rows AtomEmp and CoefEmp can hold.
    const int n = std::min<int>(M.SumEmpi, SUMELEM);
    for (int i = 1; i <= n; ++i) {
        const std::string& sym = M.AtomEmp[Ix(i)];
        C.TextOut(M.R.Left + C.TextWidth(M.NamEmpi), upper, sym);
        AppendCut(M.NamEmpi, sym);
        if (M.CoefEmp[Ix(i)] > 1) {
            const std::string count = common::IntToStr(M.CoefEmp[Ix(i)]);
            C.TextOut(M.R.Left + C.TextWidth(M.NamEmpi), lower, count);
            AppendCut(M.NamEmpi, count);
        }
    }
    // The weight follows the formula after five spaces' width.
    C.TextOut(M.R.Left + C.TextWidth(M.NamEmpi + "     "), upper, MWText(M.MW));
}

} // namespace viewer
