#include "steady/robust_riccati.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "steady/long_product.h"
#include "steady/parallel.h"
#include "steady/slicot.h"

namespace steady {
namespace {

constexpr long double kEps = std::numeric_limits<long double>::epsilon();
constexpr long double kDoubleEps = std::numeric_limits<double>::epsilon();
constexpr int kMaxDoublingSteps = 80;
// The order from which the parts of a check run side by side.
constexpr int kParallelCheckOrder = 10;

bool AllFinite(const LongMatrix& a) { return a.allFinite(); }

LongMatrix Symmetric(const LongMatrix& a) { return (a + a.transpose()) / 2.0L; }

// Predictor gain L = Phi P H' W^-1 and closed loop Acl = Phi - L H, with
// W = H P H' + R. Returns false when W is singular.
bool ClosedLoop(const RiccatiModel& model, const LongMatrix& P, LongMatrix& L, LongMatrix& Acl) {
  const LongMatrix PHt = Product(P, model.H.transpose());
  const LongMatrix W = Symmetric(Product(model.H, PHt) + model.R);
  Eigen::PartialPivLU<LongMatrix> lu(W);
  if (!(lu.rcond() > 10 * kEps)) return false;
  L = Product(model.Phi, lu.solve(PHt.transpose()).transpose());
  Acl = model.Phi - Product(L, model.H);
  return AllFinite(L) && AllFinite(Acl);
}

// F(P) in the form Acl P Acl' + L R L' + Q - P, which sums covariances and
// avoids the cancellation of the textbook form.
LongMatrix Residual(const RiccatiModel& model, const LongMatrix& P, const LongMatrix& L,
                    const LongMatrix& Acl) {
  // The products as Eigen forms a product times a transpose in a sum (see
  // long_product.h), so that F(P) keeps its numbers.
  return Symmetric(ProductRowMajor(Product(Acl, P), Acl.transpose()) +
                   ProductRowMajor(Product(L, model.R), L.transpose()) + model.Q - P);
}

struct RootBound {
  long double radius = std::numeric_limits<long double>::infinity();
  long double margin = std::numeric_limits<long double>::infinity();
  bool inside = false;  // every root inside the circle by more than its error
};

// The eigenvalues of A in doubles with their rounding errors: the error of an
// eigenvalue is at most about eps |A| times its condition number |x| |y| (x,
// y its right and left eigenvectors with y x = 1); for a defective eigenvalue
// the computed condition number is huge and the error is that of the split
// of a double root instead, the square root of the level.
RootBound ClosedLoopRoots(const LongMatrix& A) {
  RootBound bound;
  const auto n = A.rows();
  if (n == 0) {
    bound.radius = bound.margin = 0;
    bound.inside = true;
    return bound;
  }
  const Eigen::MatrixXcd a = A.cast<double>().cast<std::complex<double>>();
  Eigen::ComplexEigenSolver<Eigen::MatrixXcd> solver(a, true);
  if (solver.info() != Eigen::Success) return bound;
  const Eigen::MatrixXcd& V = solver.eigenvectors();
  const Eigen::MatrixXcd left = V.partialPivLu().inverse();  // rows: left eigenvectors
  const long double level = kRoundingFactor * static_cast<long double>(n) * kDoubleEps *
                            std::max<long double>(1, static_cast<long double>(a.norm()));
  bound.radius = 0;
  bound.margin = 0;
  bound.inside = true;
  for (Eigen::Index i = 0; i < n; ++i) {
    const long double size = std::abs(solver.eigenvalues()(i));
    long double condition = static_cast<long double>(V.col(i).norm()) * left.row(i).norm();
    if (!std::isfinite(condition)) condition = std::numeric_limits<long double>::infinity();
    const long double error = std::min(level * condition, std::sqrt(level));
    bound.radius = std::max(bound.radius, size);
    bound.margin = std::max(bound.margin, error);
    if (!(size + error < 1)) bound.inside = false;
  }
  return bound;
}

// Solves D = A D A' + C by Smith's doubling in doubles; false when A is not
// stable enough for it to converge.
bool SolveStein(const LongMatrix& A, const LongMatrix& C, LongMatrix& D) {
  Eigen::MatrixXd Ak = A.cast<double>();
  Eigen::MatrixXd sum = C.cast<double>();
  for (int step = 0; step < kMaxDoublingSteps; ++step) {
    const Eigen::MatrixXd add = Ak * sum * Ak.transpose();
    sum += add;
    if (!sum.allFinite()) return false;
    if (add.norm() <= kDoubleEps * sum.norm() || sum.norm() == 0) {
      D = sum.cast<long double>();
      return true;
    }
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
  // The residual with the smallest eigenvalue of P, and the roots of the
  // closed loop, do not depend on each other: for the larger orders the two
  // are computed side by side.
  RootBound roots;
  auto part = [&](int which) {
    if (which == 1) {
      // (I - K H) Phi has the eigenvalues of the predictor's closed loop Phi - L H.
      roots = ClosedLoopRoots(Acl);
      return;
    }
    const LongMatrix F = Residual(model, P, L, Acl);
    const long double pNorm = P.norm();
    const long double phiNorm = model.Phi.norm();
    const long double lNorm = L.norm();
    const long double scale = pNorm + model.Q.norm() + phiNorm * phiNorm * pNorm + lNorm * lNorm * model.R.norm();
    check.residual = scale > 0 ? F.norm() / scale : F.norm();
    if (pNorm > 0) {
      Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(P.cast<double>(), Eigen::EigenvaluesOnly);
      check.minEigenvalue = eig.eigenvalues().minCoeff() / pNorm;
    }
  };
  if (P.rows() >= kParallelCheckOrder) {
    ForEachIndex(2, part);
  } else {
    part(0);
    part(1);
  }
  check.residualBound = kRoundingFactor * static_cast<long double>(std::max<Eigen::Index>(1, P.rows())) * kDoubleEps;
  check.closedLoopRadius = roots.radius;
  check.stabilityMargin = roots.margin;
  check.stabilising = check.minEigenvalue >= -1e-10L && roots.inside;
  check.accurate = check.stabilising && check.residual <= check.residualBound;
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

bool SolveRiccatiBySchur(const RiccatiModel& model, LongMatrix& P) {
  using slicot::FortranInt;
  const FortranInt n = static_cast<FortranInt>(model.Phi.rows());
  const FortranInt m = static_cast<FortranInt>(model.H.rows());
  if (n < 1 || m < 1) return false;
  // Column-major copies: A = Phi', B = H'.
  const Eigen::MatrixXd phiT = model.Phi.transpose().cast<double>();
  const Eigen::MatrixXd hT = model.H.transpose().cast<double>();
  std::vector<double> a(phiT.data(), phiT.data() + n * n);
  std::vector<double> b(hT.data(), hT.data() + n * m);
  const Eigen::MatrixXd qd = Symmetric(model.Q).cast<double>();
  const Eigen::MatrixXd rd = Symmetric(model.R).cast<double>();
  std::vector<double> q(qd.data(), qd.data() + n * n);
  std::vector<double> r(rd.data(), rd.data() + m * m);
  const FortranInt order = 2 * n + m;
  const FortranInt ldu = 2 * n;
  const FortranInt one = 1;
  std::vector<double> x(n * n), alfar(2 * n), alfai(2 * n), beta(2 * n);
  std::vector<double> s(order * order), t(order * order), u(ldu * ldu);
  // No workspace query in this SLICOT release (LDWORK = -1 is refused with a
  // message on standard output): the documented minimum plus room for the
  // blocked QZ and QR steps.
  const FortranInt minimum = std::max({7 * (2 * n + 1) + 16, 16 * n, 2 * n + m, 3 * m});
  const FortranInt ldwork = minimum + 64 * order + order * order;
  std::vector<double> dwork(ldwork);
  std::vector<FortranInt> iwork(std::max({1, m, 2 * n}));
  std::vector<slicot::FortranLogical> bwork(2 * n);
  double rcond = 0;
  double dummyL = 0;
  const double tol = 0;  // the routine's default, eps
  FortranInt info = 0;
  slicot::sb02od_("D", "B", "N", "U", "Z", "S", &n, &m, &m, a.data(), &n, b.data(), &n, q.data(), &n,
                  r.data(), &m, &dummyL, &one, &rcond, x.data(), &n, alfar.data(), alfai.data(),
                  beta.data(), s.data(), &order, t.data(), &order, u.data(), &ldu, &tol, iwork.data(),
                  dwork.data(), &ldwork, bwork.data(), &info, 1, 1, 1, 1, 1, 1);
  if (info != 0) return false;
  LongMatrix result(n, n);
  for (FortranInt j = 0; j < n; ++j)
    for (FortranInt i = 0; i < n; ++i) result(i, j) = x[i + j * n];
  if (!AllFinite(result)) return false;
  P = Symmetric(result);
  return true;
}

}  // namespace steady
