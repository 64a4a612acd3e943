// The run's model taken from the program's record.
#include "covrun/model.h"

namespace covrun {

Model ModelOfRun() {
  Model model;
  model.mode = cv.mode;
  model.n = cv.n;
  model.m = cv.m;
  model.r = cv.r;
  model.steps = cv.steps;
  for (int slot = 1; slot <= kSlots; ++slot)
    model.source[static_cast<size_t>(slot)] = cv.sources[static_cast<size_t>(slot)].named ? &cv.sources[static_cast<size_t>(slot)] : nullptr;
  return model;
}

}  // namespace covrun
