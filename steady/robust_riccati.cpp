#include "steady/robust_riccati.h"

#include <Eigen/Eigenvalues>
#include <cmath>
#include <limits>

namespace steady {
namespace {

constexpr long double kEps = std::numeric_limits<long double>::epsilon();
constexpr int kMaxDoublingSteps = 80;

bool AllFinite(const LongMatrix& a) { return a.allFinite(); }

LongMatrix Symmetric(const LongMatrix& a) { return (a + a.transpose()) / 2.0L; }

// Predictor gain L = Phi P H' W^-1 and closed loop Acl = Phi - L H, with
// W = H P H' + R. Returns false when W is singular.
bool ClosedLoop(const RiccatiModel& model, const LongMatrix& P, LongMatrix& L, LongMatrix& Acl) {
  const LongMatrix PHt = P * model.H.transpose();
  const LongMatrix W = Symmetric(model.H * PHt + model.R);
  Eigen::PartialPivLU<LongMatrix> lu(W);
  if (!(lu.rcond() > 10 * kEps)) return false;
  L = model.Phi * lu.solve(PHt.transpose()).transpose();
  Acl = model.Phi - L * model.H;
  return AllFinite(L) && AllFinite(Acl);
}

// F(P) in the form Acl P Acl' + L R L' + Q - P, which sums covariances and
// avoids the cancellation of the textbook form.
LongMatrix Residual(const RiccatiModel& model, const LongMatrix& P, const LongMatrix& L,
                    const LongMatrix& Acl) {
  return Symmetric(Acl * P * Acl.transpose() + L * model.R * L.transpose() + model.Q - P);
}

// In double precision: its error is far below the stability margin.
long double SpectralRadius(const LongMatrix& a) {
  if (a.rows() == 0) return 0;
  Eigen::EigenSolver<Eigen::MatrixXd> solver(a.cast<double>(), false);
  if (solver.info() != Eigen::Success) return std::numeric_limits<long double>::infinity();
  return solver.eigenvalues().cwiseAbs().maxCoeff();
}

// Solves D = A D A' + C by Smith's doubling; false when A is not stable enough
// for it to converge.
bool SolveStein(const LongMatrix& A, const LongMatrix& C, LongMatrix& D) {
  LongMatrix Ak = A;
  D = C;
  for (int step = 0; step < kMaxDoublingSteps; ++step) {
    const LongMatrix add = Ak * D * Ak.transpose();
    D += add;
    if (!AllFinite(D)) return false;
    if (add.norm() <= kEps * D.norm() || D.norm() == 0) return true;
    Ak = Ak * Ak;
  }
  return false;
}

}  // namespace

RiccatiCheck CheckRiccatiSolution(const RiccatiModel& model, const LongMatrix& Pin) {
  RiccatiCheck check;
  if (!AllFinite(Pin)) return check;
  const LongMatrix P = Symmetric(Pin);
  LongMatrix L, Acl;
  if (!ClosedLoop(model, P, L, Acl)) return check;
  check.finite = true;
  const LongMatrix F = Residual(model, P, L, Acl);
  const long double scale =
      P.norm() + model.Q.norm() + (model.Phi * P * model.Phi.transpose()).norm();
  check.residual = scale > 0 ? F.norm() / scale : F.norm();
  const long double pNorm = P.norm();
  if (pNorm > 0) {
    Eigen::SelfAdjointEigenSolver<LongMatrix> eig(P, Eigen::EigenvaluesOnly);
    check.minEigenvalue = eig.eigenvalues().minCoeff() / pNorm;
  }
  // (I - K H) Phi has the eigenvalues of the predictor's closed loop Phi - L H.
  check.closedLoopRadius = SpectralRadius(Acl);
  check.stabilising = check.minEigenvalue >= -1e-10L && check.closedLoopRadius <= 1 - kStabilityMargin;
  check.accurate = check.stabilising && check.residual <= 1e-13L;
  return check;
}

bool RefineRiccatiByNewton(const RiccatiModel& model, LongMatrix& P, int maxSteps) {
  LongMatrix X = Symmetric(P);
  long double lastStep = std::numeric_limits<long double>::infinity();
  for (int step = 0; step < maxSteps; ++step) {
    LongMatrix L, Acl, D;
    if (!ClosedLoop(model, X, L, Acl)) return false;
    const LongMatrix F = Residual(model, X, L, Acl);
    if (!SolveStein(Acl, F, D)) return false;
    const long double size = D.norm();
    if (step > 0 && size > lastStep) break;  // rounding level reached: keep the better one
    X = Symmetric(X + D);
    lastStep = size;
    if (size <= 16 * kEps * X.norm()) break;
  }
  if (!AllFinite(X)) return false;
  P = X;
  return true;
}

bool SolveRiccatiByDoubling(const RiccatiModel& model, LongMatrix& P) {
  const auto n = model.Phi.rows();
  Eigen::PartialPivLU<LongMatrix> rlu(model.R);
  if (!(rlu.rcond() > 10 * kEps)) return false;
  LongMatrix A = model.Phi.transpose();
  LongMatrix G = Symmetric(model.H.transpose() * rlu.solve(model.H));
  LongMatrix X = Symmetric(model.Q);
  const LongMatrix I = LongMatrix::Identity(n, n);
  const long double aScale = std::max<long double>(1, A.norm());
  for (int step = 0; step < kMaxDoublingSteps; ++step) {
    Eigen::PartialPivLU<LongMatrix> lu(I + G * X);
    if (!(lu.rcond() > 10 * kEps)) return false;
    const LongMatrix WA = lu.solve(A);
    const LongMatrix WG = lu.solve(G);
    const LongMatrix Xnew = Symmetric(X + A.transpose() * X * WA);
    G = Symmetric(G + A * WG * A.transpose());
    A = A * WA;
    if (!AllFinite(Xnew) || !AllFinite(G) || !AllFinite(A)) return false;
    const long double change = (Xnew - X).norm();
    X = Xnew;
    if (change <= 16 * kEps * X.norm() && A.norm() <= 1e-12L * aScale) {
      P = X;
      return true;
    }
  }
  return false;
}

}  // namespace steady
