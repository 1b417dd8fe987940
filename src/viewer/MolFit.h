#pragma once
// Fitting a record into the control: one scale for both axes, the structure centred in a
// box with a margin, y turned downwards; and the centroid used by the double bonds.
#include "MolFields.h"

#include <cstdint>
#include <vector>

namespace viewer {

// Screen positions are held within this many pixels of the origin, so that no later
// sum or offset can overflow, whatever the coordinates of the file.
constexpr int32_t MAXPIXEL = 1 << 20;

// Atoms 1..n whose per-atom arrays all have an element: NAtom, or fewer when the arrays
// are shorter than the count says. Bonds 1..m likewise. Never negative.
int32_t DrawnAtoms(const TMolFields& M);
int32_t DrawnBonds(const TMolFields& M);
// True when both ends of bond n are among the drawn atoms.
bool BondAtomsOk(const TMolFields& M, int32_t n);

// Smallest and largest of A[L..U] and of B[L..U]; with U < L the seeds A[L], B[L].
// Indices that one of the arrays lacks are left out (a missing seed reads as 0).
void MinMax_XY(const std::vector<double>& A, const std::vector<double>& B, int32_t L, int32_t U, double& A_L,
               double& A_H, double& B_L, double& B_H);

// CentrX, CentrY, CentrZ := the mean molfile position of atoms 1..NAtom; unchanged without atoms.
void MolCentre(TMolFields& M);

// From R and the atoms' molfile x and y: MolArea, Slope, XIcept, YIcept and XS, YS of every atom.
void ToScale(TMolFields& M);

} // namespace viewer
