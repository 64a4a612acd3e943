#include "stmq/transition.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "stmq/warning.h"

namespace stmq {

namespace {

// The diagonal of Phi is held twice: as the increment E[i][i] and as
// phi[i] = 1 + E[i][i]. While Phi[i][i] is near 1 (|E[i][i]| <= 3/4) the
// increment is the accurate form; once it has moved away (a fast decay takes
// it towards 0, where 1 + E cancels) the element itself is; the form that is
// not the accurate one is set from the other after each squaring.
constexpr long double kIncrementLimit = 0.75L;

long double DiagonalOf(const IncrementMatrix& e, const long double* phi, int i) {
  return std::fabs(e[i][i]) <= kIncrementLimit ? 1.0L + e[i][i] : phi[i];
}

// Phi := Phi * Phi with Phi = I + E off the diagonal and the accurate form
// of each diagonal element; the new increment of the diagonal is
// E[i][i] * (2 + E[i][i]) plus the products off the diagonal, the new element
// Phi[i][i]^2 plus the same products. Extended sums.
void SquareIncrement(int n, IncrementMatrix& e, long double* phi) {
  IncrementMatrix m, square;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m[i][j] = (i == j) ? DiagonalOf(e, phi, i) : e[i][j];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      long double sum = 0.0L;
      for (int l = 0; l < n; ++l)
        if (i != j || l != i) sum += m[i][l] * m[l][j];
      square[i][j] = sum;
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i != j) {
        e[i][j] = square[i][j];
        continue;
      }
      const long double increment = e[i][i] * (2.0L + e[i][i]) + square[i][i];
      const long double element = m[i][i] * m[i][i] + square[i][i];
      if (std::fabs(increment) <= kIncrementLimit) {
        e[i][i] = increment;
        phi[i] = 1.0L + increment;
      } else {
        e[i][i] = element - 1.0L;
        phi[i] = element;
      }
    }
  }
}

bool IncrementFinite(int n, const IncrementMatrix& e) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (!std::isfinite(e[i][j])) return false;
  return true;
}

}  // namespace

long double RowSumNorm(int n, double dt, const Matrix& F) {
  long double norm = 0.0L;
  for (int i = 1; i <= n; ++i) {
    long double row = 0.0L;
    for (int j = 1; j <= n; ++j) row += std::fabs(static_cast<long double>(F.a[i][j]) * dt);
    norm = std::max(norm, row);
  }
  return norm;
}

bool AllFinite(const Matrix& m, int rows, int cols) {
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      if (!std::isfinite(m.a[i][j])) return false;
  return true;
}

SeriesOutcome SumIncrementSeries(int n, long double scale, const Matrix& F, IncrementMatrix& e,
                                 int maxTerms) {
  SeriesOutcome out;
  IncrementMatrix term, next;
  // The first term is F*scale itself.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) term[i][j] = e[i][j] = 0.0L;
  for (int i = 0; i < n; ++i) term[i][i] = 1.0L;
  bool changed = true;
  int k = 0;
  while (changed && k < maxTerms) {
    ++k;
    changed = false;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        long double sum = 0.0L;
        for (int l = 0; l < n; ++l) sum += term[i][l] * F.a[l + 1][j + 1];
        const long double t = sum * scale / k;
        next[i][j] = t;
        const long double before = e[i][j];
        e[i][j] = before + t;
        // A NaN never compares equal: such a series runs to its bound.
        if (!(static_cast<double>(e[i][j]) == static_cast<double>(before))) changed = true;
      }
    }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) term[i][j] = next[i][j];
  }
  out.terms = k;
  if (changed) {
    out.converged = false;
    ShowWarning("No convergence after " + std::to_string(maxTerms) + " steps");
  }
  return out;
}

SeriesOutcome ComputeTransitionMatrix(int n, double dt, const Matrix& F, Matrix& phi) {
  n = std::clamp(n, 1, common::kMaxDimension);
  const long double norm = RowSumNorm(n, dt, F);
  if (!std::isfinite(norm)) {
    // F*dt itself is not a number: nothing to sum.
    SeriesOutcome out;
    out.finite = false;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) phi.a[i][j] = std::nan("");
    return out;
  }
  int s = 0;
  if (norm > kScalingNorm) {
    while (std::ldexp(norm, -s) > kScaledNorm) ++s;
  }
  IncrementMatrix e;
  SeriesOutcome out = SumIncrementSeries(n, std::ldexp(static_cast<long double>(dt), -s), F, e);
  long double diagonal[common::kMaxDimension];
  for (int i = 0; i < n; ++i) diagonal[i] = 1.0L + e[i][i];
  for (int q = 0; q < s && IncrementFinite(n, e); ++q) SquareIncrement(n, e, diagonal);
  out.squarings = s;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      phi.a[i + 1][j + 1] = static_cast<double>(i == j ? DiagonalOf(e, diagonal, i) : e[i][j]);
  out.finite = AllFinite(phi, n, n);
  return out;
}

}  // namespace stmq
