#include "stmq/noise_exact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/limits.h"
#include "stmq/transition.h"

namespace stmq {

namespace {

// The series stop after this many terms at most (about twenty are needed at
// norm 0.5).
constexpr int kMaxBlockTerms = 60;

using Block = long double[common::kMaxDimension][common::kMaxDimension];

long double MaxAbs(int n, const Block& m) {
  long double largest = 0.0L;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) largest = std::max(largest, std::fabs(m[i][j]));
  return largest;
}

// out := a * b (or a * b' when transposed), n x n. Each element is the sum
// over l = 0 ... n-1 in this order; four elements of a row are summed side by
// side, so that their additions do not wait on one another (an extended sum
// is not vectorised, and one chain of them is bound by the adder's latency).
void Multiply(int n, const Block& a, const Block& b, bool transposed, Block& out) {
  for (int i = 0; i < n; ++i) {
    const long double* row = a[i];
    int j = 0;
    for (; j + 3 < n; j += 4) {
      long double s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
      if (transposed) {
        const long double *b0 = b[j], *b1 = b[j + 1], *b2 = b[j + 2], *b3 = b[j + 3];
        for (int l = 0; l < n; ++l) {
          const long double f = row[l];
          s0 += f * b0[l];
          s1 += f * b1[l];
          s2 += f * b2[l];
          s3 += f * b3[l];
        }
      } else {
        for (int l = 0; l < n; ++l) {
          const long double f = row[l];
          const long double* bl = b[l] + j;
          s0 += f * bl[0];
          s1 += f * bl[1];
          s2 += f * bl[2];
          s3 += f * bl[3];
        }
      }
      out[i][j] = s0;
      out[i][j + 1] = s1;
      out[i][j + 2] = s2;
      out[i][j + 3] = s3;
    }
    for (; j < n; ++j) {
      long double sum = 0.0L;
      for (int l = 0; l < n; ++l) sum += row[l] * (transposed ? b[j][l] : b[l][j]);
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

// The series' terms are formed in doubles (their products vectorise) and
// summed in extended precision. The first term of each sum (I, and B) is
// exact; the later ones shrink at least as fast as 0.5^k / k! (Phi) and
// 1 / (k + 1)! (Q, whose operator M -> A M + M A' has norm at most 1), so
// their roundings add up to about a double's rounding of the sum, and the
// doublings, in extended precision, add little to it.
using Terms = double[common::kMaxDimension][common::kMaxDimension];

// out := a * b, n x n, in doubles, the inner loop along the rows of b.
void MultiplyTerms(int n, const Terms& a, const Terms& b, Terms& out) {
  for (int i = 0; i < n; ++i) {
    double* row = out[i];
    for (int j = 0; j < n; ++j) row[j] = 0.0;
    for (int l = 0; l < n; ++l) {
      const double f = a[i][l];
      const double* bl = b[l];
      for (int j = 0; j < n; ++j) row[j] += f * bl[j];
    }
  }
}

// The series stops when a term is below this part of its sum (a sixteenth of
// a double's rounding, far below what the doublings make of it).
constexpr long double kTermLimit = 0x1p-56L;

// The work of one computation: the step's A = F*h, the terms X = A^k / k!
// and C_k, the product P, and the sums (Phi, Q) with the work of the
// doublings.
struct ExactWork {
  Terms a, x, c, p;
  Block phi, q, work, work2;
};

// Phi := e^(A) and Q := the integral over [0, 1] of e^(A s) B e^(A' s) ds,
// B = G*G'*h, by their Taylor series: Phi = sum of A^k / k!, and Q = sum
// over k >= 0 of C_k with C_0 = B and C_k = (A C_(k-1) + C_(k-1) A') / (k + 1),
// the series of Q' = A Q + Q A' + B from Q(0) = 0. C_k is symmetric, so that
// one product A C_(k-1) gives both halves of its term.
void SumSeries(int n, const Block& b, ExactWork& w) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      w.x[i][j] = (i == j) ? 1.0 : 0.0;
      w.phi[i][j] = w.x[i][j];
      w.c[i][j] = static_cast<double>(b[i][j]);
      w.q[i][j] = b[i][j];
    }
  }
  for (int k = 1; k <= kMaxBlockTerms; ++k) {
    MultiplyTerms(n, w.a, w.x, w.p);
    long double largestX = 0.0L, largestC = 0.0L;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        w.x[i][j] = w.p[i][j] / k;
        w.phi[i][j] += w.x[i][j];
        largestX = std::max(largestX, static_cast<long double>(std::fabs(w.x[i][j])));
      }
    MultiplyTerms(n, w.a, w.c, w.p);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) {
        const double t = (w.p[i][j] + w.p[j][i]) / (k + 1);
        w.c[i][j] = w.c[j][i] = t;
        w.q[i][j] += t;
        if (j != i) w.q[j][i] += t;
        largestC = std::max(largestC, static_cast<long double>(std::fabs(t)));
      }
    if (largestX <= kTermLimit * MaxAbs(n, w.phi) && largestC <= kTermLimit * MaxAbs(n, w.q)) break;
  }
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

  ExactWork w;
  Block b;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      w.a[i][j] = static_cast<double>(static_cast<long double>(F.a[i + 1][j + 1]) * h);
      long double sum = 0.0L;
      for (int l = 1; l <= r; ++l)
        sum += static_cast<long double>(G.a[i + 1][l]) * G.a[j + 1][l];
      b[i][j] = sum * h;
    }
  }
  SumSeries(n, b, w);
  for (int k = 0; k < s && BlockFinite(n, w.q); ++k) DoubleStep(n, w);
  out.squarings = s;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) q.a[i + 1][j + 1] = static_cast<double>(w.q[i][j]);
  out.finite = AllFinite(q, n, n);
  return out;
}

}  // namespace stmq
