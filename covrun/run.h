// The computation of each mode type over the run's steps k = 0 .. N-1, on the
// model x(k+1) = Phi(k) x(k) + w(k), z(k) = H(k) x(k) + v(k), with the sources
// of cv: the histories named in the run are written as the steps go (the
// smoothing types after their backward pass), the results the menu shows are
// left in cv, and a fault that stops the run early (a singular innovation
// covariance, a singular P-(k+1) in the smoother, a value that is not finite,
// a noise covariance that is not semidefinite) is left in cv.fault, naming
// the step, with the results up to there kept. "STEP k / N" is shown in the
// current window while the run goes on.
#pragma once

namespace covrun {

// The largest N whose histories fit the smoothing types' memory bound for
// the run's n (kSmootherBytes); kMaxSteps for the other types.
long LargestSteps();

void RunAnalysis();

// Each family on its own (RunAnalysis picks by cv.mode).
void RunCovarianceTypes();   // 0, 1, 3
void RunCovarianceSmoother();  // 2
void RunMonteCarloTypes();   // 4, 6, 7
void RunProcessGeneration(); // 5

}  // namespace covrun
