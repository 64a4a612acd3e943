// The processors' parameter-file reader: run parameters, data-file opening and
// the value-by-value reader of a data file (both the STEADYX and the PHIQGEN
// treatment of empty lines), with the record of each data file's faults and
// the reasons given for a parameter file that cannot be used.
#include "common/limits.h"
#include "common/procinput.h"

#include <algorithm>
#include <cstdio>

#include "platform/console.h"
#include "platform/numtext.h"
#include "platform/process.h"

namespace common {

namespace {

constexpr int kFirstNameLine = 3;  // the data-file names follow the two dimension lines

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr const char* kBlanks = " \t";

// Cuts the line from its first ":" (the index part of a value line, or a
// comment) and trims the blanks and tabs at both ends.
std::string CleanLine(std::string line) {
  size_t colon = line.find(':');
  if (colon != std::string::npos) line.erase(colon);
  size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  size_t last = line.find_last_not_of(kBlanks);
  return line.substr(first, last - first + 1);
}

// Takes the first token off the pending text, up to a blank or tab; the
// blanks and tabs that follow it go too.
std::string TakeToken(std::string& pending) {
  auto blank = std::find_if(pending.begin(), pending.end(), IsBlank);
  std::string token(pending.begin(), blank);
  size_t next = pending.find_first_not_of(kBlanks, token.size());
  pending = next == std::string::npos ? std::string() : pending.substr(next);
  return token;
}

// A file refused over a long line is read no further.
bool AtEnd(DataCursor& c) { return c.file.f == nullptr || c.longLine != 0 || dos::Eof(c.file); }

// Keeps a fault of the cursor: the first one in full, the others counted.
void NoteFault(DataCursor& c, ReadFaultKind kind, const std::string& token = {}) {
  if (c.first.kind == ReadFaultKind::kNone) {
    c.first = ReadFault{kind, c.line, token};
  } else {
    ++c.moreFaults;
  }
}

// The next line of a data file, whole. A line beyond the limit gives nothing
// and is kept as the file's refusal.
std::string NextLine(DataCursor& c) {
  std::string line;
  ++c.line;
  if (!ReadDataLine(c.file, line)) {
    c.longLine = c.line;
    return {};
  }
  return line;
}

// The value of the end of a data file: 0. The first missing value of a file
// is its fault; the others only add to the count of missing values. After a
// refused line nothing is counted: the file is refused as a whole.
double MissingValue(DataCursor& c) {
  if (c.longLine != 0) return 0;
  if (c.missing++ == 0) NoteFault(c, ReadFaultKind::kEndedEarly);
  return 0;
}

// Ends the program over a fault of the parameter file with words of ours in
// the run-time error line: "Runtime error 106: C:\DIR\RUN.PRM, line 1: ...".
[[noreturn]] void ParameterFault(int code, const std::string& file, int line,
                                 const std::string& what) {
  con::RestoreTerminal();  // the line is seen on the shell's screen
  std::string text = "Runtime error " + std::to_string(code) + ": " + dos::FullPath(file) +
                     ", line " + std::to_string(line) + ": " + what + "\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  con::EndProgram(code);
}

// Reads one whole number that starts a parameter-file line; the rest of the
// line is dropped. No integer: the run-time error report (106). A dimension
// outside 1..20 ends the program with the same number and says so: every
// matrix has room for 20 x 20, and a larger or non-positive size would run
// the reading loops past it.
int ReadDimension(dos::TextFile& f, const std::string& name, int line) {
  long value = 0;
  if (dos::ReadInteger(f, value) != dos::kOk) dos::RunError(dos::kInvalidNumber, name);
  if (value < 1 || value > kMaxDimension)
    ParameterFault(dos::kInvalidNumber, name, line,
                   "the dimension " + std::to_string(value) + " is outside 1 to " +
                       std::to_string(kMaxDimension));
  dos::SkipLine(f);
  return static_cast<int>(value);
}

bool NoName(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void ReadRunParameters(RunParameters& run, int count) {
  std::string name = proc::Arg(1);
  run.parameterFile = name;
  dos::TextFile f;
  if (dos::OpenRead(f, name) != dos::kOk) con::EndProgram(0);  // silently, exit 0
  run.n = ReadDimension(f, name, 1);
  run.second = ReadDimension(f, name, 2);
  run.names.assign(static_cast<size_t>(std::max(count, 0)), std::string());
  run.present = 0;
  int line = kFirstNameLine;
  for (std::string& dataName : run.names) {
    if (!dos::Eof(f)) ++run.present;
    bool cut = false;
    std::string text = dos::ReadLine(f, kMaxLineLength, '\0', cut);
    // A cut name would open another file than the one named.
    if (cut)
      ParameterFault(dos::kPathNotFound, name, line,
                     "the file name is longer than " + std::to_string(kMaxLineLength - 2) +
                         " characters");
    // The entry-mode prefix ("F ", "E ", "C " or two blanks) is not looked at.
    dataName = text.size() > 2 ? text.substr(2) : std::string();
    ++line;
  }
  dos::Close(f);
}

std::vector<std::string> RunFiles(const RunParameters& run) {
  std::vector<std::string> files{run.parameterFile};
  files.insert(files.end(), run.names.begin(), run.names.end());
  return files;
}

void OpenDataFiles(const std::vector<std::string>& names, std::vector<DataCursor>& cursors) {
  // A cursor owns an open file and cannot move, so the vector is built anew
  // at its final size and moved in as a whole.
  cursors = std::vector<DataCursor>(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    dos::CheckIo(dos::OpenRead(cursors[k].file, names[k]), names[k]);
    dos::SkipLine(cursors[k].file);  // the header, which the processors never parse
    cursors[k].line = 1;
    cursors[k].pending.clear();
  }
}

void OpenRunDataFiles(const RunParameters& run, std::vector<DataCursor>& cursors) {
  for (size_t k = 0; k < run.names.size(); ++k) {
    if (!NoName(run.names[k])) continue;
    // Without a name the open would say "file not found" and name nothing.
    const int line = kFirstNameLine + static_cast<int>(k);
    if (k >= run.present)
      ParameterFault(dos::kFileNotFound, run.parameterFile, line,
                     "missing; it should name data file " + std::to_string(k + 1));
    ParameterFault(dos::kFileNotFound, run.parameterFile, line, "names no data file");
  }
  OpenDataFiles(run.names, cursors);
}

bool ReadDataLine(dos::TextFile& f, std::string& line) {
  bool lost = false;
  line = dos::ReadLine(f, kMaxDataLineLength, '\0', lost);
  return !lost;
}

HeaderNumber ReadHeaderNumber(std::string_view text, long& value) {
  if (num::TextToWhole(text, value, true)) return HeaderNumber::kWhole;
  // The same form with more digits than a size can have.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return HeaderNumber::kNone;
  std::string_view digits = text.substr(first);
  if (digits.front() == '+') digits.remove_prefix(1);
  const bool allDigits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  return allDigits ? HeaderNumber::kTooLarge : HeaderNumber::kNone;
}

void NoteCutEnd(DataCursor& cursor, long kept) {
  // A fault of the cut line itself (a value cut to "-") belongs to the
  // vector left out: the cut takes its place.
  if (cursor.first.kind != ReadFaultKind::kNone && cursor.first.line == cursor.line)
    cursor.first.kind = ReadFaultKind::kNone;
  NoteFault(cursor, ReadFaultKind::kLastMatrixCut);
  if (cursor.first.kind == ReadFaultKind::kLastMatrixCut && cursor.moreFaults == 0) cursor.first.kept = kept;
}

std::string LongLineWords(int line) {
  return "line " + std::to_string(line) + " is longer than " + std::to_string(kMaxDataLineLength) +
         " characters";
}

void RefuseLongLines(const std::vector<DataCursor>& cursors) {
  for (const DataCursor& c : cursors) {
    if (c.longLine == 0) continue;
    con::RestoreTerminal();  // the line is seen on the shell's screen
    const std::string text = "Runtime error " + std::to_string(dos::kInvalidNumber) + ": " +
                             dos::FullPath(c.file.name) + ", " + LongLineWords(c.longLine) + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    con::EndProgram(dos::kInvalidNumber);
  }
}

double NextDataValue(DataCursor& cursor, ReaderForm form) {
  if (form == ReaderForm::kSteady) {
    // Empty lines (and lines that are only an index part or a comment) are skipped.
    while (cursor.pending.empty() && !AtEnd(cursor)) cursor.pending = CleanLine(NextLine(cursor));
    if (cursor.pending.empty()) return MissingValue(cursor);
  } else if (cursor.pending.empty()) {
    if (AtEnd(cursor)) return MissingValue(cursor);
    // One line at most per call; a line that comes out empty is one value 0.
    std::string line = CleanLine(NextLine(cursor));
    if (!line.empty() && line.back() == ';') line.pop_back();
    cursor.pending = std::move(line);
  }
  std::string token = TakeToken(cursor.pending);
  if (form == ReaderForm::kPhiqgen) {
    size_t last = cursor.pending.find_last_not_of(kBlanks);
    cursor.pending.erase(last == std::string::npos ? 0 : last + 1);
  }
  double value = 0;
  if (!num::DecimalToReal(token, value)) {
    value = 0;
    if (!token.empty()) NoteFault(cursor, ReadFaultKind::kNotANumber, token);
  }
  return value;
}

bool MoreDataValues(DataCursor& cursor) {
  while (cursor.pending.empty() && !AtEnd(cursor))
    cursor.pending = CleanLine(NextLine(cursor));
  return !cursor.pending.empty();
}

void ReadFullMatrix(DataCursor& c, ReaderForm form, int rows, int cols, Matrix20& m) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      double v = NextDataValue(c, form);
      if (i <= kMaxDimension && j <= kMaxDimension) m(i, j) = v;
    }
}

void ReadSymmetricMatrix(DataCursor& c, ReaderForm form, int k, Matrix20& m) {
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= i; ++j) {
      double v = NextDataValue(c, form);
      if (i <= kMaxDimension) m(j, i) = v;
    }
}

}  // namespace common
