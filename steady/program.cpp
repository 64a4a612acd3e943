// STEADYX's program flow: parameters and data files, frame, matrices, menu.
#include "steady/program.h"

#include "common/readwarnings.h"
#include "common/results.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "steady/menu.h"
#include "common/processor_windows.h"

namespace steady {

namespace {

// Reads one matrix in the reader's layout and copies it into the model.
void ReadFull(common::DataCursor& c, int rows, int cols, Matrix& target) {
  common::Matrix20 m;
  common::ReadFullMatrix(c, common::ReaderForm::kSteady, rows, cols, m);
  CopyMatrix(m, target);
}

void ReadSymmetric(common::DataCursor& c, int k, Matrix& target) {
  common::Matrix20 m;
  common::ReadSymmetricMatrix(c, common::ReaderForm::kSteady, k, m);
  CopyMatrix(m, target);
}

}  // namespace

void ReadSystemMatrices() {
  SteadySystem& s = sx.system;
  con::ClrScr();
  ReadFull(sx.cursors[0], s.n, s.n, s.Phi);
  con::ClrScr();
  ReadSymmetric(sx.cursors[1], s.n, s.Q);
  con::ClrScr();
  ReadFull(sx.cursors[2], s.m, s.n, s.H);
  con::ClrScr();
  ReadSymmetric(sx.cursors[3], s.m, s.R);
}

void EnsureSolution() {
  con::TextColor(common::kLightGrey);
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  if (!sx.computed) {
    SolveSteadyState(sx.system);
    ComputeGainAndUpdate(sx.system);
  }
}

int RunSteadyX() {
  ResetSteadyx();
  // Nothing is drawn before the parameter file and the data files are known
  // to be usable: their faults end the program on a terminal as it was.
  common::ReadRunParameters(sx.run, kDataFiles);
  common::OpenRunDataFiles(sx.run, sx.cursors);
  sx.system.n = sx.run.n;
  sx.system.m = sx.run.second;

  if (!con::headless::Active() && !con::StartTerminal()) return 1;

  common::DrawProcessorFrame("STEADY-STATE COMPUTATIONS", 29, common::kProcessorWindows, common::kProcessorFramed,
                             common::kProcessorMenu);
  ReadSystemMatrices();
  common::RefuseLongLines(sx.cursors);
  common::ShowReadWarnings(sx.cursors);
  RunMenu();
  // The data files are left open; the end of the program closes them.
  con::EndProgram(0);
}

}  // namespace steady
