#include "steady/eigen_solver.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "steady/complex_ops.h"
#include "steady/invert.h"
#include "steady/normal_equations.h"

namespace steady {
namespace {

void WriteProgressTotal(int stateDim) {
  con::GotoXY(27, con::WhereY());
  con::Write("/" + std::to_string(stateDim));
}

void WriteProgressCount(int count) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d", count);
  con::GotoXY(25, con::WhereY());
  con::Write(text);
}

}  // namespace

void QuadraticRoots(double a, double b, double c, int k, ComplexList& root) {
  const long double disc = static_cast<long double>(b) * b - 4.0L * a * c;
  if (disc >= 0) {
    const long double s = std::sqrt(disc);
    root[k] = Complex{static_cast<double>((-b - s) / (2.0L * a)), 0.0};
    root[k - 1] = Complex{static_cast<double>((-b + s) / (2.0L * a)), 0.0};
  } else {
    const double re = static_cast<double>((-b / 2.0L) / a);
    const double im = static_cast<double>((std::sqrt(-disc) / 2.0L) / a);
    root[k] = Complex{re, im};
    root[k - 1] = Complex{re, -im};
  }
}

namespace {

// Division by the quadratic factor x^2 + p*x + q of the monic polynomial
// a[0..d]: b[0..d], whose last two entries hold the remainder terms.
void DivideByQuadratic(const double* a, int d, double p, double q, double* b) {
  b[0] = 1.0;
  b[1] = a[1] - p;
  for (int k = 2; k <= d; ++k)
    b[k] = static_cast<double>(a[k] - static_cast<long double>(p) * b[k - 1] -
                               static_cast<long double>(q) * b[k - 2]);
}

// One Bairstow attempt from the start values in p and q: Newton steps on the
// remainder of the division by x^2 + p*x + q until a step is below 1e-6.
// Returns false when the attempt fails: a zero or non-finite denominator, a
// step over 1000 (or not a number), or more than kMaxBairstowSteps steps (a
// step that converges and passes the limit at the same time fails too).
// steps receives the count of steps taken.
bool BairstowAttempt(const double* a, int d, double& p, double& q, int& steps) {
  double b[common::kMaxDoubledOrder + 1] = {};
  double c[common::kMaxDoubledOrder + 1] = {};
  steps = 0;
  for (;;) {
    DivideByQuadratic(a, d, p, q, b);
    DivideByQuadratic(b, d - 1, p, q, c);
    const long double den =
        static_cast<long double>(c[d - 2]) * c[d - 2] - static_cast<long double>(c[d - 1]) * c[d - 3];
    ++steps;
    if (den == 0 || !std::isfinite(den)) return false;
    const double dp = static_cast<double>(
        (static_cast<long double>(b[d - 1]) * c[d - 2] - static_cast<long double>(b[d]) * c[d - 3]) / den);
    const double dq = static_cast<double>(
        (static_cast<long double>(b[d]) * c[d - 2] - static_cast<long double>(b[d - 1]) * c[d - 1]) / den);
    p += dp;
    q += dq;
    const double err = std::fabs(dq) + std::fabs(dp);
    if (!(err <= 1000.0) || steps > kMaxBairstowSteps) return false;
    if (err < 1e-6) return true;
  }
}

// One quadratic factor of a[0..d] (d > 2): the first attempt starts from
// p = 0, q = 0; each retry from p = a[d-1]/a[d-2], q = a[d]/a[d-2] + shift
// (p = 0, q = shift when a[d-2] is 0), the shift larger by 0.5 each time.
// Returns false when kMaxBairstowShifts retries have failed; retries receives
// the count of failed attempts, steps those of the last attempt.
bool FindQuadraticFactor(const double* a, int d, double& p, double& q, int& steps, int& retries) {
  double shift = 0.0;
  retries = 0;
  for (;;) {
    if (retries > 0 && a[d - 2] != 0.0) {
      p = a[d - 1] / a[d - 2];
      q = a[d] / a[d - 2] + shift;
    } else {
      p = 0.0;
      q = shift;
    }
    if (BairstowAttempt(a, d, p, q, steps)) return true;
    if (++retries > kMaxBairstowShifts) return false;
    shift += 0.5;
  }
}

}  // namespace

bool PolynomialRoots(int N, Polynomial a, ComplexList& root, int stateDim, PolynomialRootStats* stats) {
  PolynomialRootStats local;
  PolynomialRootStats& st = stats != nullptr ? *stats : local;
  st = PolynomialRootStats{};
  int d = N;
  if (a[0] != 1.0) {
    for (int k = 1; k <= d; ++k) a[k] /= a[0];
    a[0] = 1.0;
  }
  WriteProgressTotal(stateDim);
  while (d > 2) {
    WriteProgressCount((2 * stateDim - d) / 2 + 1);
    double p = 0.0;
    double q = 0.0;
    int steps = 0;
    int retries = 0;
    if (!FindQuadraticFactor(a.a, d, p, q, steps, retries)) {
      st.retries += retries - 1;
      st.converged = false;
      for (int k = 1; k <= d; ++k) root[k] = ComplexZero();
      con::WriteLn();
      return false;
    }
    st.retries += retries;
    st.steps[++st.factors] = steps;
    QuadraticRoots(1.0, p, q, d, root);
    double b[common::kMaxDoubledOrder + 1] = {};
    DivideByQuadratic(a.a, d, p, q, b);  // deflate
    d -= 2;
    for (int k = 0; k <= d; ++k) a[k] = b[k];
  }
  if (d == 1) {
    root[1] = Complex{-a[1] / a[0], 0.0};
  } else if (d == 2) {
    WriteProgressCount(stateDim);
    QuadraticRoots(a[0], a[1], a[2], 2, root);
  }
  con::WriteLn();
  return true;
}

bool CharacteristicPolynomial(int N, const Matrix& A, ComplexList& root, int stateDim,
                              Polynomial* coefficients, PolynomialRootStats* stats) {
  static thread_local Matrix B;
  static thread_local Matrix product;
  Polynomial c;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) B(i, j) = A(i, j);
  for (int k = 1; k <= N - 1; ++k) {
    long double trace = 0;
    for (int i = 1; i <= N; ++i) trace += B(i, i);
    c[k] = static_cast<double>(trace / k);
    for (int i = 1; i <= N; ++i) B(i, i) -= c[k];
    // B := A * B. Each element is the sum over l = 1 ... N in this order in
    // extended precision, rounded once; four elements of a row are summed
    // side by side in registers, so that their sums do not wait on one another.
    for (int i = 1; i <= N; ++i) {
      const double* row = A.a[i];
      int j = 1;
      for (; j + 3 <= N; j += 4) {
        long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int l = 1; l <= N; ++l) {
          const long double factor = row[l];
          const double* b = B.a[l] + j;
          s0 += factor * b[0];
          s1 += factor * b[1];
          s2 += factor * b[2];
          s3 += factor * b[3];
        }
        product.a[i][j] = static_cast<double>(s0);
        product.a[i][j + 1] = static_cast<double>(s1);
        product.a[i][j + 2] = static_cast<double>(s2);
        product.a[i][j + 3] = static_cast<double>(s3);
      }
      for (; j <= N; ++j) {
        long double sum = 0;
        for (int l = 1; l <= N; ++l) sum += static_cast<long double>(row[l]) * B.a[l][j];
        product.a[i][j] = static_cast<double>(sum);
      }
    }
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) B(i, j) = product(i, j);
  }
  c[N] = B(1, 1);
  c[0] = -1.0;
  if (coefficients != nullptr) *coefficients = c;
  return PolynomialRoots(N, c, root, stateDim, stats);
}

void EigenvectorProgress(int N, int stateDim) {
  WriteProgressTotal(stateDim);
  for (int q = 1; q <= N; ++q) WriteProgressCount((q + 1) / 2);
  con::ClrScr();
}

bool Eigenvectors(int N, const Matrix& M, const ComplexList& root, ComplexMatrix& V, int stateDim,
                  EigenvectorStats* stats) {
  static thread_local GramPrefix prefix;
  static thread_local EigenvectorWork work;
  const bool finite = AllFinite(N, M);
  if (finite) BuildGramPrefix(N, M, prefix);
  work.hasGram = false;
  bool allFound = true;
  WriteProgressTotal(stateDim);
  for (int q = 1; q <= N; ++q) {
    WriteProgressCount((q + 1) / 2);
    int fixed = 0;
    if (finite && BuildShiftedGram(N, prefix, root[q], work)) {
      for (int f = 1; f <= N && fixed == 0; ++f) {
        FixComponent(N, f, work);
        if (SolveFixedComponent(N, f, work, V, q)) fixed = f;
      }
    }
    if (stats != nullptr) stats->fixedIndex[q] = fixed;
    if (fixed == 0) {  // no component can be fixed: the eigenvector is not found
      allFound = false;
      for (int s = 1; s <= N; ++s) V(s, q) = ComplexZero();
    }
  }
  con::ClrScr();
  return allFound;
}

}  // namespace steady
