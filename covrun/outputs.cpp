// The run's outputs: identity, conflicts, creation and close.
#include "covrun/outputs.h"

#include "common/modes.h"
#include "covrun/state.h"
#include "platform/dosfs.h"

namespace covrun {

namespace {

// An input slot of the mode that names a file.
bool IsNamedInput(int slot) {
  // Both tests are needed: a name may stand in a slot that the current mode does not read, and
  // such a name counts as no input here.
  return common::Inputs(cv.mode).Has(slot) &&
         !cv.names[static_cast<size_t>(slot)].empty();
}

std::string Quoted(const std::string& name, int line) {
  return name + " (line " + std::to_string(line) + ")";
}

}  // namespace

// The answer depends on cv.mode alone and holds even when the slot has no name, so callers test
// the name for empty themselves.
bool IsOutputSlot(int slot) {
  return common::RequiredOutputs(cv.mode).Has(slot) || common::OptionalOutputs(cv.mode).Has(slot);
}

int NameLine(int slot) { return 2 + common::PositionSlot(slot); }

std::string OutputConflict() {
  for (int out = 1; out <= kSlots; ++out) {
    const std::string& name = cv.names[static_cast<size_t>(out)];
    if (!IsOutputSlot(out) || name.empty()) continue;
    const std::string what = "The output " + Quoted(name, NameLine(out)) + " names the same file as ";
    if (dos::SameHostFile(name, cv.parameterFile)) return what + "the parameter file " + cv.parameterFile;
    for (int in = 1; in <= kSlots; ++in)
      if (IsNamedInput(in) && dos::SameHostFile(name, cv.names[static_cast<size_t>(in)]))
        return what + "the input " + Quoted(cv.names[static_cast<size_t>(in)], NameLine(in));
    // Starting at out + 1 compares each pair of outputs once: outputs in slots 2 and 5 meet when
    // out is 2, and not again when out is 5.
    for (int other = out + 1; other <= kSlots; ++other)
      if (IsOutputSlot(other) && !cv.names[static_cast<size_t>(other)].empty() &&
          dos::SameHostFile(name, cv.names[static_cast<size_t>(other)]))
        return what + "the output " + Quoted(cv.names[static_cast<size_t>(other)], NameLine(other));
  }
  return {};
}

std::string RunFileConflict(const std::string& name, const std::vector<std::string>& others) {
  const std::string what = name + " is ";
  if (dos::SameHostFile(name, cv.parameterFile)) return what + "the parameter file of this run";
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string& named = cv.names[static_cast<size_t>(slot)];
    // A name left in a slot that the mode neither reads nor writes is passed over, so it does not
    // block a file of that name.
    if (named.empty() || !(IsNamedInput(slot) || IsOutputSlot(slot))) continue;
    if (dos::SameHostFile(name, named))
      return what + "the " + (IsOutputSlot(slot) ? "output " : "input ") + Quoted(named, NameLine(slot)) +
             " of this run";
  }
  for (const std::string& other : others)
    if (dos::SameHostFile(name, other)) return what + "the same file as " + other;
  return {};
}

std::vector<std::string> RunFiles() {
  std::vector<std::string> files{cv.parameterFile};
  for (int slot = 1; slot <= kSlots; ++slot)
    if (IsNamedInput(slot) || (IsOutputSlot(slot) && !cv.names[static_cast<size_t>(slot)].empty()))
      files.push_back(cv.names[static_cast<size_t>(slot)]);
  return files;
}

bool CreateOutputs(std::string& fault, int* code) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string& name = cv.names[static_cast<size_t>(slot)];
    if (!IsOutputSlot(slot) || name.empty()) continue;
    const int rc = CreateHistory(cv.outputs[static_cast<size_t>(slot)], name);
    if (rc == dos::kOk) continue;
    // The reason is built before the loop below, because CreationFailure reads the same History
    // that DiscardHistory then drops.
    fault = "The file " + dos::FullPath(name) + " cannot be created (" +
            CreationFailure(cv.outputs[static_cast<size_t>(slot)], rc) + ")";
    if (code != nullptr) *code = rc;
    // This runs over the whole array, so DiscardHistory also meets the entry that failed and
    // entries for which no file was created.
    for (History& h : cv.outputs) DiscardHistory(h);
    return false;
  }
  return true;
}

void CloseOutputs() {
  // RDMPROCGEN's measurements are the true states' measurements: a new z
  // file never stands beside an old x file, nor the other way round.
  if (cv.mode == common::kRdmProcGen)
    CloseHistoriesTogether({&cv.outputs[kSlotMeasurements], &cv.outputs[kSlotStateHistory]});
  // The loop takes in the two histories closed together above as well, so CloseHistory has to
  // accept one that is already closed.
  for (History& h : cv.outputs) CloseHistory(h);
}

// The reasons come in the order of cv.outputs, and an empty list means that HistoryFailure gave no
// reason for any entry.
std::vector<std::string> OutputFailures() {
  std::vector<std::string> out;
  for (const History& h : cv.outputs)
    if (const std::string why = HistoryFailure(h); !why.empty()) out.push_back(why);
  return out;
}

}  // namespace covrun
