// Text to number: the decimal conversion of the numeric entry and the data
// files, and the whole-number conversion of headers and counts.
//
// The decimal syntax is checked here, character by character; the value is
// then computed by the C library on a rebuilt text of the form
// "[-]digitsE[-]exponent" (no decimal point, so the host's locale cannot
// change the result), which glibc rounds correctly to the target type.
#include "platform/numtext.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace num {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the syntax and rebuilds the number as "[-]digitsE[-]exponent".
bool NormalizeDecimal(std::string_view text, std::string& out) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i == n) return false;  // empty or blank
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
    if (i == n) return false;  // a lone sign
  }
  std::string digits;
  long long fractionDigits = 0;
  while (i < n && IsDigit(text[i])) digits += text[i++];
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      digits += text[i++];
      ++fractionDigits;
    }
  }
  long long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
    }
    if (i == n || !IsDigit(text[i])) return false;  // "1E", "1E+"
    while (i < n && IsDigit(text[i])) {
      // Saturate well past the limit so that long digit runs cannot wrap.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
    if (exponent < -4998 || exponent > 4998) return false;
  }
  if (i != n) return false;  // anything left over
  out.clear();
  if (negative) out += '-';
  out += digits.empty() ? std::string_view("0") : std::string_view(digits);  // ".", "E5": 0
  out += 'E';
  out += std::to_string(exponent - fractionDigits);
  return true;
}

}  // namespace

bool DecimalToReal(std::string_view text, long double& value) {
  std::string normal;
  value = 0.0L;
  if (!NormalizeDecimal(text, normal)) return false;
  errno = 0;
  const long double v = std::strtold(normal.c_str(), nullptr);
  if (std::isinf(v)) return false;  // beyond the range of long double
  value = v;  // an underflow gives 0 or a tiny value, which is accepted
  return true;
}

bool DecimalToReal(std::string_view text, double& value) {
  std::string normal;
  value = 0.0;
  if (!NormalizeDecimal(text, normal)) return false;
  errno = 0;
  const double v = std::strtod(normal.c_str(), nullptr);
  if (std::isinf(v)) return false;  // beyond the range of double
  value = v;
  return true;
}

bool TextToWhole(std::string_view text, long& value, bool narrow) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n || !IsDigit(text[i])) return false;
  const long long limit = narrow ? 32768 : 2147483648LL;  // magnitude of the lowest value
  long long magnitude = 0;
  while (i < n && IsDigit(text[i])) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) return false;
    ++i;
  }
  if (i != n) return false;
  if (!negative && magnitude == limit) return false;
  value = static_cast<long>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace num
