// The state transition matrix Phi = e^(F*dt), summed from its Taylor series
// in the work window, to the precision of a double.
//
// Phi is held as I + E: the series sums E = F*dt + (F*dt)^2/2! + ..., the term
// k being the term k - 1 times F*dt / k, in extended precision, and stops at
// the first term that changes no element of E in double arithmetic (for each
// element, E + term rounds to the same double as E), or after 1000 terms.
// Holding E apart from the 1 of the diagonal keeps the small elements whole:
// a constant-jerk chain at dt = 1e-3 has Phi[1,4] = dt^3/6 = 1.7e-10, which a
// sum carried as I plus terms would keep only to its last few digits or lose.
// A series that does not converge writes its "WARNING:" lines and waits for a
// key, which it leaves unread for the result list; Phi then holds the sum of
// the terms added.
//
// Plain path: the infinity norm of F*dt (the largest absolute row sum) is at
// most 1.
//
// Scaled path (norm above 1, where the plain series cancels: for F = -50 its
// terms reach 1e20 against e^-50 = 2e-22): the series is summed for
// F*dt/2^s, with s the smallest count that brings the norm to 0.5 or less,
// and squared s times on E itself, E := 2E + E*E, since (I + E)^2 = I + 2E +
// E^2. Squaring I + E instead would round each element of E against the 1 of
// the diagonal s times over, an error the squarings magnify by about 2^s
// (a badly scaled F of norm 3e14 takes s = 50).
//
// A result that is not finite (e^(F*dt) beyond the range of a double) is
// flagged in the outcome; the caller reports it.
//
// Called on the program's (the console's) thread: the warning writes on the
// screen and waits for a key.
#pragma once

#include "stmq/state.h"

namespace stmq {

constexpr int kSeriesTerms = 1000;
// The norm above which the series is scaled, and the norm it is scaled to.
constexpr double kScalingNorm = 1.0;
constexpr double kScaledNorm = 0.5;

struct SeriesOutcome {
  int terms = 0;           // terms added after the identity
  int squarings = 0;       // s of the scaled path, 0 on the plain path
  bool converged = true;   // a term left E unchanged in double arithmetic
  bool finite = true;      // every element of Phi is a finite number
};

// Phi (n x n) := e^(F*dt); 1 <= n <= common::kMaxDimension.
SeriesOutcome ComputeTransitionMatrix(int n, double dt, const Matrix& F, Matrix& phi);

// E = e^(F*scale) - I, n x n, 0-based, in extended precision.
using IncrementMatrix = long double[common::kMaxDimension][common::kMaxDimension];

// The series itself: e := sum over k >= 1 of (F*scale)^k / k! until a term
// changes no element of e in double arithmetic, or maxTerms terms are added,
// with the warning ("No convergence after <maxTerms> steps") and the key
// wait when it does not converge.
SeriesOutcome SumIncrementSeries(int n, long double scale, const Matrix& F, IncrementMatrix& e,
                                 int maxTerms = kSeriesTerms);

// The largest absolute row sum of F*dt, n x n.
long double RowSumNorm(int n, double dt, const Matrix& F);

// True when every element of the leading rows x cols block is finite.
bool AllFinite(const Matrix& m, int rows, int cols);

}  // namespace stmq
