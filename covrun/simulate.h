// The noise of RDMPROCGEN's truths: a factor F with F F' = M for a
// covariance M that may be only semidefinite, and draws from N(0, F F') of
// the seed's normal source (covrun/random.h).
#pragma once

#include <cstdint>

#include <Eigen/Dense>

#include "covrun/random.h"

namespace covrun {

// F with F F' = M for a symmetric M, from the eigen-decomposition of M
// (eigenvalues that rounding put below 0 count as 0). A row and column of M
// that are zero give a zero row of F, so a zero variance gives exactly zero
// noise. False when M is not positive semidefinite to rounding
// (SemidefiniteToRounding, covrun/definite.h).
bool NoiseFactor(const Eigen::MatrixXd& M, Eigen::MatrixXd& F);

// A draw from N(0, F F').
Eigen::VectorXd Draw(const Eigen::MatrixXd& F, NormalSource& normal);

}  // namespace covrun
