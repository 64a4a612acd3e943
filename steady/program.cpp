// STEADYX's program flow: parameters and data files, frame, matrices, menu.
#include "steady/program.h"

#include "common/readwarnings.h"
#include "common/results.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "steady/menu.h"
#include "steady/windows.h"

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

SteadyState& ProgramState() {
  static SteadyState state;
  return state;
}

void ResetState(SteadyState& st) {
  st.run = common::RunParameters{};
  st.run.names.assign(kDataFiles, std::string());
  st.cursors.clear();
  st.system = SteadySystem{};
  st.computed = false;
  st.rootsComputed = false;
  st.quit = false;
  st.roots = ComplexList{};
}

void ReadSystemMatrices(SteadyState& st) {
  SteadySystem& s = st.system;
  con::ClrScr();
  ReadFull(st.cursors[0], s.n, s.n, s.Phi);
  con::ClrScr();
  ReadSymmetric(st.cursors[1], s.n, s.Q);
  con::ClrScr();
  ReadFull(st.cursors[2], s.m, s.n, s.H);
  con::ClrScr();
  ReadSymmetric(st.cursors[3], s.m, s.R);
}

void EnsureSolution(SteadyState& st) {
  con::TextColor(common::kLightGrey);
  common::SelectWindow(kSteadyWindows, kListWindow);
  if (!st.computed) {
    SolveSteadyState(st.system);
    ComputeGainAndUpdate(st.system);
  }
}

int RunSteadyX() {
  SteadyState& st = ProgramState();
  ResetState(st);
  // Nothing is drawn before the parameter file and the data files are known
  // to be usable: their faults end the program on a terminal as it was.
  common::ReadRunParameters(st.run, kDataFiles);
  common::OpenDataFiles(st.run.names, st.cursors);
  st.system.n = st.run.n;
  st.system.m = st.run.second;

  if (!con::headless::Active() && !con::StartTerminal()) return 1;

  common::DrawProcessorFrame("STEADY-STATE COMPUTATIONS", 29, kSteadyWindows, kFramedWindow,
                             kMenuWindow);
  ReadSystemMatrices(st);
  common::ShowReadWarnings(st.cursors);
  RunMenu(st);
  // The data files are left open; the end of the program closes them.
  con::EndProgram(0);
}

}  // namespace steady
