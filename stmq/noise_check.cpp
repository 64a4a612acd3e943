#include "stmq/noise_check.h"

#include <cmath>

#include <Eigen/Dense>

namespace stmq {

bool NoiseAgrees(int n, const Matrix& q, const Matrix& exact, double accuracy) {
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= i; ++j) {
      const long double scale =
          std::sqrt(std::fabs(static_cast<long double>(exact.a[i][i]) * exact.a[j][j]));
      const long double error =
          std::fabs(static_cast<long double>(q.a[i][j]) - exact.a[i][j]);
      if (!(error <= accuracy * scale)) return false;
    }
  }
  return true;
}

bool NoiseSemidefinite(int n, double dt, const Matrix& q) {
  const double sign = dt < 0.0 ? -1.0 : 1.0;
  // 1 / sqrt of the diagonal; a zero variance is left unscaled, so that an
  // element beside it that is not zero shows as a negative eigenvalue.
  double inverseRoot[common::kMaxDimension + 1];
  for (int i = 1; i <= n; ++i) {
    const double d = sign * q.a[i][i];
    if (!(d >= 0.0)) return false;
    inverseRoot[i] = d > 0.0 ? 1.0 / std::sqrt(d) : 1.0;
  }
  // At most 20 x 20: held in place, no allocation.
  using Correlation =
      Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, common::kMaxDimension, common::kMaxDimension>;
  Correlation c(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= i; ++j) {
      const double v = sign * q.a[i][j] * inverseRoot[i] * inverseRoot[j];
      c(i - 1, j - 1) = v;
      c(j - 1, i - 1) = v;
    }
  }
  if (!c.allFinite()) return false;
  const Eigen::SelfAdjointEigenSolver<Correlation> eigen(c, Eigen::EigenvaluesOnly);
  return eigen.info() == Eigen::Success && eigen.eigenvalues().minCoeff() >= -kDefiniteTolerance;
}

double PassCost(int n, int64_t steps) {
  const double order = static_cast<double>(n);
  return 2.0 * order * order * order * static_cast<double>(steps);
}

}  // namespace stmq
