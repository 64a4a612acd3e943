// One run of the Monte Carlo types' estimation on one set of measurements:
// the filter (optimal, or Schmidt's with the considered states' gain rows
// zero) and, for MONTE_SMOOTH, the smoother of estimates and covariances.
// What the run gives is its own record: it reads only its model and its
// measurements, so that runs on other measurements can go on at once, each
// on a thread of its own.
#pragma once

#include <vector>

#include "covrun/forward.h"

namespace covrun {

struct EstimateRun {
  PassEnd end;                 // the steps completed and what stopped the run
  Mat lastPminus, lastPplus;   // P-(k), P+(k) of the last step completed
  Vec lastEstimate;            // x+ of the last step completed
  // Per step completed: the estimate and the square roots of the diagonal
  // of its covariance; for MONTE_SMOOTH the smoothed ones where the
  // backward pass reached, the filtered ones before.
  std::vector<Vec> estimate, sigma;
  // MONTE_SMOOTH: the first step smoothed (end.completed when none was),
  // and its Ps and xs.
  long firstSmoothed = 0;
  Mat firstSmoothedCovariance;
  Vec firstSmoothedEstimate;
};

// The square roots of the diagonal of a covariance (a rounding below zero
// counts as zero).
Vec Sigmas(const Mat& P);

// Filters (and for MONTE_SMOOTH smooths) the measurements z with the model.
EstimateRun EstimateStates(const Model& model, const MatrixSource& z, const Progress& progress = {});

}  // namespace covrun
