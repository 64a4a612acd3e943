// The store and the backward pass of the fixed-interval smoother.
#include "covrun/smoother.h"

namespace covrun {

void SmootherStore::Reserve(long steps) {
  const size_t count = static_cast<size_t>(std::max(steps, 0L));
  plus.reserve(count);
  minusNext.reserve(count);
  if (estimates) {
    xplus.reserve(count);
    xminusNext.reserve(count);
  }
}

void SmootherStore::Keep(const ForwardStep& step) {
  plus.push_back(step.Pplus);
  minusNext.push_back(step.PminusNext);
  if (estimates) {
    xplus.push_back(*step.xplus);
    xminusNext.push_back(*step.xminusNext);
  }
}

long SmoothBackward(const Model& model, SmootherStore& store, std::string& fault) {
  const long last = store.Steps() - 1;
  if (last < 0) return store.Steps();
  long first = last;
  Mat A;
  if (store.keepGains) store.gains.assign(store.plus.size(), Mat());
  // The interval smoothed is that of the steps kept, also when the forward
  // pass stopped early; a fault of the forward pass keeps its message.
  const auto stop = [&fault](const std::string& what, long k) {
    if (fault.empty()) fault = AtStep(what, k);
  };
  for (long k = last - 1; k >= 0; --k) {
    const size_t i = static_cast<size_t>(k);
    if (!SmootherGain(store.plus[i], model.Phi(k), store.minusNext[i], A)) {
      stop("The predicted covariance P- is singular in the smoother", k + 1);
      break;
    }
    Mat smoothed = SmoothedCovariance(store.plus[i], A, store.plus[i + 1], store.minusNext[i]);
    Vec xs;
    if (store.estimates) xs = SmoothedEstimate(store.xplus[i], A, store.xplus[i + 1], store.xminusNext[i]);
    if (!AllFinite(smoothed) || (store.estimates && !xs.allFinite())) {
      stop("The smoothed covariance is no longer a finite number", k);
      break;
    }
    store.plus[i] = std::move(smoothed);
    if (store.keepGains) store.gains[i] = A;
    if (store.estimates) store.xplus[i] = std::move(xs);
    first = k;
  }
  return first;
}

}  // namespace covrun
