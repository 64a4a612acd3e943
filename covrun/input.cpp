// Reading COVRUN's parameter file and data files, and the run-length questions.
#include "covrun/input.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/limits.h"
#include "common/modes.h"
#include "common/numentry.h"
#include "common/screen.h"
#include "covrun/run.h"
#include "covrun/slot_files.h"
#include "covrun/state.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"
#include "platform/process.h"

namespace covrun {

namespace {

// The room for a name on a parameter-file line after its two-character
// entry-mode prefix.
constexpr int kNameRoom = common::kMaxLineLength - 2;
// The digits of the largest seed, 2^64 - 1.
constexpr int kSeedDigits = std::numeric_limits<uint64_t>::digits10 + 1;

// Ends the program with a line of ours on standard error (the terminal is
// not started yet) and the invalid-format error number.
[[noreturn]] void RefuseParameterFile(const std::string& why) {
  con::RestoreTerminal();
  std::fputs(("COVRUN: " + why + ": " + dos::FullPath(cv.parameterFile) + "\n").c_str(), stderr);
  con::EndProgram(dos::kInvalidNumber);
}

// Ends the program over a line of the parameter file, in the processors'
// form "Runtime error 2: C:\DIR\RUN.PRM, line 5: names no data file".
[[noreturn]] void RefuseParameterLine(int code, int line, const std::string& what) {
  con::RestoreTerminal();
  const std::string text = "Runtime error " + std::to_string(code) + ": " + dos::FullPath(cv.parameterFile) +
                           ", line " + std::to_string(line) + ": " + what + "\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  con::EndProgram(code);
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

std::string TrimmedRight(std::string text) {
  const size_t last = text.find_last_not_of(" \t");
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

SlotShape ShapeOf(int slot) { return ShapeOfSlot(cv.mode, slot, cv.n, cv.m); }

bool IsInput(int slot) {
  return common::Inputs(cv.mode).Has(slot);
}

bool HasCursor(int slot) { return cv.cursorOf[static_cast<size_t>(slot)] >= 0; }

// In the Monte Carlo types a measurement file read by sequence or events
// sets N.
bool MeasurementsSetSteps() {
  return common::IsMonteCarloType(cv.mode) &&
         cv.entry[kSlotMeasurements] != kConstant && HasCursor(kSlotMeasurements);
}

// Reads the source of a slot up to steps; false with the message in fault.
bool ReadSlot(int slot, long steps, std::string& fault) {
  const SlotShape s = ShapeOf(slot);
  std::string why;
  // The measurements that set N may end cut short: a warning, not a refusal.
  const bool setsSteps = slot == kSlotMeasurements && MeasurementsSetSteps();
  if (ReadSource(cv.cursors[static_cast<size_t>(cv.cursorOf[static_cast<size_t>(slot)])], cv.entry[static_cast<size_t>(slot)],
                 s.rows, s.cols, s.symmetric, steps, cv.sources[static_cast<size_t>(slot)], why, setsSteps))
    return true;
  fault = "File " + cv.names[static_cast<size_t>(slot)] + ": " + why;
  return false;
}

void ShowQuestion(const std::string& prompt) {
  con::ClrScr();
  con::WriteLn();
  con::TextColor(common::kWhite);
  con::Write(prompt);
}

// The batch form's faults over its answers.
bool RefuseAnswer(const std::string& why, std::string& fault) {
  fault = why;
  return false;
}

}  // namespace

void ShowRefusal(const std::string& refusal) {
  con::TextColor(common::kLightRed);
  con::WriteLn();
  con::Write(refusal);
  con::TextColor(common::kLightGrey);
  con::Delay(1500);
}

long AskWhole(const std::string& prompt, bool required, long value, long low, long high,
              const std::string& refusal) {
  while (true) {
    ShowQuestion(prompt);
    double answer = static_cast<double>(value);
    common::EnterNumber(20, required, answer);
    con::WriteLn();
    if (answer >= static_cast<double>(low) && answer <= static_cast<double>(high) &&
        answer == std::floor(answer))
      return static_cast<long>(answer);
    ShowRefusal(refusal);
  }
}

uint64_t AskSeed(const std::string& prompt) {
  while (true) {
    ShowQuestion(prompt);
    std::string text = con::ReadLine(kSeedDigits);
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    text = TrimmedRight(text);
    if (text.empty()) return 1;
    uint64_t seed = 0;
    if (ReadSeed(text, seed)) return seed;
    ShowRefusal("The seed must be a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()));
  }
}

bool ReadSeed(const std::string& text, uint64_t& seed) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string AskFileName(const std::string& prompt) {
  con::WriteLn();
  con::TextColor(common::kWhite);
  con::Write(prompt);
  const std::string name = TrimmedRight(con::ReadLine(common::kMaxNameLength));
  con::TextColor(common::kLightGrey);
  return name;
}

void ReadCovrunParameters() {
  cv.parameterFile = proc::Arg(1);
  dos::TextFile f;
  if (dos::OpenRead(f, cv.parameterFile) != dos::kOk) con::EndProgram(0);
  const int mode = common::FindModeType(dos::ReadLine(f, common::kMaxLineLength));
  if (mode < common::kCovariance || mode > common::kMonteSchmidt) {
    dos::Close(f);
    RefuseParameterFile("line 1 names no mode type COVRUN runs (COVARIANCE ... MONTE_SCHMIDT)");
  }
  const std::vector<long> line2 = LeadingWholes(dos::ReadLine(f, common::kMaxLineLength));
  const int count = common::ParameterCount(mode);
  // Each name line as the reader keeps it (its first 80 characters), whether
  // the file has that line, and whether the name runs on past the line.
  struct NameLine {
    std::string text;
    bool present, cut;
  };
  std::vector<NameLine> lines;
  for (int p = 1; p <= count; ++p) {
    NameLine line{};
    line.present = !dos::Eof(f);
    line.text = dos::ReadLine(f, common::kMaxLineLength, '\0', line.cut);
    lines.push_back(line);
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
    const NameLine& line = lines[static_cast<size_t>(p - 1)];
    const int lineNumber = 2 + p;
    std::string& name = cv.names[static_cast<size_t>(slot)];
    name = TrimmedRight(cv.run.names[static_cast<size_t>(p - 1)]);
    cv.entry[static_cast<size_t>(slot)] =
        slot <= common::PrefixLimit(mode) ? EntryModeOf(line.text.empty() ? ' ' : line.text[0]) : kConstant;
    if (line.cut)
      RefuseParameterLine(dos::kPathNotFound, lineNumber,
                          "the file name is longer than " + std::to_string(kNameRoom) + " characters");
    // The batch ensemble draws its own measurements and writes none of the
    // file's outputs.
    const bool needed = cv.batch.ensemble ? common::RequiredInputs(mode).Has(slot) && slot != kSlotMeasurements
                                          : common::RequiredInputs(mode).Has(slot) || common::RequiredOutputs(mode).Has(slot);
    if (needed && name.empty())
      RefuseParameterLine(dos::kFileNotFound, lineNumber,
                          line.present ? "names no data file" : "missing; it should name data file " + std::to_string(p));
  }
  // Open the inputs that are named, in slot order, and read their headers.
  size_t inputs = 0;
  cv.cursorOf.fill(-1);
  for (int slot = 1; slot <= kSlots; ++slot)
    if (IsInput(slot) && !cv.names[static_cast<size_t>(slot)].empty() && !(cv.batch.ensemble && slot == kSlotMeasurements))
      cv.cursorOf[static_cast<size_t>(slot)] = static_cast<int>(inputs++);
  cv.cursors = std::vector<common::DataCursor>(inputs);  // a cursor cannot move: built at its final size
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!HasCursor(slot)) continue;
    const std::string& name = cv.names[static_cast<size_t>(slot)];
    common::DataCursor& c = cv.cursors[static_cast<size_t>(cv.cursorOf[static_cast<size_t>(slot)])];
    dos::CheckIo(dos::OpenRead(c.file, name), name);
    c.line = 1;
    // A header too long to read is refused with the file's values (ReadFixedSources).
    if (!common::ReadDataLine(c.file, cv.headers[static_cast<size_t>(slot)])) c.longLine = 1;
  }
}

bool ReadFixedSources(std::string& fault) {
  // Every input's size first, so that no value is read from a file that
  // holds another matrix than the run's.
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!HasCursor(slot)) continue;
    const SlotShape s = ShapeOf(slot);
    const common::DataCursor& c = cv.cursors[static_cast<size_t>(cv.cursorOf[static_cast<size_t>(slot)])];
    if (c.longLine != 0) {
      fault = "File " + cv.names[static_cast<size_t>(slot)] + ": " + common::LongLineWords(c.longLine);
      return false;
    }
    fault = HeaderFault(cv.names[static_cast<size_t>(slot)], slot, cv.headers[static_cast<size_t>(slot)], s);
    if (!fault.empty()) return false;
    // The shape is known before the values: the run's memory bound counts
    // the sequences to come.
    MatrixSource& source = cv.sources[static_cast<size_t>(slot)];
    source = MatrixSource{};
    source.named = true;
    source.mode = cv.entry[static_cast<size_t>(slot)];
    source.rows = s.rows;
    source.cols = s.cols;
  }
  for (int slot = 1; slot <= kSlots; ++slot)
    if (HasCursor(slot) && cv.entry[static_cast<size_t>(slot)] == kConstant && !ReadSlot(slot, 1, fault)) return false;
  // The measurements that set N are read up to one vector past a run's
  // longest, so that a longer file is refused rather than cut short.
  if (MeasurementsSetSteps() && !ReadSlot(kSlotMeasurements, kMaxSteps, fault)) return false;
  return true;
}

bool AskRunLength(std::string& fault) {
  const long largest = LargestSteps();
  const std::string memory = "fit the run's memory for n = " + std::to_string(cv.n);
  const BatchAnswers& batch = cv.batch;
  if (MeasurementsSetSteps()) {
    const MatrixSource& z = cv.sources[kSlotMeasurements];
    if (batch.active && batch.steps >= 0)
      return RefuseAnswer("--steps cannot be given: the measurement file " + cv.names[kSlotMeasurements] +
                              " sets the number of steps",
                          fault);
    if (z.more) {
      fault = "The measurements need more than " + std::to_string(kMaxSteps) + " steps; a run has at most " +
              std::to_string(kMaxSteps);
      return false;
    }
    cv.steps = z.mode == kEvents ? z.steps.back() + 1 : static_cast<long>(z.matrices.size());
    if (cv.steps > largest) {
      fault = "The measurements need " + std::to_string(cv.steps) + " steps; at most " + std::to_string(largest) + " " +
              memory;
      return false;
    }
  } else {
    const std::string refusal =
        largest < kMaxSteps ? "At most " + std::to_string(largest) + " steps " + memory
                            : "The number of steps must be a whole number from 1 to " + std::to_string(largest);
    if (!batch.active) {
      cv.steps = AskWhole("NUMBER OF STEPS ? ", true, 0, 1, largest, refusal);
    } else if (batch.steps < 0) {
      return RefuseAnswer("--steps N is needed: this run asks for its number of steps", fault);
    } else if (batch.steps < 1 || batch.steps > largest) {
      return RefuseAnswer("--steps " + std::to_string(batch.steps) + ": " + refusal, fault);
    } else {
      cv.steps = batch.steps;
    }
  }
  if (cv.mode == common::kRdmProcGen) {
    cv.seed = batch.active ? batch.seed : AskSeed("RANDOM SEED ? ");
  } else if (batch.active && batch.seedGiven) {
    return RefuseAnswer("--seed cannot be given: this run draws nothing (RDMPROCGEN and ensembles do)", fault);
  }
  return true;
}

bool ReadStepSources(std::string& fault) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!HasCursor(slot) || cv.entry[static_cast<size_t>(slot)] == kConstant) continue;
    if (slot == kSlotMeasurements && MeasurementsSetSteps()) continue;  // read before N
    if (!ReadSlot(slot, cv.steps, fault)) return false;
  }
  return true;
}

}  // namespace covrun
