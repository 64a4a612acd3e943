// STEADYX's program-wide record, the one instance and its reset.
#include "steady/state.h"

#include <string>

namespace steady {

SteadyState sx;

void ResetSteadyx() {
  sx.run = common::RunParameters{};
  sx.run.names.assign(kDataFiles, std::string());
  sx.cursors.clear();  // closes the data files of an earlier run
  sx.system = SteadySystem{};
  sx.computed = false;
  sx.rootsComputed = false;
  sx.quit = false;
  sx.roots = ComplexList{};
}

}  // namespace steady
