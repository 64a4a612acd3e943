// Gain, update, prediction and smoother steps.
#include "covrun/filter.h"

#include "covrun/definite.h"

namespace covrun {

namespace {

// Rounding leaves mirrored elements slightly apart; their mean removes that, as 2.0 and 2.2 both
// become 2.1.
Mat Symmetric(const Mat& m) { return 0.5 * (m + m.transpose()); }

}  // namespace

bool OptimalGain(const Mat& P, const Mat& H, const Mat& R, Mat& K) {
  const Mat S = Symmetric(H * P * H.transpose() + R);
  Eigen::LLT<Mat> llt;
  if (!PositiveDefiniteToRounding(S, llt)) return false;
  // K' = S^-1 H P (S and P symmetric).
  K = llt.solve(H * P).transpose();
  return true;
}

void ConsiderStates(Mat& K, int r) {
  // The index counts from 0: with n = 5 and r = 3, rows 3 and 4 are cleared. The gain is then no
  // longer the optimal one, which the Joseph form allows for.
  for (Eigen::Index i = r; i < K.rows(); ++i) K.row(i).setZero();
}

Mat JosephUpdate(const Mat& P, const Mat& K, const Mat& H, const Mat& R) {
  const Mat IKH = Mat::Identity(P.rows(), P.cols()) - K * H;
  // The shorter (I - K H) P would hold for the optimal gain only, but K may also be a Schmidt or a
  // given one.
  return Symmetric(IKH * P * IKH.transpose() + K * R * K.transpose());
}

Mat Predict(const Mat& Phi, const Mat& P, const Mat& Q) {
  return Symmetric(Phi * P * Phi.transpose() + Q);
}

bool SmootherGain(const Mat& Pplus, const Mat& Phi, const Mat& PminusNext, Mat& A) {
  Eigen::LLT<Mat> llt;
  if (!PositiveDefiniteToRounding(Symmetric(PminusNext), llt)) return false;
  // A' = P-(k+1)^-1 Phi P+(k).
  A = llt.solve(Phi * Pplus).transpose();
  return true;
}

Mat SmoothedCovariance(const Mat& Pplus, const Mat& A, const Mat& PsNext, const Mat& PminusNext) {
  return Symmetric(Pplus + A * (PsNext - PminusNext) * A.transpose());
}

// With x- = 2, z = 3, H = 1 and K = 0.25 the estimate moves a quarter of the way, to 2.25.
Vec UpdatedEstimate(const Vec& xminus, const Mat& K, const Vec& z, const Mat& H) { return xminus + K * (z - H * xminus); }

Vec PredictedEstimate(const Mat& Phi, const Vec& xplus) { return Phi * xplus; }

Vec SmoothedEstimate(const Vec& xplus, const Mat& A, const Vec& xsNext, const Vec& xminusNext) {
  return xplus + A * (xsNext - xminusNext);
}

bool AllFinite(const Mat& m) { return m.allFinite(); }

}  // namespace covrun
