// Models for the STEADYX tests and its benchmark: a random detectable model
// (Phi scaled to a given spectral radius, Q = B B', R = C C' + I/2, H random)
// and twenty nearly decoupled states whose doubled matrix has Bairstow
// factors that converge, so that the eigenvectors of all 40 roots are formed.
#pragma once

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <cstdint>
#include <random>

#include "common/limits.h"
#include "steady/steady_state.h"

namespace steadymodels {

// Uniform in [-1, 1).
inline double Uniform(std::mt19937_64& gen) { return static_cast<double>(gen() >> 11) * 0x1.0p-53 * 2.0 - 1.0; }

inline steady::SteadySystem RandomSystem(int n, int m, double rho, uint64_t seed) {
  std::mt19937_64 gen(seed);
  Eigen::MatrixXd phi(n, n), b(n, n), h(m, n), c(m, m);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) phi(i, j) = Uniform(gen), b(i, j) = Uniform(gen);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) h(i, j) = Uniform(gen);
    for (int j = 0; j < m; ++j) c(i, j) = Uniform(gen);
  }
  phi *= rho / Eigen::EigenSolver<Eigen::MatrixXd>(phi, false).eigenvalues().cwiseAbs().maxCoeff();
  const Eigen::MatrixXd q = b * b.transpose();
  const Eigen::MatrixXd r = c * c.transpose() + 0.5 * Eigen::MatrixXd::Identity(m, m);
  steady::SteadySystem s;
  s.n = n;
  s.m = m;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) s.Phi(i, j) = phi(i - 1, j - 1);
    for (int j = 1; j <= i; ++j) s.Q(j, i) = q(i - 1, j - 1);
  }
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) s.H(i, j) = h(i - 1, j - 1);
    for (int j = 1; j <= i; ++j) s.R(j, i) = r(i - 1, j - 1);
  }
  return s;
}

// Phi = 0.9 I plus a coupling of at most 5e-7, Q = 1e-3 I, H = I, R = 10 I.
inline steady::SteadySystem NearlyDecoupledSystem() {
  steady::SteadySystem s;
  s.n = s.m = common::kMaxDimension;
  std::mt19937_64 gen(5);
  for (int i = 1; i <= s.n; ++i) {
    for (int j = 1; j <= s.n; ++j) s.Phi(i, j) = (i == j ? 0.9 : 0.0) + 1e-6 * (Uniform(gen) / 2);
    s.Q(i, i) = 1e-3;
    s.H(i, i) = 1.0;
    s.R(i, i) = 10.0;
  }
  return s;
}

}  // namespace steadymodels
