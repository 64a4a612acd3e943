// The exact process noise covariance Q = integral over [0, dt] of
// e^(F*t) * G * G' * e^(F'*t) dt, the result of Van Loan's block exponential,
// with its sums in long double. It is the yardstick of the passes of
// ComputeProcessNoise and the result PHIQGEN shows when the passes do not
// converge.
//
// Method: the step is h = dt / 2^s, with s the count that brings the row-sum
// norm of F*h to kScaledNorm (0.5) or less, the target of the transition
// series. There Phi(h) = e^(F*h) and Q(h) come from their Taylor series,
// the second that of Q' = F Q + Q F' + G G' (one product a term, since its
// terms are symmetric); the terms are formed in doubles and summed in long
// double until a term is below 2^-56 of its sum. The s squarings are done on
// the pair itself, in long double: Q(2h) = Q(h) + Phi(h) * Q(h) * Phi(h)' and
// Phi(2h) = Phi(h)^2. Squaring the block matrix [[F, G*G'], [0, -F']] * h
// instead would carry e^(-F'*t), which overflows for a stiff or fast-decaying
// F (e^(1e8) for F = -1e8) although Q is an ordinary number; the pair only
// ever adds positive semidefinite terms.
//
// The result is symmetric (both triangles are set). A result beyond the range
// of a double (or an F*dt that is not a number) is flagged not finite.
//
// Pure arithmetic, any thread; its work lives on the caller's stack (about
// 45 KB).
#pragma once

#include "stmq/state.h"

namespace stmq {

struct ExactNoise {
  bool finite = true;  // every element of Q is a finite double
  int squarings = 0;   // s
};

// Q (n x n, both triangles) from F (n x n), G (n x r) and dt; 1 <= n, r <= common::kMaxDimension.
// Writes nothing on the screen and allocates nothing.
ExactNoise ComputeExactNoise(int n, int r, double dt, const Matrix& F, const Matrix& G,
                             Matrix& q);

}  // namespace stmq
