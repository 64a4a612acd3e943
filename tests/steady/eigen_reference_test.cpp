// The eigen solver's routines against plain references written here from
// their definitions, bit for bit, on a table of matrices and polynomials: the
// Faddeev-LeVerrier recursion with one sum per element, Bairstow's method with
// its two divisions one after the other, and the eigenvectors with the normal
// equations summed over the complex products for each fixed index in turn and
// inverted by Gauss-Jordan elimination into a second matrix. The routines
// share out work over the cores, form one Gram matrix per root and run their
// divisions side by side; the numbers must not change by a bit.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "steady/complex_ops.h"
#include "steady/eigen_solver.h"

namespace steady {
namespace {

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool SameBits(Complex a, Complex b) { return SameBits(a.re, b.re) && SameBits(a.im, b.im); }

// ---- References -----------------------------------------------------------

// c[0..N] of -x^N + c[1] x^(N-1) + ... + c[N]: B := A; for k = 1 ... N-1,
// c[k] := trace(B) / k, B := A * (B - c[k] I); c[N] := B[1, 1].
Polynomial ReferenceCharacteristic(int N, const Matrix& A) {
  Polynomial c;
  Matrix B = A, P;
  for (int k = 1; k <= N - 1; ++k) {
    long double trace = 0;
    for (int i = 1; i <= N; ++i) trace += B(i, i);
    c[k] = static_cast<double>(trace / k);
    for (int i = 1; i <= N; ++i) B(i, i) -= c[k];
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) {
        long double sum = 0;
        for (int l = 1; l <= N; ++l) sum += static_cast<long double>(A(i, l)) * B(l, j);
        P(i, j) = static_cast<double>(sum);
      }
    B = P;
  }
  c[N] = B(1, 1);
  c[0] = -1.0;
  return c;
}

// b := a / (x^2 + p x + q) for the monic a[0..d].
void ReferenceDivide(const double* a, int d, double p, double q, double* b) {
  b[0] = 1.0;
  b[1] = a[1] - p;
  for (int k = 2; k <= d; ++k)
    b[k] = static_cast<double>(a[k] - static_cast<long double>(p) * b[k - 1] - static_cast<long double>(q) * b[k - 2]);
}

struct ReferenceRoots {
  bool converged = true;
  ComplexList root;
  int factors = 0, retries = 0, steps[common::kMaxDoubledOrder + 1] = {};
  int lastCount = 0;  // the count the progress line shows last
};

// Bairstow's method with the bounds of eigen_solver.h: an attempt fails on a
// zero or non-finite denominator, a step over 1000 or more than
// kMaxBairstowSteps steps; a factor gives up after kMaxBairstowShifts retries.
ReferenceRoots ReferenceBairstow(int N, Polynomial a, int stateDim) {
  ReferenceRoots out;
  int d = N;
  if (a[0] != 1.0) {
    for (int k = 1; k <= d; ++k) a[k] /= a[0];
    a[0] = 1.0;
  }
  while (d > 2) {
    out.lastCount = (2 * stateDim - d) / 2 + 1;
    double shift = 0.0, p = 0.0, q = 0.0;
    int retries = 0, steps = 0;
    bool found = false;
    for (;;) {
      if (retries > 0 && a[d - 2] != 0.0) {
        p = a[d - 1] / a[d - 2];
        q = a[d] / a[d - 2] + shift;
      } else {
        p = 0.0;
        q = shift;
      }
      steps = 0;
      for (;;) {
        double b[common::kMaxDoubledOrder + 1] = {}, c[common::kMaxDoubledOrder + 1] = {};
        ReferenceDivide(a.a, d, p, q, b);
        ReferenceDivide(b, d - 1, p, q, c);
        const long double den =
            static_cast<long double>(c[d - 2]) * c[d - 2] - static_cast<long double>(c[d - 1]) * c[d - 3];
        ++steps;
        if (den == 0 || !std::isfinite(den)) break;
        const double dp = static_cast<double>(
            (static_cast<long double>(b[d - 1]) * c[d - 2] - static_cast<long double>(b[d]) * c[d - 3]) / den);
        const double dq = static_cast<double>(
            (static_cast<long double>(b[d]) * c[d - 2] - static_cast<long double>(b[d - 1]) * c[d - 1]) / den);
        p += dp;
        q += dq;
        const double err = std::fabs(dq) + std::fabs(dp);
        if (!(err <= 1000.0) || steps > kMaxBairstowSteps) break;
        if (err < 1e-6) {
          found = true;
          break;
        }
      }
      if (found) break;
      if (++retries > kMaxBairstowShifts) break;
      shift += 0.5;
    }
    if (!found) {
      out.retries += retries - 1;
      out.converged = false;
      for (int k = 1; k <= d; ++k) out.root[k] = Complex{};
      return out;
    }
    out.retries += retries;
    out.steps[++out.factors] = steps;
    QuadraticRoots(1.0, p, q, d, out.root);
    double b[common::kMaxDoubledOrder + 1] = {};
    ReferenceDivide(a.a, d, p, q, b);
    d -= 2;
    for (int k = 0; k <= d; ++k) a[k] = b[k];
  }
  if (d == 1) {
    out.root[1] = Complex{-a[1] / a[0], 0.0};
  } else {
    out.lastCount = stateDim;
    QuadraticRoots(a[0], a[1], a[2], 2, out.root);
  }
  return out;
}

// Gauss-Jordan elimination with row pivoting into a second matrix B, as the
// toolbox defines it for complex elements: the pivot row by the reciprocal
// (extended precision), the other rows A[i, j] - B[k, j] * A[i, k] in
// doubles, column k as -(A[i, k] * B[k, k]). False when a pivot is 0.
bool ReferenceInvert(int size, ComplexMatrix A, ComplexMatrix& inverse) {
  int perm[common::kMaxDoubledOrder + 1] = {};
  bool regular = true;
  for (int k = 1; k <= size; ++k) {
    int pivot = k;
    for (int i = k + 1; i <= size; ++i)
      if (ComplexAbs(A(i, k)) > ComplexAbs(A(pivot, k))) pivot = i;
    perm[k] = pivot;
    for (int j = 1; j <= size; ++j) std::swap(A(k, j), A(pivot, j));
    ComplexMatrix B;
    for (int i = 1; i <= size; ++i)
      for (int j = 1; j <= size; ++j) B(i, j) = A(i, j);
    if (A(k, k).re == 0.0 && A(k, k).im == 0.0) {
      regular = false;
    } else {
      B(k, k) = ComplexReciprocal(A(k, k));
      for (int j = 1; j <= size; ++j)
        if (j != k) B(k, j) = ComplexMultiply(A(k, j), B(k, k));
    }
    for (int i = 1; i <= size; ++i) {
      if (i == k) continue;
      for (int j = 1; j <= size; ++j) {
        if (j == k) continue;
        const Complex b = B(k, j), f = A(i, k);
        B(i, j) = Complex{A(i, j).re - (b.re * f.re - b.im * f.im), A(i, j).im - (b.im * f.re + b.re * f.im)};
      }
      B(i, k) = ComplexNegate(ComplexMultiply(A(i, k), B(k, k)));
    }
    for (int i = 1; i <= size; ++i)
      for (int j = 1; j <= size; ++j) A(i, j) = B(i, j);
  }
  for (int c = size; c >= 1; --c)
    if (perm[c] != c)
      for (int i = 1; i <= size; ++i) std::swap(A(i, c), A(i, perm[c]));
  inverse = A;
  return regular;
}

// Column q of V for each root: C = M - root I; for f = 1, 2, ... the normal
// matrix sum_o conj(C[o, s]) C[o, p] and right-hand side
// sum_o conj(C[o, s]) (-C[o, f]) over s, p != f, each sum over o in order of
// the products (xr yr + xi yi) + i (xr yi - xi yr) in extended precision;
// the first regular one gives x = A'^-1 rhs and v[f] = 1.
struct ReferenceVectors {
  ComplexMatrix V;
  int fixed[common::kMaxDoubledOrder + 1] = {};
  bool allFound = true;
};

Complex ConjugateProductSum(int N, const ComplexMatrix& C, int s, int p, bool negate) {
  long double re = 0, im = 0;
  for (int o = 1; o <= N; ++o) {
    const long double xr = C(o, s).re, xi = C(o, s).im;
    const double yr = negate ? -C(o, p).re : C(o, p).re;
    const double yi = negate ? -C(o, p).im : C(o, p).im;
    re += xr * yr + xi * yi;
    im += xr * yi - xi * yr;
  }
  return Complex{static_cast<double>(re), static_cast<double>(im)};
}

ReferenceVectors ReferenceEigenvectors(int N, const Matrix& M, const ComplexList& root) {
  ReferenceVectors out;
  for (int q = 1; q <= N; ++q) {
    ComplexMatrix C;
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) C(i, j) = Complex{M(i, j), 0.0};
    for (int i = 1; i <= N; ++i) C(i, i) = ComplexAdd(C(i, i), ComplexNegate(root[q]));
    for (int f = 1; f <= N && out.fixed[q] == 0; ++f) {
      ComplexMatrix A, inverse;
      ComplexList rhs;
      for (int s = 1; s <= N; ++s) {
        if (s == f) continue;
        const int s1 = s > f ? s - 1 : s;
        for (int p = s; p <= N; ++p) {
          if (p == f) continue;
          const int p1 = p > f ? p - 1 : p;
          const Complex g = ConjugateProductSum(N, C, s, p, false);
          A(s1, p1) = g;
          A(p1, s1) = Complex{g.re, -g.im};  // Hermitian (the diagonal too)
        }
        rhs[s1] = ConjugateProductSum(N, C, s, f, true);
      }
      if (!ReferenceInvert(N - 1, A, inverse)) continue;
      for (int s = 1; s <= N - 1; ++s) {
        long double re = 0, im = 0;
        for (int p = 1; p <= N - 1; ++p) {
          const Complex x = inverse(s, p), y = rhs[p];
          re += static_cast<long double>(x.re) * y.re - static_cast<long double>(x.im) * y.im;
          im += static_cast<long double>(x.im) * y.re + static_cast<long double>(x.re) * y.im;
        }
        out.V(s < f ? s : s + 1, q) = Complex{static_cast<double>(re), static_cast<double>(im)};
      }
      out.V(f, q) = Complex{1.0, 0.0};
      out.fixed[q] = f;
    }
    if (out.fixed[q] == 0) out.allFound = false;
  }
  return out;
}

// ---- The table ------------------------------------------------------------

double Uniform(std::mt19937_64& gen) { return static_cast<double>(gen() >> 11) * 0x1.0p-53 * 2.0 - 1.0; }

struct TableMatrix {
  std::string name;
  int N;
  Matrix M;
};

// Random dense matrices of every order, the doubled matrices of the
// eigenvector step built from random models (their Bairstow factors converge
// at small orders), diagonal and block matrices with exact zeros, and a
// scaled one.
std::vector<TableMatrix> MatrixTable() {
  std::vector<TableMatrix> table;
  std::mt19937_64 gen(4711);
  for (int N : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 16, 17, 20, 27, 34, 39, 40}) {
    TableMatrix t{"dense " + std::to_string(N), N, {}};
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) t.M(i, j) = Uniform(gen) + (i == j ? 0.5 : 0.0);
    table.push_back(t);
  }
  for (int n = 1; n <= common::kMaxDimension; n += (n < 6 ? 1 : 7)) {
    // [[Phi' + S U, -S Phi^-1], [-U, Phi^-1]] for Phi = diag(0.3 ... 0.8)
    // with a small coupling, Q = I, H = I, R = I: S = I, U = Phi^-1.
    TableMatrix t{"doubled " + std::to_string(n), 2 * n, {}};
    Eigen::MatrixXd phi = Eigen::MatrixXd::Zero(n, n);
    for (int i = 0; i < n; ++i) {
      phi(i, i) = 0.3 + 0.5 * i / std::max(1, n - 1);
      for (int j = 0; j < n; ++j) phi(i, j) += 0.01 * Uniform(gen);
    }
    const Eigen::MatrixXd inv = phi.inverse();
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        t.M(i + 1, j + 1) = phi(j, i) + inv(i, j);
        t.M(i + 1, n + j + 1) = -inv(i, j);
        t.M(n + i + 1, j + 1) = -inv(i, j);
        t.M(n + i + 1, n + j + 1) = inv(i, j);
      }
    table.push_back(t);
  }
  for (int N : {2, 5, 12, 40}) {
    // (For a diagonal matrix root q tries every fixed index up to q.)
    TableMatrix d{"diagonal " + std::to_string(N), N, {}};
    for (int i = 1; i <= N; ++i) d.M(i, i) = 1.0 + i;
    if (N < 40) table.push_back(d);
    TableMatrix b{"blocks " + std::to_string(N), N, {}};
    for (int i = 1; i + 1 <= N; i += 2) {
      b.M(i, i) = 0.5 * i, b.M(i, i + 1) = -1.0, b.M(i + 1, i) = 1.0, b.M(i + 1, i + 1) = 0.5 * i;
    }
    if (N % 2 == 1) b.M(N, N) = 2.0;
    table.push_back(b);
  }
  TableMatrix scaled{"scaled 30", 30, {}};
  for (int i = 1; i <= 30; ++i)
    for (int j = 1; j <= 30; ++j) scaled.M(i, j) = std::ldexp(Uniform(gen), (i - j) % 40);
  table.push_back(scaled);
  return table;
}

// The eigenvalues of M from Eigen's solver (a conjugate pair side by side).
ComplexList EigenRoots(const TableMatrix& t) {
  Eigen::MatrixXd a(t.N, t.N);
  for (int i = 0; i < t.N; ++i)
    for (int j = 0; j < t.N; ++j) a(i, j) = t.M(i + 1, j + 1);
  Eigen::EigenSolver<Eigen::MatrixXd> solver(a, false);
  ComplexList root;
  for (int q = 1; q <= t.N; ++q) root[q] = Complex{solver.eigenvalues()(q - 1).real(), solver.eigenvalues()(q - 1).imag()};
  return root;
}

int StateDim(int N) { return (N + 1) / 2; }

// ---- Tests ----------------------------------------------------------------

TEST(EigenReference, CharacteristicPolynomialAndBairstowBitForBit) {
  int converged = 0, failed = 0;
  for (const TableMatrix& t : MatrixTable()) {
    SCOPED_TRACE(t.name);
    con::headless::Start();
    Polynomial c;
    ComplexList root;
    PolynomialRootStats stats;
    const bool found = CharacteristicPolynomial(t.N, t.M, root, StateDim(t.N), &c, &stats);
    const Polynomial want = ReferenceCharacteristic(t.N, t.M);
    for (int k = 0; k <= t.N; ++k) EXPECT_TRUE(SameBits(c[k], want[k])) << "c[" << k << "]";
    const ReferenceRoots ref = ReferenceBairstow(t.N, want, StateDim(t.N));
    EXPECT_EQ(found, ref.converged);
    EXPECT_EQ(stats.factors, ref.factors);
    EXPECT_EQ(stats.retries, ref.retries);
    for (int k = 1; k <= ref.factors; ++k) EXPECT_EQ(stats.steps[k], ref.steps[k]) << "factor " << k;
    for (int k = 1; k <= t.N; ++k) EXPECT_TRUE(SameBits(root[k], ref.root[k])) << "root " << k;
    if (t.N > 1) {
      char count[8];
      std::snprintf(count, sizeof count, "%2d", ref.lastCount);
      EXPECT_EQ(con::headless::Text(25, 1, 2), count);
    }
    (found ? converged : failed) += 1;
  }
  // The table holds both outcomes of Bairstow's method.
  EXPECT_GE(converged, 10);
  EXPECT_GE(failed, 3);
}

TEST(EigenReference, RandomPolynomialsBairstowBitForBit) {
  std::mt19937_64 gen(99);
  for (int degree = 3; degree <= common::kMaxDoubledOrder; ++degree)
    for (int trial = 0; trial < 3; ++trial) {
      SCOPED_TRACE(testing::Message() << "degree " << degree << " trial " << trial);
      // The polynomial of roots spread in the unit disc and its mirror, as
      // the doubled matrix has them, or random coefficients.
      Polynomial p;
      if (trial < 2) {
        std::vector<std::complex<long double>> coefficients{1};
        for (int r = 0; r < degree; ++r) {
          const long double z = trial == 0 ? 0.2L + 0.6L * (Uniform(gen) + 1) / 2 : 1.5L * Uniform(gen);
          const long double root = (r % 2 == 1) ? 1.0L / z : z;
          coefficients.push_back(0);
          for (size_t k = coefficients.size() - 1; k > 0; --k) coefficients[k] -= root * coefficients[k - 1];
        }
        for (int k = 0; k <= degree; ++k) p[k] = static_cast<double>(coefficients[k].real());
      } else {
        for (int k = 0; k <= degree; ++k) p[k] = Uniform(gen);
      }
      con::headless::Start();
      ComplexList root;
      PolynomialRootStats stats;
      const bool found = PolynomialRoots(degree, p, root, StateDim(degree), &stats);
      const ReferenceRoots ref = ReferenceBairstow(degree, p, StateDim(degree));
      EXPECT_EQ(found, ref.converged);
      EXPECT_EQ(stats.retries, ref.retries);
      for (int k = 1; k <= degree; ++k) EXPECT_TRUE(SameBits(root[k], ref.root[k])) << "root " << k;
    }
}

TEST(EigenReference, EigenvectorsBitForBit) {
  int laterIndex = 0, complexRoots = 0;
  for (const TableMatrix& t : MatrixTable()) {
    // The routine's own roots where Bairstow converged, Eigen's otherwise,
    // and Eigen's for every matrix: conjugate pairs side by side.
    con::headless::Start();
    ComplexList bairstow;
    const bool found = CharacteristicPolynomial(t.N, t.M, bairstow, StateDim(t.N));
    std::vector<std::pair<std::string, ComplexList>> rootSets = {{"eigen", EigenRoots(t)}};
    if (found) rootSets.push_back({"bairstow", bairstow});
    for (const auto& [kind, root] : rootSets) {
      SCOPED_TRACE(t.name + ", roots from " + kind);
      con::headless::Start();
      ComplexMatrix V;
      EigenvectorStats stats;
      const bool all = Eigenvectors(t.N, t.M, root, V, StateDim(t.N), &stats);
      const ReferenceVectors ref = ReferenceEigenvectors(t.N, t.M, root);
      EXPECT_EQ(all, ref.allFound);
      for (int q = 1; q <= t.N; ++q) {
        EXPECT_EQ(stats.fixedIndex[q], ref.fixed[q]) << "root " << q;
        for (int s = 1; s <= t.N; ++s) EXPECT_TRUE(SameBits(V(s, q), ref.V(s, q))) << "V[" << s << ", " << q << "]";
        if (ref.fixed[q] > 1) ++laterIndex;
        if (root[q].im != 0.0) ++complexRoots;
      }
      // The progress line went through every pair and the window is clear.
      EXPECT_EQ(con::headless::Row(1), std::string(con::kColumns, ' '));
    }
  }
  EXPECT_GE(laterIndex, 10);    // singular normal matrices met
  EXPECT_GE(complexRoots, 100);  // conjugate pairs met
}

TEST(EigenReference, EigenvectorsOfRepeatedAndExactRoots) {
  // A double root given twice, a root 0 of a singular matrix, neighbouring
  // roots with one real part, and the identity with root 1, for which no
  // index works.
  struct Case {
    std::string name;
    int N;
    Matrix M;
    ComplexList root;
  };
  std::vector<Case> cases;
  {
    Case c{"repeated", 4, {}, {}};
    for (int i = 1; i <= 4; ++i) c.M(i, i) = 2.0;
    c.M(1, 2) = 1.0;
    for (int q = 1; q <= 4; ++q) c.root[q] = Complex{2.0, 0.0};
    cases.push_back(c);
  }
  {
    Case c{"singular", 3, {}, {}};
    c.M(1, 2) = 1.0, c.M(2, 3) = 1.0, c.M(3, 3) = 0.5;
    c.root[1] = Complex{0.0, 0.0}, c.root[2] = Complex{0.5, 0.0}, c.root[3] = Complex{0.0, -0.0};
    cases.push_back(c);
  }
  {
    // Neighbours with the same real part that are not a conjugate pair: the
    // real part of the Gram matrix holds Im^2 on its diagonal, so it cannot
    // be kept from one to the other.
    Case c{"same real part", 4, {}, {}};
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) c.M(i, j) = 1.0 / (i + 2 * j);
    c.root[1] = Complex{0.5, 0.1}, c.root[2] = Complex{0.5, -0.3};
    c.root[3] = Complex{0.5, 0.3}, c.root[4] = Complex{0.5, -0.3};
    cases.push_back(c);
  }
  {
    Case c{"identity", 3, {}, {}};
    for (int i = 1; i <= 3; ++i) c.M(i, i) = 1.0, c.root[i] = Complex{1.0, 0.0};
    c.root[3] = Complex{1.0, 1e-300};
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con::headless::Start();
    ComplexMatrix V;
    EigenvectorStats stats;
    const bool all = Eigenvectors(c.N, c.M, c.root, V, StateDim(c.N), &stats);
    const ReferenceVectors ref = ReferenceEigenvectors(c.N, c.M, c.root);
    EXPECT_EQ(all, ref.allFound);
    for (int q = 1; q <= c.N; ++q) {
      EXPECT_EQ(stats.fixedIndex[q], ref.fixed[q]) << q;
      for (int s = 1; s <= c.N; ++s) EXPECT_TRUE(SameBits(V(s, q), ref.V(s, q))) << s << "," << q;
    }
  }
}

TEST(EigenReference, EigenvectorsOfTwoMatricesWithTheSameRoots) {
  // The second call must not take anything of the first one's Gram matrix.
  Matrix first, second;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      first(i, j) = i == j ? 1.0 + i : 0.1 * (i - j);
      second(i, j) = i == j ? 1.0 + i : 0.2 / (i + j);
    }
  ComplexList root;
  // The first root of a call is the last of the call before.
  root[1] = Complex{3.0, 0.0}, root[2] = Complex{2.0, 0.5}, root[3] = Complex{2.0, -0.5}, root[4] = Complex{3.0, 0.0};
  for (const Matrix* M : {&first, &second, &first}) {
    con::headless::Start();
    ComplexMatrix V;
    Eigenvectors(4, *M, root, V, 2);
    const ReferenceVectors ref = ReferenceEigenvectors(4, *M, root);
    for (int q = 1; q <= 4; ++q)
      for (int s = 1; s <= 4; ++s) EXPECT_TRUE(SameBits(V(s, q), ref.V(s, q))) << s << "," << q;
  }
}

TEST(EigenReference, NonFiniteInputGivesNoVector) {
  // A matrix or a root that is not a number has no eigenvector: its column
  // is 0 and the routine says so, where the sums would give not-a-numbers.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  con::headless::Start();
  Matrix M;
  M(1, 1) = 2.0, M(2, 2) = 3.0;
  ComplexList root;
  root[1] = Complex{2.0, 0.0}, root[2] = Complex{inf, 0.0};
  ComplexMatrix V;
  V(1, 2) = V(2, 2) = Complex{7.0, 7.0};
  EigenvectorStats stats;
  EXPECT_FALSE(Eigenvectors(2, M, root, V, 1, &stats));
  EXPECT_EQ(stats.fixedIndex[1], 1);
  EXPECT_EQ(V(1, 1).re, 1.0);
  EXPECT_EQ(stats.fixedIndex[2], 0);
  EXPECT_EQ(V(1, 2).re, 0.0);
  EXPECT_EQ(V(2, 2).im, 0.0);
  M(1, 2) = nan;
  root[2] = Complex{3.0, 0.0};
  EXPECT_FALSE(Eigenvectors(2, M, root, V, 1, &stats));
  for (int q = 1; q <= 2; ++q) {
    EXPECT_EQ(stats.fixedIndex[q], 0);
    for (int s = 1; s <= 2; ++s) EXPECT_EQ(V(s, q).re, 0.0);
  }
}

}  // namespace
}  // namespace steady
