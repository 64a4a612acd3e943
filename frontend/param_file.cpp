// Reading and writing the parameter file of a run.
#include "common/limits.h"
#include "frontend/param_file.h"

#include <string>

#include "common/screen.h"
#include "platform/dosfs.h"

namespace frontend {

namespace {

// Reads a whole number into value when the stream holds one of 16-bit range;
// otherwise value stays.
void ReadDimension(dos::TextFile& file, int& value) {
  long read = 0;
  if (dos::ReadInteger(file, read) != dos::kOk) return;
  if (read < -32768 || read > 32767) return;
  value = static_cast<int>(read);
}

std::string_view Prefix(int mode, int slot, const EntryModes& entryModes) {
  if (slot > common::PrefixLimit(mode)) return "  ";
  const int entryMode = entryModes[common::EntryModeCell(slot)];
  if (entryMode < 0 || entryMode >= static_cast<int>(common::kEntryPrefix.size())) return common::kEntryPrefix[common::kEntryF];
  return common::kEntryPrefix[entryMode];
}

}  // namespace

void LoadParameterFile(std::string_view fileName, int mode, SlotNames& slotNames, int& n, int& m) {
  dos::TextFile file;
  if (fileName.empty() || dos::OpenRead(file, fileName) != dos::kOk) {
    for (auto& name : slotNames) name.clear();
    return;
  }
  // Line 1: n, then the mode name, which is not used (the mode type was
  // chosen in the functions menu). Line 2: m, then r, which is not read back.
  ReadDimension(file, n);
  dos::SkipLine(file);
  ReadDimension(file, m);
  dos::SkipLine(file);
  for (int p = 1; p <= common::ParameterCount(mode); ++p) {
    // One character past the line's room: a name that runs on comes in too
    // long for the checks, not cut to another file's name.
    std::string line = dos::ReadLine(file, common::kMaxLineLength + 1);
    line.erase(0, 2);
    slotNames[common::PositionSlot(p)] = common::StripSpaces(line);
  }
  dos::Close(file);
}

int WriteParameterFile(std::string_view runFileName, int mode, int n, int m, int r,
                       SlotNames& slotNames, EntryModes& entryModes) {
  if (mode == common::kSuboptimal || mode == common::kRdmProcGen) entryModes[common::EntryModeCell(5)] = common::kEntryF;
  dos::TextFile file;
  // The file replaces an old one only once it is whole: a failed write
  // leaves the old parameter file as it was.
  if (const int rc = dos::CreateReplacement(file, runFileName); rc != dos::kOk) return rc;
  int rc = dos::WriteLine(file, std::to_string(n) + " " + std::string(common::ModeTypeName(mode)));
  std::string line2 = std::to_string(m);
  if (mode == common::kCovSchmidt || mode == common::kMonteSchmidt) line2 += " " + std::to_string(r);
  if (rc == dos::kOk) rc = dos::WriteLine(file, line2);
  for (int p = 1; p <= common::ParameterCount(mode); ++p) {
    const int s = common::PositionSlot(p);
    slotNames[s] = common::StripSpaces(slotNames[s]);
    if (rc == dos::kOk) rc = dos::WriteLine(file, std::string(Prefix(mode, s, entryModes)) + slotNames[s]);
  }
  if (rc != dos::kOk) {
    dos::DiscardReplacement(file);
    return rc;
  }
  return dos::Close(file);
}

}  // namespace frontend
