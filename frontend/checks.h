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
  int longHeader = 0;  // a header line longer than common::kMaxDataLineLength
  int sizeTooLarge = 0;  // a header size beyond the range of a size
};

// Brings the mode's names to the form the parameter file will hold (blanks
// removed; upper case, except a name whose upper-case form would open
// another host file, which is kept exactly), refuses a name of an existing
// file that holds a blank ("File #p Name Holds A Blank") and a name too long
// for its line ("File #p Name Longer Than 78 Characters"), refuses identical
// names (compared in upper case), scans the files by the mode's slot sets
// and reports the first fault found ("File #p Missing" and so on, p the menu
// position) or "     All Files OK". A header is read whole; one longer than
// common::kMaxDataLineLength is refused ("Header Over 65536 Characters In
// File #p"); a size too large for any run "Size Too Large In File #p: At
// Most 20". A fault of a named file also names it,
// in parentheses after the message where the line has room, else on the
// next line. Sets fe.checksPassed, fe.dimensions, fe.entryModes and
// fe.faultPosition (and fe.changed when an output name is emptied); returns
// checksPassed.
bool CheckFiles(SlotNames& slotNames, int mode);

// What a data file's header line gives for slot s: size "[rows:cols]" (a
// vector slot may give "[rows]"), the entry-mode letter C, Q or F (unless
// the mode's slot carries none) before any second ":". A size that is
// missing or no whole number is improper (it reads as 0); one of digits
// beyond the range of a size (32767) is tooLarge, not improper.
struct DataHeader {
  int rows = 0;
  int cols = 0;
  int entryMode = -1;  // an EntryMode; -1 when the slot carries none or none was found
  bool improper = false;
  bool tooLarge = false;
  bool entryModeUndefined = false;  // the slot carries an entry mode, the header no letter
};
DataHeader ParseDataHeader(int slot, std::string header, int mode);

// Reads the header line of slot s's data file (ParseDataHeader) into
// fe.dimensions and fe.entryModes; sets improperData or entryModeUndefined
// in faults.
void ReadDataHeader(int slot, std::string header, int mode, CheckFaults& faults);

// Asks before an existing file is overwritten (Y/N in the status window);
// a refusal empties the name and sets fe.changed (the set no longer matches
// its parameter file). True when the file may be written.
bool ConfirmOverwrite(std::string& name);

// The size rules of the mode on fe.dimensions: Φ (F) square sets n and H's
// rows set m; Q n x n, H m x n, R m x m, P0 n x n, x̂0 n rows (MONTECARLO),
// the measurement vectors m rows (every Monte Carlo type), the gains n x m;
// in STMQCOMPUTE G n rows and at least one column. The first fault in that
// order is reported, so that a file's own fault (not square, a size below
// 1: "no states", "no measurements", "no noise inputs") comes before the
// files it sizes, and the file that breaks a rule is the one blamed:
//   "     Dimension Error : Parameter 4 (R.DAT) [1:1] not [2:2]"
//   "     to fit Parameter 3 (H.DAT) [2:2]"
//   "     Dimension Error : Parameter 1 (PHI.DAT) [2:3] not square"
// Every piece is written whole: one without room on the line goes on the
// next (the band's three rows), a name too long for a line is cut at its
// start with "~". Without a fault: "     Dimensions Checked", and the
// limits of 20 states and measurements on the n and m the files give. n is
// set when Φ and Q fit together, m when H, R and z do too (a stale value
// from the parameter file never hides the real error). Sets fe.checksPassed
// and fe.faultPosition (the parameter of the error, Φ or H for a limit) and
// returns checksPassed.
bool CheckDimensions(int mode);

}  // namespace frontend
