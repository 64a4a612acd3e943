// The functions menu.
#include "analysis/menu.h"

#include <string>
#include <string_view>

#include "analysis/state.h"
#include "common/limits.h"
#include "common/picker.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/key_codes.h"

namespace analysis {

namespace {

struct MenuLine {
  int row;
  std::string_view label;
};
constexpr MenuLine kMenuLines[] = {
    {8, "1. Discrete Fourier Transform"},
    {9, "2. Inverse Discrete Fourier Transform"},
    {10, "3. Autocorrelation Function"},
    {12, "4. Graphing Data"},
    {13, "5. Edit Data File"},
    {14, "6. Data Extraction"},
};
constexpr int kMenuColumn = 15;
// Where the menu says that a picked name is too long, and for how long.
constexpr int kNoteColumn = 8, kNoteRow = 21, kNoteSteps = 5;

// Later GotoXY calls count from this window's corner, so (1, 1) is the start of the field, not of
// the screen.
void SelectField() { con::Window(kInputField.x1, kInputField.y1, kInputField.x2, kInputField.y2); }

void DrawMenuScreen() {
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::TextBackground(common::kBlue);
  con::ClrScr();
  con::TextBackground(common::kCyan);
  con::TextColor(common::kBlack);
  con::Write(std::string(80, ' '));
  // The title is padded to 28 + 23 + 29 = 80 characters, like the blank bar before it, so each
  // fills a row of an 80-column screen and no line break is needed.
  con::Write(std::string(28, ' ') + "ANALYX - FUNCTIONS MENU" + std::string(29, ' '));
  con::TextBackground(common::kBlue);
  con::TextColor(common::kYellow);
  con::GotoXY(7, 6);
  con::Write("SELECT PROGRAM FUNCTION:");
  for (const MenuLine& line : kMenuLines) {
    con::GotoXY(kMenuColumn, line.row);
    common::WriteHotLabel(line.label, common::kLightGreen, common::kLightGrey);
  }
  common::ShowEscHint();
  con::GotoXY(8, 17);
  con::Write("NAME OF INPUT DATA FILE:");
}

// The directory the picker returned, as a name ChangeDir takes.
std::string DirectoryOf(const std::string& mask) {
  std::string dir = mask;
  // "C:\DATA\" becomes "C:\DATA", and a lone backslash is kept as the root. "C:\" is cut to "C:"
  // here and mended on the next line, since a bare drive name means that drive's current
  // directory.
  if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  if (dir.size() == 2 && dir[1] == ':') dir += '\\';  // the root keeps its backslash
  return dir;
}

// The function a menu digit chooses, or -1.
int FunctionOfKey(int key) {
  // The digit 5 is absent because FunctionsMenu handles it under a looser condition. Callers test
  // for 0 or above, as a function number may itself be 0.
  switch (key) {
    case '1': return kFourier;
    case '2': return kInverseFourier;
    case '3': return kAutocorrelation;
    case '4': return kGraphing;
    case '6': return kExtraction;
    default: return -1;
  }
}

}  // namespace

// Leaves the field's window selected, which the key loop relies on. With starRule set, a name of
// "*.*" is emptied instead of shown.
void DrawInputField(bool starRule) {
  SelectField();
  con::TextBackground(common::kBlue);
  con::ClrScr();
  con::TextBackground(common::kLightGrey);
  con::TextColor(common::kBlue);
  if (static_cast<int>(ax.inputFileName.size()) <= kInputFieldWidth) {
    con::Write(std::string(kInputFieldWidth, ' '));
  } else {
    // A name wider than one row runs on into the rows below, so the whole window takes the field
    // colour, not just the first row.
    con::ClrScr();
  }
  if (starRule && ax.inputFileName == "*.*") ax.inputFileName.clear();
  con::GotoXY(1, 1);
  con::Write(ax.inputFileName);
}

// Tries to open the file and keeps only the outcome, in ax.inputUsable. It has to run again after
// each change of the name, because the menu digits trust that flag without looking at the file.
void TestInputFile() {
  dos::TextFile file;
  ax.inputUsable = !ax.inputFileName.empty() && dos::OpenRead(file, ax.inputFileName) == dos::kOk;
  if (file.f != nullptr) dos::Close(file);
}

// Opens the picker only for an empty name or one with a "*"; a plain name is just redrawn and
// tested. Typing a name, pressing Enter and picking a file thus all end with the field and
// ax.inputUsable up to date.
void ChooseInputFile() {
  common::PickerRecord& picker = ax.inputPicker;
  if (ax.inputFileName.empty() || ax.inputFileName.find('*') != std::string::npos) {
    picker.mask = ax.inputFileName.empty() ? "*.*" : ax.inputFileName;
    con::Window(picker.left, picker.top, picker.right, picker.bottom);
    common::PickFile(picker);
    // A directory that cannot be made current leaves the current one.
    if (!picker.chosen.empty()) dos::ChangeDir(DirectoryOf(picker.mask));
    // A name cut to fit would name another file, or none.
    const bool tooLong = picker.chosen.size() > static_cast<size_t>(common::kMaxNameLength);
    // An empty name makes the test at the end mark the input as unusable, so no function can start
    // on it.
    ax.inputFileName = tooLong ? std::string() : picker.chosen;
    con::Window(picker.left, picker.top, picker.right, picker.bottom);
    con::TextBackground(common::kBlue);
    con::ClrScr();
    if (tooLong) {
      common::SelectWindow(kMainWindows, kWholeScreen);
      con::GotoXY(kNoteColumn, kNoteRow);
      con::TextColor(common::kLightRed);
      con::Write("The name of that file is too long: at most " + std::to_string(common::kMaxNameLength) +
                 " characters");
      common::PauseOrKey(kNoteSteps);
      // The note is wiped after the pause, as the menu screen is not drawn again here.
      con::GotoXY(1, kNoteRow);
      con::ClrEol();
    }
  }
  common::SelectWindow(kMainWindows, kWholeScreen);
  common::ShowEscHint();
  DrawInputField(true);
  TestInputFile();
}

// Returns only once a function is chosen or ax.quit is set. The loop itself runs nothing; the
// choice is left in ax.chosenFunction.
void FunctionsMenu() {
  DrawMenuScreen();
  DrawInputField(true);
  for (;;) {
    const int key = con::ReadKey();
    if (key == con::key::kExtended) {
      // The second code could equal a menu digit or a printable character, and would then choose a
      // function or start an edit.
      con::ReadKey();  // an extended key chooses nothing
      continue;
    }
    if (const int function = FunctionOfKey(key); function >= 0) {
      if (ax.inputUsable) {
        ax.chosenFunction = function;
        break;
      }
      con::GotoXY(1, 1);
      con::Write(std::string(kInputFieldWidth, ' '));
    } else if (key == '5') {
      // Editing asks only for a name, even one that cannot be opened, unlike the other functions.
      if (ax.inputUsable || !ax.inputFileName.empty()) {
        ax.chosenFunction = kEditData;
        break;
      }
    } else if (key == con::key::kEscape) {
      ax.quit = true;
      break;
    } else if (key == con::key::kEnter) {
      ChooseInputFile();
    } else if (key >= '!' && key <= '~') {
      // The digits 1 to 6 are taken by the branches above, so another printable character arrives
      // here and is handed to the editor as the first key.
      SelectField();
      con::TextBackground(common::kLightGrey);
      con::TextColor(common::kLightBlue);
      common::EditTextField(key, ax.inputFileName);
      // The cut comes before the redraw and the test, so the name shown is the name opened.
      if (ax.inputFileName.size() > common::kMaxNameLength) ax.inputFileName.resize(common::kMaxNameLength);
      // False keeps a typed "*.*" in place, and ChooseInputFile below then uses it as the picker's
      // mask.
      DrawInputField(false);
      TestInputFile();
      ChooseInputFile();
    }
  }
  // The colours are set before the clearing, which fills the screen with the current background,
  // so blue does not stay behind the chosen function.
  con::TextBackground(common::kBlack);
  con::TextColor(common::kLightGrey);
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::ClrScr();
}

}  // namespace analysis
