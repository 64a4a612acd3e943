#include "steady/root_refine.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace steady {
namespace {

// A complex number in extended precision with the plain formulas (no
// rescaling for infinities: every value here is finite and far inside the
// range of a long double).
struct LongComplex {
  long double re = 0, im = 0;
};
LongComplex operator+(LongComplex a, LongComplex b) { return {a.re + b.re, a.im + b.im}; }
LongComplex operator-(LongComplex a, LongComplex b) { return {a.re - b.re, a.im - b.im}; }
LongComplex operator*(LongComplex a, LongComplex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
LongComplex operator*(long double a, LongComplex b) { return {a * b.re, a * b.im}; }
LongComplex operator/(LongComplex a, LongComplex b) {
  const long double d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
long double Abs(LongComplex z) { return std::hypot(z.re, z.im); }
long double Abs(long double x) { return std::fabs(x); }
bool IsZero(LongComplex z) { return z.re == 0 && z.im == 0; }
bool IsZero(long double x) { return x == 0; }

// The Newton correction of det(z I - H) at z for the upper Hessenberg H
// (n x n, 0-based), in real arithmetic for a real z (Number = long double)
// and complex for a complex one: 0 when z is a root exactly, not finite when
// the derivative vanishes. reciprocal[k] = 1 / H(k, k - 1) (0 where that
// element is 0, which ends a block).
template <typename Number>
Number NewtonCorrection(int n, const LongMatrix& H, const long double* reciprocal, Number z) {
  Number x[common::kMaxDimension], dx[common::kMaxDimension];
  Number inverseSum{};  // sum over the blocks of alpha' / alpha
  int last = n - 1;     // the last row of the block being worked
  while (last >= 0) {
    int first = last;
    while (first > 0 && reciprocal[first] != 0) --first;
    // Block rows first ... last: x[last] = 1, dx[last] = 0; row k of
    // (z I - H) x = 0 (k > first) gives x[k - 1] = (row k's sum) / H(k, k - 1).
    x[last] = Number{1};
    dx[last] = Number{};
    for (int k = last; k > first; --k) {
      const Number shifted = z - Number{H(k, k)};
      Number sum = shifted * x[k];
      Number dsum = x[k] + shifted * dx[k];
      for (int j = k + 1; j <= last; ++j) {
        sum = sum - H(k, j) * x[j];
        dsum = dsum - H(k, j) * dx[j];
      }
      x[k - 1] = reciprocal[k] * sum;
      dx[k - 1] = reciprocal[k] * dsum;
    }
    const Number shifted = z - Number{H(first, first)};
    Number alpha = shifted * x[first];
    Number dalpha = x[first] + shifted * dx[first];
    for (int j = first + 1; j <= last; ++j) {
      alpha = alpha - H(first, j) * x[j];
      dalpha = dalpha - H(first, j) * dx[j];
    }
    if (IsZero(alpha)) return Number{};
    inverseSum = inverseSum + dalpha / alpha;
    last = first - 1;
  }
  return Number{1} / inverseSum;
}

// The size of a correction relative to max(1, |z|); INFINITY when it is not
// a number.
template <typename Number>
long double RelativeSize(Number d, Number z) {
  const long double size = Abs(d) / std::max(1.0L, Abs(z));
  return std::isfinite(size) ? size : INFINITY;
}

// Newton steps from start while the correction shrinks; quality is the size
// of the correction at the value returned.
template <typename Number>
Number Refine(int n, const LongMatrix& H, const long double* reciprocal, Number start,
              long double& quality) {
  Number z = start;
  long double previous = INFINITY;
  quality = RelativeSize(NewtonCorrection(n, H, reciprocal, z), z);
  for (int step = 0; step < kMaxRefineSteps && quality < previous; ++step) {
    if (quality <= 4 * LDBL_EPSILON) break;
    const Number next = z - NewtonCorrection(n, H, reciprocal, z);
    const long double nextQuality = RelativeSize(NewtonCorrection(n, H, reciprocal, next), next);
    if (!(nextQuality < quality)) break;
    previous = quality;
    z = next;
    quality = nextQuality;
  }
  if (!(RelativeSize(z - start, start) <= kRefineReach)) {
    z = start;
    quality = RelativeSize(NewtonCorrection(n, H, reciprocal, z), z);
  }
  return z;
}

LongComplex ToLong(const Complex& z) { return {z.re, z.im}; }

// The refined value of a root from the better of its starts (the own value
// and, when given, the other list's nearest value of the same kind), in real
// arithmetic for a real root.
LongComplex RefineFromStarts(int n, const LongMatrix& H, const long double* reciprocal, Complex own,
                             const Complex* other) {
  Complex start = own;
  if (other != nullptr) {
    const bool real = own.im == 0;
    const long double ownSize =
        real ? RelativeSize(NewtonCorrection(n, H, reciprocal, static_cast<long double>(own.re)),
                            static_cast<long double>(own.re))
             : RelativeSize(NewtonCorrection(n, H, reciprocal, ToLong(own)), ToLong(own));
    const long double otherSize =
        real ? RelativeSize(NewtonCorrection(n, H, reciprocal, static_cast<long double>(other->re)),
                            static_cast<long double>(other->re))
             : RelativeSize(NewtonCorrection(n, H, reciprocal, ToLong(*other)), ToLong(*other));
    if (otherSize < ownSize) start = *other;
  }
  long double quality = 0;
  if (start.im == 0) return {Refine(n, H, reciprocal, static_cast<long double>(start.re), quality), 0.0L};
  return Refine(n, H, reciprocal, ToLong(start), quality);
}

}  // namespace

void RefineRoots(int n, const LongMatrix& F, ComplexList& roots, const ComplexList* reference) {
  if (n < 1 || !F.allFinite()) return;
  const LongMatrix H = Eigen::HessenbergDecomposition<LongMatrix>(F).matrixH();
  long double reciprocal[common::kMaxDimension] = {};
  for (int k = 1; k < n; ++k) reciprocal[k] = H(k, k - 1) != 0 ? 1.0L / H(k, k - 1) : 0.0L;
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
    const LongComplex own = ToLong(starts[upper]);
    const Complex* other = nullptr;
    if (reference != nullptr) {
      long double distance = INFINITY;
      for (int j = 1; j <= n; ++j) {
        const Complex& r = (*reference)[j];
        if ((r.im == 0) == (own.im == 0) && Abs(ToLong(r) - own) < distance) {
          distance = Abs(ToLong(r) - own);
          other = &r;
        }
      }
    }
    LongComplex best = RefineFromStarts(n, H, reciprocal, starts[upper], other);
    // A refined value nearer to another root's start than to its own has
    // gone over to that root: the start is kept.
    for (int j = 1; j <= n; ++j) {
      if (j == upper || j == partner || j == i) continue;
      if (Abs(ToLong(starts[j]) - best) < Abs(own - best)) {
        best = own;
        break;
      }
    }
    const Complex z{static_cast<double>(best.re), static_cast<double>(best.im)};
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
