// Rounding to the 6-byte real: 40 significant bits, round to nearest with ties
// to even, done by hand on the scaled mantissa so that the result does not
// depend on the floating-point rounding mode.
#include "platform/real48.h"

#include <cmath>

namespace num {

namespace {

// |v| rounded to 40 significant bits with an unbounded exponent. v finite and
// nonzero.
long double RoundMantissa40(long double magnitude) {
  int e = 0;
  const long double m = std::frexp(magnitude, &e);  // m in [0.5, 1)
  const long double scaled = std::ldexp(m, 40);     // in [2^39, 2^40), exact
  long double whole = std::floor(scaled);
  const long double rest = scaled - whole;          // exact
  if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) whole += 1.0L;
  return std::ldexp(whole, e - 40);
}

}  // namespace

double RoundToReal48(long double v) {
  if (std::isnan(v)) return static_cast<double>(v);
  if (v == 0.0L) return 0.0;
  const bool negative = v < 0.0L;
  if (std::isinf(v)) return negative ? -kReal48Max : kReal48Max;
  const long double r = RoundMantissa40(std::fabs(v));
  if (r < static_cast<long double>(kReal48Min)) return 0.0;
  if (r > static_cast<long double>(kReal48Max)) return negative ? -kReal48Max : kReal48Max;
  const double d = static_cast<double>(r);  // exact: 40 bits, exponent in range
  return negative ? -d : d;
}

bool Real48Overflows(long double v) {
  if (std::isnan(v)) return false;
  if (std::isinf(v)) return true;
  if (v == 0.0L) return false;
  return RoundMantissa40(std::fabs(v)) > static_cast<long double>(kReal48Max);
}

}  // namespace num
