// The graphing function's number reader (graph_stream.h).
#include "graphing/graph_stream.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/numtext.h"

namespace graphing {

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kEndOfFile = -1;
constexpr char kCtrlZ = 26;

constexpr int kMaxExponent = 4998;      // the numeric entry's largest exponent
constexpr int kExponentLimit = 100000;  // exponent digits beyond this saturate

// The next bytes into the buffer; false (with an empty buffer) at the end.
bool Fill(GraphStream& s) {
  s.pos = 0;
  s.len = s.end ? 0 : std::fread(s.buf.data(), 1, s.buf.size(), s.f);
  if (s.len == 0) s.end = true;
  return !s.end;
}

// A Ctrl-Z at the current position ends the file there.
void EndAtCtrlZ(GraphStream& s) {
  s.end = true;
  s.len = s.pos;
}

int Peek(GraphStream& s) {
  if (s.pos == s.len && !Fill(s)) return kEndOfFile;
  const char c = s.buf[s.pos];
  if (c == kCtrlZ) {
    EndAtCtrlZ(s);
    return kEndOfFile;
  }
  return static_cast<unsigned char>(c);
}

// A ":" ends the data of a line: the rest of the line is a comment.
constexpr char kComment = ':';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool EndsToken(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == kCtrlZ || c == kComment;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numeric entry's syntax for every form that has a digit before its
// exponent, converted by std::from_chars (correctly rounded to double, and
// fast). False for the other forms ("." or "E5", which the entry takes as 0)
// and for values beyond double either way, which the caller hands to
// num::DecimalToReal.
bool FastNumber(std::string_view t, double& value) {
  size_t i = 0;
  const size_t n = t.size();
  size_t start = 0;
  if (i < n && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '+') start = 1;  // from_chars takes no plus sign
    ++i;
  }
  bool anyDigit = false;
  for (; i < n && IsDigit(t[i]); ++i) anyDigit = true;
  if (i < n && t[i] == '.')
    for (++i; i < n && IsDigit(t[i]); ++i) anyDigit = true;
  if (!anyDigit) return false;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    int expDigits = 0, exponent = 0;
    for (; i < n && IsDigit(t[i]); ++i) {
      ++expDigits;
      if (exponent < kExponentLimit) exponent = exponent * 10 + (t[i] - '0');
    }
    // An exponent beyond the numeric entry's limits is for DecimalToReal to refuse.
    if (expDigits == 0 || exponent > kMaxExponent) return false;
  }
  if (i != n) return false;
  const std::from_chars_result r = std::from_chars(t.data() + start, t.data() + n, value);
  return r.ec == std::errc() && r.ptr == t.data() + n;
}

}  // namespace

bool GraphNumber(std::string_view token, double& value) {
  if (FastNumber(token, value)) return true;
  if (num::DecimalToReal(token, value)) return true;
  long double wide = 0.0L;
  if (!num::DecimalToReal(token, wide)) return false;
  value = std::numeric_limits<double>::quiet_NaN();  // a number beyond double
  return true;
}

void StartGraphStream(GraphStream& s, std::FILE* f, long linesBefore) {
  s.f = f;
  s.buf.resize(kBufferSize);
  s.pos = s.len = 0;
  s.end = f == nullptr;
  s.line = linesBefore + 1;
  s.token.clear();
  // A byte-order mark that starts the file is no part of its first line.
  if (linesBefore == 0 && Fill(s) && std::string_view(s.buf.data(), s.len).starts_with(kByteOrderMark))
    s.pos = kByteOrderMark.size();
}

bool GraphStreamAtEnd(GraphStream& s) { return Peek(s) == kEndOfFile; }

void SkipGraphLine(GraphStream& s) {
  for (;;) {
    if (s.pos == s.len && !Fill(s)) return;
    const char c = s.buf[s.pos];
    if (c == kCtrlZ) {
      EndAtCtrlZ(s);
      return;
    }
    ++s.pos;
    if (c == '\n') break;
    if (c == '\r') {
      if (Peek(s) == '\n') ++s.pos;
      break;
    }
  }
  ++s.line;
}

GraphToken NextGraphNumber(GraphStream& s, double& value) {
  for (;;) {  // blanks, tabs and line ends before the number
    if (s.pos == s.len && !Fill(s)) return GraphToken::kEnd;
    const char c = s.buf[s.pos];
    if (c == ' ' || c == '\t') {
      ++s.pos;
    } else if (c == '\n' || c == '\r' || c == kComment) {
      SkipGraphLine(s);
    } else if (c == kCtrlZ) {
      EndAtCtrlZ(s);
      return GraphToken::kEnd;
    } else {
      break;
    }
  }
  // The token is taken from the buffer where it lies; only one that runs
  // over the buffer's end is copied together.
  s.token.clear();
  bool copied = false;
  size_t start = s.pos;
  for (;;) {
    while (s.pos < s.len && !EndsToken(s.buf[s.pos])) ++s.pos;
    if (s.pos < s.len) {
      if (s.buf[s.pos] == kCtrlZ) EndAtCtrlZ(s);
      break;
    }
    s.token.append(s.buf.data() + start, s.pos - start);
    copied = true;
    start = 0;
    if (!Fill(s)) break;
  }
  std::string_view token(s.buf.data() + start, s.pos - start);
  if (copied) {
    s.token.append(token);
    token = s.token;
  }
  return GraphNumber(token, value) ? GraphToken::kNumber : GraphToken::kNotNumber;
}

}  // namespace graphing
