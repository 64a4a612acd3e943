// The fixed-interval smoother (Rauch-Tung-Striebel) over the steps of a
// forward pass: the store of what its backward pass needs, kept step by
// step as the forward pass goes (P+(k), P-(k+1), and for the estimate
// smoother x+(k) and x-(k+1)), and the backward pass itself, in place.
#pragma once

#include <string>
#include <vector>

#include "covrun/forward.h"

namespace covrun {

struct SmootherStore {
  bool estimates = false;  // keep x+(k) and x-(k+1) as well
  bool keepGains = false;  // keep the smoother gains A(k) of the backward pass
  std::vector<Mat> plus, minusNext;
  std::vector<Vec> xplus, xminusNext;
  std::vector<Mat> gains;  // with keepGains: A(k) for the steps smoothed (the last has none)

  void Reserve(long steps);
  // Keeps what a completed forward step gives.
  void Keep(const ForwardStep& step);
  long Steps() const { return static_cast<long>(plus.size()); }
};

// The backward pass over the steps kept, from the last one back: plus[k]
// becomes Ps(k) and, with estimates, xplus[k] becomes xs(k); Ps = P+ at the
// last step; with keepGains, gains[k] becomes A(k). A P-(k+1) that is not
// positive definite to rounding, or a smoothed value that is no longer
// finite, stops the pass; fault, when it is
// still empty, then names the step. Returns the first step smoothed: 0 when
// every step was, the number of steps kept when there were none.
long SmoothBackward(const Model& model, SmootherStore& store, std::string& fault);

}  // namespace covrun
