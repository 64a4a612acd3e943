// The header line a new data file starts with when the student opens it from
// the parameters menu: the size the parameter needs, in the form the checks
// read ("[3:3] CONSTANT : " for Φ when n = 3), and the entry-mode word of
// its slot and mode (none where the slot carries no entry mode), with a
// note of how many values a lower triangle holds for Q, R and P0. The
// student completes the file under it.
#pragma once

#include <string>

#include "frontend/state.h"

namespace frontend {

// The state and measurement dimensions a header is written with; 0 where
// nothing tells it yet.
struct RunSizes {
  int n = 0;
  int m = 0;
};

// The sizes the run's data files already tell: n from the headers of Φ, Q,
// P0, x0 (or the columns of H), m from H, R, z (or the columns of the
// gains), in STMQCOMPUTE n from F and G and m from G's columns; a file that
// does not open or whose header gives no size of 1 or more tells nothing.
// Where no file tells, fileN and fileM (from the parameter file) count when
// they are 1 or more.
RunSizes KnownSizes(int mode, const SlotNames& names, int fileN, int fileM);

// The header line for a new data file of the slot in the mode, ended by
// CR LF; a size not known is written as its letter ("[m:2]", "n(n+1)/2
// values"), which the checks refuse until the student puts the number in.
// Empty for the outputs of the mode and the slots it does not use.
std::string NewDataFileHeader(int mode, int slot, RunSizes sizes);

}  // namespace frontend
