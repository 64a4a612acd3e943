// The tests that a result of the noise passes must pass before PHIQGEN shows
// it, and the estimate of what further passes would cost.
//
// - NoiseAgrees: every element of the lower triangle agrees with the exact Q
//   (ComputeExactNoise) to the given relative accuracy, an element's error
//   being measured against sqrt(|Q_ii * Q_jj|) of the exact Q, the sizes of
//   its row's and its column's variances. A small variance thus counts as
//   much as a large one: a norm over the whole triangle lets the large
//   entries decide and passes a stiff component's variance that is wrong in
//   sign.
// - NoiseSemidefinite: Q (with the sign of dt, since a negative increment
//   gives a negative semidefinite Q) is positive semidefinite to rounding:
//   no diagonal element is negative and the smallest eigenvalue of the
//   correlation form D^-1/2 * Q * D^-1/2 (D the diagonal) is not below
//   -kDefiniteTolerance.
// - PassCost: the multiply-adds of one pass of N sub-steps (two n x n
//   products per sub-step), about a nanosecond each.
#pragma once

#include <cstdint>

#include "stmq/state.h"

namespace stmq {

// The rounding that the sums of a pass may leave in the correlation form.
constexpr double kDefiniteTolerance = 1e-9;

// q and exact: lower triangles (j <= i) of n x n.
bool NoiseAgrees(int n, const Matrix& q, const Matrix& exact, double accuracy);

bool NoiseSemidefinite(int n, double dt, const Matrix& q);

double PassCost(int n, int64_t steps);

}  // namespace stmq
