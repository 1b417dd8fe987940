#include "MolBonds.h"

#include "MolFit.h"
#include "numtext.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace viewer {
namespace {

using platform::Canvas;
using platform::TPenStyle;
using platform::TPoint;

struct Pt {
    int32_t X, Y;
};

void Line(Canvas& C, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    C.MoveTo(x1, y1);
    C.LineTo(x2, y2);
}

// rnd(x / 2) with x converted to extended precision.
int32_t Half(int32_t x) {
    return static_cast<int32_t>(common::Round(static_cast<long double>(x) / 2));
}

int32_t Rnd(long double x) {
    return static_cast<int32_t>(common::Round(x));
}

enum class Mark { None, Made, Broken };

void DrawMark(Canvas& C, Mark m, uint8_t K, uint8_t DtSpace, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (m == Mark::Made) MadeSBond(C, x1, y1, x2, y2);
    if (m == Mark::Broken) BrokenSBond(C, K, DtSpace, x1, y1, x2, y2);
}

// One bond with its atoms' screen positions and its code.
struct Bond {
    int32_t I, J;
    int32_t xi, yi, xj, yj;
    uint8_t K, M;
};

void DrawWedge(const TMolFields& Mf, Canvas& C, const Bond& b) {
    if (b.M == 6) {
        C.Pen.Color = platform::clSilver;
        C.Brush.Color = platform::clSilver;
    } else if (b.M == 1) {
        C.Pen.Color = platform::clBlack;
        C.Brush.Color = platform::clBlack;
    } else {
        // Other stereo codes: an open wedge, outlined black on the white brush.
        C.Pen.Color = platform::clBlack;
        C.Brush.Color = platform::clWhite;
    }
    C.Brush.Style = platform::TBrushStyle::bsSolid;
    int32_t DL = Mf.SBWidth;
    if (b.yi == b.yj) {
        const std::array<TPoint, 3> p{{{b.xi, b.yi}, {b.xj, b.yj + DL}, {b.xj, b.yj - DL}}};
        C.Polygon(p);
    }
    if (b.xi == b.xj) {
        const std::array<TPoint, 3> p{{{b.xi, b.yi}, {b.xj + DL, b.yj}, {b.xj - DL, b.yj}}};
        C.Polygon(p);
    }
    if (b.xi != b.xj && b.yi != b.yj) {
        DL = Half(Mf.SBWidth);
        const double RR = ScreenSlope(b.xi, b.yi, b.xj, b.yj);
        const TSlant s = SlantOffset(DL + 0.5L, RR);
        if (RR < 0) {
            const std::array<TPoint, 3> p{
                {{b.xi, b.yi}, {b.xj + s.DX, b.yj + s.DY}, {b.xj - s.DX, b.yj - s.DY}}};
            C.Polygon(p);
        } else {
            const std::array<TPoint, 3> p{
                {{b.xi, b.yi}, {b.xj + s.DX, b.yj - s.DY}, {b.xj - s.DX, b.yj + s.DY}}};
            C.Polygon(p);
        }
    }
    C.Pen.Color = platform::clBlack;
    C.Brush.Color = platform::clWhite;
    C.Brush.Style = platform::TBrushStyle::bsSolid;
}

void DrawSingle(const TMolFields& Mf, Canvas& C, const Bond& b) {
    if (b.M != 0) {
        DrawWedge(Mf, C, b);
        return;
    }
    C.Pen.Style = TPenStyle::psSolid;
    Line(C, b.xi, b.yi, b.xj, b.yj);
    if (b.K == 81) MadeSBond(C, b.xi, b.yi, b.xj, b.yj);
    if (b.K == 18) BrokenSBond(C, b.K, Mf.DtSpace, b.xi, b.yi, b.xj, b.yj);
}

// Triple bonds and code 7: the centre line and the outer lines A and B.
void DrawTriple(const TMolFields& Mf, Canvas& C, const Bond& b) {
    C.Pen.Style = b.K == 7 ? TPenStyle::psDot : TPenStyle::psSolid;
    C.Pen.Color = platform::clBlack;
    Line(C, b.xi, b.yi, b.xj, b.yj);

    Mark markA = Mark::None, markB = Mark::None;
    if (b.K == 13 || b.K == 23) markA = Mark::Made;
    if (b.K == 31 || b.K == 32) markA = Mark::Broken;
    if (b.K == 13) markB = Mark::Made;
    if (b.K == 31) markB = Mark::Broken;

    const int32_t Dt = Mf.DtSpace;
    auto pair = [&](int32_t ax, int32_t ay) {
        Line(C, b.xi + ax, b.yi + ay, b.xj + ax, b.yj + ay);
        DrawMark(C, markA, b.K, Mf.DtSpace, b.xi + ax, b.yi + ay, b.xj + ax, b.yj + ay);
        Line(C, b.xi - ax, b.yi - ay, b.xj - ax, b.yj - ay);
        DrawMark(C, markB, b.K, Mf.DtSpace, b.xi - ax, b.yi - ay, b.xj - ax, b.yj - ay);
    };
    if (b.yi == b.yj) pair(0, Dt);
    if (b.xi == b.xj) pair(Dt, 0);
    if (b.xi != b.xj && b.yi != b.yj) {
        const int32_t DL = Half(Dt);
        const double RR = ScreenSlope(b.xi, b.yi, b.xj, b.yj);
        const TSlant s = SlantOffset(DL + 0.5L, RR);
        if (RR < 0)
            pair(s.DX, s.DY);
        else
            pair(s.DX, -s.DY);
    }
}

void DrawSilver(Canvas& C, const Bond& b, TPenStyle style) {
    const int32_t width = C.Pen.Width;
    C.Pen.Width = 1;
    C.Pen.Style = style;
    C.Pen.Color = platform::clSilver;
    Line(C, b.xi, b.yi, b.xj, b.yj);
    C.Pen.Width = width;
    C.Pen.Color = platform::clBlack;
}

// Side value of the point (x, y) against the line through atoms I and J, in molfile units.
double SideValue(const TMolFields& Mf, int32_t I, int32_t J, double x, double y) {
    const double xi = Mf.AtomX[static_cast<std::size_t>(I)], yi = Mf.AtomY[static_cast<std::size_t>(I)];
    const double xj = Mf.AtomX[static_cast<std::size_t>(J)], yj = Mf.AtomY[static_cast<std::size_t>(J)];
    if (xj == xi) return x - xi;
    return ((x - xi) * (yj - yi)) / (xj - xi) + (yi - y);
}

// The side vote of a double bond, and how many bond entries end at each of its atoms.
struct SideVote {
    int32_t SumR = 0, SumL = 0;   // votes for the positive and the negative side
    int32_t PendI = 0, PendJ = 0; // the bond itself counts: 1 means no other bond
};

// Each bond from I or J to a third atom votes for the side of that atom.
SideVote VoteSides(const TMolFields& Mf, const Bond& b) {
    SideVote v;
    const int32_t nb = DrawnBonds(Mf), na = DrawnAtoms(Mf);
    auto vote = [&](int32_t atom) {
        if (atom < 1 || atom > na) return;
        const auto a = static_cast<std::size_t>(atom);
        const double ZZ = SideValue(Mf, b.I, b.J, Mf.AtomX[a], Mf.AtomY[a]);
        if (ZZ > 0) ++v.SumR;
        if (ZZ < 0) ++v.SumL;
    };
    for (int32_t z = 1; z <= nb; ++z) {
        const int32_t IZ = Mf.At1[static_cast<std::size_t>(z)], JZ = Mf.At2[static_cast<std::size_t>(z)];
        v.PendI += (IZ == b.I) + (JZ == b.I);
        v.PendJ += (IZ == b.J) + (JZ == b.J);
        const bool iEnd = IZ == b.I || IZ == b.J, jEnd = JZ == b.I || JZ == b.J;
        if (iEnd && !jEnd) vote(JZ);
        if (jEnd && !iEnd) vote(IZ);
    }
    return v;
}

// A tie goes to the centroid's side, and to the negative side when the centroid lies on the line.
bool PositiveSideWins(TMolFields& Mf, const Bond& b, const SideVote& v) {
    if (v.SumR != v.SumL) return v.SumR > v.SumL;
    MolCentre(Mf);
    return SideValue(Mf, b.I, b.J, Mf.CentrX, Mf.CentrY) > 0;
}

// The marks of the two lines of a double bond: the centre line and the second line in a
// ring, lines A and B at a chain end.
struct DoubleMarks {
    Mark first = Mark::None, second = Mark::None;
};

DoubleMarks MarksOfDouble(uint8_t K) {
    DoubleMarks m;
    if (K == 28) m.first = m.second = Mark::Broken;
    if (K == 82) m.first = m.second = Mark::Made;
    if (K == 12) m.second = Mark::Made;
    if (K == 21) m.second = Mark::Broken;
    return m;
}

// Where the second line of a ring double bond lies, as an offset from the bond line towards
// the winning side. Two atoms on one pixel take the vertical case.
Pt SecondLineOffset(const Bond& b, uint8_t DtSpace, bool positive) {
    const int32_t DL = DtSpace + 1;
    if (b.xi == b.xj) return {positive ? DL : -DL, 0};
    if (b.yi == b.yj) return {0, positive ? DL : -DL};
    const double RR = ScreenSlope(b.xi, b.yi, b.xj, b.yj);
    const TSlant s = SlantOffset(DL - 0.5L, RR);
    if (RR < 0) return positive ? Pt{s.DX, s.DY} : Pt{-s.DX, -s.DY};
    return positive ? Pt{-s.DX, s.DY} : Pt{s.DX, -s.DY};
}

// Ring placement: the bond line, and the second line shortened on the winning side.
void DrawRingDouble(Canvas& C, const Bond& b, uint8_t DtSpace, bool positive, const DoubleMarks& marks) {
    const Pt o = SecondLineOffset(b, DtSpace, positive);
    int32_t XS1 = b.xi + o.X, YS1 = b.yi + o.Y, XS2 = b.xj + o.X, YS2 = b.yj + o.Y;
    Line(C, b.xi, b.yi, b.xj, b.yj);
    DrawMark(C, marks.first, b.K, DtSpace, b.xi, b.yi, b.xj, b.yj);
    if (b.K == 4) C.Pen.Style = TPenStyle::psDot;
    BondScale(XS1, YS1, XS2, YS2);
    Line(C, XS1, YS1, XS2, YS2);
    DrawMark(C, marks.second, b.K, DtSpace, XS1, YS1, XS2, YS2);
    C.Pen.Style = TPenStyle::psSolid;
}

// Line A offset by (ax, ay) from the bond line and line B by the opposite offset.
void DrawTerminalPair(Canvas& C, const Bond& b, uint8_t DtSpace, const DoubleMarks& marks, int32_t ax,
                      int32_t ay) {
    Line(C, b.xi + ax, b.yi + ay, b.xj + ax, b.yj + ay);
    DrawMark(C, marks.first, b.K, DtSpace, b.xi + ax, b.yi + ay, b.xj + ax, b.yj + ay);
    if (b.K == 4) C.Pen.Style = TPenStyle::psDot;
    Line(C, b.xi - ax, b.yi - ay, b.xj - ax, b.yj - ay);
    DrawMark(C, marks.second, b.K, DtSpace, b.xi - ax, b.yi - ay, b.xj - ax, b.yj - ay);
    C.Pen.Style = TPenStyle::psSolid;
}

// Terminal placement: two lines about the axis, none on it; two atoms on one pixel get both
// the horizontal and the vertical pair.
void DrawTerminalDouble(Canvas& C, const Bond& b, uint8_t DtSpace, const DoubleMarks& marks) {
    const int32_t DL = Half(DtSpace);
    if (b.yi == b.yj) DrawTerminalPair(C, b, DtSpace, marks, 0, DL);
    if (b.xi == b.xj) DrawTerminalPair(C, b, DtSpace, marks, -DL, 0);
    if (b.xi != b.xj && b.yi != b.yj) {
        const double RR = ScreenSlope(b.xi, b.yi, b.xj, b.yj);
        const TSlant s = SlantOffset(DL - 0.5L, RR);
        DrawTerminalPair(C, b, DtSpace, marks, RR < 0 ? -s.DX : s.DX, -s.DY);
    }
}

// Double bonds: returns false at coincident atoms, with the warning in `warning`.
bool DrawDouble(TMolFields& Mf, Canvas& C, const Bond& b, std::string& warning) {
    C.Pen.Style = b.K == 6 ? TPenStyle::psDot : TPenStyle::psSolid;
    C.Pen.Color = platform::clBlack;

    const auto I = static_cast<std::size_t>(b.I), J = static_cast<std::size_t>(b.J);
    if (Mf.AtomX[J] == Mf.AtomX[I] && Mf.AtomY[J] == Mf.AtomY[I]) {
        warning = CoincidentAtomsText(Mf, b.I, b.J);
        return false;
    }

    // The vote is made, and a tie settled by the centroid, whichever placement follows.
    const SideVote vote = VoteSides(Mf, b);
    const bool positive = PositiveSideWins(Mf, b, vote);
    const DoubleMarks marks = MarksOfDouble(b.K);
    if (vote.PendI > 1 && vote.PendJ > 1)
        DrawRingDouble(C, b, Mf.DtSpace, positive, marks);
    else
        DrawTerminalDouble(C, b, Mf.DtSpace, marks);
    return true;
}

} // namespace

double ScreenSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return static_cast<double>(static_cast<long double>(int64_t{y1} - y2) /
                               static_cast<long double>(int64_t{x1} - x2));
}

TSlant SlantOffset(long double t, double RR) {
    const long double th = std::atan(static_cast<long double>(RR));
    TSlant s;
    s.DX = Rnd(std::fabs(t * std::sin(th)) + 0.5L);
    s.DY = Rnd(std::fabs(t * std::cos(th)) + 0.5L);
    return s;
}

void MadeSBond(Canvas& C, int32_t XM1, int32_t YM1, int32_t XM2, int32_t YM2) {
    C.Pen.Color = platform::clGreen;
    C.Pen.Width = 3;
    const int32_t x1 = Rnd(static_cast<long double>(int64_t{XM1} + 2 * int64_t{XM2}) / 3);
    const int32_t y1 = Rnd(static_cast<long double>(int64_t{YM1} + 2 * int64_t{YM2}) / 3);
    const int32_t x2 = Rnd(static_cast<long double>(2 * int64_t{XM1} + XM2) / 3);
    const int32_t y2 = Rnd(static_cast<long double>(2 * int64_t{YM1} + YM2) / 3);
    Line(C, x1, y1, x2, y2);
    C.Pen.Color = platform::clBlack;
    C.Pen.Width = 1;
}

void BrokenSBond(Canvas& C, uint8_t K, uint8_t DtSpace, int32_t XM1, int32_t YM1, int32_t XM2, int32_t YM2) {
    C.Pen.Color = platform::clRed;
    C.Pen.Width = 3;
    const int32_t cx = Rnd(static_cast<long double>(int64_t{XM1} + XM2) / 2);
    const int32_t cy = Rnd(static_cast<long double>(int64_t{YM1} + YM2) / 2);
    const bool straight = YM1 == YM2 || XM1 == XM2;
    int32_t DM = straight ? DtSpace - 1 : DtSpace;
    if (K == 31 || K == 32) DM = DtSpace - 2;
    auto verticalTick = [&] {
        Line(C, cx, cy, cx, cy + DM);
        Line(C, cx, cy, cx, cy - DM);
    };
    auto horizontalTick = [&] {
        Line(C, cx, cy, cx + DM, cy);
        Line(C, cx, cy, cx - DM, cy);
    };
    if (YM1 == YM2) verticalTick();
    if (XM1 == XM2) horizontalTick();
    if (!straight) {
        const double p = -1.0 / ScreenSlope(XM1, YM1, XM2, YM2);
        if (std::fabs(p) <= 1)
            horizontalTick();
        else
            verticalTick();
    }
    C.Pen.Color = platform::clBlack;
    C.Pen.Width = 1;
}

void BondScale(int32_t& XS1, int32_t& YS1, int32_t& XS2, int32_t& YS2) {
    const int32_t MX = Rnd(static_cast<long double>(int64_t{XS1} + XS2) / 2);
    const int32_t MY = Rnd(static_cast<long double>(int64_t{YS1} + YS2) / 2);
    XS1 = MX + Rnd((XS1 - MX) * 0.8);
    XS2 = MX + Rnd((XS2 - MX) * 0.8);
    YS1 = MY + Rnd((YS1 - MY) * 0.8);
    YS2 = MY + Rnd((YS2 - MY) * 0.8);
}

std::string CoincidentAtomsText(const TMolFields& M, int32_t I, int32_t J) {
    auto sym = [&](int32_t a) {
        return a >= 0 && static_cast<std::size_t>(a) < M.AtomSym.size()
                   ? M.AtomSym[static_cast<std::size_t>(a)]
                   : std::string();
    };
    return "Two atoms " + sym(I) + "(no. " + common::IntToStr(I) + ") and " + sym(J) + "(no. " +
           common::IntToStr(J) + ") occupy equal position";
}

std::string BondDraw(TMolFields& M, Canvas& C) {
    C.Pen.Color = platform::clBlack;
    C.Pen.Width = 1;
    C.Pen.Mode = platform::TPenMode::pmCopy;
    const int32_t nb = DrawnBonds(M);
    for (int32_t n = 1; n <= nb; ++n) {
        if (!BondAtomsOk(M, n)) continue;
        const auto k = static_cast<std::size_t>(n);
        Bond b;
        b.I = M.At1[k];
        b.J = M.At2[k];
        b.K = M.BondTyp[k];
        b.M = M.BStereo[k];
        b.xi = M.XS[static_cast<std::size_t>(b.I)];
        b.yi = M.YS[static_cast<std::size_t>(b.I)];
        b.xj = M.XS[static_cast<std::size_t>(b.J)];
        b.yj = M.YS[static_cast<std::size_t>(b.J)];
        switch (b.K) {
        case 1:
        case 18:
        case 81:
            DrawSingle(M, C, b);
            break;
        case 2:
        case 4:
        case 6:
        case 12:
        case 21:
        case 28:
        case 82: {
            std::string warning;
            if (!DrawDouble(M, C, b, warning)) return warning;
            break;
        }
        case 3:
        case 7:
        case 13:
        case 23:
        case 31:
        case 32:
            DrawTriple(M, C, b);
            break;
        case 5:
            C.Pen.Style = TPenStyle::psDot;
            Line(C, b.xi, b.yi, b.xj, b.yj);
            break;
        case 8:
            DrawSilver(C, b, TPenStyle::psDashDot);
            break;
        case 9:
            DrawSilver(C, b, TPenStyle::psDashDotDot);
            break;
        default:
            break;
        }
    }
    return {};
}

} // namespace viewer
