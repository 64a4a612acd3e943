// Positive definite and semidefinite to rounding, in correlation form.
#include "covrun/definite.h"

#include <cmath>
#include <limits>
#include <vector>

namespace covrun {

namespace {

// Each element of a correlation form computed in double carries a few units
// of rounding (the products and sums of a step, then the scaling); a pivot
// of the factor gathers the rounding of its row, so for order n it may be
// off by about n times that. 64 units per order keep a margin above what
// the steps produce while a true correlation of 1 - 1e-12 still counts.
constexpr double kRoundingPerOrder = 64 * std::numeric_limits<double>::epsilon();

}  // namespace

double DefiniteBound(Eigen::Index n) { return kRoundingPerOrder * static_cast<double>(n > 0 ? n : 1); }

bool PositiveDefiniteToRounding(const Eigen::MatrixXd& S, Eigen::LLT<Eigen::MatrixXd>& llt) {
  if (!S.allFinite()) return false;
  for (Eigen::Index i = 0; i < S.rows(); ++i)
    if (!(S(i, i) > 0)) return false;
  llt.compute(S);
  if (llt.info() != Eigen::Success) return false;
  // The Cholesky factor of the correlation form is D^(-1/2) L: its pivots
  // are L(i,i) / sqrt(S(i,i)).
  const double bound = DefiniteBound(S.rows());
  const Eigen::MatrixXd& L = llt.matrixLLT();
  for (Eigen::Index i = 0; i < S.rows(); ++i)
    if (!(L(i, i) * L(i, i) > bound * S(i, i))) return false;
  return true;
}

bool SemidefiniteToRounding(const Eigen::MatrixXd& M) {
  if (!M.allFinite()) return false;
  const Eigen::Index n = M.rows();
  std::vector<Eigen::Index> kept;  // the states whose variance is not zero
  for (Eigen::Index i = 0; i < n; ++i) {
    if (M(i, i) < 0) return false;
    if (M(i, i) > 0) {
      kept.push_back(i);
      continue;
    }
    // A zero variance: its state is exactly known, so it cannot be
    // correlated with anything.
    for (Eigen::Index j = 0; j < n; ++j)
      if (M(i, j) != 0 || M(j, i) != 0) return false;
  }
  const Eigen::Index k = static_cast<Eigen::Index>(kept.size());
  if (k == 0) return true;
  Eigen::MatrixXd C(k, k);
  for (Eigen::Index a = 0; a < k; ++a)
    for (Eigen::Index b = 0; b < k; ++b) {
      const Eigen::Index i = kept[static_cast<size_t>(a)], j = kept[static_cast<size_t>(b)];
      C(a, b) = M(i, j) / (std::sqrt(M(i, i)) * std::sqrt(M(j, j)));
    }
  // Symmetric elimination with diagonal pivoting (the largest remaining
  // variance first): a semidefinite matrix of rank r leaves, after r
  // pivots, a remainder that is rounding throughout; an indefinite one
  // shows a remaining variance below zero, or a covariance larger than
  // the variances beside it allow.
  const double bound = DefiniteBound(k);
  for (Eigen::Index step = 0; step < k; ++step) {
    Eigen::Index p = step;
    for (Eigen::Index i = step + 1; i < k; ++i)
      if (C(i, i) > C(p, p)) p = i;
    if (C(p, p) <= bound) {
      for (Eigen::Index i = step; i < k; ++i) {
        if (C(i, i) < -bound) return false;
        for (Eigen::Index j = step; j < k; ++j)
          if (i != j && std::abs(C(i, j)) > bound) return false;
      }
      return true;
    }
    if (p != step) {
      C.row(p).swap(C.row(step));
      C.col(p).swap(C.col(step));
    }
    const double pivot = C(step, step);
    for (Eigen::Index i = step + 1; i < k; ++i)
      for (Eigen::Index j = step + 1; j < k; ++j) C(i, j) -= C(i, step) * C(step, j) / pivot;
  }
  return true;
}

}  // namespace covrun
