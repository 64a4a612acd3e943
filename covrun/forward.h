// The forward pass of a run over the steps k = 0 .. N-1 of its model: the
// checks of the step's noise covariances, the gain (optimal from a Cholesky
// solve, the Schmidt gain with the considered states' rows zero, or the
// given suboptimal gain), the update of the error covariance in Joseph's
// form and, in the Monte Carlo types, of the estimate on the step's
// measurement, then the prediction to k + 1. Each completed step is handed to
// the caller's sink as it is done; the pass reads only its model and its
// measurements and writes only what it returns, so that passes of several
// runs can go on at once.
#pragma once

#include <functional>
#include <string>

#include "covrun/filter.h"
#include "covrun/model.h"

namespace covrun {

// One completed step.
struct ForwardStep {
  long k;
  const Mat& Pminus;      // P-(k)
  const Mat& Pplus;       // P+(k)
  const Mat& PminusNext;  // P-(k+1)
  const Vec* xplus;       // x+(k); null in the covariance types
  const Vec* xminusNext;  // x-(k+1); null in the covariance types
  const Mat* gain;        // K(k); null at a step without a measurement
};

// How a pass ended: the steps completed, and what stopped it early ("" when
// none did), a message that names the step.
struct PassEnd {
  long completed = 0;
  std::string fault;
};

// A fault's message that names its step: "what at step k".
std::string AtStep(const std::string& what, long k);

using StepSink = std::function<void(const ForwardStep&)>;
// Called before step k with k + 1 (the step about to be done, counted from
// 1), for a progress line; may be empty.
using Progress = std::function<void(long)>;

// The pass of the covariance types when z is null (every step measured, no
// estimate), and of the Monte Carlo types otherwise: the estimate starts at
// x0 (the model's initial state) and is updated at the steps for which z
// holds a vector; at the other steps P+ = P- and x+ = x-.
// It stops before step k, keeping the steps before it, when P0 (k = 0), Q(k)
// or R(k) is not positive semidefinite to rounding, when the innovation
// covariance is not positive definite to rounding, or when a covariance or
// an estimate is no longer finite.
PassEnd ForwardPass(const Model& model, const MatrixSource* z, const StepSink& sink,
                    const Progress& progress = {});

}  // namespace covrun
