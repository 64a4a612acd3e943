// The processors' parameter-file reader: the dimensions and data-file names of
// a run, the opening of the data files, and the numbers of a matrix taken from
// a data file one value at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/dosfs.h"

namespace common {

struct RunParameters {
  int n = 0;       // state dimension (line 1)
  int second = 0;  // line 2: measurements (STEADYX) or noise inputs (PHIQGEN)
  std::vector<std::string> names;  // data-file names, in the file's order
};

// One open data file and the unread rest of its current line.
struct DataCursor {
  dos::TextFile file;
  std::string pending;
};

// How empty lines inside the values count.
enum class ReaderForm {
  kSteady,   // empty lines are skipped
  kPhiqgen,  // each empty line gives one value 0; one trailing ";" is removed
};

// Reads the parameter file named by the first command-line argument: n, the
// second dimension and count data-file names. A file that does not open ends
// the program at once with exit code 0; a line 1 or 2 without an integer ends
// it with the run-time error report (106).
void ReadRunParameters(RunParameters& run, int count);

// Opens each named data file (run-time error report when one does not open)
// and reads past its header line. cursors gets one entry per name.
void OpenDataFiles(const std::vector<std::string>& names, std::vector<DataCursor>& cursors);

// The next number of a data file (0 for a token that does not convert and at
// the end of the file).
double NextDataValue(DataCursor& cursor, ReaderForm form);

// Reading orders, 1-based matrices of room 21 x 21 (index 0 unused).
struct Matrix20 {
  double a[21][21] = {};
  double& operator()(int i, int j) { return a[i][j]; }
  double operator()(int i, int j) const { return a[i][j]; }
};
// Full matrix: for i = 1..rows, j = 1..cols, element [i, j].
void ReadFullMatrix(DataCursor& c, ReaderForm form, int rows, int cols, Matrix20& m);
// Symmetric matrix of size k: for i = 1..k, j = 1..i one value, stored in the
// upper position [j, i] (the triangle the programs read through
// SymmetricElement).
void ReadSymmetricMatrix(DataCursor& c, ReaderForm form, int k, Matrix20& m);

}  // namespace common
