// The state transition matrix Phi = e^(F*dt), summed from its Taylor series
// in the work window.
//
// Plain path (the infinity norm of F*dt, the largest absolute row sum, is at
// most 1): Phi := I, term T := I; the term k is T*F*dt/k, added to Phi, until
// the root-mean-square size of a term (kept in the 6-byte real) falls below
// 1e-6 or 1000 terms have been added. A series that does not converge writes
// its "WARNING:" lines and waits for a key, which it leaves unread for the
// result list; Phi then holds the sum of the 1000 terms.
//
// Scaled path (norm above 1, where the plain series cancels: for F = -50 its
// terms reach 1e20 against e^-50 = 2e-22): the same series is summed for
// F*dt/2^s, with s the smallest count that brings the norm to 0.5 or less,
// and the sum is squared s times. The term threshold is 1e-6 / 2^s (not below
// 1e-18), because the squarings multiply the error of the sum by about 2^s;
// so the result is as accurate as the plain series is for small norms.
//
// The size measure stays in the 6-byte real (num::Real48, rounded after each
// addition and after the square root); on both paths the terms stay far
// inside its range (elements at most 1 on the plain path, 0.5 on the scaled
// one), and a value beyond it would be clamped by Real48, never a stop.
//
// A result that is not finite (e^(F*dt) beyond the range of a double) is
// flagged in the outcome; the caller reports it.
#pragma once

#include "stmq/state.h"

namespace stmq {

constexpr double kSeriesThreshold = 1e-6;
constexpr int kSeriesTerms = 1000;
// The norm above which the series is scaled, and the norm it is scaled to.
constexpr double kScalingNorm = 1.0;
constexpr double kScaledNorm = 0.5;

struct SeriesOutcome {
  int terms = 0;           // terms added after the identity
  int squarings = 0;       // s of the scaled path, 0 on the plain path
  bool converged = true;   // a term fell below the threshold
  bool finite = true;      // every element of Phi is a finite number
};

// Phi (n x n) := e^(F*dt); 1 <= n <= common::kMaxDimension.
SeriesOutcome ComputeTransitionMatrix(int n, double dt, const Matrix& F, Matrix& phi);

// The series itself: phi := sum over k of (F*scale)^k / k! until the term's
// root-mean-square size is below threshold or 1000 terms are added, with the
// warning and the key wait when it does not converge.
SeriesOutcome SumTransitionSeries(int n, long double scale, double threshold, const Matrix& F,
                                  Matrix& phi);

// The largest absolute row sum of F*dt, n x n.
long double RowSumNorm(int n, double dt, const Matrix& F);

// True when every element of the leading rows x cols block is finite.
bool AllFinite(const Matrix& m, int rows, int cols);

}  // namespace stmq
