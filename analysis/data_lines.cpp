/*
 * Reads a data file line by line and splits lines into tokens, keeping the line number that
 * messages quote. StartLines must come first, as it binds the open file, which the caller still
 * owns and closes.
 */
#include "analysis/data_lines.h"

namespace analysis {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void StartLines(DataLines& d, dos::TextFile& file, long linesBefore) {
  d.file = &file;
  d.lineNumber = linesBefore;
}

LineRead NextDataLine(DataLines& d, std::string& line) {
  line.clear();
  if (dos::Eof(*d.file)) return LineRead::kEnd;
  bool lost = false;
  line = dos::ReadLine(*d.file, kMaxDataLineLength, 0, lost);
  ++d.lineNumber;
  // The mark is looked for only when the count shows the file's first line, so linesBefore must be
  // right when reading starts further on.
  if (d.lineNumber == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
  return lost ? LineRead::kTooLong : LineRead::kLine;
}

void SkipDataLines(DataLines& d, long count) {
  for (long i = 0; i < count && !dos::Eof(*d.file); ++i) {
    dos::SkipLine(*d.file);
    ++d.lineNumber;
  }
}

bool LinesAtEnd(DataLines& d) { return dos::Eof(*d.file); }

// Without a colon, find gives npos and substr returns the whole line.
std::string_view DataPart(std::string_view line) { return line.substr(0, line.find(':')); }

// The result is a view into text, which must outlive it.
std::string_view NextToken(std::string_view text, size_t& pos) {
  while (pos < text.size() && IsSeparator(text[pos])) ++pos;
  const size_t start = pos;
  while (pos < text.size() && !IsSeparator(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

std::string TooLongText(long lineNumber, std::string_view fileName) {
  return "Line " + std::to_string(lineNumber) + " of " + std::string(fileName.substr(0, 30)) +
         " is longer than " + std::to_string(kMaxDataLineLength) + " characters";
}

}  // namespace analysis
