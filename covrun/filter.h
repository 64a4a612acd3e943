// The covariance and estimate steps of COVRUN, in double precision (Eigen):
// the optimal gain from a Cholesky solve (never an explicit inverse), the
// Schmidt (consider) gain, the Joseph-form update, which is the true error
// covariance for any gain and stays symmetric and positive semidefinite, the
// prediction, and the fixed-interval (Rauch-Tung-Striebel) smoother step,
// for the covariances and for the estimates.
#pragma once

#include <Eigen/Dense>

namespace covrun {

using Mat = Eigen::MatrixXd;
using Vec = Eigen::VectorXd;

// K = P H' (H P H' + R)^-1. False when the innovation covariance H P H' + R is
// not positive definite to rounding, in its correlation form
// (covrun/definite.h), K then unchanged.
bool OptimalGain(const Mat& P, const Mat& H, const Mat& R, Mat& K);

// The Schmidt gain: rows r+1..n (1-based) of K set to zero, so the last n - r
// states are considered, not estimated.
void ConsiderStates(Mat& K, int r);

// P+ = (I - K H) P- (I - K H)' + K R K', symmetrised.
Mat JosephUpdate(const Mat& P, const Mat& K, const Mat& H, const Mat& R);

// P-(k+1) = Phi P+ Phi' + Q, symmetrised.
Mat Predict(const Mat& Phi, const Mat& P, const Mat& Q);

// The smoother gain A = P+(k) Phi' P-(k+1)^-1; false when P-(k+1) is not
// positive definite to rounding, in its correlation form.
bool SmootherGain(const Mat& Pplus, const Mat& Phi, const Mat& PminusNext, Mat& A);

// Ps(k) = P+(k) + A (Ps(k+1) - P-(k+1)) A', symmetrised.
Mat SmoothedCovariance(const Mat& Pplus, const Mat& A, const Mat& PsNext, const Mat& PminusNext);

// The estimate steps, one expression each, so that every pass that filters
// or smooths a set of measurements computes the same numbers from it:
// x+ = x- + K (z - H x-), x-(k+1) = Phi x+, xs(k) = x+(k) + A (xs(k+1) - x-(k+1)).
Vec UpdatedEstimate(const Vec& xminus, const Mat& K, const Vec& z, const Mat& H);
Vec PredictedEstimate(const Mat& Phi, const Vec& xplus);
Vec SmoothedEstimate(const Vec& xplus, const Mat& A, const Vec& xsNext, const Vec& xminusNext);

// True when every element is a finite number.
bool AllFinite(const Mat& m);

}  // namespace covrun
