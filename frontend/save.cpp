// The reduced-order question and the save dialogue.
#include "common/limits.h"
#include "frontend/save.h"

#include <string>
#include <string_view>

#include "common/modes.h"
#include "common/screen.h"
#include "frontend/param_file.h"
#include "frontend/windows.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace frontend {

namespace {


// One key, the second code of an extended key read and dropped (0 returned).
int ReadPlainKey() {
  int k = con::ReadKey();
  if (k == con::key::kExtended) con::ReadKey();
  return k;
}

bool IsYes(int k) { return k == 'Y' || k == 'y'; }
bool IsNo(int k) { return k == 'N' || k == 'n'; }

// Whether name is the same host file as a data file that the set names for
// its mode type, an input or an output of the run (however spelled, links
// included): the parameter file never replaces one.
bool IsDataFileOfTheSet(const std::string& name, const SlotNames& slotNames) {
  for (int slot = 1; slot <= common::kSlotCount; ++slot) {
    if (!common::UsedSlots(fe.mode).Has(slot)) continue;
    const std::string file = common::StripSpaces(slotNames[static_cast<size_t>(slot)]);
    if (!file.empty() && dos::SameHostFile(name, file)) return true;
  }
  return false;
}

void AskYesNo(std::string_view question) {
  con::TextColor(common::kLightGrey);
  con::Write(question);
  con::TextColor(common::kWhite);
  con::Write("(Y/N)");
}

}  // namespace

int AskReducedOrder(int n) {
  common::SelectWindow(kMainWindows, kStatusWindow);
  for (;;) {
    con::ClrScr();
    con::TextColor(common::kLightGrey);
    con::GotoXY(1, 2);
    con::Write("(Upper partition of Schmidt state vector are true states of");
    con::WriteLn();
    con::Write("reduced-order model; lower partition are \"consider\" states)");
    con::TextColor(common::kYellow);
    con::GotoXY(1, 1);
    con::Write("What is the dimensionality of the reduced-order model? ");
    long r = 0;
    if (num::TextToWhole(con::ReadLine(common::kMaxNameLength), r, true) && r >= 1 && r <= n)
      return static_cast<int>(r);
  }
}

std::string TemporaryRunFileName() {
  if (!dos::FileExists(kTemporaryRunFile)) return std::string(kTemporaryRunFile);
  for (int i = 1; i <= 99; ++i) {
    const std::string name = "PRM" + std::to_string(i) + ".PRM";
    if (!dos::FileExists(name)) return name;
  }
  return std::string(kTemporaryRunFile);
}

bool SaveParameterFile(SlotNames& slotNames, std::string& runFileName, bool& temporary) {
  const std::string& parameterFile = fe.parameterFileName;
  // The name the set is saved under; it becomes the parameter file name, and
  // the changed flag is cleared, only once the file has been written there.
  std::string saveName;
  bool saving = !fe.changed;  // nothing changed: the parameter file itself
  if (saving) saveName = parameterFile;
  for (bool done = false; !done;) {
    con::ClrScr();
    if (!fe.changed) break;
    AskYesNo("     Save Parameter File ? ");
    int key = ReadPlainKey();
    if (IsYes(key)) {
      bool refused = false;
      do {
        con::ClrScr();
        if (!parameterFile.empty()) {
          con::Write("Current  file  name: " + parameterFile);
          con::WriteLn();
        }
        if (refused) {
          // The row below the prompt, where the overwrite question stands.
          const int colour = con::CurrentAttr() & 0x0F;
          con::GotoXY(1, con::WhereY() + 1);
          con::TextColor(common::kLightRed);
          con::Write("That is a data file of this run: enter another name");
          con::TextColor(colour);
          con::GotoXY(1, con::WhereY() - 1);
        }
        con::Write("Enter new file name: ");
        std::string typed = con::ReadLine(common::kMaxNameLength);
        // A reply of blanks alone names no file.
        if (typed.find_first_not_of(' ') == std::string::npos) typed.clear();
        const std::string candidate = typed.empty() ? parameterFile : typed;
        refused = !candidate.empty() && IsDataFileOfTheSet(candidate, slotNames);
        saveName = refused ? std::string() : candidate;
      } while (saveName.empty());
      // The file is not created empty here: the write below creates or
      // replaces it, so that a failed write leaves an existing file alone.
      if (!dos::FileExists(saveName)) {
        done = true;
      } else {
        con::ClrEol();  // a refusal of the name before may stand on this row
        AskYesNo("Overwrite Existing File ? ");
        done = common::ReadYesNo();
      }
      saving = done;
    } else if (IsNo(key)) {
      saving = false;
      done = true;
    }
  }
  runFileName = saving ? saveName : std::string();
  temporary = runFileName.empty();
  if (temporary) runFileName = TemporaryRunFileName();
  int rc = WriteParameterFile(runFileName, fe.mode, fe.n, fe.m, fe.r, slotNames, fe.entryModes);
  if (rc != 0) {
    con::ClrScr();
    con::Write("Unable to write parameter file " + runFileName + ": " +
               std::string(dos::ErrorText(rc)));
    con::WriteLn();
    common::PauseOrKey(5);
    return false;
  }
  // Written under the name it was saved as: the set and that file agree now.
  // A run on the temporary file leaves the set changed, so that the next run
  // asks again.
  if (saving && !saveName.empty()) {
    fe.parameterFileName = saveName;
    fe.changed = false;
  }
  return true;
}

}  // namespace frontend
