// The check of the filter roots found by the polynomial path: the eigenvalues
// of the same matrix from a Hessenberg-QR eigensolver, a one-to-one nearest
// matching of the two lists, and the order used when the list is replaced.
#pragma once

#include "steady/matrix.h"

namespace steady {

// Two root lists agree when each polynomial root has its own eigenvalue within
// kRootTolerance * max(1, |eigenvalue|).
constexpr double kRootTolerance = 1e-9;

// The n eigenvalues of F (n x n, 1-based) into roots[1..n], ordered by real
// part ascending, then imaginary part ascending (a complex pair: the negative
// imaginary part first, as the polynomial path places a pair). Returns false
// when the eigensolver failed.
bool MatrixEigenvalues(int n, const Matrix& F, ComplexList& roots);

// True when candidate[1..n] and reference[1..n] agree (every entry finite).
bool RootListsAgree(int n, const ComplexList& candidate, const ComplexList& reference);

}  // namespace steady
