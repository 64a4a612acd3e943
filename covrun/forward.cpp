// The forward pass of the covariance and Monte Carlo types.
#include "covrun/forward.h"

#include "covrun/definite.h"

namespace covrun {

namespace {

// The semidefinite check of a noise covariance, made again only when the
// matrix of the step is another one than that of the step before.
struct CheckedMatrix {
  const Mat* last = nullptr;
  bool Semidefinite(const Mat& m) {
    // Matrices are told apart by address, not by content, so this holds only while a matrix is not
    // changed in place during the pass. Only one that passed is remembered.
    if (&m == last) return true;
    if (!SemidefiniteToRounding(m)) return false;
    last = &m;
    return true;
  }
};

}  // namespace

std::string AtStep(const std::string& what, long k) { return what + " at step " + std::to_string(k); }

PassEnd ForwardPass(const Model& model, const MatrixSource* z, const StepSink& sink, const Progress& progress) {
  PassEnd end;
  const bool estimating = z != nullptr;
  Mat P = model.P0(), Pplus, K;
  Vec x, xplus;
  if (estimating) x = model.source[kSlotInitialState]->At(0).col(0);
  CheckedMatrix q, r;
  for (long k = 0; k < model.steps; ++k) {
    if (progress) progress(k + 1);
    // Each check that fails ends the pass before step k with its reason.
    const auto fails = [&](bool good, const char* what) {
      // The checks are joined by ||, so the first that fails sets the message and the later ones
      // are not made.
      if (!good) end.fault = AtStep(what, k);
      return !good;
    };
    // P0 is checked at k = 0 only; the later P come from Predict, which keeps them symmetric, and
    // are checked for being finite.
    if (fails(k != 0 || SemidefiniteToRounding(P), "The initial error covariance P0 is not positive semidefinite") ||
        fails(q.Semidefinite(model.Q(k)), "The process noise covariance Q is not positive semidefinite") ||
        fails(r.Semidefinite(model.R(k)), "The measurement noise covariance R is not positive semidefinite") ||
        fails(AllFinite(P), "The error covariance is no longer a finite number") ||
        fails(!estimating || x.allFinite(), "The estimate is no longer a finite number"))
      break;
    const Mat* measurement = estimating ? z->MeasurementAt(k) : nullptr;
    const bool measured = !estimating || measurement != nullptr;
    if (measured) {
      if (model.Suboptimal()) {
        // A given gain is used as it is: no innovation covariance is factored, so that check
        // cannot stop a suboptimal run.
        K = model.source[kSlotGains]->At(k);
      } else if (fails(OptimalGain(P, model.H(k), model.R(k), K),
                       "Innovation covariance HPH'+R is not positive definite")) {
        break;
      } else if (model.Schmidt()) {
        ConsiderStates(K, model.r);
      }
      Pplus = JosephUpdate(P, K, model.H(k), model.R(k));
      if (estimating) xplus = UpdatedEstimate(x, K, measurement->col(0), model.H(k));
    } else {
      Pplus = P;
      xplus = x;
    }
    // Checked before the sink is called, so a step that overflowed is neither handed on nor
    // counted.
    if (fails(AllFinite(Pplus), "The error covariance is no longer a finite number") ||
        fails(!estimating || xplus.allFinite(), "The estimate is no longer a finite number"))
      break;
    const Mat Pnext = Predict(model.Phi(k), Pplus, model.Q(k));
    Vec xnext;
    if (estimating) xnext = PredictedEstimate(model.Phi(k), xplus);
    // The step refers to locals of this loop, so a sink must copy what it wants to keep beyond the
    // call.
    sink(ForwardStep{k, P, Pplus, Pnext, estimating ? &xplus : nullptr, estimating ? &xnext : nullptr, measured ? &K : nullptr});
    // Counted only once the sink has returned: a fault at step 3 leaves completed at 3, for steps
    // 0 to 2.
    end.completed = k + 1;
    P = Pnext;
    if (estimating) x = std::move(xnext);
  }
  return end;
}

}  // namespace covrun
