// The data checks: file names, headers, overwrite questions, dimensions.
#include "frontend/checks.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
  if (fe.batch) {
    // The check form keeps the whole message: the first, longest choice.
    if (choices.size() > 0) fe.checkLines.push_back(*choices.begin());
    return;
  }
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
  if (fe.batch) {
    fe.checkLines.push_back(text + (name.empty() ? std::string() : " (" + name + ")"));
    return;
  }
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

// The first size rule of CheckDimensions that fails: the parameter whose
// file breaks it and, for a mismatch, the size it should have and the
// parameter whose file sets that size.
struct DimensionFault {
  enum Kind { kNone, kNotSquare, kMismatch, kNoStates, kNoMeasurements, kNoNoiseInputs };
  Kind kind = kNone;
  int slot = 0;
  int rows = 0, cols = 0;  // kMismatch: the size expected
  int reference = 0;       // kMismatch: the slot whose size sets it
};

const Dimension& SizeOf(int slot) { return fe.dimensions[static_cast<size_t>(slot)]; }
std::string ShapeOf(int slot) { return Shape(SizeOf(slot).rows, SizeOf(slot).cols); }

// The rules take the first fault found: a reference file's own faults
// before the files whose sizes it sets, so that a fault is blamed on the
// file that has it.
class DimensionRules {
 public:
  void Square(int slot) {
    if (SizeOf(slot).rows != SizeOf(slot).cols) Set({DimensionFault::kNotSquare, slot});
  }
  void AtLeastOne(int size, DimensionFault::Kind kind, int slot) {
    if (size < 1) Set({kind, slot});
  }
  // The file of slot must be rows x cols, as the file of reference says.
  void Fits(int slot, int rows, int cols, int reference) {
    if (SizeOf(slot).rows != rows || SizeOf(slot).cols != cols)
      Set({DimensionFault::kMismatch, slot, rows, cols, reference});
  }
  const DimensionFault& Fault() const { return fault_; }
  // A file found not square or not of its size (a size below 1 aside).
  bool ShapeFault() const { return shapeFault_; }

 private:
  void Set(const DimensionFault& f) {
    if (f.kind == DimensionFault::kNotSquare || f.kind == DimensionFault::kMismatch) shapeFault_ = true;
    if (fault_.kind == DimensionFault::kNone) fault_ = f;
  }
  DimensionFault fault_;
  bool shapeFault_ = false;
};

// STMQCOMPUTE: F n x n sets n; G has n rows and its columns (at least one)
// are the noise inputs. fe.n and fe.m are set when F and G fit together.
DimensionFault StmqDimensionFault() {
  DimensionRules rules;
  const int n = SizeOf(kFSlot).rows;
  rules.Square(kFSlot);
  rules.AtLeastOne(n, DimensionFault::kNoStates, kFSlot);
  rules.AtLeastOne(SizeOf(kGSlot).cols, DimensionFault::kNoNoiseInputs, kGSlot);
  rules.Fits(kGSlot, n, SizeOf(kGSlot).cols, kFSlot);
  if (!rules.ShapeFault()) {
    fe.n = n;
    fe.m = SizeOf(kGSlot).cols;
  }
  return rules.Fault();
}

// The other types: Φ n x n sets n, H's rows set m; Q n x n, H m x n, R
// m x m, the measurement vectors of the Monte Carlo types m rows, the gains
// n x m, P0 n x n, the initial estimate n rows. fe.n is set when Φ and Q
// fit together, fe.m when H, R and the measurement vectors do too.
DimensionFault ModelDimensionFault(int mode) {
  DimensionRules rules;
  const int n = SizeOf(kPhiSlot).rows;
  const int m = SizeOf(kHSlot).rows;
  rules.Square(kPhiSlot);
  rules.AtLeastOne(n, DimensionFault::kNoStates, kPhiSlot);
  rules.AtLeastOne(m, DimensionFault::kNoMeasurements, kHSlot);
  rules.Square(kQSlot);
  rules.Fits(kQSlot, n, n, kPhiSlot);
  if (!rules.ShapeFault()) fe.n = n;
  rules.Fits(kHSlot, m, n, kPhiSlot);
  rules.Square(kRSlot);
  rules.Fits(kRSlot, m, m, kHSlot);
  if (IsMonteCarloType(mode)) rules.Fits(kZSlot, m, SizeOf(kZSlot).cols, kHSlot);
  if (!rules.ShapeFault()) fe.m = m;
  if (mode == common::kSuboptimal)
    rules.Fits(kGainSlot, n, m, SizeOf(kGainSlot).rows != n ? kPhiSlot : kHSlot);
  if (mode != common::kRdmProcGen && mode != common::kSteadyState) rules.Fits(kP0Slot, n, n, kPhiSlot);
  if (mode == common::kMonteCarlo) rules.Fits(kX0Slot, n, SizeOf(kX0Slot).cols, kPhiSlot);
  return rules.Fault();
}

// A name in parentheses, as the reports write it ("" for no name).
std::string NamePiece(int slot) {
  const std::string& name = fe.slotNames[static_cast<size_t>(slot)];
  return name.empty() ? std::string() : "(" + name + ")";
}

// Writes the pieces apart by blanks, each whole: one that has no room
// after the text before it goes on the next line, indented as the messages
// are; a name too long even for that line is cut at its start ("~").
void WriteFlowing(const std::vector<std::string>& pieces) {
  bool first = true;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    if (first || piece.size() + 1 <= RoomOnLine()) {
      con::Write(first ? piece : " " + piece);
    } else {
      con::WriteLn();
      con::Write(kIndent);
      const bool name = piece.front() == '(' && piece.size() > RoomOnLine();
      con::Write(name ? Parenthesised(piece.substr(1, piece.size() - 2), RoomOnLine()) : piece);
    }
    first = false;
  }
}

// The dimension error: the parameter, its file and the size it has, and
// what is wrong with it; a mismatch also names the file that sets the size
// it should have, with that file's size.
void ReportDimensionFault(const DimensionFault& f) {
  fe.faultPosition = common::PositionSlot(f.slot);
  std::vector<std::string> pieces = {"     Dimension Error : Parameter " + Position(f.slot), NamePiece(f.slot)};
  switch (f.kind) {
    case DimensionFault::kNotSquare: pieces.push_back(ShapeOf(f.slot) + " not square"); break;
    case DimensionFault::kNoStates: pieces.push_back(ShapeOf(f.slot) + ", no states"); break;
    case DimensionFault::kNoMeasurements: pieces.push_back(ShapeOf(f.slot) + ", no measurements"); break;
    case DimensionFault::kNoNoiseInputs: pieces.push_back(ShapeOf(f.slot) + ", no noise inputs"); break;
    case DimensionFault::kMismatch:
      pieces.push_back(ShapeOf(f.slot) + " not " + Shape(f.rows, f.cols));
      pieces.push_back("to fit Parameter " + Position(f.reference));
      pieces.push_back(NamePiece(f.reference));
      pieces.push_back(ShapeOf(f.reference));
      break;
    case DimensionFault::kNone: break;
  }
  if (fe.batch) {
    // The check form keeps the whole message on one line.
    std::string line;
    for (const std::string& piece : pieces)
      if (!piece.empty()) line += (line.empty() ? "" : " ") + piece;
    fe.checkLines.push_back(line);
    return;
  }
  // No line end after it: the band's last row keeps the message's end
  // rather than scrolling its start away.
  WriteFlowing(pieces);
  common::PauseOrKey(5);
}

// The limits of 20 states and 20 measurements, on the sizes that this check
// set: the message takes the place of the line above it.
void CheckLimits(int mode) {
  // A limit message takes the place of the line above it.
  auto limit = [](const std::string& text, int slot) {
    if (fe.batch && !fe.checkLines.empty()) fe.checkLines.pop_back();
    con::GotoXY(1, con::WhereY() - 1);
    con::ClrEol();
    Report(text, 5);
    fe.checksPassed = false;
    fe.faultPosition = common::PositionSlot(slot);
  };
  const std::string most = std::to_string(common::kMaxDimension);
  if (fe.n > common::kMaxDimension)
    limit("     Software does not support state dimension >" + most, mode == common::kStmqCompute ? kFSlot : kPhiSlot);
  if (fe.m > common::kMaxDimension)
    limit("     Software does not support measurement dimension >" + most,
          mode == common::kStmqCompute ? kGSlot : kHSlot);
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
  // The check form only checks: the processor that runs the file later
  // replaces its outputs.
  if (fe.batch) return true;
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

namespace {

std::string& NameOf(SlotNames& names, int slot) { return names[static_cast<size_t>(slot)]; }

// The names as the parameter file will hold them: without blanks (the
// writer removes them), in upper case unless that would name another file
// than the one given. A picked file whose name holds a blank cannot travel
// (the processor would be given the name without it), nor a name longer
// than its line. False after the report.
bool NamesCanTravel(SlotNames& names, int mode) {
  const int count = common::ParameterCount(mode);
  for (int p = 1; p <= count; ++p) {
    const int slot = common::PositionSlot(p);
    std::string& name = NameOf(names, slot);
    if (name.find(' ') != std::string::npos && dos::FileExists(name)) {
      ReportFileFault("File #" + std::to_string(p) + " Name Holds A Blank", slot, name, 5);
      return false;
    }
    name = common::StripSpaces(name);
    StoredForm(name);
  }
  for (int p = 1; p <= count; ++p) {
    const int slot = common::PositionSlot(p);
    if (NameOf(names, slot).size() > kMaxStoredName) {
      ReportFileFault("File #" + std::to_string(p) + " Name Longer Than " + std::to_string(kMaxStoredName) +
                          " Characters",
                      slot, NameOf(names, slot), 5);
      return false;
    }
  }
  return true;
}

// No two positions name the same file (compared in upper case; empty names
// aside). False after the report, which names the later position.
bool NamesDiffer(SlotNames& names, int mode) {
  const int count = common::ParameterCount(mode);
  for (int p = 1; p <= count; ++p) {
    std::string a = NameOf(names, common::PositionSlot(p));
    common::UpperCase(a);
    for (int q = p + 1; q <= count; ++q) {
      const int slot = common::PositionSlot(q);
      std::string b = NameOf(names, slot);
      common::UpperCase(b);
      if (!a.empty() && a == b) {
        ReportFileFault("Identical Entries in File Name Set", slot, NameOf(names, slot), 5);
        return false;
      }
    }
  }
  return true;
}

// The scan of the files by the mode's slot sets: inputs opened and their
// headers read, outputs asked about. A required input's fault stops it; an
// optional input's only when it does not open. refusedOutput keeps the name
// of a required output whose overwrite was refused (the question empties it).
void ScanFiles(SlotNames& names, int mode, CheckFaults& faults, std::string& refusedOutput) {
  for (int s = 1; s <= common::kSlotCount; ++s) {
    std::string& name = NameOf(names, s);
    if (common::RequiredInputs(mode).Has(s)) {
      if (name.empty()) {
        faults.missing = s;
        return;
      }
      if (!ReadHeaderOf(s, name, mode, faults)) faults.inaccessible = s;
      if (faults.inaccessible != 0 || faults.longHeader != 0 || faults.sizeTooLarge != 0 ||
          faults.improperData != 0 || faults.entryModeUndefined != 0)
        return;
    } else if (common::RequiredOutputs(mode).Has(s)) {
      if (name.empty()) {
        faults.missing = s;
        return;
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
      if (faults.inaccessible != 0 || faults.longHeader != 0) return;
    }
  }
}

// The first fault of the scan in the order of the messages, or "All Files
// OK"; true when there is none.
bool ReportScan(const CheckFaults& faults, SlotNames& names, const std::string& refusedOutput) {
  if (faults.missing != 0) {
    ReportFileFault("File #" + Position(faults.missing) + " Missing", faults.missing, {}, 5);
  } else if (faults.inaccessible != 0) {
    const std::string& name =
        NameOf(names, faults.inaccessible).empty() ? refusedOutput : NameOf(names, faults.inaccessible);
    ReportFileFault("File #" + Position(faults.inaccessible) + " Inaccessible", faults.inaccessible, name, 5);
  } else if (faults.longHeader != 0) {
    ReportFileFault("Header Over " + std::to_string(common::kMaxDataLineLength) + " Characters In File #" +
                        Position(faults.longHeader),
                    faults.longHeader, NameOf(names, faults.longHeader), 5);
  } else if (faults.sizeTooLarge != 0) {
    ReportFileFault("Size Too Large In File #" + Position(faults.sizeTooLarge) + ": At Most " +
                        std::to_string(common::kMaxDimension),
                    faults.sizeTooLarge, NameOf(names, faults.sizeTooLarge), 5);
  } else if (faults.improperData != 0) {
    ReportFileFault("Improper Data In File #" + Position(faults.improperData), faults.improperData,
                    NameOf(names, faults.improperData), 5);
  } else if (faults.entryModeUndefined != 0) {
    ReportFileFault("Data Entry Mode Undefined In File #" + Position(faults.entryModeUndefined),
                    faults.entryModeUndefined, NameOf(names, faults.entryModeUndefined), 5);
  } else {
    Report("     All Files OK", 1);
    return true;
  }
  return false;
}

}  // namespace

bool CheckFiles(SlotNames& names, int mode) {
  fe.dimensions = DimensionTable{};
  fe.checksPassed = false;
  fe.faultPosition = 0;
  if (!NamesCanTravel(names, mode) || !NamesDiffer(names, mode)) return false;
  CheckFaults faults;
  std::string refusedOutput;
  ScanFiles(names, mode, faults, refusedOutput);
  fe.checksPassed = ReportScan(faults, names, refusedOutput);
  return fe.checksPassed;
}

bool CheckDimensions(int mode) {
  const DimensionFault fault = mode == common::kStmqCompute ? StmqDimensionFault() : ModelDimensionFault(mode);
  fe.checksPassed = false;
  if (fault.kind != DimensionFault::kNone) {
    ReportDimensionFault(fault);
    return false;
  }
  // Without a fault the rules set n and m from the run's files: the limits
  // are tested on these, never on an n or m left from the parameter file.
  Report("     Dimensions Checked", 1);
  fe.checksPassed = true;
  CheckLimits(mode);
  return fe.checksPassed;
}

}  // namespace frontend
