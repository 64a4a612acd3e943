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

#include "covrun/forward.h"

namespace covrun {

// Called for each step with k, x(k) and z(k).
using TruthSink = std::function<void(long, const Vec&, const Vec&)>;

// Stops before step k, keeping the steps before it, when P0 (k = 0), R(k) or
// Q(k) is not positive semidefinite to rounding, or the state is no longer
// finite.
PassEnd SimulateTruth(const Model& model, uint64_t seed, const TruthSink& sink, const Progress& progress = {});

}  // namespace covrun
