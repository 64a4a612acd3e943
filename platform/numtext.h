// Text to number and number to text, with the rules the programs rely on.
// Number to text rounds the exact binary value to the digits shown (a value
// exactly halfway, such as 0.25 to one decimal, goes to the even digit).
//
// Threads: any thread (no state): the workers of the transform and the
// ensemble format and round numbers too.
#pragma once

#include <string>
#include <string_view>

namespace num {

// The decimal conversion (the numeric entry's and the data files' rule):
// leading spaces skipped; an optional "+" or "-"; digits; optionally "." and
// digits; optionally "E" or "e", an optional sign and at least one digit. At
// least one character must follow the sign; the missing digits of the number
// count as 0, so a lone ".", ".5", "5." and even "E5" are accepted. An empty
// or blank text, a lone sign, an exponent without digits ("1E"), an exponent
// outside -4998..4998, a result beyond the range of the target type (long
// double, or double for the double form), or anything left over (a trailing
// blank included) makes it fail. A result too small for the type becomes 0 or
// its nearest tiny value and is accepted. The value is correctly rounded to
// the target type. On failure value := 0 and the result is false.
bool DecimalToReal(std::string_view text, long double& value);
bool DecimalToReal(std::string_view text, double& value);

// The whole-number conversion of headers and counts: leading spaces and an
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

// The scientific form with a given count of significant digits (2..21; values
// outside are taken as the nearest): sign character (blank for a positive
// value or zero, "-" for a negative one), one digit, ".", digits - 1 digits,
// "E", the exponent's sign and four exponent digits, right-aligned in width
// columns (a longer text is written whole). The rounding may carry into the
// exponent (9.999... -> 1.000...E+0001). FileNumber is Scientific(value, 28,
// 18). Non-finite values give "NaN", "+Inf" or "-Inf" right-aligned.
std::string Scientific(long double value, int width, int digits);

// The table form of width w (w at least 10; smaller is taken as 10): the
// scientific form with w - 8 significant digits, at most 18. Width 17 gives
// " 1.23456789E+0000".
std::string ScientificOfWidth(long double value, int width);

// The screen fixed format: "-" for a negative value, the integer digits (at
// least one), ".", decimals digits, rounded; right-aligned in width columns; a
// longer text is written whole. The minus sign is left out when the rounded
// text shows no nonzero digit (-0 and -0.0000001 with 6 decimals both give
// "0.000000"). Decimals 0 gives no "." at all; more than 60 is taken as 60. A
// magnitude of 1e36L (the long double nearest 10^36) or more is written as
// Scientific(value, width, 18) instead: the 26-character form right-aligned
// in width, whole when longer. Non-finite values give "NaN", "+Inf" or "-Inf"
// right-aligned.
std::string Fixed(long double value, int width, int decimals);

}  // namespace num
