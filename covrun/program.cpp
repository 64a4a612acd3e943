// COVRUN's program flow.
#include "covrun/program.h"

#include "common/readwarnings.h"
#include "common/results.h"
#include "covrun/input.h"
#include "covrun/menu.h"
#include "covrun/outputs.h"
#include "covrun/run.h"
#include "common/processor_windows.h"
#include "covrun/state.h"
#include "common/modes.h"
#include "platform/console.h"
#include "platform/headless.h"

namespace covrun {

// Leaves the list window selected, so a caller that goes on drawing elsewhere must select its own
// window again.
void ShowRunMessage(const std::string& text) {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  common::ShowMessageAndWait(text);
}

void ShowTitledList(const std::string& title, const std::vector<std::string>& entries) {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::TextColor(common::kYellow);
  con::GotoXY(6, 5);
  con::Write(title);
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  con::TextColor(common::kLightGrey);
  con::ClrScr();
  common::ShowResultList(entries, common::kProcessorListPageSize, common::kProcessorListEndRow);
  // The listing left another window selected, and GotoXY counts from the corner of the current
  // one; without this the blanks would miss the title. One blank is written for each character of
  // the title string, from the same position.
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::GotoXY(6, 5);
  con::Write(std::string(title.size(), ' '));
}

namespace {

// Everything before the run: the inputs read and checked, the questions,
// the outputs checked and created. False with the reason when the run
// cannot start; nothing has been written then.
bool PrepareRun(std::string& fault) {
  if (!ReadFixedSources(fault)) return false;
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  // The run length is asked before the step sources are read, because a source is read for a given
  // number of steps. The || stops at the first failure, so fault keeps the reason of the part that
  // failed.
  if (!AskRunLength(fault) || !ReadStepSources(fault)) return false;
  // The outputs come last, so that a refused input or run length leaves no output behind, and the
  // conflict check must come before any of them is created.
  fault = OutputConflict();
  if (!fault.empty()) return false;
  return CreateOutputs(fault);
}

}  // namespace

int RunCovrun() {
  // The whole record is reset first, since the parameters, the sources, the outputs and the
  // results all live in cv and the later calls read them from there.
  cv = Covrun{};
  ReadCovrunParameters();
  if (!con::headless::Active() && !con::StartTerminal()) return 1;

  common::DrawProcessorFrame(common::ParametersTitle(cv.mode), common::TitleColumn(cv.mode),
                             common::kProcessorWindows, common::kProcessorFramed, common::kProcessorMenu);
  std::string fault;
  if (!PrepareRun(fault)) {
    // Nothing was computed and no file was written: the message (the
    // questions cleared away), then the end.
    common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
    con::ClrScr();
    // The reasons put in fault carry no closing full stop; it is added here together with the
    // second sentence.
    ShowRunMessage(fault + ". The run does not start.");
    con::EndProgram(0);
  }
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  con::ClrScr();
  // The read warnings come before the run, which writes its STEP line into this same window.
  common::ShowReadWarnings(cv.cursors);
  RunAnalysis();
  // A fault in the run does not end the program. With 12 steps completed the message offers their
  // results, with 0 it says that there are none, and the menu follows in both cases.
  if (!cv.fault.empty())
    ShowRunMessage(cv.fault + (cv.completed > 0 ? ". The results up to there can be listed and stored."
                                                : ". No step was completed."));
  // RunAnalysis closes the outputs as its last act, so the failures are asked for after it to
  // reflect their state once closed.
  for (const std::string& failure : OutputFailures())
    ShowRunMessage(failure + ". The results can be listed and stored.");
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  con::ClrScr();
  RunMenu();
  con::EndProgram(0);
}

}  // namespace covrun
