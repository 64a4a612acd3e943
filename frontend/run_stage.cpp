// The parameters stage: the parameters menu; after Ctrl-Enter the checks,
// the reduced-order question, the save and the start of the processor; then
// back to the main loop, which comes here again until back is set.
#include "frontend/run_stage.h"

#include <string>

#include "frontend/checks.h"
#include "frontend/launch.h"
#include "common/modes.h"
#include "frontend/params_menu.h"
#include "frontend/save.h"
#include "frontend/state.h"
#include "frontend/status_band.h"
#include "platform/dosfs.h"

namespace frontend {

void RunParameterStage() {
  EditParameters(fe.slotNames, fe.mode);
  if (fe.back) return;

  ShowCheckingData();
  bool ready = CheckFiles(fe.slotNames, fe.mode) && CheckDimensions(fe.mode);
  std::string runFileName;
  bool temporary = false;
  if (ready) {
    if (fe.mode == common::kCovSchmidt || fe.mode == common::kMonteSchmidt) fe.r = AskReducedOrder(fe.n);
    // A parameter file that could not be written is never handed on.
    ready = SaveParameterFile(fe.slotNames, runFileName, temporary);
  }
  ClearStatusArea();
  if (!ready) return;

  // The temporary file lives as long as the run: a signal that ends the
  // front end while the processor runs takes it too.
  if (temporary) dos::NoteTemporaryFile(runFileName);
  LaunchProgram(fe.mode, runFileName);
  // The temporary file goes, whether or not the processor left it there
  // (an erase of a file already removed reports nothing); a file saved under
  // any name, "PRM.PRM" too, stays.
  if (temporary) {
    dos::Erase(runFileName);
    dos::ForgetTemporaryFile(runFileName);
  }
}

}  // namespace frontend
