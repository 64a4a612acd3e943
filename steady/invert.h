// Real and complex matrix inversion by Gauss-Jordan elimination with row
// pivoting (the strictly larger absolute value wins, so among equal values
// the upper row stays the pivot), 1-based, sizes up to 40.
//
// InvertMatrix writes "** SINGULAR MATRIX **" and a line end at the cursor
// when it met an exact zero pivot; the caller goes on with the numbers it
// returns (then not meaningful: at a zero pivot nothing is divided, row k
// keeps the values of the matrix eliminated so far and the other rows are
// updated with them). The optional flag tells the caller as well.
// InvertComplexMatrix reports a zero pivot (both parts exactly 0) only through
// its flag, which it clears first; the input matrix is left holding the
// inverse too. Both may be given the same matrix for input and output.
#pragma once

#include "steady/matrix.h"

namespace steady {

void InvertMatrix(int size, const Matrix& source, Matrix& result, bool* singular = nullptr);
void InvertComplexMatrix(int size, ComplexMatrix& matrix, ComplexMatrix& inverse, bool& singular);

}  // namespace steady
