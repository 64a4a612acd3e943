// The least-squares problem behind each eigenvector of the eigenvector step:
// for a root lambda of the real N x N matrix M and C = M - lambda*I, the
// vector v with v[f] = 1 that makes |C v| smallest solves the normal
// equations A' x = rhs, where A' is G = C^H C without row and column f and
// rhs[s'] = -G[s, f] (s != f, s' = s less one when s > f).
//
// Building: G is formed once per root, each element G[s, p] (s <= p) as the
// sum over o = 1 ... N of conj(C[o, s]) * C[o, p] in this order in extended
// precision, rounded once; below the diagonal G[p, s] = conj(G[s, p]) (the
// diagonal's imaginary part is therefore -0). Off the diagonal of C only
// real numbers stand, so the real part of G is the real Gram matrix of
// M - Re(lambda)*I, except that the diagonal term of each diagonal element
// also holds Im(lambda)^2, and the imaginary part has only the two terms o = s
// and o = p; the terms o < s of a real part do not depend on lambda and are
// summed once for all roots (GramPrefix). A root that is the conjugate of
// the root before it has the same real part of G, which is kept. The numbers
// are those of summing the complex products conj(x)*y = (xr*yr + xi*yi) +
// i(xr*yi - xi*yr) of every term, bit for bit.
//
// Solving: A' is inverted by InvertComplexMatrix and x = A'^-1 * rhs is summed
// in extended precision; a singular A' asks the caller for the next f.
#pragma once

#include "steady/matrix.h"

namespace steady {

// M transposed (row s holds column s of M, so that the sums over o run along
// memory) and, for s <= p, the part o < s of the real sums, which is the same
// for every root.
struct GramPrefix {
  Matrix Mt;
  long double sum[common::kMaxDoubledOrder + 1][common::kMaxDoubledOrder + 1] = {};
};

// One root's work: the shifted matrix (M - Re(lambda)*I transposed), G, the
// normal equations of one fixed index and, after solving, A'^-1 in place of
// A'. gramRoot is the root that G was built for (valid once hasGram is set).
struct EigenvectorWork {
  Matrix shifted;
  ComplexMatrix gram;
  ComplexMatrix normal;
  ComplexList rhs;
  Complex gramRoot;
  bool hasGram = false;
};

// True when every element of the leading N x N block of M is finite.
bool AllFinite(int N, const Matrix& M);

// The transpose of M and the root-independent part of the real sums.
void BuildGramPrefix(int N, const Matrix& M, GramPrefix& prefix);

// G = (M - root*I)^H (M - root*I) into work.gram. Returns false, leaving G
// unset, when the shifted diagonal or the root is not finite.
bool BuildShiftedGram(int N, const GramPrefix& prefix, Complex root, EigenvectorWork& work);

// The normal equations with component f fixed (1 <= f <= N): work.normal
// (N-1 x N-1) and work.rhs[1..N-1] from work.gram.
void FixComponent(int N, int f, EigenvectorWork& work);

// Inverts work.normal; when it is regular, column q of V gets x with 1 at
// index f. Returns false (V untouched) when work.normal is singular.
bool SolveFixedComponent(int N, int f, EigenvectorWork& work, ComplexMatrix& V, int q);

}  // namespace steady
