// Independent references for the STM/Q tests: Phi and Q by Van Loan's block
// matrix exponential, computed with Eigen's matrix exponential (Pade
// approximation with scaling and squaring) in long double; for a stable F, Q
// by the continuous Lyapunov equation (Q = P - Phi * P * Phi' with
// F * P + P * F' + G * G' = 0), which keeps its accuracy on stiff models where
// the block matrix holds e^(-F*dt); and test models.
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

// Q = P - Phi * P * Phi' for a stable F, with P the solution of the Lyapunov
// equation F * P + P * F' = -G * G', solved as the Kronecker system
// (I (x) F + F (x) I) vec(P) = -vec(G * G') in long double.
inline LMatrix LyapunovNoise(int n, int r, double dt, const Matrix& F, const Matrix& G) {
  const LMatrix f = ToEigen(F, n, n);
  const LMatrix g = ToEigen(G, n, r);
  const LMatrix w = g * g.transpose();
  LMatrix k = LMatrix::Zero(n * n, n * n);
  Eigen::Matrix<long double, Eigen::Dynamic, 1> rhs(n * n);
  // vec stacks columns: P(i, j) is entry i + n * j.
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      rhs(i + n * j) = -w(i, j);
      for (int l = 0; l < n; ++l) {
        k(i + n * j, l + n * j) += f(i, l);  // (F * P)(i, j)
        k(i + n * j, i + n * l) += f(j, l);  // (P * F')(i, j)
      }
    }
  }
  const Eigen::Matrix<long double, Eigen::Dynamic, 1> v = k.fullPivLu().solve(rhs);
  LMatrix p(n, n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) p(i, j) = v(i + n * j);
  p = (p + p.transpose()) / 2;
  const LMatrix phi = PhiReference(n, dt, F);
  return p - phi * p * phi.transpose();
}

// The largest error of the lower triangle, each element's error measured
// against sqrt(want_ii * want_jj), the sizes of its variances.
inline double ScaledLowerError(const Matrix& got, const LMatrix& want) {
  const int n = static_cast<int>(want.rows());
  long double worst = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      const long double scale = std::sqrt(std::fabs(want(i, i) * want(j, j)));
      worst = std::max(worst, std::fabs(got.a[i + 1][j + 1] - want(i, j)) / scale);
    }
  }
  return static_cast<double>(worst);
}

// True when the symmetric matrix of the lower triangle has no eigenvalue
// below -1e-12 times its largest one (positive semidefinite to rounding).
inline bool LowerSemidefinite(const Matrix& q, int n) {
  Eigen::MatrixXd m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) m(i, j) = m(j, i) = q.a[i + 1][j + 1];
  const Eigen::VectorXd e = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(m).eigenvalues();
  return e.minCoeff() >= -1e-12 * e.maxCoeff();
}

// A stiff stable F = V * diag(lambda) * V^-1 with eigenvalues spaced evenly
// in their logarithm from -1 to -1e4 and V = I plus a random part of size 0.3.
inline Matrix StiffModel(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  LMatrix v = LMatrix::Identity(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) v(i, j) += u(gen);
  LMatrix d = LMatrix::Zero(n, n);
  for (int i = 0; i < n; ++i)
    d(i, i) = -std::pow(10.0L, n == 1 ? 0.0L : 4.0L * i / (n - 1));
  const LMatrix f = v * d * v.inverse();
  Matrix F;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) F.a[i + 1][j + 1] = static_cast<double>(f(i, j));
  return F;
}

// Ten damped oscillators side by side (n = 20): block k is
// [[0, 1], [-w^2, -2 * 0.05 * w]] with w = maxOmega * k / 10.
inline Matrix OscillatorModel(double maxOmega) {
  Matrix F;
  for (int k = 1; k <= 10; ++k) {
    const double w = maxOmega * k / 10.0;
    const int i = 2 * k - 1;
    F.a[i][i + 1] = 1.0;
    F.a[i + 1][i] = -w * w;
    F.a[i + 1][i + 1] = -0.1 * w;
  }
  return F;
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
