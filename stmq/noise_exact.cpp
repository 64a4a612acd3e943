#include "stmq/noise_exact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/limits.h"
#include "stmq/transition.h"

namespace stmq {

namespace {

// The series of the blocks stops when a term no longer changes the sums in
// long double, or after this many terms (about twenty are needed at norm 0.5).
constexpr int kMaxBlockTerms = 60;

using Block = long double[common::kMaxDimension][common::kMaxDimension];

long double MaxAbs(int n, const Block& m) {
  long double largest = 0.0L;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) largest = std::max(largest, std::fabs(m[i][j]));
  return largest;
}

// out := a * b (or a * b' when transposed), n x n.
void Multiply(int n, const Block& a, const Block& b, bool transposed, Block& out) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      long double sum = 0.0L;
      for (int l = 0; l < n; ++l) sum += a[i][l] * (transposed ? b[j][l] : b[l][j]);
      out[i][j] = sum;
    }
  }
}

void Symmetrize(int n, Block& m) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      const long double v = (m[i][j] + m[j][i]) / 2.0L;
      m[i][j] = v;
      m[j][i] = v;
    }
  }
}

// The work of one computation: the step's A = F*h and B = G*G'*h, the series
// terms X (top left) and Y (top right) of C^k / k!, and the pair (Phi, Q).
struct ExactWork {
  Block a, b, x, y, nextX, nextY, xb, ya, phi, q, work, work2;
};

// Phi := e^(A) and Q := Y * Phi' with Y the top right block of e^(C), C =
// [[A, B], [0, -A']]. The terms follow T' = T * C / (k + 1): with T =
// [[X, Y], [0, Z]], X' = X * A / (k + 1), Y' = (X * B - Y * A') / (k + 1).
void SumBlockSeries(int n, ExactWork& w) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      w.x[i][j] = (i == j) ? 1.0L : 0.0L;
      w.y[i][j] = 0.0L;
      w.phi[i][j] = w.x[i][j];
      w.work[i][j] = 0.0L;  // the sum of Y
    }
  }
  for (int k = 0; k < kMaxBlockTerms; ++k) {
    Multiply(n, w.x, w.a, false, w.nextX);
    Multiply(n, w.x, w.b, false, w.xb);
    Multiply(n, w.y, w.a, true, w.ya);
    const long double divisor = static_cast<long double>(k + 1);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        w.x[i][j] = w.nextX[i][j] / divisor;
        w.y[i][j] = (w.xb[i][j] - w.ya[i][j]) / divisor;
        w.phi[i][j] += w.x[i][j];
        w.work[i][j] += w.y[i][j];
      }
    }
    const bool xSmall = MaxAbs(n, w.x) <= LDBL_EPSILON * MaxAbs(n, w.phi) / 16.0L;
    const bool ySmall = MaxAbs(n, w.y) <= LDBL_EPSILON * MaxAbs(n, w.work) / 16.0L;
    if (xSmall && ySmall) break;
  }
  Multiply(n, w.work, w.phi, true, w.q);
  Symmetrize(n, w.q);
}

// Q := Q + Phi * Q * Phi'; Phi := Phi * Phi.
void DoubleStep(int n, ExactWork& w) {
  Multiply(n, w.phi, w.q, false, w.work);
  Multiply(n, w.work, w.phi, true, w.work2);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) w.q[i][j] += w.work2[i][j];
  Symmetrize(n, w.q);
  Multiply(n, w.phi, w.phi, false, w.work);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) w.phi[i][j] = w.work[i][j];
}

bool BlockFinite(int n, const Block& m) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (!std::isfinite(m[i][j])) return false;
  return true;
}

}  // namespace

ExactNoise ComputeExactNoise(int n, int r, double dt, const Matrix& F, const Matrix& G,
                             Matrix& q) {
  n = std::clamp(n, 1, common::kMaxDimension);
  r = std::clamp(r, 1, common::kMaxDimension);
  ExactNoise out;
  const long double norm = RowSumNorm(n, dt, F);
  if (!std::isfinite(norm) || !std::isfinite(dt)) {
    out.finite = false;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) q.a[i][j] = std::nan("");
    return out;
  }
  int s = 0;
  while (std::ldexp(norm, -s) > kScaledNorm) ++s;
  const long double h = std::ldexp(static_cast<long double>(dt), -s);

  static ExactWork w;  // about 50 KB: kept off the stack
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      w.a[i][j] = static_cast<long double>(F.a[i + 1][j + 1]) * h;
      long double sum = 0.0L;
      for (int l = 1; l <= r; ++l)
        sum += static_cast<long double>(G.a[i + 1][l]) * G.a[j + 1][l];
      w.b[i][j] = sum * h;
    }
  }
  SumBlockSeries(n, w);
  for (int k = 0; k < s && BlockFinite(n, w.q); ++k) DoubleStep(n, w);
  out.squarings = s;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) q.a[i + 1][j + 1] = static_cast<double>(w.q[i][j]);
  out.finite = AllFinite(q, n, n);
  return out;
}

}  // namespace stmq
