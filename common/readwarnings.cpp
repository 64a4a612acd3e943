// The processors' warning about data files read with faults.
#include "common/readwarnings.h"

#include "common/screen.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/key_codes.h"

namespace common {

namespace {

// A token as it can be shown: control characters (a data file may hold any
// byte) become "?", so that they neither move the cursor nor ring the bell.
std::string Shown(const std::string& token) {
  std::string out = token;
  // The cast keeps bytes from 0x80 up out of the test: where char is signed they are negative and
  // would count as below 0x20.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// Only exactly 1 takes the singular, so 0 gives "0 steps".
std::string Count(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<std::string> ReadWarningLines(const DataCursor& cursor, const std::string& name) {
  const ReadFault& f = cursor.first;
  // Testing the first fault is enough, because NoteFault raises moreFaults only once a first fault
  // is held.
  if (f.kind == ReadFaultKind::kNone) return {};
  std::vector<std::string> lines = {"Data file " + dos::FullPath(name)};
  const std::string line = std::to_string(f.line);
  switch (f.kind) {
    case ReadFaultKind::kNotANumber:
      lines.push_back("line " + line + ": \"" + Shown(f.token) + "\" is not a number, read as 0");
      break;
    // The number comes from missing, not moreFaults, since an early end is noted as one fault
    // however many values it costs. If a bad token came first, this case is not reached and the
    // early end shows only as one more fault.
    case ReadFaultKind::kEndedEarly:
      lines.push_back("ends after line " + line + ", " +
                      Count(cursor.missing, "value", "values") + " missing, read as 0");
      break;
    case ReadFaultKind::kLastMatrixCut:
      // kept counts the whole vectors before the cut, so the cut one is kept + 1: with kept 0 it
      // is vector 1.
      lines.push_back("ends inside measurement vector " + std::to_string(f.kept + 1) + " (line " + line +
                      "), which is left out:");
      lines.push_back("the run has the " + Count(f.kept, "step", "steps") +
                      " before it");
      break;
    // Already returned above; listed so that the switch names each kind.
    case ReadFaultKind::kNone:
      break;
  }
  if (cursor.moreFaults > 0)
    lines.push_back("and " + Count(cursor.moreFaults, "more fault", "more faults") +
                    " in this file");
  return lines;
}

void ShowReadWarnings(const std::vector<DataCursor>& cursors) {
  std::vector<std::vector<std::string>> warnings;
  for (const DataCursor& c : cursors) warnings.push_back(ReadWarningLines(c, c.file.name));
  ShowWarningLines(warnings);
}

void ShowWarningLines(const std::vector<std::vector<std::string>>& warnings) {
  bool shown = false;
  for (const std::vector<std::string>& lines : warnings) {
    // Skipped before the window is cleared, so a run without faults leaves the screen untouched.
    if (lines.empty()) continue;
    con::ClrScr();
    con::WriteLn();
    con::WriteLn("WARNING:");
    for (const std::string& text : lines) con::WriteLn(text);
    con::WriteLn();
    con::Write("< Hit any key to continue >");
    WaitForAnyKey();
    shown = true;
  }
  if (shown) con::ClrScr();
}

}  // namespace common
