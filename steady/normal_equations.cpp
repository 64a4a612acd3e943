#include "steady/normal_equations.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "steady/invert.h"

namespace steady {
namespace {

// The same number, compared by its bits (so that +0 and -0 differ).
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The real parts of row s of G, G[s, p] for p = s ... N: the prefix, the term
// o = s (on the diagonal with Im(lambda)^2 beside Re^2), then the terms
// o = s+1 ... N. Four elements are summed side by side, each in its own
// order, so that their sums do not wait on one another.
void GramRealRow(int N, int s, const GramPrefix& prefix, double imShift, EigenvectorWork& w) {
  const double* x = w.shifted.a[s];
  const long double diagonal = static_cast<long double>(x[s]) * x[s] + static_cast<long double>(imShift) * imShift;
  auto first = [&](int p) {
    return p == s ? prefix.sum[s][s] + diagonal : prefix.sum[s][p] + static_cast<long double>(x[s]) * w.shifted.a[p][s];
  };
  int p = s;
  for (; p + 3 <= N; p += 4) {
    const double* y0 = w.shifted.a[p];
    const double* y1 = w.shifted.a[p + 1];
    const double* y2 = w.shifted.a[p + 2];
    const double* y3 = w.shifted.a[p + 3];
    long double s0 = first(p), s1 = first(p + 1), s2 = first(p + 2), s3 = first(p + 3);
    for (int o = s + 1; o <= N; ++o) {
      const long double factor = x[o];
      s0 += factor * y0[o];
      s1 += factor * y1[o];
      s2 += factor * y2[o];
      s3 += factor * y3[o];
    }
    w.gram(s, p).re = static_cast<double>(s0);
    w.gram(s, p + 1).re = static_cast<double>(s1);
    w.gram(s, p + 2).re = static_cast<double>(s2);
    w.gram(s, p + 3).re = static_cast<double>(s3);
  }
  for (; p <= N; ++p) {
    const double* y = w.shifted.a[p];
    long double sum = first(p);
    for (int o = s + 1; o <= N; ++o) sum += static_cast<long double>(x[o]) * y[o];
    w.gram(s, p).re = static_cast<double>(sum);
  }
}

}  // namespace

bool AllFinite(int N, const Matrix& M) {
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j)
      if (!std::isfinite(M(i, j))) return false;
  return true;
}

void BuildGramPrefix(int N, const Matrix& M, GramPrefix& prefix) {
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) prefix.Mt(j, i) = M(i, j);
  for (int s = 1; s <= N; ++s) {
    const double* x = prefix.Mt.a[s];
    for (int p = s; p <= N; ++p) {
      const double* y = prefix.Mt.a[p];
      long double sum = 0;
      for (int o = 1; o < s; ++o) sum += static_cast<long double>(x[o]) * y[o];
      prefix.sum[s][p] = sum;
    }
  }
}

bool BuildShiftedGram(int N, const GramPrefix& prefix, Complex root, EigenvectorWork& w) {
  // C = M - root*I as its diagonal is formed: Re(C[s, s]) = M[s, s] + (-Re),
  // Im(C[s, s]) = 0 + (-Im).
  const double imShift = 0.0 + -root.im;
  if (!std::isfinite(root.re) || !std::isfinite(imShift)) return false;
  const bool sameReal = w.hasGram && SameBits(root.re, w.gramRoot.re) && std::fabs(root.im) == std::fabs(w.gramRoot.im);
  if (!sameReal) {
    w.hasGram = false;
    for (int s = 1; s <= N; ++s) {
      for (int o = 1; o <= N; ++o) w.shifted(s, o) = prefix.Mt(s, o);
      w.shifted(s, s) = prefix.Mt(s, s) + -root.re;
      if (!std::isfinite(w.shifted(s, s))) return false;
    }
    for (int s = 1; s <= N; ++s) GramRealRow(N, s, prefix, imShift, w);
  }
  // Imaginary parts: of the terms xr*yi - xi*yr only o = s and o = p are not
  // products with 0.
  for (int s = 1; s <= N; ++s) {
    for (int p = s + 1; p <= N; ++p) {
      long double im = 0;
      im += -(static_cast<long double>(imShift) * prefix.Mt(p, s));  // o = s: -Im(C[s,s]) * M[s, p]
      im += static_cast<long double>(prefix.Mt(s, p)) * imShift;     // o = p: M[p, s] * Im(C[p,p])
      w.gram(s, p).im = static_cast<double>(im);
      w.gram(p, s) = Complex{w.gram(s, p).re, static_cast<double>(-im)};
    }
    w.gram(s, s).im = -0.0;
  }
  w.gramRoot = root;
  w.hasGram = true;
  return true;
}

void FixComponent(int N, int f, EigenvectorWork& w) {
  for (int s = 1; s <= N; ++s) {
    if (s == f) continue;
    const int s1 = s > f ? s - 1 : s;
    for (int p = 1; p <= N; ++p)
      if (p != f) w.normal(s1, p > f ? p - 1 : p) = w.gram(s, p);
    // -G[s, f], as the sum of the negated terms gives it (+0 where it is 0).
    w.rhs[s1] = Complex{0.0 - w.gram(s, f).re, 0.0 - w.gram(s, f).im};
  }
}

bool SolveFixedComponent(int N, int f, EigenvectorWork& w, ComplexMatrix& V, int q) {
  bool singular = false;
  InvertComplexMatrix(N - 1, w.normal, w.normal, singular);
  if (singular) return false;
  for (int s = 1; s <= N - 1; ++s) {
    long double re = 0, im = 0;
    for (int p = 1; p <= N - 1; ++p) {
      const Complex x = w.normal(s, p);
      const Complex y = w.rhs[p];
      re += static_cast<long double>(x.re) * y.re - static_cast<long double>(x.im) * y.im;
      im += static_cast<long double>(x.im) * y.re + static_cast<long double>(x.re) * y.im;
    }
    V(s < f ? s : s + 1, q) = Complex{static_cast<double>(re), static_cast<double>(im)};
  }
  V(f, q) = Complex{1.0, 0.0};
  return true;
}

}  // namespace steady
