// The processors' parameter-file reader: the dimensions and data-file names of
// a run, the opening of the data files, and the numbers of a matrix taken from
// a data file one value at a time.
//
// Calling order: ReadRunParameters, OpenRunDataFiles (both before anything is
// drawn), then one reading order per data file through its own cursor.
//
// Every line of a data file is read whole, up to kMaxDataLineLength
// characters, so a line holds as many values as fit. A token that is not a
// number and a file that ends before its matrix give the values the reading
// rules define (0), and the cursor keeps the first such fault and a count of
// the others, which ShowReadWarnings (common/readwarnings.h) reports. A line
// longer than the limit is refused: the cursor keeps its number, reads
// nothing more, and RefuseLongLines ends the processor before it computes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/limits.h"
#include "platform/dosfs.h"

namespace common {

struct RunParameters {
  std::string parameterFile;  // the name the run was started with
  int n = 0;       // state dimension (line 1)
  int second = 0;  // line 2: measurements (STEADYX) or noise inputs (PHIQGEN)
  std::vector<std::string> names;  // data-file names, in the file's order
  size_t present = 0;  // how many of them had a line in the file (the rest: none)
};

// What went wrong at one place of a data file.
enum class ReadFaultKind {
  kNone,
  kNotANumber,  // a token that does not convert; read as 0
  kEndedEarly,  // the file ended before the matrix was complete; the rest 0
  kLastMatrixCut,  // COVRUN's measurements: the file ended inside a vector,
                   // which is left out (kept: the vectors before it)
};

// The first fault met in a data file.
struct ReadFault {
  ReadFaultKind kind = ReadFaultKind::kNone;
  int line = 0;       // line of the file (the header is line 1); for kEndedEarly
                      // the last line the file has
  std::string token;  // kNotANumber: the token as it stood
  long kept = 0;      // kLastMatrixCut: the whole matrices before the cut
};

// One open data file and the unread rest of its current line (empty at the
// start), with the record of its reading faults.
struct DataCursor {
  dos::TextFile file;
  std::string pending;
  int line = 0;          // lines read so far, the header included
  ReadFault first;       // the first fault, kNone while there is none
  int moreFaults = 0;    // faults after the first (an early end counts once)
  int missing = 0;       // values read as 0 because the file had ended
  int longLine = 0;      // a line longer than kMaxDataLineLength: its number;
                         // the file is then read no further (0: none)
};

// How empty lines inside the values count.
enum class ReaderForm {
  kSteady,   // empty lines are skipped
  kPhiqgen,  // each empty line gives one value 0; one trailing ";" is removed
};

// Reads the parameter file named by the first command-line argument
// (proc::Arg(1)): n from line 1, the second dimension from line 2 (the rest of
// both lines is dropped), then count lines, each with its first two
// characters (the entry-mode prefix) removed, as the data-file names; a line
// the file does not have gives an empty name. Further lines are not read.
// A name line longer than kMaxLineLength characters (a name of more than 78)
// ends the program with exit code 3, as a path that cannot be found:
//   "Runtime error 3: C:\DIR\RUN.PRM, line 4: the file name is longer than 78 characters"
// A file that does not open ends the program at once with exit code 0
// (con::EndProgram(0)), nothing shown. A line 1 or 2 that does not start with
// an integer ends it with the run-time error report 106 naming the parameter
// file (dos::RunError). A dimension outside 1..20, which would not fit the
// matrices, ends it with exit code 106 and the line
//   "Runtime error 106: C:\DIR\RUN.PRM, line 1: the dimension 21 is outside 1 to 20"
// on standard error.
void ReadRunParameters(RunParameters& run, int count);

// The run's own files: its parameter file and every data file it names, which
// a stored result may not replace.
std::vector<std::string> RunFiles(const RunParameters& run);

// Opens each named data file in turn (the run-time error report, e.g. 2, when
// one does not open) and reads past its header line. cursors is replaced by
// one cursor per name, in the same order, each with an empty pending text and
// no faults.
void OpenDataFiles(const std::vector<std::string>& names, std::vector<DataCursor>& cursors);
// The same for the data files of a run read by ReadRunParameters: an empty
// name (or one of blanks only) ends the program with exit code 2 and a line
// that says which line of the parameter file it stands for:
//   "Runtime error 2: C:\DIR\RUN.PRM, line 5: missing; it should name data file 3"
//   "Runtime error 2: C:\DIR\RUN.PRM, line 5: names no data file"
void OpenRunDataFiles(const RunParameters& run, std::vector<DataCursor>& cursors);

// Reads a line of a data file whole (its header, or any other line that is
// not read value by value). False when it runs on past kMaxDataLineLength
// characters other than blanks: line then holds its start, and the line is
// used up.
bool ReadDataLine(dos::TextFile& f, std::string& line);

// A size of a data file's header ("[rows:cols]"): blanks, an optional sign
// and digits, nothing else. kTooLarge: digits that stand for a size beyond
// 32767, the range of a size in every program (a negative one beyond it is
// no size); value is then left as it was.
enum class HeaderNumber { kNone, kWhole, kTooLarge };
HeaderNumber ReadHeaderNumber(std::string_view text, long& value);

// Records that a file of COVRUN's measurements ended inside a vector, which
// is left out (kLastMatrixCut at the cursor's line, kept the steps before
// it): the first fault of the cursor, or one more.
void NoteCutEnd(DataCursor& cursor, long kept);

// "line 3 is longer than 65536 characters": the words for a refused line.
std::string LongLineWords(int line);

// Ends the processor when a data file held a line longer than the limit
// (DataCursor::longLine), before anything is computed from it: exit code 106
// and, for the first such file,
//   "Runtime error 106: C:\DIR\PHI.DAT, line 3 is longer than 65536 characters"
// on standard error, the terminal restored. Nothing happens otherwise.
void RefuseLongLines(const std::vector<DataCursor>& cursors);

// The next number of a data file. Each line read is taken whole and cut from
// its first ":" on, then trimmed of blanks and tabs; tokens are separated by
// blanks or tabs and converted by num::DecimalToReal. A token that does not
// convert gives 0, and so does the end of the file (a Ctrl-Z also ends it);
// both are recorded as faults of the cursor. A line longer than
// kMaxDataLineLength is kept in longLine and ends the reading: the values
// from there on are 0 and no more faults are counted.
// kSteady: empty lines are skipped. kPhiqgen: at most one line per call; one
// trailing ";" is removed, and a line that comes out empty gives one value 0
// (no fault: that is the form's rule).
double NextDataValue(DataCursor& cursor, ReaderForm form);

// True when another value follows in the data file, in the kSteady form
// (empty lines, and lines that hold only an index part, are passed over).
// Lines looked at are kept in the cursor, so the next NextDataValue takes its
// value from there, and counted and checked for their length as
// NextDataValue counts and checks them. Lets a reader of matrix sequences tell the end of a
// file from a value 0.
bool MoreDataValues(DataCursor& cursor);

// Reading orders, 1-based matrices of room kMaxDimension x kMaxDimension
// (index 0 unused). Values whose indices lie beyond that room are read and
// dropped.
struct Matrix20 {
  double a[kMaxDimension + 1][kMaxDimension + 1] = {};
  double& operator()(int i, int j) { return a[i][j]; }
  double operator()(int i, int j) const { return a[i][j]; }
};
// Full matrix: for i = 1..rows, j = 1..cols, element [i, j].
void ReadFullMatrix(DataCursor& c, ReaderForm form, int rows, int cols, Matrix20& m);
// Symmetric matrix of size k: for i = 1..k, j = 1..i one value, stored in the
// upper position [j, i] (the triangle the programs read through
// SymmetricElement); the lower triangle is left as it was. A file of a
// symmetric matrix lists its lower triangle by rows: k(k+1)/2 values.
void ReadSymmetricMatrix(DataCursor& c, ReaderForm form, int k, Matrix20& m);

}  // namespace common
