// Reading a truth parameter file and its inputs.
#include "covrun/truth_file.h"

#include "common/limits.h"
#include "common/modes.h"
#include "covrun/run.h"
#include "covrun/slot_files.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace covrun {

namespace {

// Turns a truth parameter file into a Model in three stages that share one TruthFile.
// ReadTruthParameters fills the names, entry modes and dimensions, ReadTruthSources then loads the
// matrices those entries describe, and TruthModel builds the model on the loaded sources.
// TruthStepBytes needs only the first stage, so the memory can be reckoned before any matrix is
// read.
constexpr int kTruthMode = common::kRdmProcGen;
// The room for a name on a parameter-file line after its prefix.
constexpr size_t kNameRoom = common::kMaxLineLength - 2;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole number a line begins with.
bool LeadingWhole(const std::string& line, long& value) {
  const std::string text = Trimmed(line);
  // Takes the first word only: "2 RDMPROCGEN" gives "2", and a line of one word is taken whole.
  return num::TextToWhole(text.substr(0, text.find_first_of(" \t")), value);
}

bool IsTruthInput(int slot) {
  return common::Inputs(kTruthMode).Has(slot);
}

}  // namespace

bool ReadTruthParameters(const std::string& name, int n, int m, TruthFile& truth, std::string& fault,
                         int* openError) {
  // Clears names and sources of an earlier read, so a fault never leaves old entries mixed with
  // new ones.
  truth = TruthFile{};
  truth.name = name;
  dos::TextFile f;
  if (const int rc = dos::OpenRead(f, name); rc != dos::kOk) {
    if (openError != nullptr) *openError = rc;
    fault = "The truth parameter file " + dos::FullPath(name) + " cannot be opened (" + std::string(dos::ErrorText(rc)) + ")";
    return false;
  }
  const std::string of = "The truth parameter file " + name;
  const std::string line1 = dos::ReadLine(f, common::kMaxLineLength);
  const std::string line2 = dos::ReadLine(f, common::kMaxLineLength);
  long fileN = 0, fileM = 0;
  bool good = true;
  // The tests form one chain, so the first fault is the one reported and the sizes are compared
  // only once both numbers have been read.
  if (common::FindModeType(line1) != kTruthMode || !LeadingWhole(line1, fileN)) {
    fault = of + ", line 1: it names no RDMPROCGEN run (\"n RDMPROCGEN\")";
    good = false;
  } else if (!LeadingWhole(line2, fileM)) {
    fault = of + ", line 2: it gives no number of measurements";
    good = false;
  } else if (fileN != n || fileM != m) {
    fault = of + " has n = " + std::to_string(fileN) + " and m = " + std::to_string(fileM) + "; the run has n = " +
            std::to_string(n) + " and m = " + std::to_string(m);
    good = false;
  }
  for (int p = 1; good && p <= common::ParameterCount(kTruthMode); ++p) {
    const int slot = common::PositionSlot(p);
    const int lineNumber = 2 + p;
    bool cut = false;
    // Past the end of the file a line counts as empty: a missing required input is then reported
    // by its line number, and a missing optional one stays unnamed. The line is read before output
    // slots are skipped, which keeps the file in step with p.
    const std::string line = dos::Eof(f) ? std::string() : dos::ReadLine(f, common::kMaxLineLength, '\0', cut);
    if (!IsTruthInput(slot)) continue;
    const std::string at = of + ", line " + std::to_string(lineNumber) + ": ";
    if (cut) {
      fault = at + "the file name is longer than " + std::to_string(kNameRoom) + " characters";
      good = false;
      break;
    }
    // The first two characters are the prefix; the length test also keeps substr within a shorter
    // line.
    const std::string fileName = line.size() > 2 ? Trimmed(line.substr(2)) : std::string();
    if (fileName.empty() && common::RequiredInputs(kTruthMode).Has(slot)) {
      fault = at + "names no data file";
      good = false;
      break;
    }
    truth.names[static_cast<size_t>(slot)] = fileName;
    // Slots beyond the prefix limit carry no entry mode of their own and count as constant, as
    // does an empty line.
    truth.entry[static_cast<size_t>(slot)] =
        slot <= common::PrefixLimit(kTruthMode) && !line.empty() ? EntryModeOf(line[0]) : kConstant;
  }
  // Faults in the lines above break out of the loop instead of returning, so the file is closed on
  // those paths too.
  dos::Close(f);
  truth.n = n;
  truth.m = m;
  return good;
}

long TruthStepBytes(const TruthFile& truth) {
  long bytes = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    // A constant input is one matrix however long the run, so it adds nothing per step. A 2 x 2
    // sequence adds BlockBytes(4).
    if (truth.names[static_cast<size_t>(slot)].empty() || truth.entry[static_cast<size_t>(slot)] == kConstant) continue;
    const SlotShape s = ShapeOfSlot(kTruthMode, slot, truth.n, truth.m);
    bytes += BlockBytes(static_cast<long>(s.rows) * s.cols);
  }
  return bytes;
}

bool ReadTruthSources(TruthFile& truth, long steps, std::string& fault, int* openError,
                      std::vector<std::vector<std::string>>* warnings) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string& name = truth.names[static_cast<size_t>(slot)];
    if (name.empty()) continue;
    // The list may already hold warnings; only those added from this index on belong to the
    // current input and get the heading line.
    const size_t warned = warnings != nullptr ? warnings->size() : 0;
    if (!ReadSlotFile(name, slot, truth.entry[static_cast<size_t>(slot)], ShapeOfSlot(kTruthMode, slot, truth.n, truth.m),
                      steps, truth.sources[static_cast<size_t>(slot)], fault, openError, warnings)) {
      fault = "In the truth parameter file " + truth.name + ": " + fault;
      return false;
    }
    // A read warning of a truth input says whose input it is.
    if (warnings != nullptr)
      for (size_t w = warned; w < warnings->size(); ++w)
        if (!(*warnings)[w].empty())
          (*warnings)[w].insert((*warnings)[w].begin(), "An input of the truth parameter file " + truth.name + ":");
  }
  return true;
}

// The model reaches its matrices through truth.sources, so truth must outlive it.
Model TruthModel(const TruthFile& truth, long steps) {
  return ModelOfSources(kTruthMode, truth.n, truth.m, truth.n, steps, truth.sources);
}

std::vector<std::string> TruthFiles(const TruthFile& truth) {
  // The parameter file comes first; the unused slot 0 is empty and drops out with the unnamed
  // inputs.
  std::vector<std::string> files = {truth.name};
  for (const std::string& name : truth.names)
    if (!name.empty()) files.push_back(name);
  return files;
}

}  // namespace covrun
