// The run's outputs: identity, conflicts, creation and close.
#include "covrun/outputs.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "common/modes.h"
#include "covrun/state.h"
#include "platform/dosfs.h"

namespace covrun {

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// An input slot of the mode that names a file.
bool IsNamedInput(int slot) {
  return (common::RequiredInputs(cv.mode).Has(slot) || common::OptionalInputs(cv.mode).Has(slot)) &&
         !cv.names[static_cast<size_t>(slot)].empty();
}

std::string Quoted(const std::string& name, int line) {
  return name + " (line " + std::to_string(line) + ")";
}

}  // namespace

FileIdentity IdentityOf(const std::string& name) {
  FileIdentity id;
  const std::string host = dos::HostPath(name);
  if (host.empty()) {
    id.path = Upper(dos::FullPath(name));
    return id;
  }
  struct stat st {};
  if (::stat(host.c_str(), &st) == 0) {
    id.exists = true;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    return id;
  }
  const size_t slash = host.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
  const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  char real[PATH_MAX];
  id.path = (::realpath(folder.c_str(), real) != nullptr ? std::string(real) : folder) + "/" + Upper(base);
  return id;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  return a.exists ? a.device == b.device && a.inode == b.inode : a.path == b.path;
}

bool IsOutputSlot(int slot) {
  return common::RequiredOutputs(cv.mode).Has(slot) || common::OptionalOutputs(cv.mode).Has(slot);
}

int NameLine(int slot) { return 2 + common::PositionSlot(slot); }

std::string OutputConflict() {
  for (int out = 1; out <= kSlots; ++out) {
    const std::string& name = cv.names[static_cast<size_t>(out)];
    if (!IsOutputSlot(out) || name.empty()) continue;
    const FileIdentity id = IdentityOf(name);
    const std::string what = "The output " + Quoted(name, NameLine(out)) + " names the same file as ";
    if (SameFile(id, IdentityOf(cv.parameterFile))) return what + "the parameter file " + cv.parameterFile;
    for (int in = 1; in <= kSlots; ++in)
      if (IsNamedInput(in) && SameFile(id, IdentityOf(cv.names[static_cast<size_t>(in)])))
        return what + "the input " + Quoted(cv.names[static_cast<size_t>(in)], NameLine(in));
    for (int other = out + 1; other <= kSlots; ++other)
      if (IsOutputSlot(other) && !cv.names[static_cast<size_t>(other)].empty() &&
          SameFile(id, IdentityOf(cv.names[static_cast<size_t>(other)])))
        return what + "the output " + Quoted(cv.names[static_cast<size_t>(other)], NameLine(other));
  }
  return {};
}

std::string RunFileConflict(const std::string& name, const std::vector<std::string>& others) {
  const FileIdentity id = IdentityOf(name);
  const std::string what = name + " is ";
  if (SameFile(id, IdentityOf(cv.parameterFile))) return what + "the parameter file of this run";
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string& named = cv.names[static_cast<size_t>(slot)];
    if (named.empty() || !(IsNamedInput(slot) || IsOutputSlot(slot))) continue;
    if (SameFile(id, IdentityOf(named)))
      return what + "the " + (IsOutputSlot(slot) ? "output " : "input ") + Quoted(named, NameLine(slot)) +
             " of this run";
  }
  for (const std::string& other : others)
    if (SameFile(id, IdentityOf(other))) return what + "the same file as " + other;
  return {};
}

bool CreateOutputs(std::string& fault, int* code) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string& name = cv.names[static_cast<size_t>(slot)];
    if (!IsOutputSlot(slot) || name.empty()) continue;
    const int rc = CreateHistory(cv.outputs[static_cast<size_t>(slot)], name);
    if (rc == dos::kOk) continue;
    fault = "The file " + dos::FullPath(name) + " cannot be created (" + std::string(dos::ErrorText(rc)) + ")";
    if (code != nullptr) *code = rc;
    for (History& h : cv.outputs) DiscardHistory(h);
    return false;
  }
  return true;
}

void CloseOutputs() {
  for (History& h : cv.outputs) CloseHistory(h);
}

std::vector<std::string> OutputFailures() {
  std::vector<std::string> out;
  for (const History& h : cv.outputs)
    if (const std::string why = HistoryFailure(h); !why.empty()) out.push_back(why);
  return out;
}

}  // namespace covrun
