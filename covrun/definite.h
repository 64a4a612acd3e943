// Definiteness of a covariance judged to rounding, in a form that does not
// depend on the units of the states. A covariance M is written as
// D^(1/2) C D^(1/2), with D its diagonal and C its correlation form (unit
// diagonal); scaling a state by any factor leaves C unchanged, so a position
// in metres and a bias of 1e-11 are judged alike. The bound below which a
// pivot of C counts as zero comes from the rounding of double arithmetic and
// grows with the order of the matrix.
//
// Every matrix given here is symmetric (the covariances are read as lower
// triangles and mirrored, and the steps symmetrise what they compute).
#pragma once

#include <Eigen/Dense>

namespace covrun {

// The smallest pivot of the correlation form of an order-n matrix that is
// more than rounding.
double DefiniteBound(Eigen::Index n);

// True when S is positive definite to rounding: every diagonal element
// positive and finite, and every pivot of the Cholesky factor of its
// correlation form above DefiniteBound. llt then holds the factor of S
// itself, for the solves of the caller.
bool PositiveDefiniteToRounding(const Eigen::MatrixXd& S, Eigen::LLT<Eigen::MatrixXd>& llt);

// True when M is positive semidefinite to rounding: every element finite,
// no diagonal element negative, a row and column whose variance is zero
// zero throughout, and the correlation form of the rest semidefinite: its
// elimination with diagonal pivoting ends in a remainder within
// DefiniteBound of zero.
bool SemidefiniteToRounding(const Eigen::MatrixXd& M);

}  // namespace covrun
