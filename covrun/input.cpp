// Reading COVRUN's parameter file and data files, and the run-length questions.
#include "common/limits.h"
#include "covrun/input.h"

#include <cmath>
#include <cstdio>

#include "common/numentry.h"
#include "common/screen.h"
#include "covrun/run.h"
#include "covrun/state.h"
#include "common/modes.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"
#include "platform/process.h"

namespace covrun {

namespace {


// Ends the program with a line of ours on standard error (the terminal is
// not started yet) and the invalid-format error number.
[[noreturn]] void RefuseParameterFile(const std::string& why) {
  con::RestoreTerminal();
  std::fputs(("COVRUN: " + why + ": " + dos::FullPath(proc::Arg(1)) + "\n").c_str(), stderr);
  con::EndProgram(dos::kInvalidNumber);
}

// The whole numbers of a line, in order (as many as begin it).
std::vector<long> LeadingWholes(const std::string& line) {
  std::vector<long> out;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) break;
    size_t end = line.find_first_of(" \t", at);
    long v = 0;
    if (!num::TextToWhole(line.substr(at, end == std::string::npos ? std::string::npos : end - at), v)) break;
    out.push_back(v);
    if (end == std::string::npos) break;
    at = end;
  }
  return out;
}

int EntryModeOf(char letter) {
  switch (letter) {
    case 'F': case 'f': return kSequence;
    case 'E': case 'e': return kEvents;
    default: return kConstant;
  }
}

// Rows, columns and the symmetric layout of the input in a slot.
struct Shape {
  int rows, cols;
  bool symmetric;
};

Shape ShapeOf(int slot) {
  switch (slot) {
    case kSlotPhi: return {cv.n, cv.n, false};
    case kSlotQ: return {cv.n, cv.n, true};
    case kSlotH: return {cv.m, cv.n, false};
    case kSlotR: return {cv.m, cv.m, true};
    case kSlotFive:
      return cv.mode == common::kSuboptimal ? Shape{cv.n, cv.m, false} : Shape{cv.m, 1, false};
    case kSlotSeven: return {cv.n, 1, false};
    default: return {cv.n, cv.n, true};  // P0
  }
}

bool IsInput(int slot) {
  return common::RequiredInputs(cv.mode).Has(slot) || common::OptionalInputs(cv.mode).Has(slot);
}

// Asks a whole number at a prompt in the current window until it lies in
// low..high; an empty answer keeps value when allowed.
long AskWhole(const std::string& prompt, bool required, long value, long low, long high,
              const std::string& refusal) {
  while (true) {
    con::ClrScr();
    con::WriteLn();
    con::TextColor(common::kWhite);
    con::Write(prompt);
    double answer = static_cast<double>(value);
    common::EnterNumber(20, required, answer);
    con::WriteLn();
    if (answer >= static_cast<double>(low) && answer <= static_cast<double>(high) &&
        answer == std::floor(answer))
      return static_cast<long>(answer);
    con::TextColor(common::kLightRed);
    con::WriteLn();
    con::Write(refusal);
    con::TextColor(common::kLightGrey);
    con::Delay(1500);
  }
}

}  // namespace

void ReadCovrunParameters() {
  const std::string name = proc::Arg(1);
  dos::TextFile f;
  if (dos::OpenRead(f, name) != dos::kOk) con::EndProgram(0);
  const int mode = common::FindModeType(dos::ReadLine(f, common::kMaxLineLength));
  if (mode < common::kCovariance || mode > common::kMonteSchmidt) {
    dos::Close(f);
    RefuseParameterFile("line 1 names no mode type COVRUN runs (COVARIANCE ... MONTE_SCHMIDT)");
  }
  const std::vector<long> line2 = LeadingWholes(dos::ReadLine(f, common::kMaxLineLength));
  const int count = common::ParameterCount(mode);
  std::vector<char> letters;
  for (int p = 1; p <= count; ++p) {
    std::string line = dos::ReadLine(f, common::kMaxLineLength);
    letters.push_back(line.empty() ? ' ' : line[0]);
  }
  dos::Close(f);

  cv.mode = mode;
  common::ReadRunParameters(cv.run, count);  // n and m in 1..20, the names
  cv.n = cv.run.n;
  cv.m = cv.run.second;
  cv.r = cv.n;
  if (mode == common::kCovSchmidt || mode == common::kMonteSchmidt) {
    if (line2.size() < 2 || line2[1] < 1 || line2[1] > cv.n)
      RefuseParameterFile("line 2 must give m and the estimated states r, 1 <= r <= n");
    cv.r = static_cast<int>(line2[1]);
  }
  for (int p = 1; p <= count; ++p) {
    const int slot = common::PositionSlot(p);
    cv.names[slot] = cv.run.names[static_cast<size_t>(p - 1)];
    cv.entry[slot] = slot <= common::PrefixLimit(mode) ? EntryModeOf(letters[static_cast<size_t>(p - 1)])
                                                         : kConstant;
  }
  // Open the inputs that are named, in slot order.
  std::vector<std::string> inputs;
  cv.cursorOf.fill(-1);
  for (int slot = 1; slot <= kSlots; ++slot)
    if (IsInput(slot) && !cv.names[slot].empty()) {
      cv.cursorOf[slot] = static_cast<int>(inputs.size());
      inputs.push_back(cv.names[slot]);
    }
  common::OpenDataFiles(inputs, cv.cursors);
}

bool ReadModelSources(std::string& fault) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    cv.sources[slot] = MatrixSource{};
    if (cv.cursorOf[slot] < 0) continue;
    const Shape s = ShapeOf(slot);
    std::string why;
    if (!ReadSource(cv.cursors[static_cast<size_t>(cv.cursorOf[slot])], cv.entry[slot], s.rows, s.cols,
                    s.symmetric, kMaxSteps + 1, cv.sources[slot], why)) {
      fault = "File " + cv.names[slot] + ": " + why;
      return false;
    }
  }
  return true;
}

bool AskRunLength(std::string& fault) {
  const long largest = LargestSteps();
  const bool fromMeasurements = (cv.mode == common::kMonteCarlo || cv.mode == common::kMonteSmooth ||
                                 cv.mode == common::kMonteSchmidt) &&
                                cv.sources[kSlotFive].mode != kConstant;
  if (fromMeasurements) {
    const MatrixSource& z = cv.sources[kSlotFive];
    cv.steps = z.mode == kEvents ? z.steps.back() + 1 : static_cast<long>(z.matrices.size());
    if (cv.steps > largest) {
      // Reading stopped one vector past the limit, so a longer file says
      // "more than"; the file is not cut short silently.
      const std::string need = z.mode == kSequence && cv.steps > kMaxSteps
                                   ? "more than " + std::to_string(kMaxSteps)
                                   : std::to_string(cv.steps);
      fault = "The measurements need " + need + " steps; " +
              (largest < kMaxSteps ? "at most " + std::to_string(largest) +
                                         " fit the smoother's memory for n = " + std::to_string(cv.n)
                                   : "a run has at most " + std::to_string(kMaxSteps));
      return false;
    }
  } else {
    const std::string refusal =
        largest < kMaxSteps ? "At most " + std::to_string(largest) + " steps fit the smoother's memory for n = " +
                                  std::to_string(cv.n)
                            : "The number of steps must be a whole number from 1 to " + std::to_string(largest);
    cv.steps = AskWhole("NUMBER OF STEPS ? ", true, 0, 1, largest, refusal);
  }
  if (cv.mode == common::kRdmProcGen)
    cv.seed = static_cast<uint64_t>(AskWhole("RANDOM SEED ? ", false, 1, 0, 1L << 53,
                                             "The seed must be a whole number from 0 to 2^53"));
  return true;
}

}  // namespace covrun
