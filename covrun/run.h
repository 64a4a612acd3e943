// The run of each mode type over its steps k = 0 .. N-1, on the model
// x(k+1) = Phi(k) x(k) + w(k), z(k) = H(k) x(k) + v(k) with the sources of cv:
// the passes (forward.h, smoother.h, estimate.h, truth.h) compute it, the
// histories created before the run (outputs.h) are written as the steps go
// (the smoothing types after their backward pass) and put in place at its
// end, the results the menu shows are left in cv, and a fault that stops the
// run early (a noise covariance that is not semidefinite, a singular
// innovation covariance, a singular P-(k+1) in the smoother, a value that is
// not finite) is left in cv.fault, naming the step, with the results up to
// there kept and written. "STEP k / N" is shown in the current window while
// the run goes on.
#pragma once

namespace covrun {

// The bytes a vector or matrix of so many numbers takes, with what the heap
// and the container spend on each block besides its numbers.
long BlockBytes(long numbers);

// The largest N whose matrices and vectors fit the run's memory (kRunBytes):
// one matrix per step of each input read as a sequence or by events, and
// what the run keeps per step (the smoothers' histories, the estimates of
// the Monte Carlo types); kMaxSteps when more fit.
long LargestSteps();

// The run of cv.mode, into the outputs of cv (which CreateOutputs opened;
// closed here).
void RunAnalysis();

// Each family on its own (RunAnalysis picks by cv.mode).
void RunCovarianceTypes();     // 0, 1, 3
void RunCovarianceSmoother();  // 2
void RunMonteCarloTypes();     // 4, 6, 7
void RunProcessGeneration();   // 5

}  // namespace covrun
