// Numbers read from a column data file as a stream: each read skips blanks,
// tabs and line ends before its number, so a line with too few numbers takes
// the missing ones from the lines after it; NextLine drops the rest of the
// current line (Pascal's ReadLn). Lines are taken whole (data_lines.h): what
// follows a ":" on a line is a comment, a byte-order mark at the start of
// the file is passed over, and a line too long to take stops the stream. The
// stream counts the file's lines, so that a token that is no number, or a
// line too long, can be reported with its line number.
#pragma once

#include <string>
#include <string_view>

#include "analysis/data_lines.h"
#include "platform/dosfs.h"

namespace analysis {

struct SampleStream {
  DataLines lines;
  std::string line;      // the data part of the line being read
  size_t pos = 0;        // next character of line
  bool haveLine = false; // line holds the current line
  long lineNumber = 0;   // 1-based number of the last line taken from the file
  std::string badToken;  // the token of the last kNotNumber
  std::string_view token;  // the last token read, until the next read
};

enum class ReadResult { kNumber, kNotNumber, kEnd, kTooLong };

// Starts a stream on an open file, at its current position (lines already
// read from it are counted by linesBefore).
void StartStream(SampleStream& s, dos::TextFile& file, long linesBefore);
// Reads the next number (the numeric entry's conversion). kEnd when the file
// ends before a number; kNotNumber with s.badToken for a token that does not
// convert (the token is consumed); kTooLong for a line longer than
// kMaxDataLineLength (s.lineNumber names it; the stream ends there).
ReadResult NextNumber(SampleStream& s, long double& value);
// Drops the rest of the current line, or the next whole line when the last
// read ended a line.
void NextLine(SampleStream& s);
// True when nothing is left to read after the current line.
bool StreamAtEnd(SampleStream& s);

}  // namespace analysis
