// The front end's program and main loop.
#include "frontend/front_end.h"

#include "common/screen.h"
#include "frontend/functions_menu.h"
#include "frontend/launch.h"
#include "frontend/param_file.h"
#include "frontend/run_stage.h"
#include "frontend/state.h"
#include "frontend/status_band.h"
#include "frontend/banner.h"
#include "frontend/windows.h"
#include "platform/console.h"
#include "platform/process.h"

namespace frontend {

FrontEnd fe;

void InitFrontEnd() {
  fe = FrontEnd{};
  // The program directory is that of the running executable; its file name
  // does not matter (the name "ESTIMO.EXE" was cut off on the old machine).
  fe.programDirectory = proc::ProgramDirectory();
  FillPickerRecord(fe.functionsPicker);
}

void MainLoopPass() {
  fe.changed = false;
  fe.back = false;
  SelectFunction();
  if (fe.mode == common::kAnalysisUtility) {
    if (!fe.back) {
      // Restores the previous mode and clears the status band afterwards.
      LaunchProgram(common::kAnalysisUtility, "EXEC");
    } else {
      fe.mode = fe.previousMode;
      ClearStatusArea();
    }
    return;
  }
  if (!fe.exit) LoadParameterFile(fe.parameterFileName, fe.mode, fe.slotNames, fe.n, fe.m);
  while (!fe.back) RunParameterStage();
  ClearStatusArea();
}

void RunFrontEnd() {
  // The 16 KB stack and 64 KB heap of the old machine are not reproduced:
  // allocations that may fail use the non-throwing new and test for null.
  ShowBanner();
  InitFrontEnd();
  fe.exit = false;
  while (!fe.exit) MainLoopPass();
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::TextBackground(common::kBlack);
  con::TextColor(common::kLightGrey);
  con::ClrScr();
}

}  // namespace frontend
