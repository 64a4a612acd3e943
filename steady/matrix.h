// The work types of STEADYX's numerical routines: 1-based real and complex
// matrices with room for common::kMaxDoubledOrder squared (the 2n x 2n
// eigenvalue steps for n up to common::kMaxDimension),
// complex numbers as a pair of doubles, root lists and polynomial
// coefficients. Index 0 of every array is unused except for the polynomial,
// whose coefficients run a[0] ... a[N] (a[0]*x^N + ... + a[N]).
#pragma once

#include "common/limits.h"
#include "common/procinput.h"

namespace steady {

struct Matrix {
  double a[common::kMaxDoubledOrder + 1][common::kMaxDoubledOrder + 1] = {};
  double& operator()(int i, int j) { return a[i][j]; }
  double operator()(int i, int j) const { return a[i][j]; }
};

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

struct ComplexMatrix {
  Complex a[common::kMaxDoubledOrder + 1][common::kMaxDoubledOrder + 1] = {};
  Complex& operator()(int i, int j) { return a[i][j]; }
  const Complex& operator()(int i, int j) const { return a[i][j]; }
};

// Root list root[1..N], also used as a complex vector x[1..N].
struct ComplexList {
  Complex a[common::kMaxDoubledOrder + 1] = {};
  Complex& operator[](int i) { return a[i]; }
  const Complex& operator[](int i) const { return a[i]; }
};

// Coefficients a[0..N] of a[0]*x^N + a[1]*x^(N-1) + ... + a[N].
struct Polynomial {
  double a[common::kMaxDoubledOrder + 1] = {};
  double& operator[](int i) { return a[i]; }
  double operator[](int i) const { return a[i]; }
};

// Copies a matrix as the data-file reader fills it (room 20 x 20, same
// 1-based layout, triangle storage kept as it is) into a work matrix.
inline void CopyMatrix(const common::Matrix20& source, Matrix& target) {
  for (int i = 1; i <= common::kMaxDimension; ++i)
    for (int j = 1; j <= common::kMaxDimension; ++j) target(i, j) = source(i, j);
}

}  // namespace steady
