/*
 * Complex arithmetic in which each function depends only on operands passed by value. Squares and
 * products are summed in long double and narrowed to double once, at the end.
 */
#include "steady/complex_ops.h"

#include <cmath>

namespace steady {

Complex ComplexZero() { return Complex{0.0, 0.0}; }

double ComplexAbs(Complex z) {
  const long double re = z.re;
  const long double im = z.im;
  return static_cast<double>(std::sqrt(re * re + im * im));
}

Complex ComplexConjugate(Complex z) { return Complex{z.re, -z.im}; }

Complex ComplexAdd(Complex a, Complex b) { return Complex{a.re + b.re, a.im + b.im}; }

Complex ComplexNegate(Complex z) { return Complex{-z.re, -z.im}; }

// (1 + 2i)(3 + 4i) gives re = 3 - 8 = -5 and im = 6 + 4 = 10.
Complex ComplexMultiply(Complex a, Complex b) {
  const long double re = static_cast<long double>(a.re) * b.re - static_cast<long double>(a.im) * b.im;
  const long double im = static_cast<long double>(a.im) * b.re + static_cast<long double>(a.re) * b.im;
  return Complex{static_cast<double>(re), static_cast<double>(im)};
}

// z must not be 0, as d divides both parts; 3 + 4i has d = 25 and gives 0.12 - 0.16i.
Complex ComplexReciprocal(Complex z) {
  const long double d = static_cast<long double>(z.im) * z.im + static_cast<long double>(z.re) * z.re;
  return Complex{static_cast<double>(z.re / d), static_cast<double>(-z.im / d)};
}

}  // namespace steady
