#include "analysis/program.h"

#include "analysis/autocorrelation.h"
#include "analysis/extraction.h"
#include "analysis/fourier.h"
#include "analysis/menu.h"
#include "analysis/output_file.h"
#include "analysis/state.h"
#include "analysis/title.h"
#include "common/screen.h"
#include "graphing/layer.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/process.h"

namespace analysis {

std::string ProgramDirectoryOf(std::string_view directory) {
  std::string dir(directory);
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  return dir;
}

void EndFunction() {
  // Every function puts its result file in place itself once it is whole;
  // one still open here is that of a function that ended early.
  DiscardOutput();
  ax.outputName.clear();
  con::TextBackground(common::kBlack);
  con::TextColor(common::kLightGrey);
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::ClrScr();
}

void RunChosenFunction() {
  switch (ax.chosenFunction) {
    case kFourier: FourierFunction(false); break;
    case kInverseFourier: FourierFunction(true); break;
    case kAutocorrelation: AutocorrelationFunction(); break;
    case kGraphing: GraphingFunction(); break;
    case kEditData: EditFunction(); break;
    case kExtraction: ExtractionFunction(); break;
    default: break;
  }
}

void RunAnalyx() {
  if (!con::headless::Active() && !con::TerminalActive() && !con::StartTerminal()) con::EndProgram(1);
  ResetAnalyx();
  graphing::ResetDrawingLayer();
  // Every start begins in the look the environment names (the setup
  // screen's M key turns it for the rest of the run).
  graphing::graph.look = graphing::LookFromEnvironment();
  if (proc::Arg(1) != "EXEC") ShowTitle();
  // The program directory is that of the running executable, whatever its
  // file name (the 11 characters of "\ANALYX.EXE" were cut off on the old
  // machine).
  ax.programDirectory = ProgramDirectoryOf(proc::ProgramDirectory());
  while (!ax.quit) {
    FunctionsMenu();
    if (!ax.quit) RunChosenFunction();
  }
  con::EndProgram(0);
}

}  // namespace analysis
