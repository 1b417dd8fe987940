#pragma once
// The record index of the SD file held in ListMol and the two molfile readers.
// Unreadable records are told in a message box (platform dialogs) and leave
// Display_Something False.
#include "MolFields.h"
#include "stringlist.h"

#include <cstdint>

namespace viewer {

// Counts the records (lines holding "$$$$" end them) and notes each record's first line.
// More than MAXSUMMOL records bring the information box and are cut to MAXSUMMOL.
void GetSumOfMols(TMolFields& m);

// Reads record MolNo (1-based) of the index into the molecule fields, with its hydrogens
// and formula. A number outside 1..SumMols reads nothing.
// Throws EStringListError when the record's counts line lies beyond the last line.
void ReadMol2(TMolFields& m, int32_t MolNo);

// Reads the single molfile that begins at line 0 of ListMol.
// Throws EConvertError on a bad x coordinate or bond field.
void ReadMol(TMolFields& m);

// The lines become the single molfile held and are read with ReadMol. Fewer than four
// lines hold no molfile: false, and nothing changes.
bool ReadMolLines(TMolFields& m, const common::TStringList& L);

} // namespace viewer
