// The parameters stage of the main loop: one round of the parameters menu,
// and when it is left with Ctrl-Enter the data checks, the save and the start
// of the processor. The main loop calls it while back is not set, after the
// slot names were loaded from the parameter file.
#pragma once

namespace frontend {

void RunParameterStage();

}  // namespace frontend
