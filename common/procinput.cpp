// The processors' parameter-file reader: run parameters, data-file opening and
// the value-by-value reader of a data file (both the STEADYX and the PHIQGEN
// treatment of empty lines).
#include "common/procinput.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/numtext.h"
#include "platform/process.h"

namespace common {

namespace {

constexpr size_t kLineMax = 80;  // a data-file line is seen up to 80 characters

// Cuts the line from its first ":" (the index part of a value line, or a
// comment) and trims the blanks at both ends.
std::string CleanLine(std::string line) {
  size_t colon = line.find(':');
  if (colon != std::string::npos) line.erase(colon);
  size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

// Takes the first blank-separated token off the pending text; the blanks that
// follow it go too.
std::string TakeToken(std::string& pending) {
  size_t blank = pending.find(' ');
  std::string token;
  if (blank == std::string::npos) {
    token = std::move(pending);
    pending.clear();
  } else {
    token = pending.substr(0, blank);
    size_t next = pending.find_first_not_of(' ', blank);
    pending = next == std::string::npos ? std::string() : pending.substr(next);
  }
  return token;
}

bool AtEnd(DataCursor& c) { return c.file.f == nullptr || dos::Eof(c.file); }

// Reads one whole number that starts a parameter-file line; the rest of the
// line is dropped. No integer: the run-time error report (106). A dimension
// outside 1..20 is reported the same way: every matrix has room for 20 x 20,
// and a larger or non-positive size would run the reading loops past it.
int ReadDimension(dos::TextFile& f, const std::string& name) {
  long value = 0;
  if (dos::ReadInteger(f, value) != dos::kOk) dos::RunError(dos::kInvalidNumber, name);
  if (value < 1 || value > kMatrixRoom) dos::RunError(dos::kInvalidNumber, name);
  dos::SkipLine(f);
  return static_cast<int>(value);
}

}  // namespace

void ReadRunParameters(RunParameters& run, int count) {
  std::string name = proc::Arg(1);
  dos::TextFile f;
  if (dos::OpenRead(f, name) != dos::kOk) con::EndProgram(0);  // silently, exit 0
  run.n = ReadDimension(f, name);
  run.second = ReadDimension(f, name);
  run.names.assign(static_cast<size_t>(std::max(count, 0)), std::string());
  for (std::string& dataName : run.names) {
    std::string line = dos::ReadLine(f, kLineMax);
    // The entry-mode prefix ("F ", "E ", "C " or two blanks) is not looked at.
    dataName = line.size() > 2 ? line.substr(2) : std::string();
  }
  dos::Close(f);
}

void OpenDataFiles(const std::vector<std::string>& names, std::vector<DataCursor>& cursors) {
  // A cursor owns an open file and cannot move, so the vector is built anew
  // at its final size and moved in as a whole.
  cursors = std::vector<DataCursor>(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    dos::CheckIo(dos::OpenRead(cursors[k].file, names[k]), names[k]);
    dos::SkipLine(cursors[k].file);  // the header, which the processors never parse
    cursors[k].pending.clear();
  }
}

double NextDataValue(DataCursor& cursor, ReaderForm form) {
  if (form == ReaderForm::kSteady) {
    // Empty lines (and lines that are only an index part or a comment) are skipped.
    while (cursor.pending.empty() && !AtEnd(cursor))
      cursor.pending = CleanLine(dos::ReadLine(cursor.file, kLineMax));
  } else if (cursor.pending.empty() && !AtEnd(cursor)) {
    // One line at most per call; a line that comes out empty is one value 0.
    std::string line = CleanLine(dos::ReadLine(cursor.file, kLineMax));
    if (!line.empty() && line.back() == ';') line.pop_back();
    cursor.pending = std::move(line);
  }
  std::string token = TakeToken(cursor.pending);
  if (form == ReaderForm::kPhiqgen) {
    size_t last = cursor.pending.find_last_not_of(' ');
    cursor.pending.erase(last == std::string::npos ? 0 : last + 1);
  }
  double value = 0;
  if (!num::DecimalToReal(token, value)) value = 0;
  return value;
}

bool MoreDataValues(DataCursor& cursor) {
  while (cursor.pending.empty() && !AtEnd(cursor))
    cursor.pending = CleanLine(dos::ReadLine(cursor.file, kLineMax));
  return !cursor.pending.empty();
}

void ReadFullMatrix(DataCursor& c, ReaderForm form, int rows, int cols, Matrix20& m) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      double v = NextDataValue(c, form);
      if (i <= kMatrixRoom && j <= kMatrixRoom) m(i, j) = v;
    }
}

void ReadSymmetricMatrix(DataCursor& c, ReaderForm form, int k, Matrix20& m) {
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= i; ++j) {
      double v = NextDataValue(c, form);
      if (i <= kMatrixRoom) m(j, i) = v;
    }
}

}  // namespace common
