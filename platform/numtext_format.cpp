// Number to text: whole numbers, the scientific forms (file number format and
// the table forms) and the screen fixed format. Rounding is the C library's
// exact decimal rounding of the long double value.
#include "platform/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace num {

namespace {

std::string RightAlign(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<size_t>(width))
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// The text of a NaN or an infinity.
std::string NonFinite(long double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "+Inf";
}

// The switch to the scientific form: 10^36 as the long double nearest to it
// (a value that reads as 1e36 is written in the scientific form).
constexpr long double kFixedLimit = 1e36L;

}  // namespace

std::string IntText(long value, int width) {
  return RightAlign(std::to_string(value), width);
}

std::string Scientific(long double value, int width, int digits) {
  if (!std::isfinite(value)) return RightAlign(NonFinite(value), width);
  digits = std::clamp(digits, 2, 21);
  // %Le gives d.ddde+XX with at least two exponent digits; the exponent is
  // rewritten with four.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, std::fabs(value));
  std::string text(buffer);
  const size_t e = text.find('e');
  const std::string mantissa = text.substr(0, e);
  const char expSign = text[e + 1];
  const int exponent = std::atoi(text.c_str() + e + 2);
  char expText[16];
  std::snprintf(expText, sizeof expText, "%04d", exponent);
  std::string out;
  out += value < 0 ? '-' : ' ';
  out += mantissa;
  out += 'E';
  out += expSign;
  out += expText;
  return RightAlign(out, width);
}

std::string ScientificOfWidth(long double value, int width) {
  width = std::max(width, 10);
  return Scientific(value, width, std::min(width - 8, 18));
}

std::string FileNumber(long double value) { return Scientific(value, 28, 18); }

std::string Fixed(long double value, int width, int decimals) {
  if (!std::isfinite(value)) return RightAlign(NonFinite(value), width);
  const long double magnitude = std::fabs(value);
  if (magnitude >= kFixedLimit) return Scientific(value, width, 18);
  decimals = std::clamp(decimals, 0, 60);
  char buffer[128];  // magnitude < 10^36: at most 36 integer digits
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, magnitude);
  std::string text(buffer);
  // A minus sign only when the rounded text shows a nonzero digit, so that
  // -0 and tiny negatives read as 0.000000.
  const bool shownNonzero = text.find_first_of("123456789") != std::string::npos;
  if (value < 0 && shownNonzero) text.insert(0, 1, '-');
  return RightAlign(text, width);
}

}  // namespace num
