// The matrix toolbox and eigen solver: inversions, complex operations,
// Faddeev-LeVerrier, Bairstow (with its bounds) and the eigenvectors.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "platform/headless.h"
#include "steady/complex_ops.h"
#include "steady/eigen_solver.h"
#include "steady/invert.h"

namespace steady {
namespace {

Matrix Make2(double a11, double a12, double a21, double a22) {
  Matrix a;
  a(1, 1) = a11;
  a(1, 2) = a12;
  a(2, 1) = a21;
  a(2, 2) = a22;
  return a;
}

int CountOnScreen(const std::string& text) {
  int count = 0;
  for (int y = 1; y <= con::kRows; ++y)
    if (con::headless::Row(y).find(text) != std::string::npos) ++count;
  return count;
}

TEST(InvertMatrix, PinnedCases) {
  con::headless::Start();
  struct Case {
    Matrix in, expected;
  } cases[] = {
      {Make2(0, 1, 1, 0), Make2(0, 1, 1, 0)},
      {Make2(2, 0, 0, 4), Make2(0.5, 0, 0, 0.25)},
      {Make2(2, 1, -2, 3), Make2(0.375, -0.125, 0.25, 0.25)},
  };
  for (const Case& c : cases) {
    Matrix out;
    bool singular = true;
    InvertMatrix(2, c.in, out, &singular);
    EXPECT_FALSE(singular);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j) EXPECT_DOUBLE_EQ(out(i, j), c.expected(i, j)) << i << "," << j;
  }
  EXPECT_EQ(CountOnScreen("** SINGULAR MATRIX **"), 0);
}

TEST(InvertMatrix, GeneralMatrixTimesInverseIsIdentity) {
  con::headless::Start();
  Matrix a;
  const double v[3][3] = {{1, 2, 3}, {-1, 5, 1}, {1, 0, 4}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a(i + 1, j + 1) = v[i][j];
  Matrix inv;
  InvertMatrix(3, a, inv);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double sum = 0;
      for (int l = 1; l <= 3; ++l) sum += a(i, l) * inv(l, j);
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-14);
    }
}

TEST(InvertMatrix, ZeroColumnWritesSingularOnceAfterTheResult) {
  con::headless::Start();
  Matrix a = Make2(0, 1, 0, 2);
  Matrix out;
  bool singular = false;
  InvertMatrix(2, a, out, &singular);
  EXPECT_TRUE(singular);
  EXPECT_EQ(CountOnScreen("** SINGULAR MATRIX **"), 1);
  EXPECT_EQ(con::headless::Text(1, 1, 21), "** SINGULAR MATRIX **");
  EXPECT_EQ(con::headless::CursorY(), 2);  // the message ends its line
  EXPECT_EQ(con::headless::CursorX(), 1);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_TRUE(std::isfinite(out(i, j)));
}

TEST(InvertMatrix, EqualPivotKeepsTheUpperRow) {
  // [[2, 1], [-2, -1]]: 2 and -2 tie in column 1. With the upper row as pivot
  // no rows are exchanged and the zero second pivot leaves [[0, 0], [1, 0]];
  // the lower row would give the exchanged result [[0, -1], [0, 1]].
  con::headless::Start();
  Matrix out;
  InvertMatrix(2, Make2(2, 1, -2, -1), out);
  EXPECT_EQ(out(1, 1), 0.0);
  EXPECT_EQ(out(1, 2), 0.0);
  EXPECT_EQ(out(2, 1), 1.0);
  EXPECT_EQ(out(2, 2), 0.0);
  EXPECT_EQ(CountOnScreen("** SINGULAR MATRIX **"), 1);
}

TEST(InvertComplexMatrix, InverseAndFlag) {
  ComplexMatrix a;
  a(1, 1) = {1, 1};
  a(1, 2) = {0, 2};
  a(2, 1) = {3, 0};
  a(2, 2) = {1, -1};
  const ComplexMatrix original = a;
  ComplexMatrix inv;
  bool singular = true;
  InvertComplexMatrix(2, a, inv, singular);
  EXPECT_FALSE(singular);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      Complex sum = ComplexZero();
      for (int l = 1; l <= 2; ++l) sum = ComplexAdd(sum, ComplexMultiply(original(i, l), inv(l, j)));
      EXPECT_NEAR(sum.re, i == j ? 1.0 : 0.0, 1e-15);
      EXPECT_NEAR(sum.im, 0.0, 1e-15);
      EXPECT_EQ(a(i, j).re, inv(i, j).re);  // the input holds the inverse too
      EXPECT_EQ(a(i, j).im, inv(i, j).im);
    }
  ComplexMatrix zero;
  zero(1, 1) = {1, 0};
  InvertComplexMatrix(2, zero, inv, singular);
  EXPECT_TRUE(singular);
}

TEST(ComplexOps, Formulas) {
  const Complex a{3, 4}, b{1, -2};
  EXPECT_DOUBLE_EQ(ComplexAbs(a), 5.0);
  EXPECT_EQ(ComplexAdd(a, b).re, 4.0);
  EXPECT_EQ(ComplexAdd(a, b).im, 2.0);
  EXPECT_EQ(ComplexNegate(a).re, -3.0);
  EXPECT_EQ(ComplexMultiply(a, b).re, 11.0);  // 3 + 8
  EXPECT_EQ(ComplexMultiply(a, b).im, -2.0);  // 4 - 6
  EXPECT_DOUBLE_EQ(ComplexReciprocal(a).re, 0.12);
  EXPECT_DOUBLE_EQ(ComplexReciprocal(a).im, -0.16);
  EXPECT_EQ(ComplexZero().re, 0.0);
}

TEST(PolynomialRoots, QuadraticsNeedNoIteration) {
  con::headless::Start();
  Polynomial p;
  ComplexList root;
  p[0] = 1, p[1] = -3, p[2] = 2;
  ASSERT_TRUE(PolynomialRoots(2, p, root, 1));
  EXPECT_EQ(root[2].re, 1.0);
  EXPECT_EQ(root[1].re, 2.0);
  EXPECT_EQ(root[1].im, 0.0);
  p[0] = 1, p[1] = 0, p[2] = 1;
  ASSERT_TRUE(PolynomialRoots(2, p, root, 1));
  EXPECT_EQ(root[2].re, 0.0);
  EXPECT_EQ(root[2].im, 1.0);
  EXPECT_EQ(root[1].im, -1.0);
}

TEST(PolynomialRoots, BairstowQuarticOrderStepsAndProgress) {
  con::headless::Start();
  Polynomial p;
  p[0] = 1, p[1] = -10, p[2] = 35, p[3] = -50, p[4] = 24;
  ComplexList root;
  PolynomialRootStats stats;
  ASSERT_TRUE(PolynomialRoots(4, p, root, 2, &stats));
  EXPECT_EQ(stats.factors, 1);
  EXPECT_EQ(stats.steps[1], 11);
  EXPECT_EQ(stats.retries, 0);
  const double expected[5] = {0, 3, 2, 4, 1};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(root[k].re, expected[k], 1e-9) << k;
    EXPECT_EQ(root[k].im, 0.0);
  }
  // The last count written is 2/2; the line is ended.
  EXPECT_EQ(con::headless::Text(25, 1, 4), " 2/2");
  EXPECT_EQ(con::headless::CursorY(), 2);
}

TEST(PolynomialRoots, FirstCounterOfTheLine) {
  // Degree 3 with n = 2: one iterated factor, counter (4 - 3) div 2 + 1 = 1,
  // then the last root by division, which writes no count.
  con::headless::Start();
  Polynomial p;  // (x - 1)(x - 2)(x - 3)
  p[0] = 1, p[1] = -6, p[2] = 11, p[3] = -6;
  ComplexList root;
  ASSERT_TRUE(PolynomialRoots(3, p, root, 2));
  EXPECT_EQ(con::headless::Text(25, 1, 4), " 1/2");
  double sum = root[1].re + root[2].re + root[3].re;
  EXPECT_NEAR(sum, 6.0, 1e-9);
}

TEST(PolynomialRoots, ZeroDenominatorIsARetry) {
  // x^4 + x + 1 from p = q = 0 meets den = 0 at once; the next shift converges.
  con::headless::Start();
  Polynomial p;
  p[0] = 1, p[3] = 1, p[4] = 1;
  ComplexList root;
  PolynomialRootStats stats;
  ASSERT_TRUE(PolynomialRoots(4, p, root, 2, &stats));
  EXPECT_EQ(stats.retries, 1);
  for (int k = 1; k <= 4; ++k) {
    const std::complex<double> z(root[k].re, root[k].im);
    EXPECT_LT(std::abs(z * z * z * z + z + 1.0), 1e-9) << k;
  }
}

TEST(PolynomialRoots, NoConvergingShiftEndsWithinItsBound) {
  // x^4 + 1 starts every attempt with p = 0, which the even polynomial keeps:
  // no real factor x^2 + q exists, so every shift fails. A NaN coefficient
  // makes every step fail.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double cases[][5] = {{1, 0, 0, 0, 1}, {1, 2, nan, 1, 5}};
  for (const auto& c : cases) {
    con::headless::Start();
    Polynomial p;
    for (int k = 0; k <= 4; ++k) p[k] = c[k];
    ComplexList root;
    PolynomialRootStats stats;
    EXPECT_FALSE(PolynomialRoots(4, p, root, 2, &stats));
    EXPECT_FALSE(stats.converged);
    EXPECT_EQ(stats.retries, kMaxBairstowShifts);
    EXPECT_EQ(con::headless::Text(25, 1, 4), " 1/2");
    EXPECT_EQ(con::headless::CursorY(), 2);  // the progress line is ended
    EXPECT_EQ(con::headless::CursorX(), 1);
  }
}

TEST(CharacteristicPolynomial, IdentityGivesDoubleRootOne) {
  con::headless::Start();
  Matrix a = Make2(1, 0, 0, 1);
  ComplexList root;
  Polynomial c;
  ASSERT_TRUE(CharacteristicPolynomial(2, a, root, 1, &c));
  EXPECT_EQ(c[0], -1.0);
  EXPECT_EQ(c[1], 2.0);
  EXPECT_EQ(c[2], -1.0);
  EXPECT_DOUBLE_EQ(root[1].re, 1.0);
  EXPECT_DOUBLE_EQ(root[2].re, 1.0);
}

TEST(CharacteristicPolynomial, CompanionMatrixCoefficients) {
  // The companion matrix of x^3 - 6x^2 + 11x - 6 has that polynomial.
  con::headless::Start();
  Matrix a;
  a(1, 1) = 6, a(1, 2) = -11, a(1, 3) = 6;
  a(2, 1) = 1;
  a(3, 2) = 1;
  ComplexList root;
  Polynomial c;
  ASSERT_TRUE(CharacteristicPolynomial(3, a, root, 3, &c));
  EXPECT_DOUBLE_EQ(c[1], 6.0);
  EXPECT_DOUBLE_EQ(c[2], -11.0);
  EXPECT_DOUBLE_EQ(c[3], 6.0);
}

TEST(Eigenvectors, DiagonalMatrixFixesTheNextIndexWhenSingular) {
  con::headless::Start();
  con::Write("xx");
  Matrix a = Make2(2, 0, 0, 3);
  ComplexList root;
  root[1] = {2, 0};
  root[2] = {3, 0};
  ComplexMatrix V;
  EigenvectorStats stats;
  ASSERT_TRUE(Eigenvectors(2, a, root, V, 1, &stats));
  EXPECT_EQ(stats.fixedIndex[1], 1);
  EXPECT_EQ(stats.fixedIndex[2], 2);
  EXPECT_EQ(V(1, 1).re, 1.0);
  EXPECT_EQ(V(2, 1).re, 0.0);
  EXPECT_EQ(V(1, 2).re, 0.0);
  EXPECT_EQ(V(2, 2).re, 1.0);
  EXPECT_EQ(con::headless::Text(1, 1, 2), "  ");  // the window is cleared
}

TEST(Eigenvectors, NoIndexWorksIsAFailureNotAHang) {
  // M - root*I is zero for the identity and root 1: every normal matrix is 0.
  con::headless::Start();
  Matrix a = Make2(1, 0, 0, 1);
  ComplexList root;
  root[1] = {1, 0};
  root[2] = {5, 0};
  ComplexMatrix V;
  EigenvectorStats stats;
  EXPECT_FALSE(Eigenvectors(2, a, root, V, 1, &stats));
  EXPECT_EQ(stats.fixedIndex[1], 0);
}

}  // namespace
}  // namespace steady
