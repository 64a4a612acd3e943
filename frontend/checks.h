// The data checks before a run: no two parameters name the same file, every
// required data file exists and has a readable header (size and entry mode),
// every output file may be overwritten, and the sizes fit together and stay
// within 20 states and 20 measurements. Messages go to the status window of
// the red band (ShowCheckingData puts it up first); each fault pauses up to
// 2.5 s. Results land in fe: checksPassed, dimensions, entryModes, n and m.
#pragma once

#include <string>
#include <string_view>

#include "frontend/state.h"

namespace frontend {

// The slots in which a fault was last found (0: none).
struct CheckFaults {
  int missing = 0;
  int inaccessible = 0;
  int improperData = 0;
  int entryModeUndefined = 0;
};

// Brings the mode's names to the form the parameter file will hold (blanks
// removed; upper case, except a name whose upper-case form would open
// another host file, which is kept exactly), refuses a name of an existing
// file that holds a blank ("File #p Name Holds A Blank") and a name too long
// for its line ("File #p Name Longer Than 78 Characters"), refuses identical
// names (compared in upper case), scans the files by the mode's slot sets
// and reports the first fault found ("File #p Missing" and so on, p the menu
// position) or "     All Files OK". Sets fe.checksPassed, fe.dimensions and
// fe.entryModes (and fe.changed when an output name is emptied); returns
// checksPassed.
bool CheckFiles(SlotNames& slotNames, int mode);

// Reads the header line of slot s's data file: size "[rows:cols]" (a vector
// slot may give "[rows]"), the entry-mode letter C, Q or F (unless the mode's
// slot carries none) before any second ":". Stores into fe.dimensions and
// fe.entryModes; sets improperData or entryModeUndefined in faults.
void ReadDataHeader(int slot, std::string header, int mode, CheckFaults& faults);

// Asks before an existing file is overwritten (Y/N in the status window);
// a refusal empties the name and sets fe.changed (the set no longer matches
// its parameter file). True when the file may be written.
bool ConfirmOverwrite(std::string& name);

// The size rules of the mode on fe.dimensions; sets fe.n and fe.m, reports
// "     Dimension Error : Parameter p" or "     Dimensions Checked", then the
// limits of 20. Φ and Q square but of different sizes is a dimension error
// of parameter 2; a state dimension below 1 one of parameter 1, a
// measurement dimension below 1 one of parameter 3 (STMQCOMPUTE: 2, the
// columns of G). The limits are tested only on an n or m that this check
// set (a stale value from the parameter file never hides the real error).
// Sets fe.checksPassed and returns it.
bool CheckDimensions(int mode);

}  // namespace frontend
