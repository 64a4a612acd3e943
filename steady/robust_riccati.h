// The robust side of the steady-state solution, in extended precision: the
// check of a candidate P- against the filter Riccati equation
//   P = Phi*P*Phi' - Phi*P*H'(H*P*H' + R)^-1*H*P*Phi' + Q,
// Newton (Kleinman-Hewer) refinement, and the solution by the deflating
// subspace of the extended symplectic pencil (SLICOT SB02OD), which needs
// neither Phi^-1, nor R^-1, nor an initial guess, and copes with unstable
// modes that the noise does not reach. The model matrices are full (symmetric
// ones in both triangles).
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

// How a candidate is judged. Residual: the backward error of the Riccati
// equation, |F(P)| / (|P| + |Q| + |Phi|^2 |P| + |L|^2 |R|) (Frobenius norms,
// L the predictor gain), which rounding of P to doubles alone raises to about
// eps |Phi|^2 |P|: the norm products, not the norms of the products, are the
// sizes that rounding is measured against. Closed loop: each eigenvalue of
// Phi - L H must lie inside the unit circle by more than its own rounding
// error, kRoundingFactor * n * eps * |Acl| times its condition number (capped
// at the square root of that level, the size of the split of a double root),
// computed in doubles. A root on the circle that rounding happens to put
// inside is the case of a unit-circle mode that the noise does not reach; its
// Riccati solution is a double root, which no refinement brings to the
// residual bound.
constexpr long double kRoundingFactor = 64;

struct RiccatiCheck {
  bool finite = false;
  long double residual = 0;          // backward error (above)
  long double residualBound = 0;     // kRoundingFactor * n * eps(double)
  long double minEigenvalue = 0;     // smallest eigenvalue of P relative to |P|
  long double closedLoopRadius = 0;  // spectral radius of (I - K H) Phi
  long double stabilityMargin = 0;   // largest rounding error of a root near the circle
  bool stabilising = false;          // finite, P >= 0, every root inside by its margin
  bool accurate = false;             // stabilising and residual within its bound
};

// Checks P (symmetrised first) against the model.
RiccatiCheck CheckRiccatiSolution(const RiccatiModel& model, const LongMatrix& P);

// Newton steps from a P whose closed loop is stable: each step forms F(P) and
// the closed loop in extended precision and solves the Stein equation
// D = Acl*D*Acl' + F(P) for the correction in doubles by Smith's doubling (a
// correction with a few correct digits is enough: the next residual, formed in
// extended precision, corrects what it missed). Stops when the step is
// at rounding level or after maxSteps. Returns false when a step could not be
// taken (closed loop not stable, W singular, non-finite numbers); P is then
// left as it was.
bool RefineRiccatiByNewton(const RiccatiModel& model, LongMatrix& P, int maxSteps = 8);

// The filter equation as the dual control equation of SB02OD (A = Phi',
// B = H', the same Q and R), solved in doubles from the stable deflating
// subspace of the extended pencil. Returns false when SB02OD reports a fault
// (pencil singular, QZ or reordering failed, the stable subspace not of
// dimension n, its first block singular) or the result is not finite.
bool SolveRiccatiBySchur(const RiccatiModel& model, LongMatrix& P);

}  // namespace steady
