// Complex arithmetic on the Complex pair of doubles of the STEADYX work types.
// Each operation is a plain function of its operands; sums of products are
// formed in extended precision and rounded once.
#pragma once

#include "steady/matrix.h"

namespace steady {

Complex ComplexZero();                               // 0 + 0i
double ComplexAbs(Complex z);                        // sqrt(re^2 + im^2)
Complex ComplexConjugate(Complex z);                 // re - i*im
Complex ComplexAdd(Complex a, Complex b);            // a + b
Complex ComplexNegate(Complex z);                    // -z
Complex ComplexMultiply(Complex a, Complex b);       // a * b
Complex ComplexReciprocal(Complex z);                // 1 / z (d = im^2 + re^2; re/d - i*im/d)

}  // namespace steady
