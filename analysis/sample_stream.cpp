#include "analysis/sample_stream.h"

#include "platform/numtext.h"

namespace analysis {

namespace {

// Lines longer than this are read in part; no column data line comes near.
constexpr size_t kStreamLine = 1 << 16;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void StartStream(SampleStream& s, dos::TextFile& file, long linesBefore) {
  s.file = &file;
  s.line.clear();
  s.pos = 0;
  s.haveLine = false;
  s.lineNumber = linesBefore;
  s.badToken.clear();
}

ReadResult NextNumber(SampleStream& s, long double& value) {
  for (;;) {
    if (!s.haveLine) {
      if (dos::Eof(*s.file)) return ReadResult::kEnd;
      s.line = dos::ReadLine(*s.file, kStreamLine);
      s.pos = 0;
      s.haveLine = true;
      ++s.lineNumber;
    }
    while (s.pos < s.line.size() && IsBlank(s.line[s.pos])) ++s.pos;
    if (s.pos == s.line.size()) {
      s.haveLine = false;
      continue;
    }
    const size_t start = s.pos;
    while (s.pos < s.line.size() && !IsBlank(s.line[s.pos])) ++s.pos;
    const std::string_view token(s.line.data() + start, s.pos - start);
    if (num::DecimalToReal(token, value)) return ReadResult::kNumber;
    s.badToken = std::string(token);
    return ReadResult::kNotNumber;
  }
}

void NextLine(SampleStream& s) {
  if (s.haveLine) {
    s.haveLine = false;
    return;
  }
  if (dos::Eof(*s.file)) return;
  dos::SkipLine(*s.file);
  ++s.lineNumber;
}

bool StreamAtEnd(SampleStream& s) {
  if (s.haveLine && s.pos < s.line.size()) return false;
  return dos::Eof(*s.file);
}

}  // namespace analysis
