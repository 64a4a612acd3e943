// The data checks: file names, headers, overwrite questions, dimensions.
#include "frontend/checks.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/limits.h"
#include "common/modes.h"
#include "common/procinput.h"
#include "common/screen.h"
#include "frontend/slots.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace frontend {

namespace {

// A file name that has no room after its message goes on the next line,
// indented as the messages are; cut at its start, marked so, when even that
// line is too short.
constexpr std::string_view kIndent = "     ";
constexpr char kCutMark = '~';

std::string Position(int slot) { return std::to_string(common::PositionSlot(slot)); }

// The characters that still fit on the status window's current line without
// reaching its last column (a character written there moves the cursor on,
// and the line end after it would scroll the window).
size_t RoomOnLine() {
  const int width = con::WindowRight() - con::WindowLeft() + 1;
  const int room = width - con::WhereX();
  return room > 0 ? static_cast<size_t>(room) : 0;
}

// The first of the texts that fits on the current line (the last one when
// none does), written; then the line ends and the pause follows.
void Report(std::initializer_list<std::string> choices, int pauseSteps) {
  const size_t room = RoomOnLine();
  const std::string* chosen = nullptr;
  for (const std::string& text : choices) {
    chosen = &text;
    if (text.size() <= room) break;
  }
  if (chosen != nullptr) con::Write(*chosen);
  con::WriteLn();
  common::PauseOrKey(pauseSteps);
}

void Report(const std::string& text, int pauseSteps) { Report({text}, pauseSteps); }

// A file's name in parentheses, cut at its start with "~" to fit room.
std::string Parenthesised(const std::string& name, size_t room) {
  const std::string whole = "(" + name + ")";
  if (whole.size() <= room) return whole;
  if (room < 4) return {};
  return "(" + std::string(1, kCutMark) + name.substr(name.size() - (room - 3)) + ")";
}

// A fault of one parameter's file: the message, then the file's name after
// it where the line has room, otherwise on the next line; then the pause.
// The parameter becomes the one the parameters menu selects.
void ReportFileFault(const std::string& text, int slot, const std::string& name, int pauseSteps) {
  fe.faultPosition = common::PositionSlot(slot);
  con::Write(text);
  if (!name.empty()) {
    const std::string after = " (" + name + ")";
    if (after.size() <= RoomOnLine()) {
      con::Write(after);
    } else {
      con::WriteLn();
      con::Write(kIndent);
      con::Write(Parenthesised(name, RoomOnLine()));
    }
  }
  con::WriteLn();
  common::PauseOrKey(pauseSteps);
}

// A header's size as a header writes it.
std::string Shape(int rows, int cols) {
  return "[" + std::to_string(rows) + ":" + std::to_string(cols) + "]";
}

// 1-based place of the first c in h, 0 when there is none.
size_t Place(const std::string& h, char c) {
  size_t at = h.find(c);
  return at == std::string::npos ? 0 : at + 1;
}

// The text strictly between the 1-based places i and j.
std::string Between(const std::string& h, size_t i, size_t j) {
  if (j <= i + 1) return {};
  return h.substr(i, j - i - 1);
}

// A size of the header; a number beyond the range of a size marks the
// header tooLarge.
bool Whole(const std::string& text, int& value, bool& tooLarge) {
  long v = 0;
  switch (common::ReadHeaderNumber(text, v)) {
    case common::HeaderNumber::kWhole:
      value = static_cast<int>(v);
      return true;
    case common::HeaderNumber::kTooLarge:
      tooLarge = true;
      return false;
    case common::HeaderNumber::kNone:
      break;
  }
  return false;
}

bool HasLetter(const std::string& h, char upper) {
  return h.find(upper) != std::string::npos ||
         h.find(static_cast<char>(upper - 'A' + 'a')) != std::string::npos;
}

// Upper-cases a name, as the programs store names, unless the upper-case
// form would open another host file than the name as given (a folder holding
// both "a.dat" and "A.DAT"): then the name is kept exactly, so that the
// checks and the processor read the file the student picked.
void StoredForm(std::string& name) {
  std::string upper = name;
  common::UpperCase(upper);
  if (upper == name) return;
  if (dos::FileExists(name) && dos::HostPath(upper) != dos::HostPath(name)) return;
  name = upper;
}

// Opens a data file and reads its header whole; false when it does not
// open. A header too long for any reader is refused (faults.longHeader).
bool ReadHeaderOf(int slot, const std::string& name, int mode, CheckFaults& faults) {
  dos::TextFile f;
  if (dos::OpenRead(f, name) != 0) return false;
  std::string line;
  const bool whole = common::ReadDataLine(f, line);
  dos::Close(f);
  if (!whole) {
    faults.longHeader = slot;
    return true;
  }
  ReadDataHeader(slot, line, mode, faults);
  return true;
}

// The size rules of CheckDimensions: the parameter whose file breaks the
// last rule that failed, and what its size should have been.
struct DimensionFault {
  enum Kind { kNone, kNotSquare, kWrongSize, kNoStates, kNoMeasurements, kNoNoiseInputs };
  Kind kind = kNone;
  int slot = 0;
  int rows = 0, cols = 0;  // the size expected (kWrongSize)
};

// What the dimension error adds about the file's size: the size found and
// the size it should have.
std::string SizeWords(const DimensionFault& f) {
  const Dimension& d = fe.dimensions[static_cast<size_t>(f.slot)];
  const std::string found = Shape(d.rows, d.cols);
  switch (f.kind) {
    case DimensionFault::kNotSquare: return found + " not square";
    case DimensionFault::kWrongSize: return found + " not " + Shape(f.rows, f.cols);
    case DimensionFault::kNoStates: return found + ", no states";
    case DimensionFault::kNoMeasurements: return found + ", no measurements";
    case DimensionFault::kNoNoiseInputs: return found + ", no noise inputs";
    case DimensionFault::kNone: break;
  }
  return {};
}

}  // namespace

DataHeader ParseDataHeader(int slot, std::string h, int mode) {
  DataHeader out;
  const size_t b = Place(h, '[');
  size_t c = Place(h, ':');
  const size_t e = Place(h, ']');
  if (c > e) {
    h.erase(c - 1);
    c = 0;
  } else if (c > 0) {
    h[c - 1] = ' ';
    size_t second = h.find(':');
    if (second != std::string::npos) h.erase(second);
  }

  if (!common::HeaderWithoutEntryMode(mode).Has(slot)) {
    if (HasLetter(h, 'C')) {
      out.entryMode = common::kEntryC;
    } else if (HasLetter(h, 'Q')) {
      out.entryMode = common::kEntryE;
    } else if (HasLetter(h, 'F')) {
      out.entryMode = common::kEntryF;
    } else {
      out.entryModeUndefined = true;
    }
  }

  bool ok;
  if (common::VectorSlots().Has(slot) && c == 0) {
    ok = Whole(Between(h, b, e), out.rows, out.tooLarge);
    out.cols = 1;
  } else {
    bool rowsOk = Whole(Between(h, b, c), out.rows, out.tooLarge);
    bool colsOk = Whole(Between(h, c, e), out.cols, out.tooLarge);
    ok = rowsOk && colsOk;
  }
  out.improper = !ok && !out.tooLarge;
  return out;
}

void ReadDataHeader(int slot, std::string header, int mode, CheckFaults& faults) {
  const DataHeader h = ParseDataHeader(slot, std::move(header), mode);
  if (h.entryMode >= 0) fe.entryModes[static_cast<size_t>(common::EntryModeCell(slot))] = h.entryMode;
  if (h.entryModeUndefined) faults.entryModeUndefined = slot;
  fe.dimensions[static_cast<size_t>(slot)] = Dimension{h.rows, h.cols};
  if (h.improper) faults.improperData = slot;
  if (h.tooLarge) faults.sizeTooLarge = slot;
}

bool ConfirmOverwrite(std::string& name) {
  dos::TextFile f;
  bool exists = dos::OpenRead(f, name) == 0;
  con::ClrScr();
  if (!exists) return true;
  dos::Close(f);
  con::Write("     " + name + " exists");
  con::WriteLn();
  con::Write("     Overwrite file? (Y/N)");
  bool yes = common::ReadYesNo();
  // An emptied name makes the set differ from its parameter file.
  if (!yes) {
    name.clear();
    fe.changed = true;
  }
  con::ClrScr();
  return yes;
}

bool CheckFiles(SlotNames& names, int mode) {
  CheckFaults faults;
  fe.dimensions = DimensionTable{};
  fe.checksPassed = false;
  fe.faultPosition = 0;
  auto nameOf = [&names](int slot) -> std::string& { return names[static_cast<size_t>(slot)]; };

  const int count = common::ParameterCount(mode);
  // The names are checked as the parameter file will hold them: without
  // blanks (the writer removes them), in upper case unless that would name
  // another file than the one given.
  for (int p = 1; p <= count; ++p) {
    const int slot = common::PositionSlot(p);
    std::string& name = nameOf(slot);
    // A picked host file whose name holds a blank cannot travel in the
    // parameter file: the processor would be given the name without it.
    if (name.find(' ') != std::string::npos && dos::FileExists(name)) {
      ReportFileFault("File #" + std::to_string(p) + " Name Holds A Blank", slot, name, 5);
      return false;
    }
    name = common::StripSpaces(name);
    StoredForm(name);
  }
  for (int p = 1; p <= count; ++p) {
    const int slot = common::PositionSlot(p);
    if (nameOf(slot).size() > kMaxStoredName) {
      ReportFileFault("File #" + std::to_string(p) + " Name Longer Than " +
                          std::to_string(kMaxStoredName) + " Characters",
                      slot, nameOf(slot), 5);
      return false;
    }
  }
  for (int p = 1; p <= count; ++p) {
    std::string a = nameOf(common::PositionSlot(p));
    common::UpperCase(a);
    for (int q = p + 1; q <= count; ++q) {
      const int slot = common::PositionSlot(q);
      std::string b = nameOf(slot);
      common::UpperCase(b);
      if (!a.empty() && a == b) {
        ReportFileFault("Identical Entries in File Name Set", slot, nameOf(slot), 5);
        return false;
      }
    }
  }

  // The name of a refused output is emptied by the question: the report
  // still names the file.
  std::string refusedOutput;
  for (int s = 1; s <= common::kSlotCount; ++s) {
    std::string& name = nameOf(s);
    if (common::RequiredInputs(mode).Has(s)) {
      if (name.empty()) {
        faults.missing = s;
        break;
      }
      if (!ReadHeaderOf(s, name, mode, faults)) faults.inaccessible = s;
      if (faults.inaccessible != 0 || faults.longHeader != 0 || faults.sizeTooLarge != 0 ||
          faults.improperData != 0 || faults.entryModeUndefined != 0)
        break;
    } else if (common::RequiredOutputs(mode).Has(s)) {
      if (name.empty()) {
        faults.missing = s;
        break;
      }
      const std::string asked = name;
      if (!ConfirmOverwrite(name)) {
        faults.inaccessible = s;
        refusedOutput = asked;
      }
    } else if (common::OptionalOutputs(mode).Has(s)) {
      if (!name.empty()) ConfirmOverwrite(name);
    } else if (common::OptionalInputs(mode).Has(s)) {
      if (name.empty()) continue;
      if (!ReadHeaderOf(s, name, mode, faults)) faults.inaccessible = s;
      if (faults.inaccessible != 0 || faults.longHeader != 0) break;
    }
  }

  if (faults.missing != 0) {
    ReportFileFault("File #" + Position(faults.missing) + " Missing", faults.missing, {}, 5);
  } else if (faults.inaccessible != 0) {
    const std::string& name =
        nameOf(faults.inaccessible).empty() ? refusedOutput : nameOf(faults.inaccessible);
    ReportFileFault("File #" + Position(faults.inaccessible) + " Inaccessible", faults.inaccessible,
                    name, 5);
  } else if (faults.longHeader != 0) {
    ReportFileFault("Header Over " + std::to_string(common::kMaxDataLineLength) +
                        " Characters In File #" + Position(faults.longHeader),
                    faults.longHeader, nameOf(faults.longHeader), 5);
  } else if (faults.sizeTooLarge != 0) {
    ReportFileFault("Size Too Large In File #" + Position(faults.sizeTooLarge) + ": At Most " +
                        std::to_string(common::kMaxDimension),
                    faults.sizeTooLarge, nameOf(faults.sizeTooLarge), 5);
  } else if (faults.improperData != 0) {
    ReportFileFault("Improper Data In File #" + Position(faults.improperData), faults.improperData,
                    nameOf(faults.improperData), 5);
  } else if (faults.entryModeUndefined != 0) {
    ReportFileFault("Data Entry Mode Undefined In File #" + Position(faults.entryModeUndefined),
                    faults.entryModeUndefined, nameOf(faults.entryModeUndefined), 5);
  } else {
    Report("     All Files OK", 1);
    fe.checksPassed = true;
  }
  return fe.checksPassed;
}

bool CheckDimensions(int mode) {
  auto rows = [](int s) { return fe.dimensions[static_cast<size_t>(s)].rows; };
  auto cols = [](int s) { return fe.dimensions[static_cast<size_t>(s)].cols; };
  // Each failing rule replaces the fault before it: the last one counts.
  DimensionFault fault;
  auto notSquare = [&](int s) { fault = {DimensionFault::kNotSquare, s, 0, 0}; };
  auto needs = [&](int s, int r, int c) { fault = {DimensionFault::kWrongSize, s, r, c}; };
  // The limits are tested only on the sizes this check sets: an n or m left
  // from the parameter file or an earlier check says nothing of these data.
  bool nSet = false, mSet = false;
  if (mode == common::kStmqCompute) {
    if (cols(kFSlot) != rows(kFSlot)) notSquare(kFSlot);
    if (rows(kGSlot) != rows(kFSlot)) needs(kGSlot, rows(kFSlot), cols(kGSlot));
    if (fault.kind == DimensionFault::kNone) {
      fe.n = rows(kFSlot);
      fe.m = cols(kGSlot);
      nSet = mSet = true;
    }
  } else {
    if (cols(kPhiSlot) != rows(kPhiSlot)) notSquare(kPhiSlot);
    if (cols(kQSlot) != rows(kQSlot)) notSquare(kQSlot);
    if (fault.kind == DimensionFault::kNone) {
      if (cols(kPhiSlot) == cols(kQSlot)) {
        fe.n = rows(kPhiSlot);
        nSet = true;
      } else {
        // Φ and Q square but of different sizes: no n fits both.
        needs(kQSlot, rows(kPhiSlot), rows(kPhiSlot));
      }
    }
    if (cols(kRSlot) != rows(kRSlot)) notSquare(kRSlot);
    // H has as many rows as R and as many columns as Q.
    if (rows(kRSlot) != rows(kHSlot) || cols(kHSlot) != cols(kQSlot))
      needs(kHSlot, rows(kRSlot), cols(kQSlot));
    // The measurement vectors that a Monte Carlo type filters have m rows.
    if (IsMonteCarloType(mode) && rows(kZSlot) != rows(kHSlot))
      needs(kZSlot, rows(kHSlot), cols(kZSlot));
    if (fault.kind == DimensionFault::kNone) {
      fe.m = rows(kHSlot);
      mSet = true;
    }
    // The gains are n x m.
    if (mode == common::kSuboptimal &&
        (rows(kGainSlot) != cols(kHSlot) || cols(kGainSlot) != rows(kHSlot)))
      needs(kGainSlot, cols(kHSlot), rows(kHSlot));
    // The initial covariance is n x n.
    if (mode != common::kRdmProcGen && mode != common::kSteadyState &&
        (cols(kP0Slot) != rows(kP0Slot) || rows(kP0Slot) != rows(kPhiSlot)))
      needs(kP0Slot, rows(kPhiSlot), rows(kPhiSlot));
    // The initial state estimate has n rows.
    if (mode == common::kMonteCarlo &&
        (rows(kX0Slot) != rows(kP0Slot) || rows(kX0Slot) != rows(kPhiSlot)))
      needs(kX0Slot, rows(kPhiSlot), cols(kX0Slot));
  }

  // A size below 1 leaves nothing to compute (and no reduced order 1 .. n
  // could ever be answered): a dimension error of the matrix that gives it.
  if (fault.kind == DimensionFault::kNone && fe.n < 1) fault = {DimensionFault::kNoStates, kPhiSlot};
  if (fault.kind == DimensionFault::kNone && fe.m < 1) {
    fault = mode == common::kStmqCompute ? DimensionFault{DimensionFault::kNoNoiseInputs, kGSlot}
                                         : DimensionFault{DimensionFault::kNoMeasurements, kHSlot};
  }

  fe.checksPassed = false;
  if (fault.kind != DimensionFault::kNone) {
    fe.faultPosition = common::PositionSlot(fault.slot);
    // The size found and expected, and the file's name before them, where
    // the line has room.
    const std::string base = "     Dimension Error : Parameter " + Position(fault.slot);
    const std::string& name = fe.slotNames[static_cast<size_t>(fault.slot)];
    const std::string size = " " + SizeWords(fault);
    if (name.empty()) {
      Report({base + size, base}, 5);
    } else {
      Report({base + " (" + name + ")" + size, base + size, base}, 5);
    }
  } else {
    Report("     Dimensions Checked", 1);
    fe.checksPassed = true;
  }
  // A limit message takes the place of the line above it.
  auto limit = [](const std::string& text, int slot) {
    con::GotoXY(1, con::WhereY() - 1);
    con::ClrEol();
    Report(text, 5);
    fe.checksPassed = false;
    fe.faultPosition = common::PositionSlot(slot);
  };
  if (nSet && fe.n > common::kMaxDimension)
    limit("     Software does not support state dimension >" + std::to_string(common::kMaxDimension),
          mode == common::kStmqCompute ? kFSlot : kPhiSlot);
  if (mSet && fe.m > common::kMaxDimension)
    limit("     Software does not support measurement dimension >" +
              std::to_string(common::kMaxDimension),
          mode == common::kStmqCompute ? kGSlot : kHSlot);
  return fe.checksPassed;
}

}  // namespace frontend
