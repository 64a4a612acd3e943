// COVRUN's input: the parameter file (its mode type on line 1, n on line 1,
// m and for the Schmidt types r on line 2, then one line per menu position
// with its entry-mode prefix "F ", "E ", "C " or two blanks and a data-file
// name), the data files of the mode's inputs, and the questions asked before
// the run (the number of steps, the random seed).
#pragma once

#include <string>

namespace covrun {

// Reads the parameter file named on the command line into cv: mode type,
// dimensions, names by slot and entry modes, and opens the named input data
// files. Before anything is drawn: a parameter file that does not open ends
// the program with exit code 0, nothing shown; one whose line 1 names no
// mode type 0-7, or whose r is outside 1..n for a Schmidt type, ends it with a
// line on standard error and exit code 106; a data file that does not open,
// the run-time error report.
void ReadCovrunParameters();

// Reads every named input's matrices (sources of cv). False with a message
// naming the file in fault when a file cannot serve (too few values, an
// incomplete matrix at the end, an event step that goes backwards), or when
// a z file holds no complete vector.
bool ReadModelSources(std::string& fault);

// The questions: "NUMBER OF STEPS ? " (1 to 100,000, an answer required) in
// the types whose N is not the number of measurement vectors, and for
// RDMPROCGEN "RANDOM SEED ? " (empty for 1). The smoothing types refuse an N
// whose histories would pass their memory bound, naming the largest N; a z
// file that needs more steps than a run may have is refused, not cut short.
// False when the run cannot start (message in fault).
bool AskRunLength(std::string& fault);

}  // namespace covrun
