// The warning that a processor shows, before its menu, about the data files
// its reader took in with faults (common/procinput.h): a token that is not a
// number, a file that ended before its matrix, COVRUN's measurements cut
// short inside a vector. The values stay as the reading rules give them; the
// warning only makes sure that the student sees that they are not what the
// file seemed to say. (A line too long to read is no warning: the program
// refuses its file, common::RefuseLongLines.)
#pragma once

#include <string>
#include <vector>

#include "common/procinput.h"

namespace common {

// The lines of the warning about one data file (empty when its cursor holds
// no fault): the file in full path form, its first fault, and the count of
// the others:
//   "Data file C:\DIR\F.DAT"
//   "line 3: "1,5" is not a number, read as 0"
//   "ends after line 3, 4 values missing, read as 0"   (1: "1 value missing")
//   "ends inside measurement vector 101 (line 102), which is left out:"
//   "the run has the 100 steps before it"
//   "and 2 more faults in this file"                   (1: "1 more fault")
std::vector<std::string> ReadWarningLines(const DataCursor& cursor, const std::string& name);

// For each data file whose cursor holds a fault, in order: clears the current
// window and writes, from its second line on, "WARNING:", the lines above, a
// blank line and "< Hit any key to continue >", then waits for a key and
// reads it (an extended key whole), so that the menu that follows does not
// take it as a choice. The window is cleared again after the last warning.
// Nothing is shown when no file has a fault.
void ShowReadWarnings(const std::vector<DataCursor>& cursors);

// The same for warnings already put in lines (ReadWarningLines of files read
// and closed since), one warning per entry; empty entries are passed over.
void ShowWarningLines(const std::vector<std::vector<std::string>>& warnings);

}  // namespace common
