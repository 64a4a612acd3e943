// RDMPROCGEN's simulated truth.
#include "covrun/truth.h"

#include <algorithm>

#include "covrun/simulate.h"

namespace covrun {

// Draws a truth one step at a time: Start sets x(0), then Measure and Advance alternate, and
// SimulateTruth runs that loop into its sink. Measure obtains the noise factors of both R and Q,
// so Advance(k) relies on a Measure(k) that succeeded just before it. A factor is kept by the
// address of its matrix, not by its values, and is made again when another address comes.
bool TruthFactors::Cache::Get(const Mat& m) {
  if (of == &m) return true;
  if (!NoiseFactor(m, factor)) return false;
  of = &m;
  return true;
}

TruthSteps::TruthSteps(const Model& model, uint64_t seed, TruthFactors* factors)
    : model_(model), normal_(seed), factors_(factors != nullptr ? *factors : own_), x_(Vec::Zero(model.n)), next_(model.n), z_(model.m), u_(std::max(model.n, model.m)), draw_(std::max(model.n, model.m)) {}

// Only the first F.rows() entries of draw are written, so callers add just the head of their own
// length.
void TruthSteps::DrawInto(const Mat& F, Vec& draw) {
  const Eigen::Index size = F.cols();
  normal_.Fill(u_.data(), size);
  draw.head(F.rows()).noalias() = F * u_.head(size);
}

bool TruthSteps::Start(std::string& fault) {
  if (model_.Has(kSlotInitialState)) x_ = model_.source[kSlotInitialState]->At(0).col(0);
  if (model_.Has(kSlotP0)) {
    if (!factors_.p0.Get(model_.P0())) {
      fault = AtStep("The initial covariance P0 is not positive semidefinite", 0);
      return false;
    }
    DrawInto(factors_.p0.factor, draw_);
    x_ += draw_.head(model_.n);
  }
  return true;
}

bool TruthSteps::Measure(long k, std::string& fault) {
  if (!factors_.r.Get(model_.R(k))) {
    fault = AtStep("The measurement noise covariance R is not positive semidefinite", k);
    return false;
  }
  // Q is tested before z is formed, so a bad Q stops step k before the sink receives it.
  if (!factors_.q.Get(model_.Q(k))) {
    fault = AtStep("The process noise covariance Q is not positive semidefinite", k);
    return false;
  }
  z_.noalias() = model_.H(k) * x_;
  DrawInto(factors_.r.factor, draw_);
  z_ += draw_.head(model_.m);
  if (!z_.allFinite() || !x_.allFinite()) {
    fault = AtStep("The state is no longer a finite number", k);
    return false;
  }
  return true;
}

void TruthSteps::Advance(long k) {
  next_.noalias() = model_.Phi(k) * x_;
  DrawInto(factors_.q.factor, draw_);
  next_ += draw_.head(model_.n);
  x_.swap(next_);
}

PassEnd SimulateTruth(const Model& model, uint64_t seed, const TruthSink& sink, const Progress& progress) {
  PassEnd end;
  TruthSteps truth(model, seed);
  if (!truth.Start(end.fault)) return end;
  for (long k = 0; k < model.steps; ++k) {
    if (progress) progress(k + 1);
    if (!truth.Measure(k, end.fault)) break;
    sink(k, truth.State(), truth.Measurement());
    // Counted after the sink: a fault at k = 2 leaves 2, for steps 0 and 1.
    end.completed = k + 1;
    truth.Advance(k);
  }
  return end;
}

}  // namespace covrun
