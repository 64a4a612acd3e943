// The ensemble history: two header lines and a line of column names (each
// beginning with a word, so ANALYX's scan takes them as headers), then one
// line per step: the step k, for each state i in turn its mean error, its
// sample sigma and its filter sigma, then the mean NEES and its lower and
// upper 95 % bound (1 + 3n + 3 fields, every field apart by blanks).
//
//   MONTE CARLO PROCESSING (FILTERING): ensemble of 1000 runs, seeds 1 to 1000, truth the run's own model; ...
//   ensemble runs 1000 seeds 1 1000 steps 100 states 2 estimated 2 dof 2 truth OWN form table
//     step       mean(1)      sample(1)      filter(1) ...           nees          lower          upper
//        0 ...
//
// Line 2 gives what the file is: the runs, the seed ranges they came from
// (pairs of first and last seed), the steps, the states, those the NEES
// counts, the truth (OWN or the truth parameter file) and the number form:
// "table", the 17-column form of ANALYX's tables (9 digits), or "partial",
// the 28-column file number form (18 digits), whose files combine exactly:
// means, sample sigmas and mean NEES of several seed ranges run apart give
// those of all their runs, up to the rounding of the last digits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "covrun/ensemble.h"
#include "covrun/history.h"

namespace covrun {

struct EnsembleFileHeader {
  std::string title;  // the mode type's title
  std::string truth;  // "OWN" or the truth parameter file's name
  std::vector<std::pair<uint64_t, uint64_t>> seeds;  // first and last seed of each range, ascending
  long runs = 0, steps = 0;
  int n = 0, estimated = 0;
  // The degrees of freedom of the NEES bounds, the fewest and the most over
  // the steps (fewer than the states estimated where a variance is 0); -1
  // when not known (a file written without them).
  int dofFewest = -1, dofMost = -1;
  bool partial = false;
};

// The word of line 2 for the run's own model as the truth.
inline constexpr const char* kOwnTruth = "OWN";

std::vector<std::string> EnsembleHeaderLines(const EnsembleFileHeader& header);
std::string EnsembleLine(long k, const EnsembleResult& result, bool partial);

// Writes the header lines, with the degrees of freedom of the result's
// steps, and every step of the result.
void WriteEnsembleHistory(History& h, const EnsembleFileHeader& header, const EnsembleResult& result);

// Reads an ensemble history of either form (with the degrees of freedom of
// each step found from its bounds); false with the reason naming the file
// and the line. openError is the DOS error of a file that does not open, 0
// otherwise.
bool ReadEnsembleHistory(const std::string& name, EnsembleFileHeader& header, EnsembleResult& result,
                         std::string& fault, int& openError);

// The ensemble of all runs of parts run apart over seed ranges that do not
// overlap (the order of the parts does not matter): false with the reason
// when they are not parts of one ensemble (another model, truth, steps or
// states, a table form file, ranges that overlap).
bool CombineEnsembles(const std::vector<std::string>& names, const std::vector<EnsembleFileHeader>& headers,
                      const std::vector<EnsembleResult>& parts, EnsembleFileHeader& header, EnsembleResult& result,
                      std::string& fault);

}  // namespace covrun
