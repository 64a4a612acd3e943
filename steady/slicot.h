// The SLICOT routine that STEADYX calls through its Fortran interface
// (libslicot, built by gfortran): SB02OD, the solution of the discrete (or
// continuous) algebraic Riccati equation of control,
//   X = A'XA - (L + A'XB)(R + B'XB)^-1 (L + A'XB)' + Q,
// by the deflating subspace of the extended symplectic pencil of order 2n + m,
// reduced by QZ and ordered so that the stable generalized eigenvalues come
// first. It needs neither A^-1 nor R^-1.
//
// Contract of the Fortran interface: every argument is passed by address;
// arrays are column-major with their leading dimension; INTEGER and LOGICAL
// are 32-bit; each CHARACTER argument has a hidden length, passed by value
// after the last ordinary argument, in the order of the character arguments.
// A, B, Q, R and L are changed during the call and restored on exit.
#pragma once

#include <cstddef>

namespace steady::slicot {

using FortranInt = int;
using FortranLogical = int;
using FortranLength = std::size_t;

extern "C" void sb02od_(const char* dico, const char* jobb, const char* fact, const char* uplo,
                        const char* jobl, const char* sort, const FortranInt* n, const FortranInt* m,
                        const FortranInt* p, double* a, const FortranInt* lda, double* b,
                        const FortranInt* ldb, double* q, const FortranInt* ldq, double* r,
                        const FortranInt* ldr, double* l, const FortranInt* ldl, double* rcond,
                        double* x, const FortranInt* ldx, double* alfar, double* alfai, double* beta,
                        double* s, const FortranInt* lds, double* t, const FortranInt* ldt, double* u,
                        const FortranInt* ldu, const double* tol, FortranInt* iwork, double* dwork,
                        const FortranInt* ldwork, FortranLogical* bwork, FortranInt* info,
                        FortranLength dicoLength, FortranLength jobbLength, FortranLength factLength,
                        FortranLength uploLength, FortranLength joblLength, FortranLength sortLength);

}  // namespace steady::slicot
