// The table of programs and their start.
#include "frontend/launch.h"

#include <string>

#include "common/screen.h"
#include "frontend/modes.h"
#include "frontend/state.h"
#include "frontend/status_band.h"
#include "platform/console.h"
#include "platform/process.h"

namespace frontend {

int LaunchProgram(int mode, std::string_view tail) {
  const std::string file = std::string(ProcessorName(mode)) + ".EXE";
  int rc = 2;
  // The interrupt-vector swap around the start belongs to the old machine;
  // proc::Exec hands the terminal over instead.
  if (!ProcessorName(mode).empty()) rc = proc::Exec(fe.programDirectory + file, tail);
  if (rc == 2) {
    ShowCheckingData();
    con::ClrScr();
    con::Write("The program " + file + " is not found");
    common::PauseOrKey(5);
    ClearStatusArea();
  }
  if (mode == kAnalysisUtility) {
    fe.mode = fe.previousMode;
    ClearStatusArea();
  }
  return rc;
}

}  // namespace frontend
