// Complex arithmetic on the Complex pair of doubles of the STEADYX work types.
// Each operation is a plain function of its operands; sums of products are
// formed in extended precision and rounded once. They are inline: the
// eigenvector and inversion loops call them for every element.
#pragma once

#include <cmath>

#include "steady/matrix.h"

namespace steady {

// 0 + 0i
inline Complex ComplexZero() { return Complex{0.0, 0.0}; }

// sqrt(re^2 + im^2)
inline double ComplexAbs(Complex z) {
  const long double re = z.re;
  const long double im = z.im;
  return static_cast<double>(std::sqrt(re * re + im * im));
}

// a + b
inline Complex ComplexAdd(Complex a, Complex b) { return Complex{a.re + b.re, a.im + b.im}; }

// -z
inline Complex ComplexNegate(Complex z) { return Complex{-z.re, -z.im}; }

// a * b
inline Complex ComplexMultiply(Complex a, Complex b) {
  const long double re = static_cast<long double>(a.re) * b.re - static_cast<long double>(a.im) * b.im;
  const long double im = static_cast<long double>(a.im) * b.re + static_cast<long double>(a.re) * b.im;
  return Complex{static_cast<double>(re), static_cast<double>(im)};
}

// 1 / z (d = im^2 + re^2; re/d - i*im/d)
inline Complex ComplexReciprocal(Complex z) {
  const long double d = static_cast<long double>(z.im) * z.im + static_cast<long double>(z.re) * z.re;
  return Complex{static_cast<double>(z.re / d), static_cast<double>(-z.im / d)};
}

}  // namespace steady
