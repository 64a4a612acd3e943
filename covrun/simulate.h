// Random draws for RDMPROCGEN: normal deviates that are the same on every
// machine for the same seed (std::mt19937_64, whose output the language
// defines, and a Box-Muller transform of our own, not the library's normal
// distribution, whose algorithm each library chooses), and a factor F with
// F F' = M for a covariance M that may be only semidefinite.
#pragma once

#include <cstdint>
#include <random>

#include <Eigen/Dense>

namespace covrun {

class NormalSource {
 public:
  explicit NormalSource(uint64_t seed) : engine_(seed) {}
  // One standard normal deviate.
  double Next();

 private:
  // A uniform deviate in (0, 1]: 53 random bits, never 0 (the logarithm of
  // Box-Muller needs a positive argument).
  double Uniform();
  std::mt19937_64 engine_;
  bool haveSpare_ = false;
  double spare_ = 0;
};

// F with F F' = M for a symmetric M, from the eigen-decomposition of M
// (eigenvalues that rounding put below 0 count as 0). A row and column of M
// that are zero give a zero row of F, so a zero variance gives exactly zero
// noise. False when M is not positive semidefinite to rounding
// (SemidefiniteToRounding, covrun/definite.h).
bool NoiseFactor(const Eigen::MatrixXd& M, Eigen::MatrixXd& F);

// A draw from N(0, F F').
Eigen::VectorXd Draw(const Eigen::MatrixXd& F, NormalSource& normal);

}  // namespace covrun
