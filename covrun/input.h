// COVRUN's input: the parameter file (its mode type on line 1, n on line 1,
// m and for the Schmidt types r on line 2, then one line per menu position
// with its entry-mode prefix "F ", "E ", "C " or two blanks and a file
// name), the data files of the mode's inputs with their header lines, and the
// questions asked before the run (the number of steps, the random seed).
//
// Calling order: ReadCovrunParameters (before anything is drawn), then
// ReadFixedSources, AskRunLength and ReadStepSources, so that a sequence is
// read no further than the run's steps need.
#pragma once

#include <cstdint>
#include <string>

namespace covrun {

// Reads the parameter file named on the command line into cv: mode type,
// dimensions, names by slot and entry modes, and opens the named input data
// files and reads their header lines. Before anything is drawn: a parameter
// file that does not open ends the program with exit code 0, nothing shown;
// one whose line 1 names no mode type 0-7, or whose r is outside 1..n for a
// Schmidt type, ends it with a line on standard error and exit code 106. A
// file the run needs (each required input, and RDMPROCGEN's measurement
// output) that the file does not name ends it with the processors' reason,
//   "Runtime error 2: C:\DIR\RUN.PRM, line 5: names no data file"
//   "Runtime error 2: C:\DIR\RUN.PRM, line 8: missing; it should name data file 6"
// and a name that does not fit the line (more than 78 characters after its
// prefix) with
//   "Runtime error 3: C:\DIR\RUN.PRM, line 7: the file name is longer than 78 characters";
// a data file that does not open, the run-time error report.
void ReadCovrunParameters();

// Checks the header line of every input against the run's shape of its
// slot (the "[rows:columns]" size, or "[rows]" for the vectors z and x0),
// then reads the inputs given as one constant matrix and, in the Monte Carlo
// types, a measurement file read by sequence or events (whose vectors set
// N). False with a message naming the file in fault when a file cannot serve
// (a size that is not the run's, too few values, an incomplete matrix at the
// end, an event step that goes backwards).
bool ReadFixedSources(std::string& fault);

// The questions: "NUMBER OF STEPS ? " (1 to the largest N whose matrices fit
// the run's memory, at most 100,000, an answer required) in the types whose
// N is not the number of measurement vectors, and for RDMPROCGEN "RANDOM
// SEED ? " (a whole number of 0 to 2^64 - 1, read as such; empty for 1). A
// measurement file that needs more steps than a run may have is refused, not
// cut short. False when the run cannot start (message in fault).
bool AskRunLength(std::string& fault);

// Reads the inputs given as sequences or by events, up to the run's steps.
// False with a message naming the file, as ReadFixedSources.
bool ReadStepSources(std::string& fault);

// In the batch form (cv.batch.active) the questions take their answers from
// it: an N where none is asked, none where one is, an N outside the range
// and a seed where none is drawn are refused (false, the reason in fault).

// The questions of the current window. A whole number at a prompt, asked
// again until it lies in low..high (an empty answer keeps value when not
// required); a seed, a whole number of 0 to 2^64 - 1 read as such (an empty
// answer gives 1); a file name on the next line (trailing blanks dropped,
// empty for Enter alone).
long AskWhole(const std::string& prompt, bool required, long value, long low, long high,
              const std::string& refusal);
uint64_t AskSeed(const std::string& prompt);
std::string AskFileName(const std::string& prompt);
// A refusal in light red under the question, shown for a while.
void ShowRefusal(const std::string& refusal);

// A seed's text: a whole number of 0 to 2^64 - 1 and nothing else.
bool ReadSeed(const std::string& text, uint64_t& seed);

}  // namespace covrun
