// The parameter file of a run: reading it back into the slot names and the
// dimensions (LoadParameterFile), and writing it (WriteParameterFile).
//
// Format, lines ended by CR LF:
//   1  n, a blank, the 13-character padded mode type name
//   2  m; for COV_SCHMIDT and MONTE_SCHMIDT: m, a blank, r
//   3 ... 2 + ParameterCount(mode): per menu position a 2-character prefix
//      ("F ", "E ", "C " for slots up to the mode's prefix limit, two blanks
//      otherwise) followed by the file name of the position's slot.
#pragma once

#include <string_view>

#include "frontend/state.h"

namespace frontend {

// Fills the slot names of the mode's positions from the file, and n and m.
// An empty name or a file that does not open empties all eight slot names
// and changes nothing else. Lines missing at the end give empty names; slots
// the mode does not use keep their names. A damaged or foreign file (line 1
// or 2 not beginning with a whole number of 16-bit range) leaves n or m as
// they were; the names that can be read are read. A name that runs on past
// its line (78 characters after the prefix) comes in one character longer,
// so that the checks refuse it rather than run another file.
void LoadParameterFile(std::string_view fileName, int mode, SlotNames& slotNames, int& n, int& m);

// Writes the file under runFileName, replacing a file of that name. In
// SUBOPTIMAL and RDMPROCGEN the entry mode of slot 5 becomes "F " first; all
// blanks are removed from the names of the mode's slots (in slotNames too).
// Returns 0, or the DOS error number when the file cannot be created (3, 5)
// or a write fails (101). The old file of that name is replaced only by a
// whole new text: after a failure it is as it was, and no partial file is
// left behind.
int WriteParameterFile(std::string_view runFileName, int mode, int n, int m, int r,
                       SlotNames& slotNames, EntryModes& entryModes);

}  // namespace frontend
