/*
 * Supplies an independent eigenvalue list to test other roots against. ComputeFilterRoots fills
 * its reference list with MatrixEigenvalues, then has RootListsAgree compare its polynomial roots
 * with it, and copies the reference over them on disagreement.
 */
#include "steady/robust_roots.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace steady {

bool MatrixEigenvalues(int n, const Matrix& F, ComplexList& roots) {
  Eigen::MatrixXd a(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) a(i - 1, j - 1) = F(i, j);
  // Leaves before roots is written, so a failed call keeps the caller's list.
  if (!a.allFinite()) return false;
  Eigen::EigenSolver<Eigen::MatrixXd> solver(a, false);
  if (solver.info() != Eigen::Success) return false;
  std::vector<std::complex<double>> values(solver.eigenvalues().data(),
                                           solver.eigenvalues().data() + n);
  std::sort(values.begin(), values.end(), [](const auto& x, const auto& y) {
    if (x.real() != y.real()) return x.real() < y.real();
    return x.imag() < y.imag();
  });
  for (int i = 1; i <= n; ++i) roots[i] = Complex{values[i - 1].real(), values[i - 1].imag()};
  return true;
}

bool RootListsAgree(int n, const ComplexList& candidate, const ComplexList& reference) {
  bool used[common::kMaxDoubledOrder + 1] = {};
  for (int i = 1; i <= n; ++i) {
    const std::complex<double> z(candidate[i].re, candidate[i].im);
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return false;
    int best = 0;
    double bestDistance = 0;
    for (int j = 1; j <= n; ++j) {
      if (used[j]) continue;
      const double distance = std::abs(z - std::complex<double>(reference[j].re, reference[j].im));
      // Earlier passes used only i - 1 entries, so a free one remains and best ends nonzero.
      if (best == 0 || distance < bestDistance) {
        best = j;
        bestDistance = distance;
      }
    }
    const double size = std::abs(std::complex<double>(reference[best].re, reference[best].im));
    // Written as a negated <= so that a NaN distance also fails. An eigenvalue of size 20 allows
    // 2e-8, one of size 0.5 allows 1e-9.
    if (!(bestDistance <= kRootTolerance * std::max(1.0, size))) return false;
    // Candidates 0.5, 0.5 against 0.5, 0.7 fail: the second is left with 0.7.
    used[best] = true;
  }
  return true;
}

}  // namespace steady
