// Normal deviates and semidefinite noise factors.
#include "covrun/simulate.h"

#include <cmath>
#include <numbers>

#include "covrun/definite.h"

namespace covrun {

double NormalSource::Uniform() {
  // The shift leaves a whole number from 0 to 2^53 - 1 and the 1 added makes it 1 to 2^53, all
  // exact in a double, so the result runs from 2^-53 to 1 with both ends included.
  return static_cast<double>((engine_() >> 11) + 1) * 0x1.0p-53;
}

double NormalSource::Next() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_;
  }
  // Radius and angle are drawn in separate statements to fix which uniform goes to which; within
  // one expression C++ leaves the order of the two calls open, and the same seed could give other
  // deviates.
  const double radius = std::sqrt(-2.0 * std::log(Uniform()));
  const double angle = 2.0 * std::numbers::pi * Uniform();
  spare_ = radius * std::sin(angle);
  haveSpare_ = true;
  return radius * std::cos(angle);
}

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
  // One deviate is drawn for each column of F, also for zero columns, so the numbers used up
  // depend on the size of F and not on its values.
  Eigen::VectorXd u(F.cols());
  for (Eigen::Index i = 0; i < u.size(); ++i) u(i) = normal.Next();
  return F * u;
}

}  // namespace covrun
