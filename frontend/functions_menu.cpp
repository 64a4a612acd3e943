// The functions menu of the front end.
#include "common/limits.h"
#include "frontend/functions_menu.h"

#include <string>
#include <string_view>
#include <utility>

#include "common/picker.h"
#include "common/screen.h"
#include "common/modes.h"
#include "frontend/state.h"
#include "frontend/windows.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/dosfs.h"

namespace frontend {

namespace {

using con::key::kF1, con::key::kF2, con::key::kF3;
constexpr int kItemColumn = 15;
// Cursor columns count from the current window's left edge, so this column holds only while the
// whole screen is selected.
constexpr int kBracketColumn = 46;

// A row with an empty item draws nothing but its bracket piece and group text.
struct MenuRow {
  int row;
  std::string_view item;   // written with WriteHotLabel; "" for none
  bool functionKey;        // an "F" is written first as its own hot label
  char bracket;            // code page 437 character in column 46
  std::string_view group;  // written after the bracket
};

// The casts are needed because these codes lie above 127, where a signed char cannot take them
// without a narrowing error.
constexpr char kCorner = static_cast<char>(191), kBar = static_cast<char>(179),
               kTee = static_cast<char>(195), kDoubleTee = static_cast<char>(181),
               kEnd = static_cast<char>(217);

// The bracket's top corner is not in this table; DrawMenu writes it in row 4, just above the first
// entry. The last three items restart at 1, and only functionKey tells F1 from the plain key 1.
constexpr MenuRow kMenuRows[] = {
    {5, "1. Kalman Filtering", false, kBar, ""},
    {6, "2. Kalman Smoothing", false, kTee, " Covariance Analysis"},
    {7, "3. Suboptimal Analysis", false, kBar, ""},
    {8, "4. Schmidt Filtering", false, kBar, ""},
    {9, "", false, kDoubleTee, ""},
    {10, "5. Kalman Filtering", false, kBar, ""},
    {11, "6. Kalman Smoothing", false, kTee, " Monte Carlo Processing"},
    {12, "7. Random Process Generation", false, kBar, ""},
    {13, "8. Schmidt Filtering", false, kBar, ""},
    {14, "", false, kDoubleTee, ""},
    {15, "1. STM/Q Computations", true, kBar, ""},
    {16, "2. Steady-State Computations", true, kTee, " Miscellaneous Utilities"},
    {17, "3. ANALYX Analysis Program", true, kBar, ""},
    {18, "", false, kEnd, ""},
};

void WriteAt(int x, int y, std::string_view text) {
  con::GotoXY(x, y);
  con::Write(text);
}

// Blanks from the cursor up to column 45 of the whole screen.
void BlanksToBracket() {
  // After the 24-character heading written at column 7 the cursor stands at 31, so 46 - 31 = 15
  // blanks fill columns 31 to 45. An item that already reaches column 46 gets none.
  const int count = kBracketColumn - con::WhereX();
  if (count > 0) con::Write(std::string(count, ' '));
}

void DrawMenu() {
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::TextBackground(common::kBlue);
  con::ClrScr();
  con::Window(1, 1, 80, 2);
  con::TextBackground(common::kCyan);
  con::TextColor(common::kBlack);
  con::ClrScr();
  constexpr std::string_view kTitle = "ESTIMO - FUNCTIONS MENU";
  // The title has 23 characters, so on 80 columns it starts at (80 - 23) / 2 + 1 = 29.
  WriteAt((con::kColumns - static_cast<int>(kTitle.size())) / 2 + 1, 2, kTitle);
  common::SelectWindow(kMainWindows, kWholeScreen);

  con::TextBackground(common::kBlue);
  con::TextColor(common::kYellow);
  WriteAt(7, 4, "SELECT PROGRAM FUNCTION:");
  BlanksToBracket();
  con::TextColor(common::kLightGrey);
  con::Write(kCorner);
  for (const MenuRow& r : kMenuRows) {
    con::GotoXY(kItemColumn, r.row);
    if (!r.item.empty()) {
      if (r.functionKey) common::WriteHotLabel("F", common::kLightGreen, common::kLightGrey);
      common::WriteHotLabel(r.item, common::kLightGreen, common::kLightGrey);
      BlanksToBracket();
    }
    con::TextColor(common::kLightGrey);
    // Rows without an item skip the blanks, so the cursor must be placed here explicitly.
    con::GotoXY(kBracketColumn, r.row);
    con::Write(r.bracket);
    con::Write(r.group);
  }
  common::ShowEscHint();
  WriteAt(8, 19, "NAME OF PARAMETER FILE:");
  DrawNameField();
}

// Only "*" counts as a wildcard here; a name with "?" alone is opened as it stands.
bool NeedsPicker(const std::string& name) {
  return name.empty() || name.find('*') != std::string::npos;
}

// A mode type chosen by key: a change sets the changed flag.
void SelectMode(int mode) {
  // Choosing the mode already set leaves fe.changed as MainLoopPass cleared it.
  if (mode != fe.mode) {
    fe.mode = mode;
    fe.changed = true;
  }
  fe.modeNotRecognised = false;
}

// The directory the picker returned, as a name ChangeDir takes.
std::string DirectoryOf(const std::string& mask) {
  std::string dir = mask;
  // "C:\DATA\" becomes "C:\DATA", while "C:\" is first cut to "C:" and then gets its backslash
  // back below. A lone "\" is kept by the size test.
  if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  if (dir.size() == 2 && dir[1] == ':') dir += '\\';  // the root keeps its backslash
  return dir;
}

}  // namespace

int ModeOfMenuKey(int key, bool extended) {
  if (extended) {
    if (key == kF1) return common::kStmqCompute;
    if (key == kF2) return common::kSteadyState;
    return common::kNoMode;
  }
  // The mode returned is the index in kModeTable. Entries whose menuKey is not exactly one
  // character can never match a plain key.
  for (int mode = 0; mode < common::kModeTypeCount; ++mode) {
    const std::string_view menuKey = common::kModeTable[mode].menuKey;
    if (menuKey.size() == 1 && menuKey[0] == key) return mode;
  }
  return common::kNoMode;
}

void DrawNameField() {
  con::Window(kNameField.x1, kNameField.y1, kNameField.x2, kNameField.y2);
  con::TextBackground(common::kBlue);
  con::ClrScr();
  con::TextBackground(common::kLightGrey);
  con::TextColor(common::kBlue);
  // The field is 23 columns by 2 rows, so a longer name runs into the second row and needs both
  // rows grey.
  if (static_cast<int>(fe.parameterFileName.size()) <= kNameFieldWidth) {
    con::Write(std::string(kNameFieldWidth, ' '));
  } else {
    con::ClrScr();
  }
  con::GotoXY(1, 1);
  con::Write(fe.parameterFileName);
  common::SelectWindow(kMainWindows, kWholeScreen);
}

void ChooseParameterFile() {
  common::PickerRecord& picker = fe.functionsPicker;
  if (NeedsPicker(fe.parameterFileName)) {
    // The picker starts from a full path, and the directory it ends in is read back from the same
    // mask after the call.
    picker.mask = dos::FullPath(fe.parameterFileName.empty() ? "*.*" : fe.parameterFileName);
    con::Window(picker.left, picker.top, picker.right, picker.bottom);
    common::PickFile(picker);
    // A directory that cannot be made current leaves the current one; the
    // name is kept all the same.
    if (!picker.chosen.empty()) dos::ChangeDir(DirectoryOf(picker.mask));
    // When the picker returns no choice, this empties the name, and the next Enter in the menu
    // opens the picker again.
    fe.parameterFileName = picker.chosen.substr(0, common::kMaxNameLength);
    if (fe.parameterFileName.find("*.*") != std::string::npos) fe.parameterFileName.clear();
    con::Window(picker.left, picker.top, picker.right, picker.bottom);
    con::TextBackground(common::kBlue);
    con::ClrScr();
    DrawNameField();
    common::SelectWindow(kMainWindows, kWholeScreen);
    // The picker's window covers rows 22 to 25 and has just been painted blue, so the hint is
    // drawn again.
    common::ShowEscHint();
  }
  std::string line;
  // With no name, or a file that does not open, line stays empty and FindModeType decides on the
  // empty text.
  if (!fe.parameterFileName.empty()) {
    dos::TextFile file;
    if (dos::OpenRead(file, fe.parameterFileName) == dos::kOk) {
      line = dos::ReadLine(file, common::kMaxLineLength);
      dos::Close(file);
    }
  }
  fe.modeNotRecognised = false;
  const int mode = common::FindModeType(line);
  if (mode != common::kNoMode) {
    fe.mode = mode;
  } else {
    // fe.mode keeps its earlier value here, so ShowModeType must test this flag and not the mode
    // alone.
    fe.modeNotRecognised = true;
  }
}

void ShowModeType() {
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::TextBackground(common::kBlue);
  con::TextColor(common::kYellow);
  // The three areas are cleared before the choice below, so a mode type shown earlier cannot
  // remain when the new file names none. The blue background must be set first, as ClrEol fills
  // with it.
  for (const auto& [x, y] : {std::pair{46, 19}, std::pair{46, 20}, std::pair{40, 24}}) {
    con::GotoXY(x, y);
    con::ClrEol();
  }
  if (fe.modeNotRecognised || !common::IsModeType(fe.mode)) {
    fe.modeShown = false;
  } else {
    WriteAt(46, 19, "MODE TYPE: ");
    con::TextColor(common::kLightGrey);
    WriteAt(46, 20, common::ModeTypeName(fe.mode));
    con::TextColor(common::kCyan);
    WriteAt(40, 24, "[ENTER] To Choose Selected Mode Type");
    fe.modeShown = true;
  }
  con::TextBackground(common::kLightGrey);
}

void SelectFunction() {
  DrawMenu();
  fe.modeShown = false;  // the screen is new: no mode type shown yet
  if (!fe.parameterFileName.empty()) ShowModeType();
  for (;;) {
    const int key = con::ReadKey();
    // An extended key arrives as two reads, and the scan code must be consumed here. Left unread,
    // F1's code 59 would come back as ";" and start an edit of the file name.
    if (key == con::key::kExtended) {
      const int scan = con::ReadKey();
      if (scan == kF3) {
        // The old mode must be saved before it is overwritten; LaunchProgram, or MainLoopPass when
        // back is set, restores it from here.
        fe.previousMode = fe.mode;
        fe.mode = common::kAnalysisUtility;
        return;
      }
      if (const int mode = ModeOfMenuKey(scan, true); mode != common::kNoMode) {
        SelectMode(mode);
        return;
      }
      continue;  // other extended keys
    }
    // Menu keys are tested before the printable range below, so they choose a mode and never begin
    // a file name.
    if (const int mode = ModeOfMenuKey(key, false); mode != common::kNoMode) {
      SelectMode(mode);
      return;
    }
    if (key == con::key::kEscape) {
      // MainLoopPass needs both flags: exit skips loading the parameter file and ends the outer
      // loop, back skips the parameters stage.
      fe.exit = true;
      fe.back = true;
      return;
    }
    if (key == con::key::kEnter) {
      // Enter works in two steps: with no usable name it runs the picker and shows the mode type
      // found, and a second Enter accepts it. With a name but no mode type shown, it does nothing.
      if (NeedsPicker(fe.parameterFileName)) {
        ChooseParameterFile();
        ShowModeType();
      } else if (fe.modeShown) {
        return;
      }
      continue;
    }
    // The range starts at "!", so a blank cannot open the edit. The key just read is handed on to
    // EditTextField along with the current name.
    if (key >= '!' && key <= '~') {
      con::Window(kNameField.x1, kNameField.y1, kNameField.x2, kNameField.y2);
      con::TextBackground(common::kLightGrey);
      con::TextColor(common::kLightBlue);
      common::EditTextField(key, fe.parameterFileName);
      DrawNameField();
      // An edited name that is empty or holds "*" leads straight into the picker; otherwise the
      // named file's first line is read at once.
      ChooseParameterFile();
      ShowModeType();
    }
  }
}

}  // namespace frontend
