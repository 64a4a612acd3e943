#include "steady/root_refine.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>

namespace steady {
namespace {

using LongComplex = std::complex<long double>;

// The Newton correction of det(z I - H) at z for the upper Hessenberg H
// (n x n, 0-based): 0 when z is a root exactly, not finite when the
// derivative vanishes.
LongComplex NewtonCorrection(int n, const LongMatrix& H, LongComplex z) {
  LongComplex x[common::kMaxDimension], dx[common::kMaxDimension];
  LongComplex inverseSum = 0;  // sum over the blocks of alpha' / alpha
  int last = n - 1;            // the last row of the block being worked
  while (last >= 0) {
    int first = last;
    while (first > 0 && H(first, first - 1) != 0) --first;
    // Block rows first ... last: x[last] = 1, dx[last] = 0; row k of
    // (z I - H) x = 0 (k > first) gives x[k - 1].
    x[last] = 1;
    dx[last] = 0;
    for (int k = last; k > first; --k) {
      LongComplex sum = (z - H(k, k)) * x[k];
      LongComplex dsum = x[k] + (z - H(k, k)) * dx[k];
      for (int j = k + 1; j <= last; ++j) {
        sum -= H(k, j) * x[j];
        dsum -= H(k, j) * dx[j];
      }
      // -H(k, k - 1) x[k - 1] + sum = 0.
      x[k - 1] = sum / H(k, k - 1);
      dx[k - 1] = dsum / H(k, k - 1);
    }
    LongComplex alpha = (z - H(first, first)) * x[first];
    LongComplex dalpha = x[first] + (z - H(first, first)) * dx[first];
    for (int j = first + 1; j <= last; ++j) {
      alpha -= H(first, j) * x[j];
      dalpha -= H(first, j) * dx[j];
    }
    if (alpha == LongComplex(0)) return 0;
    inverseSum += dalpha / alpha;
    last = first - 1;
  }
  return LongComplex(1) / inverseSum;
}

struct Refined {
  LongComplex z;
  long double quality;  // the next correction's size relative to max(1, |z|)
};

long double CorrectionSize(int n, const LongMatrix& H, LongComplex z, bool real) {
  LongComplex d = NewtonCorrection(n, H, z);
  if (real) d = d.real();
  const long double size = std::abs(d) / std::max(1.0L, std::abs(z));
  return std::isfinite(size) ? size : INFINITY;
}

// Newton steps from start while the correction shrinks.
Refined Refine(int n, const LongMatrix& H, LongComplex start) {
  const bool real = start.imag() == 0;
  LongComplex z = start;
  long double previous = INFINITY;
  for (int step = 0; step < kMaxRefineSteps; ++step) {
    LongComplex d = NewtonCorrection(n, H, z);
    if (real) d = d.real();
    const long double size = std::abs(d) / std::max(1.0L, std::abs(z));
    if (!std::isfinite(size) || size >= previous) break;
    z -= d;
    previous = size;
    if (size <= 4 * LDBL_EPSILON) break;
  }
  const long double moved = std::abs(z - start) / std::max(1.0L, std::abs(start));
  if (!(moved <= kRefineReach)) z = start;
  return Refined{z, CorrectionSize(n, H, z, real)};
}

LongComplex ToLong(const Complex& z) { return LongComplex(z.re, z.im); }

}  // namespace

void RefineRoots(int n, const LongMatrix& F, ComplexList& roots, const ComplexList* reference) {
  if (n < 1 || !F.allFinite()) return;
  const LongMatrix H = Eigen::HessenbergDecomposition<LongMatrix>(F).matrixH();
  const ComplexList starts = roots;
  bool done[common::kMaxDoubledOrder + 1] = {};
  for (int i = 1; i <= n; ++i) {
    if (done[i]) continue;
    const Complex s = starts[i];
    if (!std::isfinite(s.re) || !std::isfinite(s.im)) continue;
    // A root below the real axis whose conjugate stands in the list is
    // refined through its partner.
    int partner = 0;
    if (s.im != 0)
      for (int j = 1; j <= n && partner == 0; ++j)
        if (j != i && !done[j] && starts[j].re == s.re && starts[j].im == -s.im) partner = j;
    const int upper = (partner != 0 && s.im < 0) ? partner : i;
    Refined best = Refine(n, H, ToLong(starts[upper]));
    if (reference != nullptr) {
      const LongComplex own = ToLong(starts[upper]);
      int nearest = 0;
      long double distance = INFINITY;
      for (int j = 1; j <= n; ++j) {
        const LongComplex r = ToLong((*reference)[j]);
        if (std::abs(r - own) < distance && (r.imag() == 0) == (own.imag() == 0)) {
          distance = std::abs(r - own);
          nearest = j;
        }
      }
      if (nearest != 0) {
        const Refined other = Refine(n, H, ToLong((*reference)[nearest]));
        if (other.quality < best.quality) best = other;
      }
    }
    // A refined value nearer to another root's start than to its own has
    // gone over to that root: the start is kept.
    const LongComplex own = ToLong(starts[upper]);
    for (int j = 1; j <= n; ++j) {
      if (j == upper || j == partner || j == i) continue;
      if (std::abs(ToLong(starts[j]) - best.z) < std::abs(own - best.z)) {
        best.z = own;
        break;
      }
    }
    const Complex z{static_cast<double>(best.z.real()), static_cast<double>(best.z.imag())};
    roots[upper] = z;
    done[upper] = true;
    if (partner != 0) {
      const int lower = upper == i ? partner : i;
      roots[lower] = Complex{z.re, -z.im};
      done[lower] = true;
    }
  }
}

}  // namespace steady
