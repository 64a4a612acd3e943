#include "steady/invert.h"

#include <cmath>
#include <utility>

#include "platform/console.h"
#include "steady/complex_ops.h"

namespace steady {

// Both inversions work in place on the work matrix: step k forms pivot row k
// first and then updates every other row from it and from that row's own
// column-k element, which is read before it is overwritten; this gives the
// same numbers as forming a second matrix B and copying it back.

void InvertMatrix(int size, const Matrix& source, Matrix& result, bool* singular) {
  Matrix a;
  int perm[common::kMaxDoubledOrder + 1] = {};
  bool zeroPivot = false;
  for (int i = 1; i <= size; ++i)
    for (int j = 1; j <= size; ++j) a(i, j) = source(i, j);
  for (int k = 1; k <= size; ++k) {
    int pivot = k;
    for (int i = k + 1; i <= size; ++i)
      if (std::fabs(a(i, k)) > std::fabs(a(pivot, k))) pivot = i;
    perm[k] = pivot;
    if (pivot != k)
      for (int j = 1; j <= size; ++j) std::swap(a(k, j), a(pivot, j));
    const double pivotValue = a(k, k);
    if (pivotValue == 0.0) {
      zeroPivot = true;  // nothing is divided: row k keeps its values
    } else {
      a(k, k) = 1.0 / pivotValue;
      for (int j = 1; j <= size; ++j)
        if (j != k) a(k, j) /= pivotValue;
    }
    for (int i = 1; i <= size; ++i) {
      if (i == k) continue;
      const double factor = a(i, k);
      for (int j = 1; j <= size; ++j)
        if (j != k) a(i, j) = static_cast<double>(a(i, j) - static_cast<long double>(a(k, j)) * factor);
      a(i, k) = -factor * a(k, k);
    }
  }
  for (int c = size; c >= 1; --c)
    if (perm[c] != c)
      for (int i = 1; i <= size; ++i) std::swap(a(i, c), a(i, perm[c]));
  for (int i = 1; i <= size; ++i)
    for (int j = 1; j <= size; ++j) result(i, j) = a(i, j);
  if (singular != nullptr) *singular = zeroPivot;
  if (zeroPivot) con::WriteLn("** SINGULAR MATRIX **");
}

void InvertComplexMatrix(int size, ComplexMatrix& matrix, ComplexMatrix& inverse, bool& singular) {
  int perm[common::kMaxDoubledOrder + 1] = {};
  ComplexMatrix& a = matrix;
  singular = false;
  for (int k = 1; k <= size; ++k) {
    int pivot = k;
    double pivotMagnitude = ComplexAbs(a(k, k));  // of the candidate, measured once
    for (int i = k + 1; i <= size; ++i) {
      const double magnitude = ComplexAbs(a(i, k));
      if (magnitude > pivotMagnitude) {
        pivot = i;
        pivotMagnitude = magnitude;
      }
    }
    perm[k] = pivot;
    if (pivot != k)
      for (int j = 1; j <= size; ++j) std::swap(a(k, j), a(pivot, j));
    const Complex pivotValue = a(k, k);
    if (pivotValue.re == 0.0 && pivotValue.im == 0.0) {
      singular = true;
    } else {
      a(k, k) = ComplexReciprocal(pivotValue);
      for (int j = 1; j <= size; ++j)
        if (j != k) a(k, j) = ComplexMultiply(a(k, j), a(k, k));
    }
    for (int i = 1; i <= size; ++i) {
      if (i == k) continue;
      // a(i, j) := a(i, j) - a(k, j) * a(i, k), the product written out for
      // speed; column k is formed too (a loop without a gap) and then set
      // from the factor read before.
      const Complex factor = a(i, k);
      const Complex* __restrict pivotRow = a.a[k];
      Complex* __restrict row = a.a[i];
      for (int j = 1; j <= size; ++j) {
        const Complex p = pivotRow[j];
        row[j] = Complex{row[j].re - (p.re * factor.re - p.im * factor.im),
                         row[j].im - (p.im * factor.re + p.re * factor.im)};
      }
      a(i, k) = ComplexNegate(ComplexMultiply(factor, a(k, k)));
    }
  }
  for (int c = size; c >= 1; --c)
    if (perm[c] != c)
      for (int i = 1; i <= size; ++i) std::swap(a(i, c), a(i, perm[c]));
  if (&inverse != &matrix)
    for (int i = 1; i <= size; ++i)
      for (int j = 1; j <= size; ++j) inverse(i, j) = a(i, j);
}

}  // namespace steady
