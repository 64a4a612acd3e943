// Semidefinite noise factors and draws through them.
#include "covrun/simulate.h"

#include <cmath>

#include "covrun/definite.h"

namespace covrun {

bool NoiseFactor(const Eigen::MatrixXd& M, Eigen::MatrixXd& F) {
  const Eigen::Index n = M.rows();
  if (!SemidefiniteToRounding(M)) return false;
  if (M.cwiseAbs().maxCoeff() == 0) {
    F = Eigen::MatrixXd::Zero(n, n);
    return true;
  }
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(M);
  if (eig.info() != Eigen::Success) return false;
  // M is semidefinite to rounding, so an eigenvalue below zero is rounding
  // and stands for 0.
  Eigen::VectorXd roots = eig.eigenvalues();
  for (Eigen::Index i = 0; i < n; ++i) roots(i) = roots(i) > 0 ? std::sqrt(roots(i)) : 0.0;
  F = eig.eigenvectors() * roots.asDiagonal();
  // The computed eigenvectors carry rounding, which could leave a tiny nonzero row where the
  // variance is exactly zero.
  for (Eigen::Index i = 0; i < n; ++i)
    if (M(i, i) == 0) F.row(i).setZero();
  return true;
}

Eigen::VectorXd Draw(const Eigen::MatrixXd& F, NormalSource& normal) {
  Eigen::VectorXd u(F.cols());
  normal.Fill(u.data(), u.size());
  return F * u;
}

}  // namespace covrun
