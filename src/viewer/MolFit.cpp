/*
 * Bounds every per-atom and per-bond count by the lengths of the arrays it indexes, so the drawing
 * never reads past a vector, and maps the atoms' molfile x and y into the client rectangle.
 * ToScale reads R as the caller stored it, takes one scale from the tighter axis, centres the
 * structure's bounding box in a box inset by a margin and writes XS and YS with y turned downward,
 * each held within MAXPIXEL. MinMax_XY and the count helpers touch only indices the vectors hold,
 * so short arrays shrink the work instead of faulting.
 */
#include "MolFit.h"

#include "numtext.h"

#include <algorithm>
#include <cstddef>

namespace viewer {
namespace {

// Elements 1..n exist when the array holds n + 1.
int32_t Usable(std::size_t size) {
    // A size of 0 gives 0 rather than -1, and a size past INT32_MAX is cut so the count fits the
    // int32 results.
    return size == 0 ? 0 : static_cast<int32_t>(std::min<std::size_t>(size - 1, INT32_MAX));
}

int32_t ClampPixel(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -MAXPIXEL, MAXPIXEL));
}

// An index the vector lacks reads as 0.0, so MinMax_XY seeded at L = 1 on an empty array yields 0
// for all four bounds.
double At(const std::vector<double>& a, int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < a.size() ? a[static_cast<std::size_t>(i)] : 0.0;
}

} // namespace

int32_t DrawnAtoms(const TMolFields& M) {
    int32_t n = std::max<int32_t>(M.NAtom, 0);
    // The smallest usable count over all nine arrays wins: NAtom 5 with Charge of size 4 gives 3.
    for (std::size_t s : {M.AtomX.size(), M.AtomY.size(), M.AtomZ.size(), M.XS.size(), M.YS.size(),
                          M.AtomSym.size(), M.Charge.size(), M.Hydrog.size(), M.Stereo.size()})
        n = std::min(n, Usable(s));
    return n;
}

int32_t DrawnBonds(const TMolFields& M) {
    int32_t n = std::max<int32_t>(M.NBond, 0);
    for (std::size_t s : {M.At1.size(), M.At2.size(), M.BondTyp.size(), M.BStereo.size()})
        n = std::min(n, Usable(s));
    return n;
}

bool BondAtomsOk(const TMolFields& M, int32_t n) {
    // n is checked against DrawnBonds before At1 and At2 are indexed, so an out-of-range n never
    // reads them.
    if (n < 1 || n > DrawnBonds(M)) return false;
    const int32_t na = DrawnAtoms(M);
    const int32_t i = M.At1[static_cast<std::size_t>(n)], j = M.At2[static_cast<std::size_t>(n)];
    return i >= 1 && i <= na && j >= 1 && j <= na;
}

void MinMax_XY(const std::vector<double>& A, const std::vector<double>& B, int32_t L, int32_t U, double& A_L,
               double& A_H, double& B_L, double& B_H) {
    A_L = A_H = At(A, L);
    B_L = B_H = At(B, L);
    // The loop ends at U or at the last index both vectors hold, whichever is lower; a negative L
    // starts the loop at 0.
    const int64_t last = std::min<int64_t>(U, static_cast<int64_t>(std::min(A.size(), B.size())) - 1);
    for (int64_t k = std::max<int64_t>(L, 0); k <= last; ++k) {
        const double a = A[static_cast<std::size_t>(k)], b = B[static_cast<std::size_t>(k)];
        if (a < A_L) A_L = a;
        if (a > A_H) A_H = a;
        if (b < B_L) B_L = b;
        if (b > B_H) B_H = b;
    }
}

void MolCentre(TMolFields& M) {
    if (M.NAtom <= 0) return;
    const int32_t n =
        std::min({M.NAtom, Usable(M.AtomX.size()), Usable(M.AtomY.size()), Usable(M.AtomZ.size())});
    double sx = 0, sy = 0, sz = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        sx += M.AtomX[k];
        sy += M.AtomY[k];
        sz += M.AtomZ[k];
    }
    M.CentrX = sx / M.NAtom;
    M.CentrY = sy / M.NAtom;
    M.CentrZ = sz / M.NAtom;
}

void ToScale(TMolFields& M) {
    const TRect& R = M.R;
    // Without atoms the box is 5 % of the client size, with atoms 90 %.
    M.MolArea = M.NAtom < 1 ? 0.05 : 0.9;

    // The factor is formed first: 0.9 * 0.1 lies just above 0.09, so halves go up.
    int64_t Marg = common::Round((M.MolArea * 0.1) * std::min(R.Right, R.Bottom));
    // Example: a client whose smaller side is 100 gives Round(0.09 * 100) = 9, raised to 20.
    if (Marg < 20) Marg = 20;

    // Example with Left = Top = 0, Right 400, Bottom 300 and atoms: Marg = Round(0.09 * 300) = 27,
    // x runs 27..Round(360 - 27) = 333, y runs 27..Round(270 - 27) = 243.
    const int64_t XSMin = R.Left + Marg;
    const int64_t XSMax = common::Round(R.Right * M.MolArea - static_cast<double>(Marg));
    const int64_t YSMin = R.Top + Marg;
    const int64_t YSMax = common::Round(R.Bottom * M.MolArea - static_cast<double>(Marg));

    const int32_t n = std::min({M.NAtom, Usable(M.AtomX.size()), Usable(M.AtomY.size())});
    double XMin, XMax, YMin, YMax;
    MinMax_XY(M.AtomX, M.AtomY, 1, n, XMin, XMax, YMin, YMax);

    // When every atom shares one x, the box width is divided by 1 instead of by zero.
    const double FX = XMax != XMin ? static_cast<double>(XSMax - XSMin) / (XMax - XMin)
                                   : static_cast<double>(XSMax - XSMin);
    const double FY = YMax != YMin ? static_cast<double>(YSMax - YSMin) / (YMax - YMin)
                                   : static_cast<double>(YSMax - YSMin);
    // The smaller factor keeps both axes inside the box under one common scale.
    M.Slope = FX > FY ? FY : FX;

    const double XC = (XMin + XMax) * 0.5;
    const double YC = (YMin + YMax) * 0.5;
    // The box centre is a single-precision value, widened.
    const double XSC = static_cast<float>(XSMin + XSMax) * 0.5f;
    const double YSC = static_cast<float>(YSMin + YSMax) * 0.5f;

    // The intercepts put the molfile centre (XC, YC) on the screen centre (XSC, YSC).
    M.XIcept = XSC - M.Slope * XC;
    M.YIcept = YSC - M.Slope * YC;

    if (n < 1) return;
    const auto need = static_cast<std::size_t>(n) + 1;
    // XS and YS grow to hold atom n when the caller sized them smaller.
    if (M.XS.size() < need) M.XS.resize(need, 0);
    if (M.YS.size() < need) M.YS.resize(need, 0);
    // Mirrors y so larger molfile y is higher on screen: with y running 27..243 and Marg 27, flip
    // is 270 and a y mapped to 27 lands at 243.
    const int64_t flip = YSMax + Marg;
    for (int32_t i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        M.XS[k] = ClampPixel(common::Round(M.Slope * M.AtomX[k] + M.XIcept));
        // Clamping before the subtraction keeps flip - up small, and ClampPixel then bounds the
        // result.
        const int64_t up =
            std::clamp<int64_t>(common::Round(M.Slope * M.AtomY[k] + M.YIcept), -MAXPIXEL, MAXPIXEL);
        M.YS[k] = ClampPixel(flip - up);
    }
}

} // namespace viewer
