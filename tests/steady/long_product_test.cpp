// Product against Eigen's a * b, bit for bit, on the shapes of the filter's
// equations (n x n, n x m, m x n, vectors, 1 x 1, both sides of the size
// below which Eigen forms coefficients one by one), on entries of mixed signs
// and magnitudes with exact zeros of both signs, in col-major and in row-major
// storage; and against the products summed in long double one term after the
// other from the definition.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "steady/long_product.h"

namespace steady {
namespace {

bool SameBits(long double a, long double b) {
  // The 80 bits of the value; the padding of the type is not compared.
  unsigned char x[sizeof(long double)] = {}, y[sizeof(long double)] = {};
  std::memcpy(x, &a, 10);
  std::memcpy(y, &b, 10);
  return std::memcmp(x, y, 10) == 0;
}

LongMatrix RandomMatrix(Eigen::Index rows, Eigen::Index cols, std::mt19937_64& gen, bool spread) {
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> e(-30, 30), pick(0, 9);
  LongMatrix m(rows, cols);
  for (Eigen::Index i = 0; i < rows; ++i)
    for (Eigen::Index j = 0; j < cols; ++j) {
      const int kind = pick(gen);
      long double v = u(gen);
      if (spread) v = std::ldexp(v, e(gen)) + static_cast<long double>(u(gen)) * 0x1p-60L;
      m(i, j) = kind == 0 ? 0.0L : kind == 1 ? -0.0L : v;
    }
  return m;
}

TEST(LongProduct, SameBitsAsEigenOnTheFilterShapes) {
  std::mt19937_64 gen(31);
  int compared = 0;
  for (Eigen::Index n : {1, 2, 3, 5, 7, 9, 10, 11, 13, 17, 19, 20, 40})
    for (Eigen::Index m : {1, 2, 5, 10, 20})
      for (bool spread : {false, true}) {
        const Eigen::Index shapes[][3] = {{n, n, n}, {n, n, m}, {n, m, n}, {m, n, n}, {n, m, m}, {m, n, m}, {1, n, 1}};
        for (const auto& s : shapes) {
          SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1] << " x " << s[2] << (spread ? " spread" : ""));
          const LongMatrix a = RandomMatrix(s[0], s[1], gen, spread);
          const LongMatrix b = RandomMatrix(s[1], s[2], gen, spread);
          const LongMatrix want = a * b;
          const LongMatrix got = Product(a, b);
          ASSERT_EQ(got.rows(), want.rows());
          ASSERT_EQ(got.cols(), want.cols());
          for (Eigen::Index i = 0; i < want.rows(); ++i)
            for (Eigen::Index j = 0; j < want.cols(); ++j) {
              EXPECT_TRUE(SameBits(got(i, j), want(i, j))) << i << "," << j;
              ++compared;
            }
          // A product of a transpose, as the filter's equations take it.
          const LongMatrix bt = RandomMatrix(s[2], s[1], gen, spread);
          const LongMatrix wantT = a * bt.transpose();
          const LongMatrix gotT = Product(a, bt.transpose());
          for (Eigen::Index i = 0; i < wantT.rows(); ++i)
            for (Eigen::Index j = 0; j < wantT.cols(); ++j) EXPECT_TRUE(SameBits(gotT(i, j), wantT(i, j)));
        }
      }
  EXPECT_GT(compared, 10000);
}

TEST(LongProduct, RowMajorAsEigenFormsAProductTimesATransposeInASum) {
  // a * b * c' + q: Eigen forms the product into row-major storage, whose
  // numbers differ from those of a col-major product in the last odd column.
  std::mt19937_64 gen(47);
  int compared = 0, differFromColMajor = 0;
  for (Eigen::Index n : {1, 2, 5, 9, 10, 11, 13, 19, 20})
    for (Eigen::Index m : {1, 3, 10, 20})
      for (bool spread : {false, true}) {
        SCOPED_TRACE(testing::Message() << "n " << n << " m " << m << (spread ? " spread" : ""));
        const LongMatrix a = RandomMatrix(n, n, gen, spread), b = RandomMatrix(n, m, gen, spread);
        const LongMatrix c = RandomMatrix(n, m, gen, spread), q = RandomMatrix(n, n, gen, spread);
        const LongMatrix want = a * b * c.transpose() + q;
        const LongMatrix got = ProductRowMajor(Product(a, b), c.transpose()) + q;
        const LongMatrix colMajor = Product(Product(a, b), c.transpose()) + q;
        for (Eigen::Index i = 0; i < n; ++i)
          for (Eigen::Index j = 0; j < n; ++j) {
            EXPECT_TRUE(SameBits(got(i, j), want(i, j))) << i << "," << j;
            differFromColMajor += SameBits(colMajor(i, j), want(i, j)) ? 0 : 1;
            ++compared;
          }
      }
  EXPECT_GT(compared, 5000);
  EXPECT_GT(differFromColMajor, 0);  // the storage order shows in the numbers
}

TEST(LongProduct, SumsInOrderFromTheDefinition) {
  // The products where the terms' order shows: the first term large, the
  // next cancelling it, the small ones after. In order from 0 the small
  // terms survive; a different order would lose them.
  const Eigen::Index inner = 24;
  LongMatrix a(2, inner), b(inner, 5);
  for (Eigen::Index l = 0; l < inner; ++l) {
    a(0, l) = l == 0 ? 0x1p70L : l == 1 ? -0x1p70L : 1.0L;
    a(1, l) = l % 2 == 0 ? 0x1p64L : 1.0L;
    for (Eigen::Index j = 0; j < 5; ++j) b(l, j) = 1.0L + j;
  }
  const LongMatrix c = Product(a, b);
  for (Eigen::Index j = 0; j < 5; ++j) {
    EXPECT_EQ(c(0, j), (inner - 2) * (1.0L + j));
    long double want = 0;
    for (Eigen::Index l = 0; l < inner; ++l) want += a(1, l) * b(l, j);
    EXPECT_TRUE(SameBits(c(1, j), want));
  }
  // An empty inner dimension: zeros.
  const LongMatrix empty = Product(LongMatrix(3, 0), LongMatrix(0, 4));
  ASSERT_EQ(empty.rows(), 3);
  ASSERT_EQ(empty.cols(), 4);
  EXPECT_EQ(empty.cwiseAbs().sum(), 0.0L);
}

}  // namespace
}  // namespace steady
