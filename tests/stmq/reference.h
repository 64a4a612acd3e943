// Independent references for the STM/Q tests: Phi and Q by Van Loan's block
// matrix exponential, computed with Eigen's matrix exponential (Pade
// approximation with scaling and squaring) in long double, and test models.
#pragma once

#include <cmath>
#include <random>

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>

#include "stmq/state.h"

namespace stmq::testing {

using LMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

inline LMatrix ToEigen(const Matrix& m, int rows, int cols) {
  LMatrix e(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) e(i, j) = m.a[i + 1][j + 1];
  return e;
}

// exp([[-F, G G'], [0, F']] dt) = [[., Phi^-1 Q], [0, Phi']].
struct Reference {
  LMatrix phi, q;
};

inline Reference VanLoan(int n, int r, double dt, const Matrix& F, const Matrix& G) {
  const LMatrix f = ToEigen(F, n, n);
  const LMatrix g = ToEigen(G, n, r);
  LMatrix block = LMatrix::Zero(2 * n, 2 * n);
  block.topLeftCorner(n, n) = -f;
  block.topRightCorner(n, n) = g * g.transpose();
  block.bottomRightCorner(n, n) = f.transpose();
  const LMatrix e = (block * static_cast<long double>(dt)).exp();
  Reference ref;
  ref.phi = e.bottomRightCorner(n, n).transpose();
  ref.q = ref.phi * e.topRightCorner(n, n);
  return ref;
}

inline LMatrix PhiReference(int n, double dt, const Matrix& F) {
  return (ToEigen(F, n, n) * static_cast<long double>(dt)).exp();
}

// Frobenius-norm relative difference of the full matrices.
inline double RelativeError(const Matrix& got, const LMatrix& want) {
  const int n = static_cast<int>(want.rows());
  LMatrix diff = ToEigen(got, n, n) - want;
  return static_cast<double>(diff.norm() / want.norm());
}

// The same over the lower triangle only (Q is computed there only).
inline double LowerRelativeError(const Matrix& got, const LMatrix& want) {
  const int n = static_cast<int>(want.rows());
  long double d = 0, w = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      const long double e = got.a[i + 1][j + 1] - want(i, j);
      d += e * e;
      w += want(i, j) * want(i, j);
    }
  }
  return static_cast<double>(std::sqrt(d / w));
}

// A random n x cols matrix with elements uniform in [-1, 1] (fixed seed).
inline Matrix RandomMatrix(int n, int cols, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Matrix m;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= cols; ++j) m.a[i][j] = u(gen);
  return m;
}

// Scales F so that the largest absolute row sum of F is the given norm.
inline Matrix WithRowSumNorm(Matrix F, int n, double norm) {
  double largest = 0;
  for (int i = 1; i <= n; ++i) {
    double row = 0;
    for (int j = 1; j <= n; ++j) row += std::fabs(F.a[i][j]);
    largest = std::max(largest, row);
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) F.a[i][j] *= norm / largest;
  return F;
}

inline Matrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
  Matrix m;
  int i = 1;
  for (const auto& row : rows) {
    int j = 1;
    for (double v : row) m.a[i][j++] = v;
    ++i;
  }
  return m;
}

}  // namespace stmq::testing
