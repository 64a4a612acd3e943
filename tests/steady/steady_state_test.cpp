// The steady-state solution, gain and filter roots: the worked examples,
// closed forms of the scalar model, models without a stabilising solution,
// and random models up to n = 20 against the Riccati recursion iterated to
// convergence in extended precision.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "steady/steady_state.h"

namespace steady {
namespace {

SteadySystem Scalar(double phi, double q, double h, double r) {
  SteadySystem s;
  s.n = 1;
  s.m = 1;
  s.Phi(1, 1) = phi;
  s.Q(1, 1) = q;
  s.H(1, 1) = h;
  s.R(1, 1) = r;
  return s;
}

struct Solution {
  bool ok;
  SteadyStateStats method;
  ComplexList roots;
  FilterRootStats stats;
};

Solution Solve(SteadySystem& s) {
  Solution out{};
  SolveSteadyState(s, &out.method);
  ComputeGainAndUpdate(s);
  out.ok = !s.noSteadyState;
  if (out.ok) ComputeFilterRoots(s, out.roots, &out.stats);
  return out;
}

TEST(SteadyState, WorkedExamples) {
  struct Case {
    double phi, pminus, k, pplus, root;
  } cases[] = {{1.0, 1.618034, 0.618034, 0.618034, 0.381966},
               {0.5, 1.132782, 0.531129, 0.531129, 0.234436}};
  for (const Case& c : cases) {
    con::headless::Start();
    SteadySystem s = Scalar(c.phi, 1, 1, 1);
    Solution sol = Solve(s);
    ASSERT_TRUE(sol.ok);
    EXPECT_NEAR(s.Pminus(1, 1), c.pminus, 5e-7);
    EXPECT_NEAR(s.K(1, 1), c.k, 5e-7);
    EXPECT_NEAR(s.Pplus(1, 1), c.pplus, 5e-7);
    EXPECT_NEAR(sol.roots[1].re, c.root, 5e-7);
    EXPECT_EQ(sol.roots[1].im, 0.0);
    EXPECT_FALSE(sol.stats.replaced);  // the polynomial path's root is right
    EXPECT_EQ(sol.method.method, SolutionMethod::kEigenvectors);
  }
}

// h^2 P^2 + (r(1 - phi^2) - q h^2) P - q r = 0, the larger root.
TEST(SteadyState, ScalarClosedForm) {
  const double cases[][4] = {
      {1, 1, 1, 1},   {0.5, 1, 1, 1},  {-3, 0.1, 2, 0.5}, {2, 0, 1, 1},  // unstable, no noise: P = 3
      {0, 1, 1, 1},   {0, 2, 3, 0.5},                                   // singular Phi
      {0.99, 1e-3, 1, 10}, {1.5, 4, -0.7, 0.2}, {-0.2, 0, 1, 1},        // stable, no noise: P = 0
      {1, 1e-10, 1, 1},                                                 // root 1 - 1e-5, near the circle
      {0.5, 1, 1, 0},                                                   // singular R: P- = Q, K = 1
  };
  for (const auto& c : cases) {
    con::headless::Start();
    const double phi = c[0], q = c[1], h = c[2], r = c[3];
    const long double b = r * (1 - phi * phi) - q * h * h;
    const long double p = (-b + std::sqrt(b * b + 4.0L * h * h * q * r)) / (2.0L * h * h);
    const long double k = p * h / (h * h * p + r);
    SteadySystem s = Scalar(phi, q, h, r);
    Solution sol = Solve(s);
    ASSERT_TRUE(sol.ok) << phi << " " << q;
    const double scale = std::max(1.0, static_cast<double>(p));
    EXPECT_NEAR(s.Pminus(1, 1), static_cast<double>(p), 1e-13 * scale) << phi;
    EXPECT_NEAR(s.K(1, 1), static_cast<double>(k), 1e-13) << phi;
    EXPECT_NEAR(s.Pplus(1, 1), static_cast<double>((1 - k * h) * p), 1e-13 * scale) << phi;
    EXPECT_NEAR(sol.roots[1].re, static_cast<double>((1 - k * h) * phi), 1e-12) << phi;
  }
}

TEST(SteadyState, SingularPhiIsReportedAndSolvedWithoutItsInverse) {
  // Phi = [[0, 1], [0, 0]] (a delay line): P- = Q + Phi P+ Phi' with H = [1 0].
  // With Q = I, R = 1: P- = diag(1 + p22+, 1) and p22+ = 1, so P- = diag(2, 1),
  // K = (2/3, 0), P+ = diag(2/3, 1).
  con::headless::Start();
  SteadySystem s;
  s.n = 2;
  s.m = 1;
  s.Phi(1, 2) = 1;
  s.Q(1, 1) = s.Q(2, 2) = 1;
  s.H(1, 1) = 1;
  s.R(1, 1) = 1;
  Solution sol = Solve(s);
  ASSERT_TRUE(sol.ok);
  EXPECT_EQ(sol.method.method, SolutionMethod::kSchur);
  EXPECT_NEAR(s.Pminus(1, 1), 2.0, 1e-14);
  EXPECT_NEAR(s.Pminus(1, 2), 0.0, 1e-14);
  EXPECT_NEAR(s.Pminus(2, 2), 1.0, 1e-14);
  EXPECT_NEAR(s.K(1, 1), 2.0 / 3.0, 1e-14);
  EXPECT_NEAR(s.K(2, 1), 0.0, 1e-14);
  EXPECT_NEAR(s.Pplus(1, 1), 2.0 / 3.0, 1e-14);
  EXPECT_NEAR(s.Pplus(2, 2), 1.0, 1e-14);
  EXPECT_EQ(s.Pminus(1, 2), s.Pminus(2, 1));
  // (I - K H) Phi = [[0, 1/3], [0, 0]]: a double root 0.
  for (int i = 1; i <= 2; ++i) EXPECT_NEAR(std::hypot(sol.roots[i].re, sol.roots[i].im), 0.0, 1e-7);
}

TEST(SteadyState, NoStabilisingSolution) {
  struct Case {
    const char* what;
    int n;
    double phi[4], q[4], h[2];
  } cases[] = {
      {"unstable, unobserved, no noise", 1, {2}, {0}, {0}},
      {"unstable, unobserved, noise", 1, {2}, {1}, {0}},
      {"unit circle, no noise (P -> 0 only like 1/k)", 1, {1}, {0}, {1}},
      {"unit circle, unobserved", 1, {-1}, {1}, {0}},
      {"unstable mode 2 unobserved", 2, {0.5, 0, 0, 2}, {1, 0, 0, 1}, {1, 0}},
      {"rotation, no noise", 2, {0.6, -0.8, 0.8, 0.6}, {0, 0, 0, 0}, {1, 0}},
      {"double integrator, no noise (a Jordan block on the circle)", 2, {1, 1, 0, 1}, {0, 0, 0, 0}, {1, 0}},
      {"double integrator, noise on the measured state only", 2, {1, 1, 0, 1}, {1, 0, 0, 0}, {1, 0}},
      {"a unit-circle pair, noise not reaching it, both states seen", 2, {0, -1, 1, 0}, {0, 0, 0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    con::headless::Start();
    SteadySystem s;
    s.n = c.n;
    s.m = 1;
    for (int i = 1; i <= c.n; ++i) {
      for (int j = 1; j <= c.n; ++j) s.Phi(i, j) = c.phi[(i - 1) * c.n + j - 1];
      for (int j = i; j <= c.n; ++j) s.Q(i, j) = c.q[(i - 1) * c.n + j - 1];
      s.H(1, i) = c.h[i - 1];
    }
    s.R(1, 1) = 1;
    SolveSteadyState(s);
    EXPECT_TRUE(s.noSteadyState) << c.what;
    ComputeGainAndUpdate(s);
    EXPECT_EQ(s.K(1, 1), 0.0) << c.what;
  }
}

// A Q or an R that is not positive semidefinite is refused and named; one
// that is semidefinite to rounding (a rank-one g g' formed in doubles, a zero
// R of a noiseless measurement) is solved.
TEST(SteadyState, NoiseCovariancesThatAreNotSemidefiniteAreNamed) {
  struct Case {
    const char* what;
    int n, m;
    double phi[4], q[4], h[4], r[4];  // q and r by rows, full
    SteadyFault fault;
  } cases[] = {
      {"indefinite Q", 2, 1, {0.9, 0.1, 0, 0.8}, {-4 / 11., -4 / 11., -4 / 11., 7 / 11.}, {1, 0}, {1},
       SteadyFault::kQNotSemidefinite},
      {"Q = -I", 2, 1, {0.9, 0.1, 0, 0.8}, {-1, 0, 0, -1}, {1, 1}, {1}, SteadyFault::kQNotSemidefinite},
      {"R = -1", 1, 1, {0.5}, {1}, {1}, {-1}, SteadyFault::kRNotSemidefinite},
      {"indefinite R", 1, 2, {0.5}, {1}, {1, 1}, {1, 2, 2, 1}, SteadyFault::kRNotSemidefinite},
      {"both: Q is named first", 1, 1, {0.5}, {-1}, {1}, {-1}, SteadyFault::kQNotSemidefinite},
      {"rank-one Q to rounding", 2, 1, {0.9, 0.1, 0, 0.8},
       {0.1 * 0.1, 0.1 * 0.7, 0.7 * 0.1, 0.7 * 0.7}, {1, 0}, {1}, SteadyFault::kNone},
      {"noiseless measurement", 1, 1, {0.5}, {1}, {1}, {0}, SteadyFault::kNone},
      {"unobserved unstable state", 1, 1, {2}, {1}, {0}, {1}, SteadyFault::kNoStabilisingSolution},
  };
  for (const Case& c : cases) {
    con::headless::Start();
    SteadySystem s;
    s.n = c.n;
    s.m = c.m;
    for (int i = 1; i <= c.n; ++i)
      for (int j = 1; j <= c.n; ++j) {
        s.Phi(i, j) = c.phi[(i - 1) * c.n + j - 1];
        if (j >= i) s.Q(i, j) = c.q[(i - 1) * c.n + j - 1];
      }
    for (int i = 1; i <= c.m; ++i) {
      for (int j = 1; j <= c.n; ++j) s.H(i, j) = c.h[(i - 1) * c.n + j - 1];
      for (int j = i; j <= c.m; ++j) s.R(i, j) = c.r[(i - 1) * c.m + j - 1];
    }
    SolveSteadyState(s);
    EXPECT_EQ(s.fault, c.fault) << c.what;
    EXPECT_EQ(s.noSteadyState, c.fault != SteadyFault::kNone) << c.what;
    if (c.fault == SteadyFault::kQNotSemidefinite || c.fault == SteadyFault::kRNotSemidefinite) {
      // Refused before any solution is tried: no progress lines.
      EXPECT_EQ(con::headless::Text(1, 2, 30), std::string(30, ' ')) << c.what;
    }
  }
  EXPECT_STREQ(SteadyFaultText(SteadyFault::kQNotSemidefinite),
               "The process noise covariance Q is not positive semidefinite");
  EXPECT_STREQ(SteadyFaultText(SteadyFault::kRNotSemidefinite),
               "The measurement noise covariance R is not positive semidefinite");
}

// Eigenvalues of the symplectic matrix on the unit circle are not taken as
// inside it. With Q = 0 on a mode Phi = 1 or -1 the matrix is triangular on
// that mode, its eigenvalue +-1 twice, and the characteristic polynomial
// (x -+ 1)^2 comes out exact, so the roots have modulus exactly 1.
TEST(SteadyState, EigenvaluesOnTheUnitCircleAreNotSelected) {
  struct Case {
    const char* what;
    int n;
    double phi[2], q[2];
    int inside;  // eigenvalues strictly inside: none of the mode on the circle
  } cases[] = {
      {"Phi = 1, Q = 0", 1, {1, 0}, {0, 0}, 0},
      {"Phi = -1, Q = 0", 1, {-1, 0}, {0, 0}, 0},
      // The second mode gives the pair 0.123 and 8.127, one inside.
      {"Phi = diag(1, 0.25), Q = diag(0, 1)", 2, {1, 0.25}, {0, 1}, 1},
  };
  for (const Case& c : cases) {
    con::headless::Start();
    SteadySystem s;
    s.n = c.n;
    s.m = c.n;
    for (int i = 1; i <= c.n; ++i) {
      s.Phi(i, i) = c.phi[i - 1];
      s.Q(i, i) = c.q[i - 1];
      s.H(i, i) = 1;
      s.R(i, i) = 1;
    }
    SteadyStateStats stats;
    SolveSteadyState(s, &stats);
    EXPECT_EQ(stats.eigenvaluesInside, c.inside) << c.what;
    EXPECT_FALSE(stats.eigenvectorMethodGaveCandidate) << c.what;
    // A unit-circle mode that the noise does not reach: no stabilising solution.
    EXPECT_TRUE(s.noSteadyState) << c.what;
  }
}

TEST(SteadyState, TriangleStorageAndSymmetricR) {
  // Q and R hold their values in the upper position; R is made symmetric.
  SteadySystem s;
  s.n = 2;
  s.m = 2;
  s.R(1, 2) = 0.3;
  s.R(1, 1) = 1;
  s.R(2, 2) = 2;
  s.Q(1, 2) = 0.5;
  s.Q(1, 1) = s.Q(2, 2) = 1;
  EXPECT_EQ(SymmetricElement(s.Q, 2, 1), 0.5);
  s.Phi(1, 1) = 0.9;
  s.Phi(2, 2) = 0.8;
  s.H(1, 1) = s.H(2, 2) = 1;
  con::headless::Start();
  SolveSteadyState(s);
  ASSERT_FALSE(s.noSteadyState);
  EXPECT_EQ(s.R(2, 1), 0.3);
}

// ---- Random models against the Riccati recursion ------------------------

using LMat = std::vector<std::vector<long double>>;

LMat Zeros(int r, int c) { return LMat(r, std::vector<long double>(c, 0.0L)); }

LMat Mul(const LMat& a, const LMat& b) {
  LMat c = Zeros(static_cast<int>(a.size()), static_cast<int>(b[0].size()));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t l = 0; l < b.size(); ++l)
      for (size_t j = 0; j < b[0].size(); ++j) c[i][j] += a[i][l] * b[l][j];
  return c;
}

LMat Tr(const LMat& a) {
  LMat t = Zeros(static_cast<int>(a[0].size()), static_cast<int>(a.size()));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[0].size(); ++j) t[j][i] = a[i][j];
  return t;
}

// x := a^-1 b for a symmetric positive definite a, by Cholesky.
LMat SolveSpd(LMat a, LMat b) {
  const size_t n = a.size();
  for (size_t j = 0; j < n; ++j) {
    for (size_t k = 0; k < j; ++k) a[j][j] -= a[j][k] * a[j][k];
    a[j][j] = std::sqrt(a[j][j]);
    for (size_t i = j + 1; i < n; ++i) {
      for (size_t k = 0; k < j; ++k) a[i][j] -= a[i][k] * a[j][k];
      a[i][j] /= a[j][j];
    }
  }
  for (size_t c = 0; c < b[0].size(); ++c) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t k = 0; k < i; ++k) b[i][c] -= a[i][k] * b[k][c];
      b[i][c] /= a[i][i];
    }
    for (size_t i = n; i-- > 0;) {
      for (size_t k = i + 1; k < n; ++k) b[i][c] -= a[k][i] * b[k][c];
      b[i][c] /= a[i][i];
    }
  }
  return b;
}

long double Diff(const LMat& a, const LMat& b) {
  long double d = 0, s = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[0].size(); ++j) {
      d += (a[i][j] - b[i][j]) * (a[i][j] - b[i][j]);
      s += b[i][j] * b[i][j];
    }
  return s > 0 ? std::sqrt(d / s) : std::sqrt(d);
}

struct Reference {
  bool converged = false;
  LMat P, K, Pplus, F;
};

// The covariance recursion of the filter from P = Q: measurement update, then
// time update, until P stops changing.
Reference IterateRiccati(const LMat& phi, const LMat& q, const LMat& h, const LMat& r) {
  Reference ref;
  LMat P = q;
  const int n = static_cast<int>(phi.size());
  for (int step = 0; step < 20000; ++step) {
    LMat PHt = Mul(P, Tr(h));
    LMat W = Mul(h, PHt);
    for (size_t i = 0; i < W.size(); ++i)
      for (size_t j = 0; j < W.size(); ++j) W[i][j] += r[i][j];
    LMat K = Tr(SolveSpd(W, Tr(PHt)));
    LMat IKH = Mul(K, h);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) IKH[i][j] = (i == j ? 1 : 0) - IKH[i][j];
    // Joseph form keeps the update symmetric and positive.
    LMat Pplus = Mul(Mul(IKH, P), Tr(IKH));
    LMat KRK = Mul(Mul(K, r), Tr(K));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) Pplus[i][j] += KRK[i][j];
    LMat next = Mul(Mul(phi, Pplus), Tr(phi));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) {
        next[i][j] = (next[i][j] + next[j][i]) / 2 + q[i][j];
        next[j][i] = next[i][j];
      }
    const long double change = Diff(next, P);
    P = next;
    if (change < 1e-17L) {
      ref.converged = true;
      break;
    }
  }
  ref.P = P;
  LMat PHt = Mul(P, Tr(h));
  LMat W = Mul(h, PHt);
  for (size_t i = 0; i < W.size(); ++i)
    for (size_t j = 0; j < W.size(); ++j) W[i][j] += r[i][j];
  ref.K = Tr(SolveSpd(W, Tr(PHt)));
  LMat IKH = Mul(ref.K, h);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) IKH[i][j] = (i == j ? 1 : 0) - IKH[i][j];
  ref.Pplus = Mul(IKH, P);
  ref.F = Mul(IKH, phi);
  return ref;
}

struct Rng {
  std::mt19937_64 gen;
  explicit Rng(uint64_t seed) : gen(seed) {}
  double Uniform() { return static_cast<double>(gen() >> 11) * 0x1.0p-53 * 2.0 - 1.0; }  // [-1, 1)
};

LMat RandomMatrix(Rng& rng, int r, int c) {
  LMat a = Zeros(r, c);
  for (auto& row : a)
    for (auto& v : row) v = rng.Uniform();
  return a;
}

// Random Phi with spectral radius rho, Q = B B' (rank 1 or full, plus a
// little), R = C C' + I/2, H random: stable or unstable, detectable.
struct Model {
  int n, m;
  LMat phi, q, h, r;
};

Model RandomModel(Rng& rng, int n, int m, double rho, bool lowRankQ) {
  Model md{n, m, RandomMatrix(rng, n, n), {}, RandomMatrix(rng, m, n), {}};
  Eigen::MatrixXd a(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a(i, j) = static_cast<double>(md.phi[i][j]);
  const double radius = Eigen::EigenSolver<Eigen::MatrixXd>(a, false).eigenvalues().cwiseAbs().maxCoeff();
  for (auto& row : md.phi)
    for (auto& v : row) v *= rho / radius;
  LMat B = RandomMatrix(rng, n, lowRankQ ? 1 : n);
  md.q = Mul(B, Tr(B));
  LMat C = RandomMatrix(rng, m, m);
  md.r = Mul(C, Tr(C));
  for (int i = 0; i < m; ++i) md.r[i][i] += 0.5L;
  return md;
}

SteadySystem ToSystem(const Model& md) {
  SteadySystem s;
  s.n = md.n;
  s.m = md.m;
  for (int i = 1; i <= md.n; ++i) {
    for (int j = 1; j <= md.n; ++j) s.Phi(i, j) = static_cast<double>(md.phi[i - 1][j - 1]);
    for (int j = 1; j <= i; ++j) s.Q(j, i) = static_cast<double>(md.q[i - 1][j - 1]);
  }
  for (int i = 1; i <= md.m; ++i) {
    for (int j = 1; j <= md.n; ++j) s.H(i, j) = static_cast<double>(md.h[i - 1][j - 1]);
    for (int j = 1; j <= i; ++j) s.R(j, i) = static_cast<double>(md.r[i - 1][j - 1]);
  }
  return s;
}

LMat Block(const Matrix& a, int r, int c) {
  LMat out = Zeros(r, c);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) out[i][j] = a(i + 1, j + 1);
  return out;
}

TEST(SteadyState, RandomModelsMatchTheRiccatiRecursion) {
  Rng rng(20240611);
  int checked = 0;
  for (int n = 1; n <= 20; ++n) {
    const int count = n <= 4 ? 3 : n <= 10 ? 2 : 1;  // large orders cost more
    for (int c = 0; c < count; ++c) {
      const int m = 1 + static_cast<int>((rng.Uniform() + 1) / 2 * n) % n;
      const bool unstable = (n + c) % 2 == 1;
      const double rho = unstable ? 1.05 + 0.3 * (rng.Uniform() + 1) / 2 : 0.5 + 0.4 * (rng.Uniform() + 1) / 2;
      const Model md = RandomModel(rng, n, m, rho, (n + c) % 4 == 2);
      const Reference ref = IterateRiccati(md.phi, md.q, md.h, md.r);
      if (!ref.converged) continue;  // too slow a model for the reference
      ++checked;
      SCOPED_TRACE(testing::Message() << "n=" << n << " m=" << m << " rho=" << rho);
      con::headless::Start();
      SteadySystem s = ToSystem(md);
      Solution sol = Solve(s);
      ASSERT_TRUE(sol.ok);
      // The roots' progress line stands on the first line of the window
      // that the eigenvector step cleared, and it is ended.
      const std::string total = "/" + std::to_string(n);
      EXPECT_EQ(con::headless::Text(27, 1, static_cast<int>(total.size())), total);
      EXPECT_EQ(con::headless::CursorY(), 2);
      EXPECT_EQ(con::headless::CursorX(), 1);
      EXPECT_LT(Diff(Block(s.Pminus, n, n), ref.P), 1e-9L);
      EXPECT_LT(Diff(Block(s.K, n, m), ref.K), 1e-9L);
      EXPECT_LT(Diff(Block(s.Pplus, n, n), ref.Pplus), 1e-9L);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j < i; ++j) EXPECT_EQ(s.Pminus(i, j), s.Pminus(j, i));
      // Roots: each matched one to one with an eigenvalue of the reference
      // closed loop.
      Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic> F(n, n);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) F(i, j) = ref.F[i][j];
      Eigen::ComplexEigenSolver<decltype(F)> eig(F, false);
      std::vector<std::complex<long double>> want(eig.eigenvalues().data(), eig.eigenvalues().data() + n);
      std::vector<bool> used(n, false);
      for (int i = 1; i <= n; ++i) {
        const std::complex<long double> z(sol.roots[i].re, sol.roots[i].im);
        int best = -1;
        for (int j = 0; j < n; ++j)
          if (!used[j] && (best < 0 || std::abs(z - want[j]) < std::abs(z - want[best]))) best = j;
        EXPECT_LT(std::abs(z - want[best]), 1e-8L * std::max<long double>(1, std::abs(want[best]))) << i;
        used[best] = true;
      }
      if (sol.stats.replaced) {
        for (int i = 2; i <= n; ++i) {
          const bool ordered = sol.roots[i - 1].re < sol.roots[i].re ||
                               (sol.roots[i - 1].re == sol.roots[i].re && sol.roots[i - 1].im <= sol.roots[i].im);
          EXPECT_TRUE(ordered) << i;
        }
      }
    }
  }
  EXPECT_GE(checked, 30);
}

}  // namespace
}  // namespace steady
