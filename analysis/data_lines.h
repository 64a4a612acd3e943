// The lines of a column data file as every reader of ANALYX takes them (the
// scan, the file sample, the sample reader and extraction): whole lines, up
// to kMaxDataLineLength characters (a longer line is refused by number, so
// that no value is lost without a word); a UTF-8 byte-order mark at the start
// of the file is no part of its first line; the lines are counted from 1.
// Within a line, the data stand before its first ":" (the rest is a comment)
// and are separated by blanks and tabs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/limits.h"
#include "platform/dosfs.h"

namespace analysis {

// The suite's one limit of a data line (common/limits.h).
using common::kMaxDataLineLength;

struct DataLines {
  dos::TextFile* file = nullptr;
  long lineNumber = 0;  // the number of the last line taken from the file
};

enum class LineRead { kLine, kTooLong, kEnd };

// Starts on an open file at its current position, after linesBefore lines
// (0 at the start of the file).
void StartLines(DataLines& d, dos::TextFile& file, long linesBefore);
// The next line without its line end. kTooLong when it runs on beyond
// kMaxDataLineLength characters (other than blanks): line then holds its
// start, and the line is used up. kEnd (line empty) at the end of the file.
LineRead NextDataLine(DataLines& d, std::string& line);
// Drops count lines (of any length), fewer at the end of the file.
void SkipDataLines(DataLines& d, long count);
bool LinesAtEnd(DataLines& d);

// The part of a line before its first ":".
std::string_view DataPart(std::string_view line);
// Blank and tab separate values.
inline bool IsSeparator(char c) { return c == ' ' || c == '\t'; }
// The next token of text at or after pos (separators skipped), pos moved
// past it; empty when none is left.
std::string_view NextToken(std::string_view text, size_t& pos);

// The message for a line that is too long, as the lower panel shows it.
std::string TooLongText(long lineNumber, std::string_view fileName);

}  // namespace analysis
