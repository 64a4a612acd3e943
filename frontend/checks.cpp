// The data checks: file names, headers, overwrite questions, dimensions.
#include "frontend/checks.h"

#include <string>

#include "common/limits.h"
#include "common/screen.h"
#include "common/modes.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace frontend {

namespace {

// A parameter file line is a 2-character prefix and the name, and the readers
// keep kMaxLineLength characters of it: a longer name would reach the
// processor cut.
constexpr size_t kMaxStoredName = common::kMaxLineLength - 2;

void Report(const std::string& text, int pauseSteps) {
  con::Write(text);
  con::WriteLn();
  common::PauseOrKey(pauseSteps);
}

std::string Position(int slot) { return std::to_string(common::PositionSlot(slot)); }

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

bool Whole(const std::string& text, int& value) {
  long v = 0;
  if (!num::TextToWhole(text, v, true)) return false;
  value = static_cast<int>(v);
  return true;
}

bool HasLetter(const std::string& h, char upper) {
  return h.find(upper) != std::string::npos ||
         h.find(static_cast<char>(upper - 'A' + 'a')) != std::string::npos;
}

// Opens a data file and reads its header; false when it does not open.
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

bool ReadHeaderOf(int slot, const std::string& name, int mode, CheckFaults& faults) {
  dos::TextFile f;
  if (dos::OpenRead(f, name) != 0) return false;
  std::string line = dos::ReadLine(f, common::kMaxLineLength);
  dos::Close(f);
  ReadDataHeader(slot, line, mode, faults);
  return true;
}

}  // namespace

void ReadDataHeader(int slot, std::string h, int mode, CheckFaults& faults) {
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
    int entry;
    if (HasLetter(h, 'C')) {
      entry = common::kEntryC;
    } else if (HasLetter(h, 'Q')) {
      entry = common::kEntryE;
    } else if (HasLetter(h, 'F')) {
      entry = common::kEntryF;
    } else {
      entry = -1;
      faults.entryModeUndefined = slot;
    }
    if (entry >= 0) fe.entryModes[static_cast<size_t>(common::EntryModeCell(slot))] = entry;
  }

  Dimension& d = fe.dimensions[static_cast<size_t>(slot)];
  bool ok;
  if (common::VectorSlots().Has(slot) && c == 0) {
    ok = Whole(Between(h, b, e), d.rows);
    d.cols = 1;
  } else {
    bool rowsOk = Whole(Between(h, b, c), d.rows);
    bool colsOk = Whole(Between(h, c, e), d.cols);
    ok = rowsOk && colsOk;
  }
  if (!ok) faults.improperData = slot;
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

  const int count = common::ParameterCount(mode);
  // The names are checked as the parameter file will hold them: without
  // blanks (the writer removes them), in upper case unless that would name
  // another file than the one given.
  for (int p = 1; p <= count; ++p) {
    std::string& name = names[static_cast<size_t>(common::PositionSlot(p))];
    // A picked host file whose name holds a blank cannot travel in the
    // parameter file: the processor would be given the name without it.
    if (name.find(' ') != std::string::npos && dos::FileExists(name)) {
      Report("File #" + std::to_string(p) + " Name Holds A Blank", 5);
      return false;
    }
    name = common::StripSpaces(name);
    StoredForm(name);
  }
  for (int p = 1; p <= count; ++p) {
    if (names[static_cast<size_t>(common::PositionSlot(p))].size() > kMaxStoredName) {
      Report("File #" + std::to_string(p) + " Name Longer Than " + std::to_string(kMaxStoredName) +
                 " Characters",
             5);
      return false;
    }
  }
  for (int p = 1; p <= count; ++p) {
    std::string a = names[static_cast<size_t>(common::PositionSlot(p))];
    common::UpperCase(a);
    for (int q = p + 1; q <= count; ++q) {
      std::string b = names[static_cast<size_t>(common::PositionSlot(q))];
      common::UpperCase(b);
      if (!a.empty() && a == b) {
        Report("Identical Entries in File Name Set", 5);
        return false;
      }
    }
  }

  for (int s = 1; s <= common::kSlotCount; ++s) {
    std::string& name = names[static_cast<size_t>(s)];
    if (common::RequiredInputs(mode).Has(s)) {
      if (name.empty()) {
        faults.missing = s;
        break;
      }
      if (!ReadHeaderOf(s, name, mode, faults)) faults.inaccessible = s;
      if (faults.inaccessible != 0 || faults.improperData != 0 || faults.entryModeUndefined != 0)
        break;
    } else if (common::RequiredOutputs(mode).Has(s)) {
      if (name.empty()) {
        faults.missing = s;
        break;
      }
      if (!ConfirmOverwrite(name)) faults.inaccessible = s;
    } else if (common::OptionalOutputs(mode).Has(s)) {
      if (!name.empty()) ConfirmOverwrite(name);
    } else if (common::OptionalInputs(mode).Has(s)) {
      if (name.empty()) continue;
      if (!ReadHeaderOf(s, name, mode, faults)) faults.inaccessible = s;
      if (faults.inaccessible != 0) break;
    }
  }

  if (faults.missing != 0) {
    Report("File #" + Position(faults.missing) + " Missing", 5);
  } else if (faults.inaccessible != 0) {
    Report("File #" + Position(faults.inaccessible) + " Inaccessible", 5);
  } else if (faults.improperData != 0) {
    Report("Improper Data In File #" + Position(faults.improperData), 5);
  } else if (faults.entryModeUndefined != 0) {
    Report("Data Entry Mode Undefined In File #" + Position(faults.entryModeUndefined), 5);
  } else {
    Report("     All Files OK", 1);
    fe.checksPassed = true;
  }
  return fe.checksPassed;
}

bool CheckDimensions(int mode) {
  auto rows = [](int s) { return fe.dimensions[static_cast<size_t>(s)].rows; };
  auto cols = [](int s) { return fe.dimensions[static_cast<size_t>(s)].cols; };
  int error = 0;
  // The limits are tested only on the sizes this check sets: an n or m left
  // from the parameter file or an earlier check says nothing of these data.
  bool nSet = false, mSet = false;
  if (mode == common::kStmqCompute) {
    if (cols(1) != rows(1)) error = 1;
    if (rows(1) != rows(2)) error = 2;
    if (error == 0) {
      fe.n = rows(1);
      fe.m = cols(2);
      nSet = mSet = true;
    }
  } else {
    if (cols(1) != rows(1)) error = 1;
    if (cols(2) != rows(2)) error = 2;
    if (error == 0) {
      if (cols(1) == cols(2)) {
        fe.n = rows(1);
        nSet = true;
      } else {
        error = 2;  // Φ and Q square but of different sizes: no n fits both
      }
    }
    if (cols(4) != rows(4)) error = 4;
    if (rows(4) != rows(3)) error = 3;
    if (cols(3) != cols(2)) error = 3;
    if (mode == common::kMonteCarlo && rows(5) != rows(3)) error = 5;
    if (error == 0) {
      fe.m = rows(3);
      mSet = true;
    }
    if (mode == common::kSuboptimal && (rows(5) != cols(3) || cols(5) != rows(3))) error = 5;
    if (mode != common::kRdmProcGen && mode != common::kSteadyState && (cols(8) != rows(8) || rows(8) != rows(1)))
      error = 8;
    if (mode == common::kMonteCarlo && (rows(7) != rows(8) || rows(7) != rows(1))) error = 7;
  }

  // A size below 1 leaves nothing to compute (and no reduced order 1 .. n
  // could ever be answered): a dimension error of the matrix that gives it.
  if (error == 0 && fe.n < 1) error = 1;
  if (error == 0 && fe.m < 1) error = mode == common::kStmqCompute ? 2 : 3;

  fe.checksPassed = false;
  if (error != 0) {
    Report("     Dimension Error : Parameter " + Position(error), 5);
  } else {
    Report("     Dimensions Checked", 1);
    fe.checksPassed = true;
  }
  if (nSet && fe.n > common::kMaxDimension) {
    con::GotoXY(1, con::WhereY() - 1);
    Report("     Software does not support state dimension >" + std::to_string(common::kMaxDimension), 5);
    fe.checksPassed = false;
  }
  if (mSet && fe.m > common::kMaxDimension) {
    con::GotoXY(1, con::WhereY() - 1);
    Report("     Software does not support measurement dimension >" +
               std::to_string(common::kMaxDimension),
           5);
    fe.checksPassed = false;
  }
  return fe.checksPassed;
}

}  // namespace frontend
