// The data file of a slot of a run: the shape its matrix has in a run of a
// mode type with n states and m measurements, the size its header line gives
// and the check of one against the other, the entry mode of its
// parameter-file prefix, and the reading of a whole file into a source
// (source.h) for the run's steps. Shared by the run's own inputs and by the
// inputs of a truth parameter file.
#pragma once

#include <string>
#include <vector>

#include "covrun/source.h"

namespace covrun {

// Rows, columns and the symmetric layout of the matrix in a slot.
struct SlotShape {
  int rows, cols;
  bool symmetric;
};
SlotShape ShapeOfSlot(int mode, int slot, int n, int m);

// "[rows:cols]".
std::string SizeText(int rows, int cols);

// The entry mode of a parameter-file prefix letter: F, E, anything else C.
int EntryModeOf(char letter);

// "" when the header line of the data file name gives the shape's size;
// otherwise the reason, naming the file: "File Z.DAT: its header gives the
// size [3:1], the run needs [1:1]" (or "its first line gives no size"; for
// a size above 20, "its header gives a size of 21, above the largest, 20;
// the run needs [2:2]", the first 20 digits of a longer one and "...").
// The vectors z and x0 may give "[rows]".
std::string HeaderFault(const std::string& name, int slot, const std::string& header, const SlotShape& shape);

// Opens the data file, checks its header and reads it by the entry mode for
// the steps (ReadSource). False with the reason naming the file: one that
// does not open, a header of another size, too few values, an incomplete
// matrix, an event step that goes backwards, a line longer than
// common::kMaxDataLineLength. openError, when given, takes the DOS error of
// a file that does not open. warnings, when given, gains the read warning of
// a file read with faults (common::ReadWarningLines: a token that is not a
// number), which is read all the same.
bool ReadSlotFile(const std::string& name, int slot, int entry, const SlotShape& shape, long steps,
                  MatrixSource& source, std::string& fault, int* openError = nullptr,
                  std::vector<std::vector<std::string>>* warnings = nullptr);

}  // namespace covrun
