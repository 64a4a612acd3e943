// The steady-state solution where the eigenvector method cannot give it:
// unstable modes that the noise does not reach (a repeated eigenvalue of the
// symplectic matrix), strongly non-normal and badly scaled Phi, a singular R
// (noiseless measurements) and roots near the unit circle; P+ in Joseph's
// form. References: closed forms, and a Newton (Kleinman) iteration of the
// test's own in long double, started from a stabilising gain that the test
// builds from the model's construction.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/headless.h"
#include "steady/steady_state.h"

namespace steady {
namespace {

using LMat = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

struct Model {
  LMat phi, q, h, r;
  LMat gain;  // a predictor gain L with Phi - L H stable
};

// ---- Reference: Newton's iteration on the gain --------------------------

// D = A D A' + C by Smith's doubling in long double.
LMat Stein(const LMat& A, const LMat& C) {
  LMat Ak = A, D = C;
  for (int k = 0; k < 200; ++k) {
    const LMat add = Ak * D * Ak.transpose();
    D += add;
    if (add.norm() <= 1e-21L * D.norm()) break;
    Ak = Ak * Ak;
  }
  return D;
}

struct Reference {
  LMat P, K, Pplus, F;
};

// From the gain L: P solves P = (Phi - L H) P (Phi - L H)' + L R L' + Q, then
// L := Phi P H' (H P H' + R)^-1, until P stops changing.
Reference Newton(const Model& md) {
  LMat L = md.gain, P;
  for (int step = 0; step < 100; ++step) {
    const LMat A = md.phi - L * md.h;
    LMat next = Stein(A, L * md.r * L.transpose() + md.q);
    next = (next + next.transpose()) / 2;
    const long double change = step == 0 ? 1 : (next - P).norm() / std::max<long double>(1e-300L, next.norm());
    P = next;
    const LMat W = md.h * P * md.h.transpose() + md.r;
    L = md.phi * P * md.h.transpose() * W.inverse();
    if (change < 1e-18L) break;
  }
  Reference ref;
  ref.P = P;
  const LMat W = md.h * P * md.h.transpose() + md.r;
  ref.K = P * md.h.transpose() * W.inverse();
  const auto n = md.phi.rows();
  const LMat ikh = LMat::Identity(n, n) - ref.K * md.h;
  ref.Pplus = ikh * P * ikh.transpose() + ref.K * md.r * ref.K.transpose();
  ref.F = ikh * md.phi;
  return ref;
}

// ---- Models and the program's record -------------------------------------

SteadySystem ToSystem(const Model& md) {
  SteadySystem s;
  s.n = static_cast<int>(md.phi.rows());
  s.m = static_cast<int>(md.h.rows());
  for (int i = 1; i <= s.n; ++i) {
    for (int j = 1; j <= s.n; ++j) s.Phi(i, j) = static_cast<double>(md.phi(i - 1, j - 1));
    for (int j = 1; j <= i; ++j) s.Q(j, i) = static_cast<double>(md.q(i - 1, j - 1));
  }
  for (int i = 1; i <= s.m; ++i) {
    for (int j = 1; j <= s.n; ++j) s.H(i, j) = static_cast<double>(md.h(i - 1, j - 1));
    for (int j = 1; j <= i; ++j) s.R(j, i) = static_cast<double>(md.r(i - 1, j - 1));
  }
  return s;
}

// The model as the program holds it, rounded to doubles, so that the
// reference solves the same equation.
Model Rounded(const Model& md) {
  Model out = md;
  out.phi = md.phi.cast<double>().cast<long double>();
  out.q = md.q.cast<double>().cast<long double>();
  out.h = md.h.cast<double>().cast<long double>();
  out.r = md.r.cast<double>().cast<long double>();
  return out;
}

LMat Block(const Matrix& a, int r, int c) {
  LMat out(r, c);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) out(i, j) = a(i + 1, j + 1);
  return out;
}

long double RelDiff(const LMat& a, const LMat& b) {
  const long double size = b.norm();
  return size > 0 ? (a - b).norm() / size : a.norm();
}

struct Outcome {
  bool solved = false;
  SteadySystem s;
  ComplexList roots;
  SteadyStateStats stats;
};

Outcome SolveModel(const Model& md) {
  Outcome out;
  out.s = ToSystem(md);
  con::headless::Start();
  SolveSteadyState(out.s, &out.stats);
  ComputeGainAndUpdate(out.s);
  out.solved = !out.s.noSteadyState;
  if (out.solved) ComputeFilterRoots(out.s, out.roots);
  return out;
}

// P- within tol of the reference; K, P+ and the filter roots within what
// the conditioning allows on top of it: K = P- H' W^-1 (W = H P- H' + R)
// magnifies an error of P- by up to kappa(W) |H|^2 |P-| / |W|, P+ = P- - K W K'
// that again by |P-| / |P+|, and a root by its condition number |x| |y| (right
// and left eigenvectors, y x = 1) times the rounding of F = (I - K H) Phi, whose
// terms have the size |Phi| + |K| |H| |Phi|, and by the gain's allowance
// times |H| |Phi|. For a well conditioned model the bounds stay at tol (1e-8
// for the roots). Then 0 <= P+ <= P- to rounding.
void ExpectMatches(const Outcome& out, const Model& md, long double tol) {
  ASSERT_TRUE(out.solved);
  const Reference ref = Newton(Rounded(md));
  const int n = out.s.n, m = out.s.m;
  const LMat W = md.h * ref.P * md.h.transpose() + md.r;
  const long double gainFactor = std::max<long double>(
      1, W.norm() * W.inverse().norm() * md.h.squaredNorm() * ref.P.norm() / W.norm());
  const long double updateFactor = gainFactor * std::max<long double>(1, ref.P.norm() / ref.Pplus.norm());
  EXPECT_LT(RelDiff(Block(out.s.Pminus, n, n), ref.P), tol);
  EXPECT_LT((Block(out.s.K, n, m) - ref.K).norm() / std::max<long double>(1, ref.K.norm()), tol * gainFactor);
  EXPECT_LT(RelDiff(Block(out.s.Pplus, n, n), ref.Pplus), tol * updateFactor);
  const LMat plus = Block(out.s.Pplus, n, n);
  const LMat minus = Block(out.s.Pminus, n, n);
  const long double level = 1e-12L * minus.norm();
  Eigen::SelfAdjointEigenSolver<LMat> upper((minus - plus + (minus - plus).transpose()) / 2);
  Eigen::SelfAdjointEigenSolver<LMat> lower((plus + plus.transpose()) / 2);
  EXPECT_GE(upper.eigenvalues().minCoeff(), -level);
  EXPECT_GE(lower.eigenvalues().minCoeff(), -level);
  Eigen::ComplexEigenSolver<LMat> eig(ref.F, true);
  const auto& V = eig.eigenvectors();
  const auto left = V.inverse();
  // What F may be off by: its rounding, and the gain's allowance times H Phi.
  const long double fError = 1e3L * 0x1.0p-52L * md.phi.norm() * (1 + ref.K.norm() * md.h.norm()) +
                             tol * gainFactor * std::max<long double>(1, ref.K.norm()) * md.h.norm() * md.phi.norm();
  std::vector<bool> used(n, false);
  for (int i = 1; i <= n; ++i) {
    const std::complex<long double> z(out.roots[i].re, out.roots[i].im);
    int best = -1;
    for (int j = 0; j < n; ++j)
      if (!used[j] && (best < 0 || std::abs(z - eig.eigenvalues()(j)) < std::abs(z - eig.eigenvalues()(best)))) best = j;
    const long double condition = V.col(best).norm() * left.row(best).norm();
    const long double rootTol = std::max(1e-8L, condition * fError);
    EXPECT_LT(std::abs(z - eig.eigenvalues()(best)), rootTol) << "root " << i;
    used[best] = true;
  }
}

LMat Diagonal(std::initializer_list<long double> values) {
  LMat d = LMat::Zero(static_cast<Eigen::Index>(values.size()), static_cast<Eigen::Index>(values.size()));
  Eigen::Index i = 0;
  for (long double v : values) d(i, i) = v, ++i;
  return d;
}

LMat Ones(Eigen::Index r, Eigen::Index c) { return LMat::Constant(r, c, 1.0L); }

struct Rng {
  std::mt19937_64 gen;
  explicit Rng(uint64_t seed) : gen(seed) {}
  long double Uniform() { return static_cast<long double>(static_cast<double>(gen() >> 11) * 0x1.0p-53) * 2 - 1; }
  LMat Matrix(Eigen::Index r, Eigen::Index c) {
    LMat a(r, c);
    for (Eigen::Index i = 0; i < r; ++i)
      for (Eigen::Index j = 0; j < c; ++j) a(i, j) = Uniform();
    return a;
  }
};

long double Radius(const LMat& a) {
  return Eigen::ComplexEigenSolver<LMat>(a, false).eigenvalues().cwiseAbs().maxCoeff();
}

// ---- Unstable modes that the noise does not reach -------------------------

TEST(SteadySolution, UnstableModeOutsideTheNoiseReach) {
  // Phi = diag(2, 0.5), Q = diag(0, 1), H = [1 0], R = 1: the first mode as the
  // scalar Phi = 2, Q = 0 (P- = 3, K = 3/4, P+ = 3/4), the second unobserved
  // (P = 1/(1 - 0.25) = 4/3); both roots 0.5. The symplectic matrix has the
  // eigenvalue 0.5 twice.
  Model md{Diagonal({2, 0.5}), Diagonal({0, 1}), LMat(1, 2), Ones(1, 1), LMat(2, 1)};
  md.h << 1, 0;
  md.gain << 1.5, 0;
  const Outcome out = SolveModel(md);
  ASSERT_TRUE(out.solved);
  EXPECT_NEAR(out.s.Pplus(1, 1), 0.75, 1e-13);
  EXPECT_NEAR(out.s.Pplus(2, 1), 0.0, 1e-13);
  EXPECT_NEAR(out.s.Pplus(1, 2), 0.0, 1e-13);
  EXPECT_NEAR(out.s.Pplus(2, 2), 4.0 / 3.0, 1e-13);
  EXPECT_NEAR(out.s.K(1, 1), 0.75, 1e-13);
  EXPECT_NEAR(out.s.K(2, 1), 0.0, 1e-13);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(out.roots[i].re, 0.5, 1e-7);
    EXPECT_NEAR(out.roots[i].im, 0.0, 1e-7);
  }
  ExpectMatches(out, md, 1e-12L);
}

TEST(SteadySolution, SixStatesWithOneUnreachedUnstableMode) {
  Model md{Diagonal({0.1, 0.25, 0.4, 0.55, 0.7, 1.5}), Diagonal({1, 1, 1, 1, 1, 0}), Ones(1, 6), Ones(1, 1),
           LMat::Zero(6, 1)};
  md.gain(5, 0) = 1.0;  // the last row of Phi - L H: [-1 ... -1 0.5], lower triangular
  ExpectMatches(SolveModel(md), md, 1e-10L);
}

// Phi = T diag(S, u) T^-1 with S a random stable block and |u| > 1, Q =
// T diag(B B', 0) T': the unstable mode is seen by H but not driven by noise.
// A stabilising gain moves u to 0.5 in the last row of the block form.
Model UnreachedUnstable(Rng& rng, int n, int m) {
  const int s = n - 1;
  LMat S = rng.Matrix(s, s);
  S *= (0.3L + 0.6L * (rng.Uniform() + 1) / 2) / Radius(S);
  const long double u = (rng.Uniform() < 0 ? -1 : 1) * (1.1L + 0.9L * (rng.Uniform() + 1) / 2);
  LMat block = LMat::Zero(n, n);
  block.topLeftCorner(s, s) = S;
  block(s, s) = u;
  const LMat T = LMat::Identity(n, n) + 0.3L * rng.Matrix(n, n);
  const LMat Tinv = T.inverse();
  const LMat B = rng.Matrix(s, s);
  LMat qBlock = LMat::Zero(n, n);
  qBlock.topLeftCorner(s, s) = B * B.transpose() + 0.1L * LMat::Identity(s, s);
  Model md;
  md.phi = T * block * Tinv;
  md.q = T * qBlock * T.transpose();
  md.q = (md.q + md.q.transpose()) / 2;
  md.h = rng.Matrix(m, n);
  const LMat C = rng.Matrix(m, m);
  md.r = C * C.transpose() + 0.5L * LMat::Identity(m, m);
  const LMat hT = md.h * T;
  LMat gainBlock = LMat::Zero(n, m);
  gainBlock(s, 0) = (u - 0.5L) / hT(0, s);
  md.gain = T * gainBlock;
  return md;
}

TEST(SteadySolution, RandomModelsWithAnUnreachedUnstableMode) {
  Rng rng(7351);
  for (int n = 5; n <= 20; ++n)
    for (int c = 0; c < 4; ++c) {
      const int m = 1 + c * (n % 3);
      const Model md = UnreachedUnstable(rng, n, m);
      SCOPED_TRACE(testing::Message() << "n=" << n << " m=" << m);
      ExpectMatches(SolveModel(md), md, 1e-9L);
    }
}

// ---- Non-normal and badly scaled Phi ---------------------------------------

TEST(SteadySolution, StronglyNonNormalPhi) {
  // Both eigenvalues 0.9 (trace 1.8, determinant 0.81), |Phi| about 25000.
  Model md{LMat(2, 2), LMat::Identity(2, 2), LMat(1, 2), Ones(1, 1), LMat::Zero(2, 1)};
  md.phi << -4999.1, 25000, -1000, 5000.9;
  md.h << 1, 0;
  const Outcome out = SolveModel(md);
  ASSERT_TRUE(out.solved);
  EXPECT_NEAR(out.s.Pplus(1, 1), 1.0, 1e-6);
  EXPECT_NEAR(out.s.Pplus(2, 1), 0.200036, 1e-6);
  EXPECT_NEAR(out.s.Pplus(2, 2), 1.080029, 1e-6);
  for (int i = 1; i <= 2; ++i) EXPECT_LT(std::hypot(out.roots[i].re, out.roots[i].im), 1e-4);
  ExpectMatches(out, md, 1e-9L);
}

// Phi = T D T^-1, D with real and complex stable eigenvalues, T with rows
// scaled over up to six decades (badly scaled) or with a large off-diagonal
// part (non-normal).
Model NonNormal(Rng& rng, int n, int m, bool scaled) {
  LMat D = LMat::Zero(n, n);
  for (int i = 0; i < n; ++i) {
    if (i + 1 < n && rng.Uniform() > 0.3L) {
      const long double radius = 0.95L * (rng.Uniform() + 1) / 2, angle = 3 * rng.Uniform();
      D(i, i) = D(i + 1, i + 1) = radius * std::cos(angle);
      D(i, i + 1) = radius * std::sin(angle);
      D(i + 1, i) = -D(i, i + 1);
      ++i;
    } else {
      D(i, i) = 0.95L * rng.Uniform();
    }
  }
  LMat T = LMat::Identity(n, n) + 0.5L * rng.Matrix(n, n);
  if (scaled) {
    for (int i = 0; i < n; ++i) T.row(i) *= std::pow(10.0L, 3 * rng.Uniform());
  } else {
    T += 30.0L * rng.Matrix(n, n).triangularView<Eigen::StrictlyUpper>().toDenseMatrix();
  }
  Model md;
  md.phi = T * D * T.inverse();
  const LMat B = rng.Matrix(n, n);
  md.q = B * B.transpose() + 0.01L * LMat::Identity(n, n);
  md.h = rng.Matrix(m, n);
  const LMat C = rng.Matrix(m, m);
  md.r = C * C.transpose() + 0.5L * LMat::Identity(m, m);
  md.gain = LMat::Zero(n, m);  // Phi is stable
  return md;
}

TEST(SteadySolution, RandomNonNormalAndBadlyScaledPhi) {
  Rng rng(90210);
  for (int n = 2; n <= 12; ++n)
    for (int c = 0; c < 20; ++c) {
      const int m = 1 + c % 2;
      const Model md = NonNormal(rng, n, m, c % 4 >= 2);
      SCOPED_TRACE(testing::Message() << "n=" << n << " m=" << m << (c >= 2 ? " scaled" : " non-normal"));
      ExpectMatches(SolveModel(md), md, 1e-9L);
    }
}

// ---- P+ in Joseph's form ------------------------------------------------

TEST(SteadySolution, UpdatedCovarianceStaysBelowTheMeasurementNoise) {
  // H = [1 0], R = 1: P+[1,1] = P-[1,1] R / (P-[1,1] + R) < R for any P-; here
  // P-[1,1] is about 1e12, so P+[1,1] = 1 - 1e-12.
  Model md{LMat(2, 2), LMat::Identity(2, 2), LMat(1, 2), Ones(1, 1), LMat::Zero(2, 1)};
  md.phi << 0.9, 1e6, 0, 0.9;
  md.h << 1, 0;
  const Outcome out = SolveModel(md);
  ASSERT_TRUE(out.solved);
  const double p11 = out.s.Pminus(1, 1);
  EXPECT_LT(out.s.Pplus(1, 1), 1.0);
  EXPECT_NEAR(out.s.Pplus(1, 1), p11 / (p11 + 1), 1e-12);
  EXPECT_NEAR(out.s.Pplus(1, 1), 0.999999999999, 1e-12);
  ExpectMatches(out, md, 1e-9L);
}

// ---- Singular R: noiseless measurements ---------------------------------

// A stable Phi, Q full; R = C C' with C of rank m - 1 (m = 1: R = 0).
Model SingularR(Rng& rng, int n, int m) {
  Model md;
  md.phi = rng.Matrix(n, n);
  md.phi *= (0.5L + 0.45L * (rng.Uniform() + 1) / 2) / Radius(md.phi);
  const LMat B = rng.Matrix(n, n);
  md.q = B * B.transpose() + 0.1L * LMat::Identity(n, n);
  md.h = rng.Matrix(m, n);
  if (m == 1) {
    md.r = LMat::Zero(1, 1);
  } else {
    const LMat C = rng.Matrix(m, m - 1);
    md.r = C * C.transpose();
  }
  md.gain = LMat::Zero(n, m);
  return md;
}

TEST(SteadySolution, SingularMeasurementNoise) {
  Rng rng(4242);
  for (int n : {2, 3, 4, 5, 6, 8, 10, 12, 16, 20})
    for (int m : {1, 2, 3}) {
      const Model md = SingularR(rng, n, std::min(m, n));
      SCOPED_TRACE(testing::Message() << "n=" << n << " m=" << m);
      ExpectMatches(SolveModel(md), md, 1e-9L);
    }
}

// ---- Near the unit circle ------------------------------------------------

TEST(SteadySolution, RootsNearTheUnitCircle) {
  struct Case {
    double phi, q;
  } cases[] = {{1, 1e-14}, {0.99999995, 0}, {-1, 1e-14}, {1 - 1e-9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phi=" << c.phi << " q=" << c.q);
    // h = r = 1: P^2 + (1 - phi^2 - q) P - q = 0, the larger root.
    const long double b = 1 - static_cast<long double>(c.phi) * c.phi - c.q;
    const long double p = (-b + std::sqrt(b * b + 4.0L * c.q)) / 2;
    const long double k = p / (p + 1);
    Model md{Ones(1, 1) * c.phi, Ones(1, 1) * c.q, Ones(1, 1), Ones(1, 1), LMat::Zero(1, 1)};
    const Outcome out = SolveModel(md);
    ASSERT_TRUE(out.solved);
    EXPECT_NEAR(out.s.Pminus(1, 1), static_cast<double>(p), 1e-12 * static_cast<double>(p) + 1e-300);
    EXPECT_NEAR(out.s.K(1, 1), static_cast<double>(k), 1e-12 * static_cast<double>(k) + 1e-300);
    EXPECT_NEAR(out.roots[1].re, static_cast<double>((1 - k) * c.phi), 1e-12);
    EXPECT_LT(std::fabs(out.roots[1].re), 1.0);
  }
}

}  // namespace
}  // namespace steady
