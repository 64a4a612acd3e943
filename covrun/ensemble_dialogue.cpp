// The ensemble's questions, its run on the screen and its summary.
#include "covrun/ensemble_dialogue.h"

#include <algorithm>
#include <functional>

#include "common/readwarnings.h"
#include "common/processor_windows.h"
#include "common/screen.h"
#include "covrun/ensemble_run.h"
#include "covrun/ensemble_summary.h"
#include "covrun/history.h"
#include "covrun/input.h"
#include "covrun/program.h"
#include "platform/console.h"
#include "platform/dosfs.h"

namespace covrun {

namespace {

// The summary's lines fit the list window.
constexpr size_t kSummaryWidth = 70;
// "RUN k / K" moves at most this many times a run.
constexpr long kProgressUpdates = 200;

// The questions; false when the answers lead back to the menu.
bool AskEnsemble(EnsembleRequest& request) {
  const std::string refusal = "The number of runs must be a whole number from " + std::to_string(kMinRuns) + " to " +
                              std::to_string(kMaxRuns);
  long runs = 0;
  while ((runs = AskWhole("NUMBER OF RUNS ? ", false, 0, 0, kMaxRuns, refusal)) > 0 && runs < kMinRuns)
    ShowRefusal(refusal);
  if (runs == 0) return false;
  request.runs = runs;
  const long largest = LargestEnsembleStepsOfRun();
  request.steps = AskWhole("NUMBER OF STEPS ? ", true, 0, 1, largest,
                           largest < kMaxSteps ? "At most " + std::to_string(largest) + " steps fit the run's memory for n = " +
                                                     std::to_string(cv.n)
                                               : "The number of steps must be a whole number from 1 to " + std::to_string(largest));
  while (!SeedRangeFits(request.firstSeed = AskSeed("FIRST SEED ? "), runs))
    ShowRefusal(SeedRangeFault(runs));
  con::ClrScr();
  request.truthFile = AskFileName("TRUTH PARAMETER FILE ? ");
  con::ClrScr();
  request.historyFile = AskFileName("ENSEMBLE HISTORY FILE ? ");
  return true;
}

// "RUN k / K" at the top of the list window when k has moved on by a
// stride; every call flushes, so that Ctrl-C is seen while the runs go on.
class RunProgress {
 public:
  explicit RunProgress(long runs) : runs_(runs), stride_(std::max(1L, runs / kProgressUpdates)) {}
  void operator()(long done) {
    if (done / stride_ != shown_ / stride_ || (done == runs_ && shown_ != runs_) || shown_ < 0) {
      shown_ = done;
      con::GotoXY(1, 1);
      con::Write("RUN " + std::to_string(done) + " / " + std::to_string(runs_));
      con::ClrEol();
    }
    con::Flush();
  }

 private:
  long runs_, stride_, shown_ = -1;
};

}  // namespace

void EnsembleChoice() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  EnsembleRequest request;
  if (!AskEnsemble(request)) return;
  EnsembleInputs inputs;
  std::string fault;
  int code = 0;
  if (!PrepareEnsemble(request, inputs, fault, code)) {
    ShowRunMessage(fault + ". The ensemble does not start.");
    return;
  }
  common::ShowWarningLines(inputs.warnings);
  if (const std::string conflict = EnsembleOutputConflict(request, inputs); !conflict.empty()) {
    ShowRunMessage(conflict + ".");
    return;
  }
  History h;
  if (!request.historyFile.empty()) {
    if (dos::FileExists(request.historyFile)) {
      con::WriteLn();
      con::Write("Overwrite Existing File ? (Y/N)");
      if (!common::ReadYesNo()) return;
    }
    if (const int rc = CreateHistory(h, request.historyFile); rc != dos::kOk) {
      ShowRunMessage("The file " + dos::FullPath(request.historyFile) + " cannot be created (" +
                     std::string(dos::ErrorText(rc)) + "). The ensemble does not start.");
      return;
    }
  }
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  con::ClrScr();
  RunProgress progress(request.runs);
  progress(0);
  const EnsembleResult result = RunEnsembleOfRun(request, inputs, std::ref(progress));
  WriteEnsembleHistory(h, EnsembleHeaderOf(request, result), result);
  CloseHistory(h);
  if (!result.fault.empty())
    ShowRunMessage(result.fault + (result.steps > 0 ? ". The ensemble covers the steps before it."
                                                    : ". The ensemble has no step."));
  if (const std::string failure = HistoryFailure(h); !failure.empty()) ShowRunMessage(failure + ".");
  if (result.steps > 0) ShowTitledList(SummaryTitle(result), SummaryLines(SummariseEnsemble(result), kSummaryWidth));
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

}  // namespace covrun
