// The product of two extended-precision matrices with the very numbers of
// Eigen's a * b: each element summed over the inner index in order from 0 in
// extended precision (the order of Eigen's blocked kernel, its matrix-vector
// kernels and its inner products for these sizes); where Eigen forms the
// product coefficient by coefficient (rows + cols + inner below 20, whose
// sums start from the first term), Eigen forms it. The sums of two rows by two
// columns run side by side in registers, without the packing and blocking
// that Eigen's kernel spends on matrices of a few dozen rows. Any thread may
// call it.
#pragma once

#include "steady/robust_riccati.h"

namespace steady {

// a * b (a.cols() == b.rows()).
LongMatrix Product(const LongMatrix& a, const LongMatrix& b);

// a * b with the numbers that Eigen gives the product formed into row-major
// storage, (b' * a')': where a product expression is multiplied by a
// transpose within a larger expression (a * b * c' + ...), Eigen forms that
// product row by row of the transposed problem. The sums are those of
// Product; only the last odd row's treatment goes to the last odd column.
LongMatrix ProductRowMajor(const LongMatrix& a, const LongMatrix& b);

}  // namespace steady
