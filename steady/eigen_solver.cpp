#include "steady/eigen_solver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "steady/complex_ops.h"
#include "steady/invert.h"
#include "steady/normal_equations.h"
#include "steady/parallel.h"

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

// What is worth spreading over the cores: the attempts at a factor from
// this degree on, the matrix products of the Faddeev-LeVerrier recursion
// from this order on, in pieces of this many rows, and the eigenvectors from
// this order on. Below them a piece of work is too short to pay for handing
// it out.
constexpr int kParallelAttemptDegree = 20;
constexpr int kParallelProductOrder = 24;
constexpr int kRowsPerPiece = 2;
constexpr int kParallelVectorOrder = 16;

// Division by the quadratic factor x^2 + p*x + q of the monic polynomial
// a[0..d]: b[0..d], whose last two entries hold the remainder terms, and the
// same division of b[0..d-1]: c[0..d-1]. Each element is the one of dividing
// a and then b on their own; c runs one element behind b, so that the two
// chains of roundings proceed side by side.
void DivideByQuadratic(const double* a, int d, double p, double q, double* b, double* c) {
  const long double lp = p;
  const long double lq = q;
  b[0] = 1.0;
  b[1] = a[1] - p;
  c[0] = 1.0;
  c[1] = b[1] - p;
  for (int k = 2; k <= d; ++k) {
    b[k] = static_cast<double>(a[k] - lp * b[k - 1] - lq * b[k - 2]);
    if (k >= 3) c[k - 1] = static_cast<double>(b[k - 1] - lp * c[k - 2] - lq * c[k - 3]);
  }
}

// The step sizes |dp| + |dq| that end an attempt. p and q of a quadratic
// factor are minus the sum and the product of two roots; a Newton step that
// moves them by more than kDivergedStep has not come from near a factor of
// a polynomial whose roots are of ordinary size (a filter's roots and their
// reciprocals, 1e-3 ... 1e3 for all but extreme models), so the attempt is
// taken as diverging and a new shift is tried rather than followed; when
// every shift fails, STEADYX takes the pencil's solution, which needs no
// roots. A step below kSettledStep ends the attempt as converged: Newton's
// steps shrink quadratically, so the factor is then off by about the square
// of that step (1e-12), and the roots are refined afterwards where their
// digits are kept (the Riccati solution by Newton steps, the filter roots by
// root_refine.h).
constexpr double kDivergedStep = 1000.0;
constexpr double kSettledStep = 1e-6;

// One Bairstow attempt from the start values in p and q: Newton steps on the
// remainder of the division by x^2 + p*x + q until a step is below
// kSettledStep. Returns false when the attempt fails: a zero or non-finite
// denominator, a step over kDivergedStep (or not a number), or more than kMaxBairstowSteps steps (a
// step that converges and passes the limit at the same time fails too).
// steps receives the count of steps taken. Attempt number index also stops,
// as failed, once settled (when given) names an earlier attempt that
// converged: its outcome no longer counts.
bool BairstowAttempt(const double* a, int d, double& p, double& q, int& steps,
                     const std::atomic<int>* settled = nullptr, int index = 0) {
  double b[common::kMaxDoubledOrder + 1] = {};
  double c[common::kMaxDoubledOrder + 1] = {};
  steps = 0;
  for (;;) {
    if (settled != nullptr && settled->load(std::memory_order_relaxed) < index) return false;
    DivideByQuadratic(a, d, p, q, b, c);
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
    if (!(err <= kDivergedStep) || steps > kMaxBairstowSteps) return false;
    if (err < kSettledStep) return true;
  }
}

// The start values of attempt r (0, 1, ...) at one factor: p = 0, q = 0 for
// the first; for a retry p = a[d-1]/a[d-2], q = a[d]/a[d-2] + shift (p = 0,
// q = shift when a[d-2] is 0), the shift 0.5 larger with each retry.
void AttemptStart(const double* a, int d, int r, double& p, double& q) {
  const double shift = 0.5 * r;
  if (r > 0 && a[d - 2] != 0.0) {
    p = a[d - 1] / a[d - 2];
    q = a[d] / a[d - 2] + shift;
  } else {
    p = 0.0;
    q = shift;
  }
}

// One quadratic factor of a[0..d] (d > 2): the first of the attempts 0 ...
// kMaxBairstowShifts that converges. The attempts do not depend on one
// another, so from kParallelAttemptDegree on they run in batches of one per
// thread, each batch's outcome read in attempt order. Returns false when every attempt failed; retries
// receives the count of failed attempts (kMaxBairstowShifts + 1 then), steps
// those of the converged attempt.
bool FindQuadraticFactor(const double* a, int d, double& p, double& q, int& steps, int& retries) {
  struct Outcome {
    double p = 0, q = 0;
    int steps = 0;
    bool converged = false;
  };
  const int batch = d >= kParallelAttemptDegree ? ThreadCount() : 1;
  for (int first = 0; first <= kMaxBairstowShifts; first += batch) {
    const int count = std::min(batch, kMaxBairstowShifts + 1 - first);
    Outcome outcome[kMaxThreads];
    std::atomic<int> settled{kMaxBairstowShifts + 1};  // the first attempt known to converge
    auto attempt = [&](int i) {
      const int r = first + i;
      Outcome& o = outcome[i];
      AttemptStart(a, d, r, o.p, o.q);
      o.converged = BairstowAttempt(a, d, o.p, o.q, o.steps, &settled, r);
      if (o.converged) {
        int known = settled.load();
        while (r < known && !settled.compare_exchange_weak(known, r)) {
        }
      }
    };
    ForEachIndex(count, attempt);
    for (int i = 0; i < count; ++i)
      if (outcome[i].converged) {
        p = outcome[i].p;
        q = outcome[i].q;
        steps = outcome[i].steps;
        retries = first + i;
        return true;
      }
  }
  retries = kMaxBairstowShifts + 1;
  return false;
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
    double c[common::kMaxDoubledOrder + 1] = {};
    DivideByQuadratic(a.a, d, p, q, b, c);  // deflate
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

namespace {

// Rows first ... last of product := A * B. Each element is the sum over
// l = 1 ... N in this order in extended precision, rounded once; four elements
// of a row are summed side by side in registers, so that their sums do not
// wait on one another.
void ProductRows(int N, const Matrix& A, const Matrix& B, Matrix& product, int first, int last) {
  for (int i = first; i <= last; ++i) {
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
}

}  // namespace

bool CharacteristicPolynomial(int N, const Matrix& A, ComplexList& root, int stateDim,
                              Polynomial* coefficients, PolynomialRootStats* stats) {
  Matrix B;
  Matrix product;
  Polynomial c;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) B(i, j) = A(i, j);
  const int pieces = N >= kParallelProductOrder ? (N + kRowsPerPiece - 1) / kRowsPerPiece : 1;
  auto piece = [&](int index) {
    const int first = 1 + (index * N) / pieces;
    const int last = ((index + 1) * N) / pieces;
    ProductRows(N, A, B, product, first, last);
  };
  for (int k = 1; k <= N - 1; ++k) {
    long double trace = 0;
    for (int i = 1; i <= N; ++i) trace += B(i, i);
    c[k] = static_cast<double>(trace / k);
    for (int i = 1; i <= N; ++i) B(i, i) -= c[k];
    ForEachIndex(pieces, piece);  // product := A * B
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) B(i, j) = product(i, j);
  }
  c[N] = B(1, 1);
  c[0] = -1.0;
  if (coefficients != nullptr) *coefficients = c;
  return PolynomialRoots(N, c, root, stateDim, stats);
}

bool PolynomialOutOfReach(int N, const Matrix& A) {
  if (N <= 2) return false;  // the quadratic formula gives the roots of any coefficients
  double rows = 0;
  double columns = 0;
  for (int i = 1; i <= N; ++i) {
    double row = 0;
    double column = 0;
    for (int j = 1; j <= N; ++j) {
      row += std::fabs(A(i, j));
      column += std::fabs(A(j, i));
    }
    if (!std::isfinite(row) || !std::isfinite(column)) return true;  // the coefficients would not be numbers
    rows = std::max(rows, row);
    columns = std::max(columns, column);
  }
  const double decades = N * std::log10(std::min(rows, columns));
  return !(decades <= kPolynomialReachDecades);
}

void FirstFactorFailedProgress(int N, int stateDim) {
  WriteProgressTotal(stateDim);
  WriteProgressCount((2 * stateDim - N) / 2 + 1);
  con::WriteLn();
}

void EigenvectorProgress(int N, int stateDim) {
  WriteProgressTotal(stateDim);
  for (int q = 1; q <= N; ++q) WriteProgressCount((q + 1) / 2);
  con::ClrScr();
}

namespace {

// Column q of V for root[q]: the first fixed index f = 1, 2, ... whose normal
// matrix is regular; 0 (and the column 0) when none is or when M (finite
// false) or the root is not finite.
int FindEigenvector(int N, bool finite, const GramPrefix& prefix, const ComplexList& root, int q,
                    EigenvectorWork& work, ComplexMatrix& V) {
  if (finite && BuildShiftedGram(N, prefix, root[q], work)) {
    for (int f = 1; f <= N; ++f) {
      FixComponent(N, f, work);
      if (SolveFixedComponent(N, f, work, V, q)) return f;
    }
  }
  for (int s = 1; s <= N; ++s) V(s, q) = ComplexZero();
  return 0;
}

}  // namespace

bool Eigenvectors(int N, const Matrix& M, const ComplexList& root, ComplexMatrix& V, int stateDim,
                  EigenvectorStats* stats) {
  GramPrefix prefix;
  const bool finite = AllFinite(N, M);
  if (finite) BuildGramPrefix(N, M, prefix);
  int fixed[common::kMaxDoubledOrder + 1] = {};
  // Roots 2j+1 and 2j+2 go together: a conjugate pair of PolynomialRoots
  // stands there and shares the real part of its Gram matrix.
  auto pair = [&](int j) {
    // Each thread that works on a pair has its own scratch.
    static thread_local EigenvectorWork work;
    work.hasGram = false;
    for (int q = 2 * j + 1; q <= std::min(N, 2 * j + 2); ++q)
      fixed[q] = FindEigenvector(N, finite, prefix, root, q, work, V);
  };
  WriteProgressTotal(stateDim);
  // The pairs in groups of one per thread; the progress counts of a group
  // are written before its vectors are formed.
  const int pairs = (N + 1) / 2;
  const int group = N >= kParallelVectorOrder ? ThreadCount() : 1;
  for (int first = 0; first < pairs; first += group) {
    const int count = std::min(group, pairs - first);
    for (int q = 2 * first + 1; q <= std::min(N, 2 * (first + count)); ++q) WriteProgressCount((q + 1) / 2);
    auto inGroup = [&](int i) { pair(first + i); };
    ForEachIndex(count, inGroup);
  }
  bool allFound = true;
  for (int q = 1; q <= N; ++q) {
    if (fixed[q] == 0) allFound = false;
    if (stats != nullptr) stats->fixedIndex[q] = fixed[q];
  }
  con::ClrScr();
  return allFound;
}

}  // namespace steady
