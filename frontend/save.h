// Saving before a run: the reduced-order question of the two Schmidt mode
// types and the save dialogue that writes the parameter file under the
// parameter file name, a new name, or the temporary "PRM.PRM". Both work in
// the status window of the band left by the checks.
#pragma once

#include <string>

#include "frontend/state.h"

namespace frontend {

// The temporary run file, erased after the processor has run.
constexpr std::string_view kTemporaryRunFile = "PRM.PRM";

// The name the temporary run file takes in the current directory:
// kTemporaryRunFile, or, when a file of that name is there already (the
// student may have saved a parameter set under it), the first of "PRM1.PRM"
// ... "PRM99.PRM" that is free, so that a temporary never replaces a file
// and its erasure never takes one of the student's. kTemporaryRunFile again
// when all of them are taken.
std::string TemporaryRunFileName();

// Asks for the reduced-order dimension until a whole number 1 .. n is typed
// (anything else, a non-number too, is asked again); returns it.
int AskReducedOrder(int n);

// The save dialogue (asked only when fe.changed is set), then the parameter
// file written under the run file name: fe.parameterFileName when nothing
// changed, the name the student saved under (a reply of blanks alone counts
// as empty), or the temporary run file (TemporaryRunFileName) when the
// student declined, refused to overwrite and then declined, or no name is
// known; temporary tells which, and only a temporary is erased after the
// run (a set saved under the name "PRM.PRM" is the student's file and
// stays). Only a file written under the saved name makes that name
// fe.parameterFileName and clears fe.changed; a run on the temporary file
// leaves both as they were, so the next run asks again.
// A name typed (or kept with Enter) that is a data file the set names, an
// input or an output of the run, is refused below the prompt ("That is a
// data file of this run: enter another name") and asked again.
// Returns true when the file was written. A file that cannot be written is
// reported in the status window ("Unable to write parameter file ", the
// name, ": " and the reason) for up to 2.5 s, and false is returned: no
// processor may start on it, and the flag and the name stay as they were.
bool SaveParameterFile(SlotNames& slotNames, std::string& runFileName, bool& temporary);

}  // namespace frontend
