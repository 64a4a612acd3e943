// The three results of STEADYX: the steady-state a priori error covariance P-
// (the stabilising solution of the Riccati equation of the Kalman filter,
// P- = Phi*((P-)^-1 + H'R^-1 H)^-1*Phi' + Q), the steady-state gain K and a
// posteriori covariance P+, and the roots of the filter, the eigenvalues of
// (I - K*H)*Phi.
//
// SolveSteadyState runs the eigenvector method (eigenvalues and eigenvectors
// of the 2n x 2n symplectic matrix, with its progress lines in the current
// window), then checks the solution: Riccati residual, P- symmetric and
// positive semidefinite, exactly n eigenvalues inside the unit circle, closed
// loop stable. When the eigenvalue step already rules the method out (a factor
// did not converge, or not n eigenvalues inside), the eigenvector step shows
// its progress line without forming the vectors; when the symplectic matrix's
// norms say that its polynomial cannot hold the roots (eigen_solver.h), the
// eigenvalue step shows the line of a failed first factor without forming
// the polynomial. A solution that passes is
// polished by Newton steps; one that fails is replaced by the solution from
// the stable deflating subspace of the extended symplectic pencil (SLICOT
// SB02OD, ordered generalized Schur form), which needs neither Phi^-1 nor R^-1
// and copes with repeated eigenvalues and unstable modes that the noise does
// not reach; Newton steps in extended precision refine it. For the larger
// orders the pencil's solution is begun on another core while the eigenvector
// method runs (parallel.h); the results are the same bytes either way. A
// candidate is accepted when it is finite, symmetric, positive semidefinite,
// its closed loop is stable and its backward error is at the level that
// rounding allows (robust_riccati.h). P- is kept to extended precision (Pminus
// plus PminusTail), K and P+ are formed from it in extended precision, P+ in
// Joseph's form. When no stabilising solution exists (an unstable or
// unit-circle mode that the measurements do not see, or a unit-circle mode
// that the noise does not reach), noSteadyState is set and P-, K and P+ are
// left 0.
//
// Decisions: a stabilising solution exists exactly when (Phi, H) is
// detectable and no mode on the unit circle is unreached by the noise. In the
// second case the recursion still creeps to a limit (like 1/k), but no filter
// with stable error dynamics exists and the eigenvector method finds fewer
// than n eigenvalues inside the circle: STEADYX reports no steady state. A
// filter root counts as on the circle when it is nearer to it than its own
// rounding error. A singular R (a noiseless measurement) is solved by the
// pencil. n and m above 20 are refused the same way.
#pragma once

#include "steady/matrix.h"

namespace steady {

// Why a model has no steady-state solution: kNone while it has one; Q or R
// not positive semidefinite (to rounding: an eigenvalue below -kNoiseRounding
// * n * eps times the largest eigenvalue's size), which is refused before any
// solution is tried; or no stabilising solution of the Riccati equation.
enum class SteadyFault { kNone, kQNotSemidefinite, kRNotSemidefinite, kNoStabilisingSolution };
constexpr double kNoiseRounding = 64;

// The fault as STEADYX writes it: "The process noise covariance Q is not
// positive semidefinite", "The measurement noise covariance R is not positive
// semidefinite", "NO STEADY STATE SOLUTION EXISTS"; "" for kNone.
const char* SteadyFaultText(SteadyFault fault);

// The model and the results, 1-based, n and m up to 20. Q and R hold one
// triangle: the value for row i, column j <= i stands at [j, i]; read them
// through SymmetricElement. SolveSteadyState makes R fully symmetric.
struct SteadySystem {
  int n = 0;
  int m = 0;
  Matrix Phi;     // n x n
  Matrix Q;       // n x n, triangle-stored
  Matrix H;       // m x n
  Matrix R;       // m x m, triangle-stored on input
  Matrix Pminus;  // n x n, steady-state a priori covariance, exactly symmetric
  Matrix PminusTail;  // n x n, what rounding P- to doubles left: P- + tail is the
                      // solution in extended precision (0 when unsolved)
  Matrix K;       // n x m, steady-state gain
  Matrix Pplus;   // n x n, steady-state a posteriori covariance (Joseph's form)
  bool noSteadyState = false;
  SteadyFault fault = SteadyFault::kNone;  // why noSteadyState is set
};

// Element [min(i, j), max(i, j)].
double SymmetricElement(const Matrix& matrix, int i, int j);

// Which method gave P- (kNone: no stabilising solution).
enum class SolutionMethod { kNone, kEigenvectors, kSchur };

struct SteadyStateStats {
  SolutionMethod method = SolutionMethod::kNone;
  bool eigenvectorMethodGaveCandidate = false;  // n eigenvalues inside, X regular
  // Eigenvalues of the symplectic matrix taken as inside the unit circle
  // (modulus strictly below 1), counted up to n + 1.
  int eigenvaluesInside = 0;
};

// Fills Pminus and sets or clears noSteadyState (and fault). A Q or R that is
// not positive semidefinite is refused at once, with no screen output and
// P- left 0. Otherwise the screen output: the lines
// " COMPUTING EIGENVALUES" and " COMPUTING EIGENVECTORS" with their counters
// and any "** SINGULAR MATRIX **" lines, in the current window.
void SolveSteadyState(SteadySystem& system, SteadyStateStats* stats = nullptr);

// M of the eigenvector method (2n x 2n, R full): the inverse of the
// symplectic matrix that advances the Riccati recursion,
//   [ Phi' + S Phi^-1 Q   -S Phi^-1 ]
//   [ -Phi^-1 Q            Phi^-1   ],  S = H' R^-1 H,
// whose eigenvalues come in pairs lambda, 1/lambda. A singular R or Phi
// writes "** SINGULAR MATRIX **" (invert.h).
void EigenvectorMethodMatrix(const SteadySystem& system, Matrix& M);

// Fills K and Pplus from Pminus: K = P- H' (R + H P- H')^-1 and
// P+ = (I - K H) P- (I - K H)' + K R K', formed in extended precision.
void ComputeGainAndUpdate(SteadySystem& system);

// What ComputeFilterRoots did: replaced is true when the roots of the
// polynomial path were off (or not found) and the list holds the eigenvalues
// of the Hessenberg-QR eigensolver instead, in the order of robust_roots.h
// (real part ascending, then imaginary part ascending).
struct FilterRootStats {
  bool replaced = false;
};

// roots[1..n]: the eigenvalues of (I - K*H)*Phi, with K formed again from
// Pminus; one progress line in the current window. The polynomial path's
// roots, in its order, are kept when they agree with the eigensolver's; each
// root is then refined on the closed loop in extended precision
// (root_refine.h), so that its digits are right to about 1e-14 relative.
void ComputeFilterRoots(SteadySystem& system, ComplexList& roots, FilterRootStats* stats = nullptr);

}  // namespace steady
