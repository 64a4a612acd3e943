// The error history against a true state, and the shares inside the band.
#include "covrun/error_history.h"

#include <cmath>
#include <cstdio>

#include "common/limits.h"
#include "common/modes.h"
#include "common/processor_windows.h"
#include "common/results.h"
#include "common/screen.h"
#include "covrun/history.h"
#include "covrun/input.h"
#include "covrun/outputs.h"
#include "covrun/program.h"
#include "covrun/state.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace covrun {

namespace {

// A true state line of n = 20 takes about 380 characters; a line beyond
// the suite's data-line limit is no history line.
constexpr size_t kLongestTruthLine = common::kMaxDataLineLength;

// Code page 437: plus-minus and sigma.
constexpr const char* kPlusMinus = "\xF1";
constexpr const char* kSigma = "\xE5";

// The fields of a line before its comment.
std::vector<std::string> Tokens(const std::string& line) { return HistoryFields(line.substr(0, line.find(':'))); }

// The fixed width of five before the sign keeps the shares of ShowShares in column: 0.683 becomes
// " 68.3 %" and 1 becomes "100.0 %".
std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%5.1f %%", 100 * share);
  return text;
}

// The shares, after the line that names the true state used (and how much
// of it) and the file written.
void ShowShares(const BandShares& shares, long steps, const std::vector<std::string>& named) {
  // The steps counted are those the run completed, which can be fewer than cv.steps when it
  // stopped early.
  const std::string title = "Error inside its band, share of the " + std::to_string(steps) +
                            " steps (about 68 % and 95 %)";
  std::vector<std::string> entries = named;
  // One entry per state, numbered from 1. Names with a one-digit number get three blanks and the
  // others two, so "x(9)" and "x(10)" leave the text after them in the same column. With no
  // completed step the vectors are empty and only the named lines appear.
  for (Eigen::Index i = 0; i < shares.inside1.size(); ++i)
    entries.push_back("x(" + std::to_string(i + 1) + ")" + std::string(i + 1 < 10 ? 3 : 2, ' ') + "inside " +
                      kPlusMinus + "1" + kSigma + " " + Percent(shares.inside1(i)) + "   inside " + kPlusMinus + "2" +
                      kSigma + " " + Percent(shares.inside2(i)));
  ShowTitledList(title, entries);
}

}  // namespace

// Reads line by line and takes the count of states stored so far as the step number due next. On a
// false return, states may still hold the steps read before the fault, so a caller must not use
// them.
bool ReadTrueStates(const std::string& name, int n, long steps, std::vector<Eigen::VectorXd>& states,
                    std::string& fault, bool* longer) {
  states.clear();
  if (longer != nullptr) *longer = false;
  dos::TextFile f;
  if (const int rc = dos::OpenRead(f, name); rc != dos::kOk) {
    fault = "The true state file " + dos::FullPath(name) + " cannot be opened (" + std::string(dos::ErrorText(rc)) + ")";
    return false;
  }
  const std::string file = "The true state file " + name;
  int lineNumber = 0;
  while (!dos::Eof(f)) {
    bool cut = false;
    const std::string line = dos::ReadLine(f, kLongestTruthLine, '\0', cut);
    // Counted before blank and comment lines are skipped, so that a fault names the line as an
    // editor shows it.
    ++lineNumber;
    const std::string at = file + ", line " + std::to_string(lineNumber) + ": ";
    if (cut) {
      fault = at + "longer than " + std::to_string(kLongestTruthLine) + " characters";
      return false;
    }
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty()) continue;
    std::vector<double> values;
    for (const std::string& t : tokens) {
      double v = 0;
      if (!num::DecimalToReal(t, v)) {
        // A line counts as a header only while no state is stored and its first field is no
        // number. "step x(1)" is skipped at its first word, but a word after a number, or after
        // step 0 has been read, is a fault.
        if (states.empty() && values.empty()) break;  // a header line
        fault = at + "\"" + t + "\" is not a number";
        return false;
      }
      values.push_back(v);
    }
    // Reached with no values after the break on a header line, which must not count as a step.
    if (values.empty()) continue;
    const long k = static_cast<long>(states.size());
    // A step past the run's: the file is longer, its first steps serve.
    if (k == steps) {
      if (longer != nullptr) *longer = true;
      break;
    }
    if (values.size() != static_cast<size_t>(n) + 1) {
      fault = at + std::to_string(values.size()) + (values.size() == 1 ? " value" : " values") + "; a true state of n = " + std::to_string(n) + " takes " +
              std::to_string(n + 1) + " (the step, then x(1) to x(" + std::to_string(n) + "))";
      return false;
    }
    // The steps must run 0, 1, 2 without gap or repeat, because the vector's index is the only
    // record of the step later on.
    if (values[0] != static_cast<double>(k)) {
      fault = at + "step " + tokens[0] + " stands where step " + std::to_string(k) + " is due";
      return false;
    }
    // The map starts one past the step number and is copied into a vector of its own, as values
    // ends with this line of the file.
    states.push_back(Eigen::Map<const Eigen::VectorXd>(values.data() + 1, n));
  }
  // The loop stops at steps, so a difference here means the file ended too early.
  if (static_cast<long>(states.size()) != steps) {
    fault = file + " holds " + std::to_string(states.size()) + " steps; the run has " + std::to_string(steps);
    return false;
  }
  return true;
}

// Runs over the estimates, not the truth, which may be longer when the run stopped early. truth
// and sigma must hold at least as many steps as estimate, with vectors of the same size.
BandShares ShareInsideBands(const std::vector<Eigen::VectorXd>& truth, const std::vector<Eigen::VectorXd>& estimate,
                            const std::vector<Eigen::VectorXd>& sigma) {
  BandShares shares;
  const Eigen::Index n = estimate.empty() ? 0 : estimate.front().size();
  shares.inside1 = Eigen::VectorXd::Zero(n);
  shares.inside2 = Eigen::VectorXd::Zero(n);
  for (size_t k = 0; k < estimate.size(); ++k)
    for (Eigen::Index i = 0; i < n; ++i) {
      const double error = std::abs(truth[k](i) - estimate[k](i));
      // An error just on the bound counts as inside. The tests are independent, so a step within
      // one sigma counts in both: with sigma 1, an error of 0.5 adds to both shares and one of 1.5
      // to inside2 only.
      if (error <= sigma[k](i)) shares.inside1(i) += 1;
      if (error <= 2 * sigma[k](i)) shares.inside2(i) += 1;
    }
  // Turns counts into shares, 68 steps of 100 giving 0.68; without a step there is nothing to
  // divide by.
  if (!estimate.empty()) {
    shares.inside1 /= static_cast<double>(estimate.size());
    shares.inside2 /= static_cast<double>(estimate.size());
  }
  return shares;
}

void ErrorHistoryChoice() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  const std::string truthName = AskFileName("TRUE STATE FILE ? ");
  if (truthName.empty()) return;
  std::vector<Eigen::VectorXd> truth;
  std::string fault;
  bool longer = false;
  // The truth is read whole and checked against cv.n and cv.steps before an output name is asked
  // for, so a file that cannot serve costs the user no further answers and leaves nothing written.
  if (!ReadTrueStates(truthName, cv.n, cv.steps, truth, fault, &longer)) {
    ShowRunMessage(fault + ".");
    return;
  }
  const std::string outName = AskFileName("ERROR HISTORY FILE ? ");
  if (outName.empty()) return;
  // Must come before the overwrite question and the creation, so that a yes cannot replace the
  // truth just read or a file of the run.
  if (const std::string conflict = RunFileConflict(outName, {truthName}); !conflict.empty()) {
    ShowRunMessage(conflict + ": the error history is not written there.");
    return;
  }
  if (dos::FileExists(outName)) {
    con::WriteLn();
    con::Write("Overwrite Existing File ? (Y/N)");
    if (!common::ReadYesNo()) return;
  }
  History h;
  if (const int rc = CreateHistory(h, outName); rc != dos::kOk) {
    ShowRunMessage("The file " + dos::FullPath(outName) + " cannot be created (" + CreationFailure(h, rc) +
                   ").");
    return;
  }
  const bool smoothing = cv.mode == common::kMonteSmooth;
  HistoryText(h, {HistoryTitle(cv.mode) + ": estimation error x - x^" + (smoothing ? "s" : "") + " and its one-sigma band by step (true state " +
                      truthName + ")",
                  ColumnNames({"e", "+sigma", "-sigma"}, cv.n)});
  // Goes as far as the run completed, and ends early when a failed write has closed the history.
  for (size_t k = 0; k < cv.estimates.size() && h.Open(); ++k) {
    // Both vectors are named because HistoryLine takes pointers to its parts. The lower band is
    // written as a curve of its own, in the order of the column names above.
    const Eigen::VectorXd error = truth[k] - cv.estimates[k], minus = -cv.sigmas[k];
    HistoryLine(h, static_cast<long>(k), {&error, &cv.sigmas[k], &minus});
  }
  // The failure is asked for only after the close, since the close itself can fail and is recorded
  // in the same field.
  CloseHistory(h);
  if (const std::string failure = HistoryFailure(h); !failure.empty()) {
    ShowRunMessage(failure + ".");
    return;
  }
  const std::string steps = std::to_string(cv.steps);
  ShowShares(ShareInsideBands(truth, cv.estimates, cv.sigmas), static_cast<long>(cv.estimates.size()),
             {"Truth: " + truthName + (longer ? ", its first " + steps + " steps (the file holds more)" : ""),
              "Error history written to " + outName});
}

}  // namespace covrun
