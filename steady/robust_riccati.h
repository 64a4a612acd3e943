// The robust side of the steady-state solution, in extended precision: the
// check of a candidate P- against the filter Riccati equation
//   P = Phi*P*Phi' - Phi*P*H'(H*P*H' + R)^-1*H*P*Phi' + Q,
// Newton (Kleinman-Hewer) refinement, and the structure-preserving doubling
// algorithm (SDA), which needs neither Phi^-1 nor an initial guess (it needs
// R^-1). The model matrices are full (symmetric ones in both triangles).
#pragma once

#include <Eigen/Dense>

namespace steady {

using LongMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

struct RiccatiModel {
  LongMatrix Phi;  // n x n
  LongMatrix Q;    // n x n, symmetric
  LongMatrix H;    // m x n
  LongMatrix R;    // m x m, symmetric
};

// A solution counts as the stabilising one when every root of the filter has
// modulus at most 1 - kStabilityMargin. Roots closer to the unit circle than
// this cannot be told from roots on it (where the Riccati solution is a double
// root, known only to about the square root of the arithmetic's precision).
constexpr long double kStabilityMargin = 1e-7L;

struct RiccatiCheck {
  bool finite = false;
  long double residual = 0;          // |F(P)| / (|P| + |Q| + |Phi P Phi'|), Frobenius
  long double minEigenvalue = 0;     // smallest eigenvalue of P relative to |P|
  long double closedLoopRadius = 0;  // spectral radius of (I - K H) Phi
  bool stabilising = false;          // finite, P >= 0, radius <= 1 - margin
  bool accurate = false;             // stabilising and residual at rounding level
};

// Checks P (symmetrised first) against the model.
RiccatiCheck CheckRiccatiSolution(const RiccatiModel& model, const LongMatrix& P);

// Newton steps from a P whose closed loop is stable: each step solves the Stein
// equation D = Acl*D*Acl' + F(P) by Smith's doubling. Stops when the step is
// at rounding level or after maxSteps. Returns false when a step could not be
// taken (closed loop not stable, W singular, non-finite numbers); P is then
// left as it was.
bool RefineRiccatiByNewton(const RiccatiModel& model, LongMatrix& P, int maxSteps = 8);

// SDA from the filter form (A0 = Phi', G0 = H'R^-1 H, H0 = Q). Returns false
// when R is singular, the iteration breaks down or does not converge within
// its bound (no stabilising solution).
bool SolveRiccatiByDoubling(const RiccatiModel& model, LongMatrix& P);

}  // namespace steady
