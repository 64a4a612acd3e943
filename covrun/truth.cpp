// RDMPROCGEN's simulated truth.
#include "covrun/truth.h"

#include "covrun/simulate.h"

namespace covrun {

namespace {

// A noise factor, computed again only when the matrix of the step changes.
struct FactorCache {
  // The key is the matrix's address, not its contents: a matrix changed in place would be given
  // the old factor.
  const Mat* of = nullptr;
  Mat factor;
  bool Get(const Mat& m, const Mat*& out) {
    if (of != &m) {
      if (!NoiseFactor(m, factor)) return false;
      of = &m;
    }
    // out points into the cache and is overwritten by the next Get for another matrix, so R and Q
    // need a cache each.
    out = &factor;
    return true;
  }
};

}  // namespace

PassEnd SimulateTruth(const Model& model, uint64_t seed, const TruthSink& sink, const Progress& progress) {
  PassEnd end;
  NormalSource normal(seed);
  Vec x = Vec::Zero(model.n);
  if (model.Has(kSlotInitialState)) x = model.source[kSlotInitialState]->At(0).col(0);
  if (model.Has(kSlotP0)) {
    Mat F;
    if (!NoiseFactor(model.P0(), F)) {
      end.fault = AtStep("The initial covariance P0 is not positive semidefinite", 0);
      return end;
    }
    x += Draw(F, normal);
  }
  FactorCache rFactor, qFactor;
  for (long k = 0; k < model.steps; ++k) {
    if (progress) progress(k + 1);
    const Mat *fr = nullptr, *fq = nullptr;
    if (!rFactor.Get(model.R(k), fr)) {
      end.fault = AtStep("The measurement noise covariance R is not positive semidefinite", k);
      break;
    }
    // Both factors are ready before the step's first draw, so a bad Q(k) ends the pass before z(k)
    // is made.
    if (!qFactor.Get(model.Q(k), fq)) {
      end.fault = AtStep("The process noise covariance Q is not positive semidefinite", k);
      break;
    }
    const Vec z = model.H(k) * x + Draw(*fr, normal);
    // x(k+1) is tested here one pass later; the state computed after the last step is neither
    // tested nor passed on: with 5 steps, x(5) is dropped.
    if (!z.allFinite() || !x.allFinite()) {
      end.fault = AtStep("The state is no longer a finite number", k);
      break;
    }
    sink(k, x, z);
    end.completed = k + 1;
    x = model.Phi(k) * x + Draw(*fq, normal);
  }
  return end;
}

}  // namespace covrun
