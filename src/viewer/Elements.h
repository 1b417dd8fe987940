#pragma once
// The built-in table of 103 elements, the implicit hydrogens of every atom, and the
// empirical formula with the molecular weight of the record held.
#include "MolFields.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace viewer {

struct ELEMENT {
    const char* ES;                     // symbol, at most 2 characters, usual capitalisation
    std::array<uint8_t, MAXVALE + 1> V; // valence slots V[1..5]: V[1] 0, listed valences ascending
    uint8_t P;                          // group number in the table's short form
    double AW;                          // atomic weight
};

// Rows 1..SUMELEM in order of atomic number; row 0 is unused.
extern const std::array<ELEMENT, SUMELEM + 1> Elem;

// Row of the first element whose symbol equals sym exactly (letter case included), or 0.
int32_t FindElem(std::string_view sym);

// Writes SceVale and Hydrog at 1..NAtom from the atoms and bonds held.
void NumAttaHydr(TMolFields& m);
// Runs NumAttaHydr, then writes SumEmpi, AtomEmp, CoefEmp and MW.
void PrepEmpiFormula(TMolFields& m);

} // namespace viewer
