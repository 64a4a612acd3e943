/*
 * Turns the lines of a data file into a run of numbers, holding one line at a time. StartStream
 * comes first; NextNumber then takes tokens from the held line and fetches another when it is used
 * up. s.token points into s.line, so it is valid only until that line is replaced.
 */
#include "analysis/sample_stream.h"

#include "platform/numtext.h"

namespace analysis {

void StartStream(SampleStream& s, dos::TextFile& file, long linesBefore) {
  StartLines(s.lines, file, linesBefore);
  s.line.clear();
  s.pos = 0;
  s.haveLine = false;
  s.lineNumber = linesBefore;
  s.badToken.clear();
  s.token = {};
}

ReadResult NextNumber(SampleStream& s, long double& value) {
  for (;;) {
    if (!s.haveLine) {
      std::string whole;
      const LineRead r = NextDataLine(s.lines, whole);
      s.lineNumber = s.lines.lineNumber;
      if (r == LineRead::kEnd) return ReadResult::kEnd;
      if (r == LineRead::kTooLong) return ReadResult::kTooLong;
      whole.resize(DataPart(whole).size());
      s.line = std::move(whole);
      s.pos = 0;
      s.haveLine = true;
    }
    const std::string_view token = NextToken(s.line, s.pos);
    if (token.empty()) {
      s.haveLine = false;
      continue;
    }
    s.token = token;
    if (num::DecimalToReal(token, value)) return ReadResult::kNumber;
    s.badToken = std::string(token);
    return ReadResult::kNotNumber;
  }
}

void NextLine(SampleStream& s) {
  // A line whose last number was just read is still held, so this only lets go of it and takes
  // nothing more from the file.
  if (s.haveLine) {
    s.haveLine = false;
    return;
  }
  SkipDataLines(s.lines, 1);
  s.lineNumber = s.lines.lineNumber;
}

bool StreamAtEnd(SampleStream& s) {
  if (s.haveLine && s.pos < s.line.size()) return false;
  return LinesAtEnd(s.lines);
}

}  // namespace analysis
