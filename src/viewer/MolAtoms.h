#pragma once
// Atom labels over the bonds: symbols, implicit hydrogens with lowered counts, raised
// charges, the red star, and the formula line with the molecular weight.
#include "Canvas.h"
#include "MolFields.h"

#include <cstdint>
#include <string>

namespace viewer {

// Label font, charge font and formula font of the control, with the given colour.
void SetLabelFont(const TMolFields& M, platform::Canvas& C, platform::TColor color);
void SetChargeFont(const TMolFields& M, platform::Canvas& C);
void SetFormulaFont(const TMolFields& M, platform::Canvas& C);

// Colour of a heteroatom label with ColorAtoms on; black for any other symbol.
platform::TColor ElementColor(const std::string& sym);
// Text of an MDL charge code: "3+", "2+", "+", ".", "-", "2-", "3-"; empty otherwise.
std::string ChargeText(int8_t code);
// "MW " with three decimals, rounded.
std::string MWText(double MW);

void DrawAtoms(const TMolFields& M, platform::Canvas& C);
void HydrogDraw(const TMolFields& M, platform::Canvas& C, int32_t HI);
// Shows "ERROR: CHARGE DRAW" for an atom outside the record.
void ChargeDraw(const TMolFields& M, platform::Canvas& C, uint8_t IndH, int32_t CI);
// Builds NamEmpi as it draws.
void EmpiFormDraw(TMolFields& M, platform::Canvas& C);

} // namespace viewer
