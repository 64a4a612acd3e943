#include "steady/steady_state.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/console.h"
#include "steady/complex_ops.h"
#include "steady/eigen_solver.h"
#include "steady/invert.h"
#include "steady/long_product.h"
#include "steady/parallel.h"
#include "steady/robust_riccati.h"
#include "steady/robust_roots.h"
#include "steady/root_refine.h"

namespace steady {
namespace {

// The order from which the pencil's solution is computed beside the
// eigenvector method: below it, the two are too short to gain from it.
constexpr int kPencilBesideOrder = 10;

// c := a * b for the leading rows x inner x cols blocks, sums in extended precision.
void Multiply(const Matrix& a, const Matrix& b, int rows, int inner, int cols, Matrix& c) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      long double sum = 0;
      for (int l = 1; l <= inner; ++l) sum += static_cast<long double>(a(i, l)) * b(l, j);
      c(i, j) = static_cast<double>(sum);
    }
}

void Clear(Matrix& a, int rows, int cols) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) a(i, j) = 0.0;
}

RiccatiModel ModelOf(const SteadySystem& s) {
  RiccatiModel model;
  model.Phi.resize(s.n, s.n);
  model.Q.resize(s.n, s.n);
  model.H.resize(s.m, s.n);
  model.R.resize(s.m, s.m);
  for (int i = 1; i <= s.n; ++i)
    for (int j = 1; j <= s.n; ++j) {
      model.Phi(i - 1, j - 1) = s.Phi(i, j);
      model.Q(i - 1, j - 1) = SymmetricElement(s.Q, i, j);
    }
  for (int i = 1; i <= s.m; ++i) {
    for (int j = 1; j <= s.n; ++j) model.H(i - 1, j - 1) = s.H(i, j);
    for (int j = 1; j <= s.m; ++j) model.R(i - 1, j - 1) = SymmetricElement(s.R, i, j);
  }
  return model;
}

}  // namespace

void EigenvectorMethodMatrix(const SteadySystem& s, Matrix& M) {
  const int n = s.n;
  const int m = s.m;
  Matrix Rinv, T, PhiInv, S, U, work;

  InvertMatrix(m, s.R, Rinv);
  Multiply(Rinv, s.H, m, m, n, T);
  InvertMatrix(n, s.Phi, PhiInv);
  for (int i = 1; i <= n; ++i)  // S = H' T
    for (int j = 1; j <= n; ++j) {
      long double sum = 0;
      for (int l = 1; l <= m; ++l) sum += static_cast<long double>(s.H(l, i)) * T(l, j);
      S(i, j) = static_cast<double>(sum);
    }
  for (int i = 1; i <= n; ++i)  // U = Phi^-1 Q
    for (int j = 1; j <= n; ++j) {
      long double sum = 0;
      for (int l = 1; l <= n; ++l) sum += static_cast<long double>(PhiInv(i, l)) * SymmetricElement(s.Q, l, j);
      U(i, j) = static_cast<double>(sum);
    }
  Multiply(S, U, n, n, n, work);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) M(i, j) = s.Phi(j, i) + work(i, j);
  Multiply(S, PhiInv, n, n, n, work);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      M(i, n + j) = -work(i, j);
      M(n + i, j) = -U(i, j);
      M(n + i, n + j) = PhiInv(i, j);
    }
}

namespace {

// The eigenvector method: P- from the eigenvectors of the 2n x 2n matrix M
// (the inverse of the symplectic matrix that advances the Riccati recursion)
// that belong to its eigenvalues inside the unit circle. Returns false when
// the method did not give a solution: a bound of the eigen steps was hit, the
// count of selected eigenvalues is not n, or X is singular. M is formed by
// EigenvectorMethodMatrix.
bool SolveByEigenvectors(SteadySystem& s, const Matrix& M, int& selected) {
  const int n = s.n;
  ComplexMatrix V, X, Y, Xinv;
  ComplexList lambda;

  con::WriteLn();
  con::Write(" COMPUTING EIGENVALUES");
  // Where the polynomial cannot hold the roots, Bairstow's method would fail
  // after the whole recursion, nearly always at its first factor: the
  // progress line is shown as it is then, and the roots stay 0, as a failed
  // factor leaves them.
  bool valuesFound = false;
  if (PolynomialOutOfReach(2 * n, M))
    FirstFactorFailedProgress(2 * n, n);
  else
    valuesFound = CharacteristicPolynomial(2 * n, M, lambda, n);
  con::Write(" COMPUTING EIGENVECTORS");
  // The eigenvalues strictly inside the unit circle, in their order.
  int chosen[common::kMaxDoubledOrder + 1] = {};
  selected = 0;
  for (int q = 1; q <= 2 * n && selected <= n; ++q)
    if (ComplexAbs(lambda[q]) < 1.0) chosen[++selected] = q;
  if (!valuesFound || selected != n) {
    // No solution can come of the eigenvectors: the step shows its progress
    // line as always but spends no work on vectors that would be dropped.
    EigenvectorProgress(2 * n, n);
    return false;
  }
  if (!Eigenvectors(2 * n, M, lambda, V, n)) return false;
  for (int s1 = 1; s1 <= n; ++s1)
    for (int i = 1; i <= n; ++i) {
      X(i, s1) = V(i, chosen[s1]);
      Y(i, s1) = V(n + i, chosen[s1]);
    }
  bool singular = false;
  InvertComplexMatrix(n, X, Xinv, singular);
  if (singular) return false;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      long double sum = 0;
      for (int l = 1; l <= n; ++l)
        sum += static_cast<long double>(Y(i, l).re) * Xinv(l, j).re -
               static_cast<long double>(Y(i, l).im) * Xinv(l, j).im;
      s.Pminus(i, j) = static_cast<double>(sum);
      if (i > j) {
        s.Pminus(i, j) = (s.Pminus(i, j) + s.Pminus(j, i)) / 2;
        s.Pminus(j, i) = s.Pminus(i, j);
      }
    }
  return true;
}

// K := P- H' (R + H P- H')^-1 in extended precision (n x m, 0-based), from
// P- with its tail. W^-1 comes from InvertMatrix (which reports a singular W);
// two correction steps K := K + (A - K W) W^-1 with the residual in extended
// precision take K from the accuracy of the double inverse to that of the
// extended arithmetic.
LongMatrix FormGain(const SteadySystem& s) {
  Matrix Wd, Winvd;
  const int n = s.n;
  const int m = s.m;
  LongMatrix A(n, m), W(m, m), Winv(m, m);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j) {
      long double sum = 0;
      for (int l = 1; l <= n; ++l)
        sum += (static_cast<long double>(s.Pminus(i, l)) + s.PminusTail(i, l)) * s.H(j, l);
      A(i - 1, j - 1) = sum;
    }
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) {
      long double sum = SymmetricElement(s.R, i, j);
      for (int l = 1; l <= n; ++l) sum += static_cast<long double>(s.H(i, l)) * A(l - 1, j - 1);
      W(i - 1, j - 1) = sum;
      Wd(i, j) = static_cast<double>(sum);
    }
  InvertMatrix(m, Wd, Winvd);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) Winv(i - 1, j - 1) = Winvd(i, j);
  LongMatrix K = Product(A, Winv);
  for (int step = 0; step < 2; ++step) K += Product(A - Product(K, W), Winv);
  return K;
}

// P+ := (I - K H) P- (I - K H)' + K R K' (Joseph's form) in extended
// precision: a sum of two covariances, so 0 <= P+ <= P- holds to rounding
// even where the short form (I - K H) P- cancels (a gain near 1 on a large
// variance).
void JosephUpdate(const SteadySystem& s, const LongMatrix& k, Matrix& Pplus) {
  const int n = s.n;
  const int m = s.m;
  LongMatrix ikh(n, n), pminus(n, n), r(m, m);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      long double kh = 0;
      for (int l = 1; l <= m; ++l) kh += k(i - 1, l - 1) * s.H(l, j);
      ikh(i - 1, j - 1) = (i == j ? 1.0L : 0.0L) - kh;
      pminus(i - 1, j - 1) = static_cast<long double>(s.Pminus(i, j)) + s.PminusTail(i, j);
    }
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) r(i - 1, j - 1) = SymmetricElement(s.R, i, j);
  const LongMatrix plus = Product(Product(ikh, pminus), ikh.transpose()) + Product(Product(k, r), k.transpose());
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) Pplus(i, j) = static_cast<double>(plus(i - 1, j - 1));
}

// The solution from the stable deflating subspace of the pencil, refined by
// Newton steps (the pencil's result is kept when no step can be taken) and
// accepted when it passes the check.
bool SolveByPencil(const RiccatiModel& model, LongMatrix& P) {
  if (!SolveRiccatiBySchur(model, P)) return false;
  RefineRiccatiByNewton(model, P);
  return CheckRiccatiSolution(model, P).accurate;
}

// True when the symmetric n x n matrix of the triangle-stored m is positive
// semidefinite to rounding: no eigenvalue below -kNoiseRounding * n * eps
// times the largest eigenvalue's size (a zero matrix is semidefinite).
bool SemidefiniteToRounding(const Matrix& m, int n) {
  Eigen::MatrixXd a(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) a(i - 1, j - 1) = SymmetricElement(m, i, j);
  if (!a.allFinite()) return false;
  const Eigen::VectorXd values = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(a, Eigen::EigenvaluesOnly).eigenvalues();
  const double size = values.cwiseAbs().maxCoeff();
  return values.minCoeff() >= -kNoiseRounding * n * DBL_EPSILON * size;
}

void Refuse(SteadySystem& s, SteadyFault fault) {
  s.noSteadyState = true;
  s.fault = fault;
  Clear(s.Pminus, s.n, s.n);
  Clear(s.PminusTail, s.n, s.n);
}

}  // namespace

const char* SteadyFaultText(SteadyFault fault) {
  switch (fault) {
    case SteadyFault::kQNotSemidefinite: return "The process noise covariance Q is not positive semidefinite";
    case SteadyFault::kRNotSemidefinite: return "The measurement noise covariance R is not positive semidefinite";
    case SteadyFault::kNoStabilisingSolution: return "NO STEADY STATE SOLUTION EXISTS";
    default: return "";
  }
}

double SymmetricElement(const Matrix& matrix, int i, int j) {
  return matrix(std::min(i, j), std::max(i, j));
}

void SolveSteadyState(SteadySystem& s, SteadyStateStats* stats) {
  SteadyStateStats local;
  SteadyStateStats& st = stats != nullptr ? *stats : local;
  st = SteadyStateStats{};
  const int n = s.n;
  const int m = s.m;
  s.noSteadyState = false;
  s.fault = SteadyFault::kNone;
  if (n < 1 || n > common::kMaxDimension || m < 1 || m > common::kMaxDimension) {
    s.noSteadyState = true;
    s.fault = SteadyFault::kNoStabilisingSolution;
    return;
  }
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j < i; ++j) s.R(i, j) = s.R(j, i);
  // A noise covariance that is not one: no filter is defined by it.
  if (!SemidefiniteToRounding(s.Q, n)) return Refuse(s, SteadyFault::kQNotSemidefinite);
  if (!SemidefiniteToRounding(s.R, m)) return Refuse(s, SteadyFault::kRNotSemidefinite);

  const RiccatiModel model = ModelOf(s);
  // The pencil's solution does not depend on the eigenvector method: from
  // kPencilBesideOrder on it is begun on another core while the eigenvector
  // method runs here; below, it is computed here once that method has failed.
  // It is taken only when the eigenvector method gives no accepted solution
  // (and is called off, when it has not begun, once that method has given
  // one); it gives the same numbers wherever it runs.
  // Where the eigenvector method's polynomial is out of reach, that method
  // ends at once, and the pencil's solution stays here: there is nothing to
  // run beside it.
  Matrix M;
  EigenvectorMethodMatrix(s, M);
  const bool besideWorthIt = n >= kPencilBesideOrder && !PolynomialOutOfReach(2 * n, M);
  LongMatrix pencil;
  bool pencilSolved = false;
  BesideTask pencilTask;
  StartBeside(pencilTask, [&] { pencilSolved = SolveByPencil(model, pencil); }, besideWorthIt);

  LongMatrix P;
  bool solved = false;
  st.eigenvectorMethodGaveCandidate = SolveByEigenvectors(s, M, st.eigenvaluesInside);
  if (st.eigenvectorMethodGaveCandidate) {
    // A stabilising candidate is polished by Newton steps, which converge to
    // the stabilising solution from any stabilising start.
    LongMatrix candidate(n, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) candidate(i - 1, j - 1) = s.Pminus(i, j);
    if (CheckRiccatiSolution(model, candidate).stabilising && RefineRiccatiByNewton(model, candidate) &&
        CheckRiccatiSolution(model, candidate).accurate) {
      P = candidate;
      solved = true;
      st.method = SolutionMethod::kEigenvectors;
    }
  }
  if (!solved) {
    FinishBeside(pencilTask);
    if (pencilSolved) {
      P = pencil;
      solved = true;
      st.method = SolutionMethod::kSchur;
    }
  }
  if (!solved) return Refuse(s, SteadyFault::kNoStabilisingSolution);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j) {
      const long double exact = (P(i - 1, j - 1) + P(j - 1, i - 1)) / 2;
      const double value = static_cast<double>(exact);
      const double tail = static_cast<double>(exact - value);
      s.Pminus(i, j) = s.Pminus(j, i) = value;
      s.PminusTail(i, j) = s.PminusTail(j, i) = tail;
    }
}

void ComputeGainAndUpdate(SteadySystem& s) {
  if (s.noSteadyState) {
    Clear(s.K, s.n, s.m);
    Clear(s.Pplus, s.n, s.n);
    return;
  }
  const LongMatrix k = FormGain(s);
  for (int i = 1; i <= s.n; ++i)
    for (int j = 1; j <= s.m; ++j) s.K(i, j) = static_cast<double>(k(i - 1, j - 1));
  JosephUpdate(s, k, s.Pplus);
}

void ComputeFilterRoots(SteadySystem& s, ComplexList& roots, FilterRootStats* stats) {
  Matrix F;
  const int n = s.n;
  if (n < 1 || n > common::kMaxDimension || s.m < 1 || s.m > common::kMaxDimension) return;
  // F := (I - K H) Phi, in extended precision from the gain formed again:
  // F[i, j] = Phi[i, j] - sum over l of (K H)[i, l] Phi[l, j], each (K H)[i, l]
  // summed over the measurements in extended precision.
  const LongMatrix k = FormGain(s);
  LongMatrix kh(n, n);
  for (int i = 1; i <= n; ++i)
    for (int l = 1; l <= n; ++l) {
      long double sum = 0;
      for (int r = 1; r <= s.m; ++r) sum += k(i - 1, r - 1) * s.H(r, l);
      kh(i - 1, l - 1) = sum;
    }
  LongMatrix closedLoop(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      long double sum = s.Phi(i, j);
      for (int l = 1; l <= n; ++l) sum -= kh(i - 1, l - 1) * s.Phi(l, j);
      closedLoop(i - 1, j - 1) = sum;
      F(i, j) = static_cast<double>(sum);
    }
  const bool found = CharacteristicPolynomial(n, F, roots, n);
  ComplexList reference;
  bool replaced = false;
  const bool haveReference = MatrixEigenvalues(n, F, reference);
  if (haveReference && (!found || !RootListsAgree(n, roots, reference))) {
    for (int i = 1; i <= n; ++i) roots[i] = reference[i];
    replaced = true;
  }
  // Both lists agree only to kRootTolerance: each root is brought to the
  // precision of a double on the closed loop kept in extended precision.
  if (found || replaced) RefineRoots(n, closedLoop, roots, haveReference ? &reference : nullptr);
  if (stats != nullptr) stats->replaced = replaced;
}

}  // namespace steady
