// The estimation run of the Monte Carlo types: filter, then smoother.
#include "covrun/estimate.h"

#include "covrun/smoother.h"

namespace covrun {

namespace {

// The filtered estimates, kept as they come.
void KeepFiltered(EstimateRun& run, const ForwardStep& step) {
  // All is copied here: the step only refers to matrices that the forward pass replaces at its
  // next step.
  run.estimate.push_back(*step.xplus);
  run.sigma.push_back(Sigmas(step.Pplus));
  run.lastPminus = step.Pminus;
  run.lastPplus = step.Pplus;
  run.lastEstimate = *step.xplus;
}

// The steps the backward pass reached take the smoothed estimates.
void TakeSmoothed(EstimateRun& run, const SmootherStore& store, long first) {
  for (long k = first; k < store.Steps(); ++k) {
    const size_t i = static_cast<size_t>(k);
    // Overwritten in place: with 100 steps and first = 40, steps 0 to 39 keep their filtered
    // values.
    run.estimate[i] = store.xplus[i];
    run.sigma[i] = Sigmas(store.plus[i]);
  }
  run.firstSmoothed = first;
  // When nothing was smoothed, first equals Steps() and there is no element to copy.
  if (first < store.Steps()) {
    run.firstSmoothedCovariance = store.plus[static_cast<size_t>(first)];
    run.firstSmoothedEstimate = store.xplus[static_cast<size_t>(first)];
  }
}

}  // namespace

// Without the clamp, a variance rounded to -1e-18 would give NaN instead of 0.
Vec Sigmas(const Mat& P) { return P.diagonal().cwiseMax(0.0).cwiseSqrt(); }

EstimateRun EstimateStates(const Model& model, const MatrixSource& z, const Progress& progress) {
  EstimateRun run;
  const size_t steps = static_cast<size_t>(std::max(model.steps, 0L));
  run.estimate.reserve(steps);
  run.sigma.reserve(steps);
  SmootherStore store;
  store.estimates = true;
  const bool smoothing = model.Smoothing();
  if (smoothing) store.Reserve(model.steps);
  run.end = ForwardPass(
      model, &z,
      [&](const ForwardStep& step) {
        KeepFiltered(run, step);
        if (smoothing) store.Keep(step);
      },
      progress);
  // The backward pass runs before TakeSmoothed is entered, so the store holds smoothed values by
  // then; it gets the forward pass's fault to report in.
  if (smoothing) TakeSmoothed(run, store, SmoothBackward(model, store, run.end.fault));
  return run;
}

}  // namespace covrun
