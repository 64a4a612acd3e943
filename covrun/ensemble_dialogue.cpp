// The ensemble's questions, its run on the screen and its summary.
#include "covrun/ensemble_dialogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "common/numentry.h"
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
#include "platform/key_codes.h"

namespace covrun {

namespace {

// The summary's lines fit the list window.
constexpr size_t kSummaryWidth = 70;
// "RUN k / K" moves at most this many times a run.
constexpr long kProgressUpdates = 200;

// The rows of the menu window: one question a row, the overwrite question
// and a refusal below them.
constexpr int kFirstQuestionRow = 2;
enum Question { kRunsQuestion, kStepsQuestion, kSeedQuestion, kTruthQuestion, kHistoryQuestion };
constexpr int kOverwriteRow = kFirstQuestionRow + kHistoryQuestion + 2;
constexpr int kRefusalRow = kOverwriteRow + 1, kRefusalRows = 3;

constexpr int kSeedDigits = 20;

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text.erase(0, first);
  text.erase(text.find_last_not_of(" \t") + 1);
  return text;
}

void ClearRows(int first, int count) {
  for (int y = first; y < first + count; ++y) {
    con::GotoXY(1, y);
    con::ClrEol();
  }
}

// The question on its row, the row cleared of an earlier answer.
void ShowQuestionAt(Question q, const std::string& prompt) {
  con::GotoXY(1, kFirstQuestionRow + q);
  con::ClrEol();
  con::TextColor(common::kWhite);
  con::Write(prompt);
}

// A refusal below the questions, broken at blanks; it stays in sight while
// the question is asked again.
void Refuse(const std::string& text) {
  ClearRows(kRefusalRow, kRefusalRows);
  con::TextColor(common::kLightRed);
  // One blank before each line, as the messages of the list window have.
  const size_t width = static_cast<size_t>(std::max(1, con::WindowRight() - con::WindowLeft() - 2));
  std::string rest = text;
  for (int row = 0; row < kRefusalRows && !rest.empty(); ++row) {
    size_t cut = rest.size();
    if (cut > width) {
      cut = rest.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
    }
    con::GotoXY(1, kRefusalRow + row);
    con::Write(" " + rest.substr(0, cut));
    rest = Trimmed(rest.substr(cut));
  }
  con::TextColor(common::kLightGrey);
  con::Delay(1500);
}

long AskWholeAt(Question q, const std::string& prompt, bool required, long low, long high, const std::string& refusal) {
  while (true) {
    ShowQuestionAt(q, prompt);
    double answer = 0;
    common::EnterNumber(20, required, answer);
    if (answer >= static_cast<double>(low) && answer <= static_cast<double>(high) && answer == std::floor(answer)) {
      ClearRows(kRefusalRow, kRefusalRows);
      return static_cast<long>(answer);
    }
    Refuse(refusal);
  }
}

uint64_t AskSeedAt(Question q, long runs) {
  while (true) {
    ShowQuestionAt(q, "FIRST SEED ? ");
    const std::string text = Trimmed(con::ReadLine(kSeedDigits));
    uint64_t seed = 1;
    if (!text.empty() && !ReadSeed(text, seed)) {
      Refuse("The seed must be a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()));
      continue;
    }
    if (!SeedRangeFits(seed, runs)) {
      Refuse(SeedRangeFault(runs));
      continue;
    }
    ClearRows(kRefusalRow, kRefusalRows);
    return seed;
  }
}

std::string AskNameAt(Question q, const std::string& prompt) {
  ShowQuestionAt(q, prompt);
  const std::string name = Trimmed(con::ReadLine(common::kMaxNameLength));
  con::TextColor(common::kLightGrey);
  return name;
}

// The five questions; false when the answers lead back to the menu.
bool AskEnsemble(EnsembleRequest& request) {
  con::ClrScr();
  const std::string refusal = "The number of runs must be a whole number from " + std::to_string(kMinRuns) + " to " +
                              std::to_string(kMaxRuns);
  long runs = 0;
  while ((runs = AskWholeAt(kRunsQuestion, "NUMBER OF RUNS ? ", false, 0, kMaxRuns, refusal)) > 0 && runs < kMinRuns)
    Refuse(refusal);
  if (runs == 0) return false;
  request.runs = runs;
  const long largest = LargestEnsembleStepsOfRun();
  request.steps = AskWholeAt(kStepsQuestion, "NUMBER OF STEPS ? ", true, 1, largest,
                             largest < kMaxSteps ? "At most " + std::to_string(largest) + " steps fit the run's memory for n = " +
                                                       std::to_string(cv.n)
                                                 : "The number of steps must be a whole number from 1 to " + std::to_string(largest));
  request.firstSeed = AskSeedAt(kSeedQuestion, runs);
  request.truthFile = AskNameAt(kTruthQuestion, "TRUTH PARAMETER FILE ? ");
  request.historyFile = AskNameAt(kHistoryQuestion, "ENSEMBLE HISTORY FILE ? ");
  return true;
}

// The history's name as answered, then asked again until it names a file
// the ensemble may write (or none); h is then created.
void SettleHistory(EnsembleRequest& request, const EnsembleInputs& inputs, History& h) {
  for (bool asked = true;; asked = false) {
    if (!asked) request.historyFile = AskNameAt(kHistoryQuestion, "ENSEMBLE HISTORY FILE ? ");
    ClearRows(kOverwriteRow, 1);
    if (request.historyFile.empty()) break;
    if (const std::string conflict = EnsembleOutputConflict(request, inputs); !conflict.empty()) {
      Refuse(conflict + ".");
      continue;
    }
    if (dos::FileExists(request.historyFile)) {
      con::GotoXY(1, kOverwriteRow);
      con::TextColor(common::kWhite);
      con::Write("Overwrite Existing File ? (Y/N)");
      const bool yes = common::ReadYesNo();
      con::TextColor(common::kLightGrey);
      ClearRows(kOverwriteRow, 1);
      if (!yes) continue;
    }
    if (const int rc = CreateHistory(h, request.historyFile); rc != dos::kOk) {
      const std::string why = CreationFailure(h, rc);
      h = History{};
      Refuse("The file " + dos::FullPath(request.historyFile) + " cannot be created (" + why + ").");
      continue;
    }
    break;
  }
  ClearRows(kRefusalRow, kRefusalRows);
}

// "RUN k / K" at the top of the list window when k has moved on by a
// stride; every call flushes, so that Ctrl-C is seen while the runs go on.
class RunProgress {
 public:
  // The stride is at least 1 because operator() divides by it: 50 runs would give 50 / 200 = 0.
  explicit RunProgress(long runs) : runs_(runs), stride_(std::max(1L, runs / kProgressUpdates)) {}
  void operator()(long done) {
    // With 1003 runs the stride is 5, and 1000 and 1003 both fall in stride 200, so the last count
    // needs its own test. The first call needs one too: -1 / 5 truncates to 0, the same stride as
    // 0 runs done.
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

// The rows of the list window a summary page holds, and the row of its keys.
constexpr int kSummaryRows = common::kProcessorListEndRow - 1;
constexpr int kSummaryKeysRow = common::kProcessorListEndRow;

// What the summary names besides the verdicts: the truth and the file.
std::string TruthAndFile(const EnsembleRequest& request, bool written) {
  return "Truth: " + (request.truthFile.empty() ? std::string("the run's own model") : request.truthFile) + "; " +
         (request.historyFile.empty() ? std::string("no history written")
                                      : written ? "history written to " + request.historyFile
                                                : "no history written to " + request.historyFile);
}

// The summary in pages of the list window under its title: the verdicts
// first, on a page of their own when the states do not fit beside them,
// then the states; Space turns the page, Escape ends the list.
void ShowSummary(std::string title, std::vector<std::string> lines, size_t states) {
  const size_t rows = static_cast<size_t>(kSummaryRows);
  // A title longer than the frame's row gives its seeds a line of their
  // own, so that no number of it is cut.
  constexpr size_t kTitleWidth = 74;
  if (const size_t seeds = title.find(", seeds "); title.size() > kTitleWidth && seeds != std::string::npos) {
    for (const std::string& line : BrokenAtBlanks("Seeds " + title.substr(seeds + 8), kSummaryWidth))
      lines.insert(lines.end() - static_cast<std::ptrdiff_t>(states), line);
    title.erase(seeds);
  }
  // The verdicts' pages, then the states'; all on one page when they fit.
  std::vector<std::vector<std::string>> pages;
  const auto paged = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; i += rows)
      pages.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                         lines.begin() + static_cast<std::ptrdiff_t>(std::min(to, i + rows)));
  };
  if (lines.size() <= rows) {
    pages.push_back(lines);
  } else {
    paged(0, lines.size() - states);
    paged(lines.size() - states, lines.size());
  }
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::TextColor(common::kYellow);
  con::GotoXY(6, 5);
  con::Write(title.substr(0, kTitleWidth));
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  con::TextColor(common::kLightGrey);
  for (size_t page = 0;;) {
    con::ClrScr();
    for (size_t row = 0; row < pages[page].size() && row < rows; ++row) {
      con::GotoXY(1, static_cast<int>(row) + 1);
      con::Write(pages[page][row]);
    }
    con::GotoXY(1, kSummaryKeysRow);
    if (pages.size() > 1)
      con::Write("[SPACE BAR] page " + std::to_string(page + 2 > pages.size() ? 1 : page + 2) + " of " +
                 std::to_string(pages.size()) + "   [ESC] to exit");
    else
      con::Write("[ESC] to exit");
    int key = con::ReadKey();
    if (key == con::key::kExtended) {
      con::ReadKey();
      continue;
    }
    if (key == con::key::kEscape) break;
    if (key == ' ' && pages.size() > 1) page = (page + 1) % pages.size();
  }
  con::ClrScr();
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::GotoXY(6, 5);
  con::Write(std::string(std::min(title.size(), kTitleWidth), ' '));
}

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
  if (!inputs.warnings.empty()) {
    common::ShowWarningLines(inputs.warnings);
    // The warnings took the window: the answers are shown again.
    con::ClrScr();
    ShowQuestionAt(kRunsQuestion, "NUMBER OF RUNS ? " + std::to_string(request.runs));
    ShowQuestionAt(kStepsQuestion, "NUMBER OF STEPS ? " + std::to_string(request.steps));
    ShowQuestionAt(kSeedQuestion, "FIRST SEED ? " + std::to_string(request.firstSeed));
    ShowQuestionAt(kTruthQuestion, "TRUTH PARAMETER FILE ? " + request.truthFile);
    ShowQuestionAt(kHistoryQuestion, "ENSEMBLE HISTORY FILE ? " + request.historyFile);
  }
  History h;
  SettleHistory(request, inputs, h);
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
  if (result.steps > 0) {
    const EnsembleSummary summary = SummariseEnsemble(result);
    std::vector<std::string> lines = SummaryLines(summary, kSummaryWidth);
    const std::string named = TruthAndFile(request, HistoryFailure(h).empty());
    lines.insert(lines.end() - static_cast<std::ptrdiff_t>(summary.ratio.size()), named);
    ShowSummary(SummaryTitle(result), lines, summary.ratio.size());
  }
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

}  // namespace covrun
