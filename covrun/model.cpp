// The run's model taken from the program's record.
#include "covrun/model.h"

namespace covrun {

// The model keeps pointers into the caller's sources array, so that array must outlive the model
// and stay in place; slots not named keep null.
Model ModelOfSources(int mode, int n, int m, int r, long steps, const std::array<MatrixSource, kSlots + 1>& sources) {
  Model model;
  model.mode = mode;
  model.n = n;
  model.m = m;
  model.r = r;
  model.steps = steps;
  for (size_t slot = 1; slot <= kSlots; ++slot)
    if (sources[slot].named) model.source[slot] = &sources[slot];
  return model;
}

Model ModelOfRun() { return ModelOfSources(cv.mode, cv.n, cv.m, cv.r, cv.steps, cv.sources); }

}  // namespace covrun
