// The numbers of a data file as the graphing function reads them, fast
// enough for four files of 100,000 lines: the file's bytes come through a
// large buffer; lines end with LF, CR LF or a CR alone, and a Ctrl-Z ends
// the file wherever it stands (the rules of dos::ReadLine). Numbers are
// separated by blanks, tabs and line ends, so a line with too few numbers
// takes the rest from the lines after it; a ":" ends the data of its line
// (the rest is a comment), and a UTF-8 byte-order mark at the start of the
// file is passed over. SkipGraphLine drops the rest of the current line (or,
// right after a line end, the next whole line).
//
// A token is a number when num::DecimalToReal takes it; its value is the
// nearest double (the forms with a digit are converted by std::from_chars
// once their syntax is checked here; the rest by num::DecimalToReal). A
// number beyond the range of double gives NaN.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace graphing {

struct GraphStream {
  std::FILE* f = nullptr;
  std::vector<char> buf;
  size_t pos = 0, len = 0;
  bool end = false;     // no more bytes (or a Ctrl-Z was reached)
  long line = 1;        // 1-based number in the file of the line being read
  std::string token;    // the last token read
};

enum class GraphToken { kNumber, kNotNumber, kEnd };

// Starts on an open file at its current position, which is the start of
// line linesBefore + 1 (0: the start of the file).
void StartGraphStream(GraphStream& s, std::FILE* f, long linesBefore);
// True when nothing is left to read (the file's end, or a Ctrl-Z).
bool GraphStreamAtEnd(GraphStream& s);
void SkipGraphLine(GraphStream& s);
GraphToken NextGraphNumber(GraphStream& s, double& value);

// The conversion of one token: false when it is no number.
bool GraphNumber(std::string_view token, double& value);

}  // namespace graphing
