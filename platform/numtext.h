// Text to number and number to text, with the rules the programs rely on.
#pragma once

#include <string>
#include <string_view>

namespace num {

// The decimal conversion (the numeric entry's and the data files' rule):
// leading blanks skipped; an optional "+" or "-"; digits; optionally "." and
// digits; optionally "E" or "e", an optional sign and digits. At least one
// character must follow the sign; a lone "." and forms like ".5" or "5." are
// accepted. An empty text, an exponent outside -4998..4998, a result beyond
// the range of long double, or anything left over makes it fail. On failure
// value := 0 and the result is false.
bool DecimalToReal(std::string_view text, long double& value);
bool DecimalToReal(std::string_view text, double& value);

// The whole-number conversion of headers and counts: leading blanks and an
// optional sign, then at least one digit and nothing after; the value must fit
// in 16 bits signed when narrow is true (32 bits otherwise). On failure value
// is left unchanged and the result is false.
bool TextToWhole(std::string_view text, long& value, bool narrow = true);

// A whole number in decimal, right-aligned in width columns (no padding when
// width is 0 or the text is longer).
std::string IntText(long value, int width = 0);

// The file number format: sign character (blank or "-"), one digit, ".", 17
// digits, "E", the exponent's sign and four exponent digits (26 characters),
// right-aligned in 28 columns; rounded to 18 significant digits.
// 1.5 -> "   1.50000000000000000E+0000".
std::string FileNumber(long double value);

// The scientific form with a given count of significant digits: sign character
// (blank or "-"), d.ddd...E+XXXX, right-aligned in width columns. FileNumber is
// Scientific(value, 28, 18).
std::string Scientific(long double value, int width, int digits);

// The screen fixed format: "-" for a negative value, the integer digits (at
// least one), ".", decimals digits, rounded; right-aligned in width columns; a
// longer text is written whole. A magnitude of 1e36 or more is written in the
// scientific form with 18 significant digits instead (width 28 form, padded to
// width). Non-finite values give "NaN", "+Inf" or "-Inf" right-aligned.
std::string Fixed(long double value, int width, int decimals);

}  // namespace num
