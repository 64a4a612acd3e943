// Normal deviates and semidefinite noise factors.
#include "covrun/simulate.h"

#include <cmath>
#include <numbers>

namespace covrun {

double NormalSource::Uniform() {
  return static_cast<double>((engine_() >> 11) + 1) * 0x1.0p-53;
}

double NormalSource::Next() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_;
  }
  const double radius = std::sqrt(-2.0 * std::log(Uniform()));
  const double angle = 2.0 * std::numbers::pi * Uniform();
  spare_ = radius * std::sin(angle);
  haveSpare_ = true;
  return radius * std::cos(angle);
}

bool NoiseFactor(const Eigen::MatrixXd& M, Eigen::MatrixXd& F) {
  const Eigen::Index n = M.rows();
  if (!M.allFinite()) return false;
  const double scale = M.cwiseAbs().maxCoeff();
  if (scale == 0) {
    F = Eigen::MatrixXd::Zero(n, n);
    return true;
  }
  if ((M - M.transpose()).cwiseAbs().maxCoeff() > 1e-12 * scale) return false;
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(0.5 * (M + M.transpose()));
  if (eig.info() != Eigen::Success) return false;
  Eigen::VectorXd roots = eig.eigenvalues();
  const double tolerance = 1e-12 * scale * static_cast<double>(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    if (roots(i) < -tolerance) return false;
    roots(i) = roots(i) > 0 ? std::sqrt(roots(i)) : 0.0;
  }
  F = eig.eigenvectors() * roots.asDiagonal();
  for (Eigen::Index i = 0; i < n; ++i)
    if (M(i, i) == 0) F.row(i).setZero();
  return true;
}

Eigen::VectorXd Draw(const Eigen::MatrixXd& F, NormalSource& normal) {
  Eigen::VectorXd u(F.cols());
  for (Eigen::Index i = 0; i < u.size(); ++i) u(i) = normal.Next();
  return F * u;
}

}  // namespace covrun
