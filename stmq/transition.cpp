/*
 * Computes a matrix exponential by adding Taylor terms, first shrinking the exponent when its
 * row-sum norm is large and then squaring the sum back up. The norm decides the path: an infinite
 * one ends at once with a NaN matrix, one up to 1 goes straight to the series, and a larger one is
 * halved s times and undone by s squarings.
 */
#include "stmq/transition.h"

#include <algorithm>
#include <cmath>

#include "platform/real48.h"
#include "stmq/warning.h"

namespace stmq {

namespace {

constexpr double kSmallestScaledThreshold = 1e-18;

// Phi := Phi * Phi, with 80-bit sums.
void SquareInPlace(int n, Matrix& phi) {
  // Each element of the product needs a whole row and column of the old phi, so the result is
  // gathered apart and copied last.
  Matrix work;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      long double sum = 0.0L;
      for (int l = 1; l <= n; ++l) sum += static_cast<long double>(phi.a[i][l]) * phi.a[l][j];
      work.a[i][j] = static_cast<double>(sum);
    }
  }
  phi = work;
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

SeriesOutcome SumTransitionSeries(int n, long double scale, double threshold, const Matrix& F,
                                  Matrix& phi) {
  SeriesOutcome out;
  Matrix term, next;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      phi.a[i][j] = (i == j) ? 1.0 : 0.0;
      term.a[i][j] = phi.a[i][j];
    }
  }
  const long double count = static_cast<long double>(n) * n;
  num::Real48 size;
  int k = 1;
  do {
    size = num::Real48(0.0L);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        long double sum = 0.0L;
        for (int l = 1; l <= n; ++l) sum += static_cast<long double>(term.a[i][l]) * F.a[l][j];
        // Dividing by k at each step builds up the factorial: with n = 1 and F*scale = 0.5 the
        // terms are 0.5, 0.125, 0.0208.
        const double t = static_cast<double>(sum * scale / k);
        next.a[i][j] = t;
        size += static_cast<long double>(t) * t;
        phi.a[i][j] = static_cast<double>(static_cast<long double>(phi.a[i][j]) + t);
      }
    }
    size = num::Real48(std::sqrt(static_cast<long double>(size.v) / count));
    term = next;
    ++k;
  } while (!(size.v < threshold) && k != kSeriesTerms + 1);
  // k has already moved past the last term added, hence the 1.
  out.terms = k - 1;
  if (!(size.v < threshold)) {
    out.converged = false;
    ShowWarning("No convergence after 1000 steps");
  }
  return out;
}

SeriesOutcome ComputeTransitionMatrix(int n, double dt, const Matrix& F, Matrix& phi) {
  n = std::clamp(n, 1, common::kMaxDimension);
  const long double norm = RowSumNorm(n, dt, F);
  // An infinite norm must leave here, since no halving brings it down and the scaling loop below
  // would never end.
  if (!std::isfinite(norm)) {
    // F*dt itself is not a number: nothing to sum.
    SeriesOutcome out;
    out.finite = false;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) phi.a[i][j] = std::nan("");
    return out;
  }
  int s = 0;
  // A norm of 3 gives s = 3, as 3/4 is still above 0.5 and 3/8 is not.
  if (norm > kScalingNorm) {
    while (std::ldexp(norm, -s) > kScaledNorm) ++s;
  }
  SeriesOutcome out;
  if (s == 0) {
    out = SumTransitionSeries(n, dt, kSeriesThreshold, F, phi);
  } else {
    // For s = 3 the threshold is 1.25e-7; the lower bound takes over from s = 40.
    const double threshold = std::max(std::ldexp(kSeriesThreshold, -s), kSmallestScaledThreshold);
    out = SumTransitionSeries(n, std::ldexp(static_cast<long double>(dt), -s), threshold, F, phi);
    for (int q = 0; q < s; ++q) {
      SquareInPlace(n, phi);
      if (!AllFinite(phi, n, n)) break;
    }
    out.squarings = s;
  }
  out.finite = AllFinite(phi, n, n);
  return out;
}

}  // namespace stmq
