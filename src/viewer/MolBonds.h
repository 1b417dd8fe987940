#pragma once
// Bond drawing: single bonds and wedges, double bonds with their side vote, triple bonds,
// the dotted and dash-dotted kinds, and the made and broken marks of a reaction.
#include "Canvas.h"
#include "MolFields.h"

#include <cstdint>
#include <string>

namespace viewer {

// The two whole parts of a perpendicular offset of length t beside a slanted line.
struct TSlant {
    int32_t DX = 0, DY = 0;
};
// RR, the screen slope of the line from (x1, y1) to (x2, y2); both differences non-zero.
double ScreenSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TSlant SlantOffset(long double t, double RR);

// Green mark on the middle third of a line; leaves the pen black and 1 wide.
void MadeSBond(platform::Canvas& C, int32_t XM1, int32_t YM1, int32_t XM2, int32_t YM2);
// Red tick across the middle of a line, its size from DtSpace and the bond code K;
// leaves the pen black and 1 wide.
void BrokenSBond(platform::Canvas& C, uint8_t K, uint8_t DtSpace, int32_t XM1, int32_t YM1, int32_t XM2,
                 int32_t YM2);
// Shortens the line to 80 % of its length about its midpoint.
void BondScale(int32_t& XS1, int32_t& YS1, int32_t& XS2, int32_t& YS2);

// The warning for a double bond whose two atoms share one position.
std::string CoincidentAtomsText(const TMolFields& M, int32_t I, int32_t J);

// Draws every bond of the record at the positions XS, YS. A double bond whose atoms share
// one molfile position ends the drawing of bonds: the result is then its warning text,
// otherwise empty. The caller shows the warning. A bond naming an atom outside the record
// is not drawn.
std::string BondDraw(TMolFields& M, platform::Canvas& C);

} // namespace viewer
