// One simulated truth of RDMPROCGEN: x(0) = x0 (0 when no bias is named)
// plus a draw from N(0, P0) when P0 is named, then for k = 0 .. N-1 the
// measurement z(k) = H x(k) + v(k) and the next state x(k+1) = Phi x(k) +
// w(k), with v ~ N(0, R(k)) and w ~ N(0, Q(k)). The draws come in this order:
// x(0), then per step v(k), then w(k), from the seed's own normal source, so
// that a seed gives the same truth on every machine. The pass reads only its
// model and writes only through its sink, so that truths of several seeds can
// be drawn at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "covrun/forward.h"
#include "covrun/simulate.h"

namespace covrun {

// Called for each step with k, x(k) and z(k).
using TruthSink = std::function<void(long, const Vec&, const Vec&)>;

// Stops before step k, keeping the steps before it, when P0 (k = 0), R(k) or
// Q(k) is not positive semidefinite to rounding, or the state is no longer
// finite.
PassEnd SimulateTruth(const Model& model, uint64_t seed, const TruthSink& sink, const Progress& progress = {});

// The same truth drawn a step at a time, as SimulateTruth draws it (the same
// numbers in the same order, to the last bit), with no allocation after the
// start but where a step's Q or R differs from the step before (its noise
// factor is made again): the ensemble's runs step through many truths at
// once with it. Start draws x(0); then for k = 0 .. N-1 Measure(k) gives
// z(k) of x(k) and Advance(k) the next state. Each is false with the fault,
// naming the step, where SimulateTruth stops.
// The noise factors of a truth's P0, R and Q, each made again only when the
// matrix differs from the one it was made of: truths of one model drawn one
// after another (the runs of an ensemble on one thread) share them.
struct TruthFactors {
  struct Cache {
    const Mat* of = nullptr;
    Mat factor;
    bool Get(const Mat& m);  // false when m is not semidefinite
  };
  Cache p0, r, q;
};

class TruthSteps {
 public:
  // With factors, the truth takes its noise factors from there (and leaves
  // them for the next truth of the model); without, it keeps its own.
  TruthSteps(const Model& model, uint64_t seed, TruthFactors* factors = nullptr);
  bool Start(std::string& fault);
  bool Measure(long k, std::string& fault);
  void Advance(long k);
  const Vec& State() const { return x_; }
  const Vec& Measurement() const { return z_; }

 private:
  // draw = F u for u drawn from the normal source.
  void DrawInto(const Mat& F, Vec& draw);

  const Model& model_;
  NormalSource normal_;
  TruthFactors own_;
  TruthFactors& factors_;
  Vec x_, next_, z_, u_, draw_;
};

}  // namespace covrun
