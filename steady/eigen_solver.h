// The eigenvalues and eigenvectors of STEADYX's eigenvector method, without
// any similarity reduction: the characteristic polynomial by the
// Faddeev-LeVerrier recursion, its roots by Bairstow's method of quadratic
// factors, and each eigenvector by least squares with one component fixed to 1.
//
// Progress line: PolynomialRoots and Eigenvectors write on the current screen
// line "/" and stateDim (the state dimension n, no leading blanks) at column
// 27, and a running count right-aligned in columns 25-26.
//
// Every loop is bounded. A Bairstow attempt fails when it diverges (step size
// over 1000), takes more than 100 steps, or meets a zero or non-finite
// denominator; it is started again with a shift larger by 0.5, at most
// kMaxBairstowShifts times per factor. When a factor does not converge the
// routine ends its progress line, leaves the remaining roots 0 and returns
// false. Eigenvectors returns false when for some root every fixed index
// 1 ... N gives a singular normal matrix, or when M or the root is not finite
// (that column of V is left 0).
//
// The large orders spread independent work over the cores (parallel.h): the
// rows of each Faddeev-LeVerrier product, the attempts at one Bairstow factor
// (the first in attempt order that converges is kept, as one after the other
// would keep it) and the eigenvectors of different roots. The screen is
// written by the calling thread alone, and the numbers are the same bytes as
// on one core.
#pragma once

#include "steady/matrix.h"

namespace steady {

constexpr int kMaxBairstowShifts = 50;
constexpr int kMaxBairstowSteps = 100;

// What PolynomialRoots did, for tests and checks: the steps of the attempt
// that gave each quadratic factor (in the order found) and the retries.
struct PolynomialRootStats {
  int factors = 0;
  int steps[common::kMaxDoubledOrder / 2 + 1] = {};
  int retries = 0;
  bool converged = true;
};

// Fixed index f chosen for each column q of V.
struct EigenvectorStats {
  int fixedIndex[common::kMaxDoubledOrder + 1] = {};
};

// The roots of a*x^2 + b*x + c into root[k] and root[k-1] (for a real pair the
// one with -sqrt(disc) goes to root[k]; for a complex pair root[k] has the
// positive imaginary part).
void QuadraticRoots(double a, double b, double c, int k, ComplexList& root);

// Bairstow's method on a[0..N] (a[0] != 0); root[1..N] out. Returns false when
// a factor did not converge within the bounds.
bool PolynomialRoots(int N, Polynomial a, ComplexList& root, int stateDim,
                     PolynomialRootStats* stats = nullptr);

// The characteristic polynomial -x^N + c[1]*x^(N-1) + ... + c[N] of A (N up
// to 40), handed to PolynomialRoots. coefficients, when given, receives c.
bool CharacteristicPolynomial(int N, const Matrix& A, ComplexList& root, int stateDim,
                              Polynomial* coefficients = nullptr,
                              PolynomialRootStats* stats = nullptr);

// True when the Faddeev-LeVerrier recursion on A (N x N, A's eigenvalues in
// pairs lambda, 1/lambda, as those of the eigenvector method's matrix) cannot
// give a polynomial that holds A's roots: when N > 2 (of order 2 the
// quadratic formula gives roots of any coefficients) and min(|A|_1,
// |A|_inf)^N passes 10^kPolynomialReachDecades, or A is not finite. The product of the roots is
// 1, yet the recursion's matrices grow to about |A|^k at step k, and the
// coefficients come out of their cancelling sums with 19 digits; at 10^60,
// three times those digits, the coefficients have none left. On random models
// of orders 1 ... 20 the eigenvector method gave its solution only up to
// 10^38, and beyond 10^60 Bairstow's method failed every time, all but a
// few in a hundred at its first factor. Costs two norms, against the N - 1
// matrix products of the recursion.
constexpr double kPolynomialReachDecades = 60;
bool PolynomialOutOfReach(int N, const Matrix& A);

// The screen side of PolynomialRoots (N > 2) when its first factor fails
// (also shown where PolynomialOutOfReach spares the recursion): the progress
// line with its total and the first count, then the line ended.
void FirstFactorFailedProgress(int N, int stateDim);

// The screen side of Eigenvectors alone: the same progress line, counted
// through all N roots, then the window cleared; no vectors are formed.
void EigenvectorProgress(int N, int stateDim);

// Column q of V: the eigenvector of M for root[q], with one component 1, from
// the normal equations of normal_equations.h (the first fixed index whose
// normal matrix is regular). Clears the current text window at the end.
bool Eigenvectors(int N, const Matrix& M, const ComplexList& root, ComplexMatrix& V, int stateDim,
                  EigenvectorStats* stats = nullptr);

}  // namespace steady
