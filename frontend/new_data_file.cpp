// Headers for new data files: the sizes known from the run's files and the
// header line of each parameter.
#include "frontend/new_data_file.h"

#include <string>
#include <vector>

#include "common/limits.h"
#include "common/modes.h"
#include "common/procinput.h"
#include "frontend/checks.h"
#include "frontend/slots.h"
#include "platform/dosfs.h"

namespace frontend {

namespace {

constexpr char kConstantWord[] = "CONSTANT";
constexpr char kSequenceWord[] = "F";

// The size a slot's file gives, when it opens and its header gives one of
// 1 or more.
bool SizeOf(int mode, const SlotNames& names, int slot, Dimension& size) {
  const std::string& name = names[static_cast<size_t>(slot)];
  if (name.empty()) return false;
  dos::TextFile f;
  if (dos::OpenRead(f, name) != 0) return false;
  std::string line;
  const bool whole = common::ReadDataLine(f, line);
  dos::Close(f);
  if (!whole) return false;
  const DataHeader h = ParseDataHeader(slot, line, mode);
  if (h.improper || h.rows < 1 || h.cols < 1) return false;
  size = Dimension{h.rows, h.cols};
  return true;
}

// The first size that a file of the list tells: rows or columns of its
// header.
struct Source {
  int slot;
  bool columns;
};
int FirstKnown(int mode, const SlotNames& names, const std::vector<Source>& sources) {
  for (const Source& s : sources) {
    Dimension d;
    if (SizeOf(mode, names, s.slot, d)) return s.columns ? d.cols : d.rows;
  }
  return 0;
}

std::string Size(int value, char letter) {
  return value >= 1 ? std::to_string(value) : std::string(1, letter);
}

// "lower triangle, 6 values", or with the count's formula when the size is
// not known.
std::string TriangleNote(int size, char letter) {
  const std::string count = size >= 1 ? std::to_string(size * (size + 1) / 2)
                                      : std::string(1, letter) + "(" + letter + "+1)/2";
  return "lower triangle, " + count + " values";
}

// The header: "[rows:cols]", the entry-mode word where the slot carries
// one, ":", the note.
std::string Header(int mode, int slot, const std::string& rows, const std::string& cols,
                   const char* word, const std::string& note) {
  std::string h = "[" + rows + ":" + cols + "]";
  if (!common::HeaderWithoutEntryMode(mode).Has(slot)) h += std::string(" ") + word;
  h += " : " + note;
  return h + "\r\n";
}

}  // namespace

RunSizes KnownSizes(int mode, const SlotNames& names, int fileN, int fileM) {
  RunSizes sizes;
  if (mode == common::kStmqCompute) {
    sizes.n = FirstKnown(mode, names, {{kFSlot, false}, {kGSlot, false}});
    sizes.m = FirstKnown(mode, names, {{kGSlot, true}});
  } else {
    std::vector<Source> n = {{kPhiSlot, false}, {kQSlot, false}, {kP0Slot, false}, {kHSlot, true}};
    std::vector<Source> m = {{kHSlot, false}, {kRSlot, false}};
    if (common::Inputs(mode).Has(kX0Slot))
      n.push_back({kX0Slot, false});
    if (IsMonteCarloType(mode)) m.push_back({kZSlot, false});
    if (mode == common::kSuboptimal) {
      n.push_back({kGainSlot, false});
      m.push_back({kGainSlot, true});
    }
    sizes.n = FirstKnown(mode, names, n);
    sizes.m = FirstKnown(mode, names, m);
  }
  if (sizes.n < 1 && fileN >= 1) sizes.n = fileN;
  if (sizes.m < 1 && fileM >= 1) sizes.m = fileM;
  return sizes;
}

std::string NewDataFileHeader(int mode, int slot, RunSizes sizes) {
  const bool input = common::Inputs(mode).Has(slot);
  if (!input) return {};
  const std::string n = Size(sizes.n, 'n');
  const std::string m = Size(sizes.m, 'm');
  if (mode == common::kStmqCompute) {
    if (slot == kFSlot) return Header(mode, slot, n, n, kConstantWord, "");
    return Header(mode, slot, n, m, kConstantWord, "");  // G: one column per noise input
  }
  switch (slot) {
    case kPhiSlot: return Header(mode, slot, n, n, kConstantWord, "");
    case kQSlot: return Header(mode, slot, n, n, kConstantWord, TriangleNote(sizes.n, 'n'));
    case kHSlot: return Header(mode, slot, m, n, kConstantWord, "");
    case kRSlot: return Header(mode, slot, m, m, kConstantWord, TriangleNote(sizes.m, 'm'));
    case kZSlot:
      // SUBOPTIMAL's gains and the measurements are read as sequences.
      if (mode == common::kSuboptimal)
        return Header(mode, slot, n, m, kSequenceWord, "one gain matrix per step, the last holds");
      return Header(mode, slot, m, "1", kSequenceWord, "one measurement vector per step");
    case kX0Slot: return Header(mode, slot, n, "1", kConstantWord, "");
    case kP0Slot: return Header(mode, slot, n, n, kConstantWord, TriangleNote(sizes.n, 'n'));
    default: return {};
  }
}

}  // namespace frontend
