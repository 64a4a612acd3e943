// The exact process noise covariance Q = integral over [0, dt] of
// e^(F*t) * G * G' * e^(F'*t) dt, by Van Loan's block exponential, in long
// double. It is the yardstick of the passes of ComputeProcessNoise and the
// result PHIQGEN shows when the passes do not converge.
//
// Method: the block matrix C = [[F, G*G'], [0, -F']] * h has the exponential
// [[e^(F*h), Y], [0, e^(-F'*h)]] with Q(h) = Y * e^(F'*h). The step is
// h = dt / 2^s, with s the count that brings the row-sum norm of F*h to
// kScaledNorm (0.5) or less, the target of the transition series; there the
// Taylor series of the blocks converges in about twenty terms to the
// precision of a long double. The s squarings are done on the pair itself:
// Q(2h) = Q(h) + Phi(h) * Q(h) * Phi(h)' and Phi(2h) = Phi(h)^2. Squaring the
// whole block matrix would carry e^(-F'*t), which overflows for a stiff or
// fast-decaying F (e^(1e8) for F = -1e8) although Q is an ordinary number;
// the pair only ever adds positive semidefinite terms.
//
// The result is symmetric (both triangles are set). A result beyond the range
// of a double (or an F*dt that is not a number) is flagged not finite.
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
