#include "steady/long_product.h"

namespace steady {
namespace {

// Eigen's bound below which a product is formed coefficient by coefficient,
// and the depth by which its kernel unrolls the inner loop.
constexpr Eigen::Index kCoefficientProductSize = 20;
constexpr Eigen::Index kUnrolledDepth = 8;

// Element (i, j) summed in order from 0.
long double InOrder(const LongMatrix& a, const long double* bj, Eigen::Index i, Eigen::Index inner) {
  long double sum = 0;
  for (Eigen::Index l = 0; l < inner; ++l) sum += a(i, l) * bj[l];
  return sum;
}

// Rows first ... last of c in order from 0, four columns side by side.
void RowsInOrder(const LongMatrix& a, const LongMatrix& b, Eigen::Index first, Eigen::Index last, LongMatrix& c) {
  const Eigen::Index inner = a.cols();
  const Eigen::Index cols = b.cols();
  Eigen::Index i = first;
  // Two rows by two columns at a time: four sums, each factor loaded once
  // for two of them.
  for (; i + 2 <= last; i += 2) {
    Eigen::Index j = 0;
    for (; j + 2 <= cols; j += 2) {
      const long double* b0 = b.data() + j * inner;
      const long double* b1 = b0 + inner;
      long double s00 = 0, s01 = 0, s10 = 0, s11 = 0;
      for (Eigen::Index l = 0; l < inner; ++l) {
        const long double x0 = a(i, l);
        const long double x1 = a(i + 1, l);
        const long double y0 = b0[l];
        const long double y1 = b1[l];
        s00 += x0 * y0;
        s01 += x0 * y1;
        s10 += x1 * y0;
        s11 += x1 * y1;
      }
      c(i, j) = s00;
      c(i, j + 1) = s01;
      c(i + 1, j) = s10;
      c(i + 1, j + 1) = s11;
    }
    for (; j < cols; ++j) {
      c(i, j) = InOrder(a, b.data() + j * inner, i, inner);
      c(i + 1, j) = InOrder(a, b.data() + j * inner, i + 1, inner);
    }
  }
  for (; i < last; ++i) {
    Eigen::Index j = 0;
    for (; j + 4 <= cols; j += 4) {
      const long double* b0 = b.data() + j * inner;
      const long double* b1 = b0 + inner;
      const long double* b2 = b1 + inner;
      const long double* b3 = b2 + inner;
      long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      for (Eigen::Index l = 0; l < inner; ++l) {
        const long double factor = a(i, l);
        s0 += factor * b0[l];
        s1 += factor * b1[l];
        s2 += factor * b2[l];
        s3 += factor * b3[l];
      }
      c(i, j) = s0;
      c(i, j + 1) = s1;
      c(i, j + 2) = s2;
      c(i, j + 3) = s3;
    }
    for (; j < cols; ++j) c(i, j) = InOrder(a, b.data() + j * inner, i, inner);
  }
}

// The last row of an odd row count, as Eigen's kernel sums it where it takes
// four columns at once: the even and the odd terms of the unrolled depth
// apart, then their sums added, then the remaining terms in order.
void LastOddRow(const LongMatrix& a, const LongMatrix& b, LongMatrix& c) {
  const Eigen::Index inner = a.cols();
  const Eigen::Index cols = b.cols();
  const Eigen::Index i = a.rows() - 1;
  const Eigen::Index unrolled = inner & ~(kUnrolledDepth - 1);
  const Eigen::Index fours = cols - cols % 4;
  for (Eigen::Index j = 0; j < fours; ++j) {
    const long double* bj = b.data() + j * inner;
    long double even = 0, odd = 0;
    for (Eigen::Index l = 0; l < unrolled; l += 2) {
      even += a(i, l) * bj[l];
      odd += a(i, l + 1) * bj[l + 1];
    }
    long double sum = even + odd;
    for (Eigen::Index l = unrolled; l < inner; ++l) sum += a(i, l) * bj[l];
    c(i, j) = sum;
  }
  for (Eigen::Index j = fours; j < cols; ++j) c(i, j) = InOrder(a, b.data() + j * inner, i, inner);
}

}  // namespace

LongMatrix Product(const LongMatrix& a, const LongMatrix& b) {
  const Eigen::Index rows = a.rows();
  const Eigen::Index cols = b.cols();
  const Eigen::Index inner = a.cols();
  if (inner + rows + cols < kCoefficientProductSize && inner > 0) return a * b;
  LongMatrix c(rows, cols);
  // A vector (one row or one column) Eigen forms by its matrix-vector
  // kernels, in order; a matrix by its blocked kernel, which takes the rows
  // in pairs, in order, and a last odd row apart.
  const bool lastRowApart = rows % 2 == 1 && rows > 1 && cols > 1;
  RowsInOrder(a, b, 0, lastRowApart ? rows - 1 : rows, c);
  if (lastRowApart) LastOddRow(a, b, c);
  return c;
}

LongMatrix ProductRowMajor(const LongMatrix& a, const LongMatrix& b) {
  return Product(b.transpose(), a.transpose()).transpose();
}

}  // namespace steady
