// The title screen: credit lines, the letter reveal and the hold.
#include "analysis/title.h"

#include "analysis/state.h"
#include "common/credits.h"
#include "platform/console.h"

namespace analysis {

// Letters drawn for this program: the first A is six cells wide, N and the
// second A five, L five, Y and X six; the cells after them are blank, so that
// a letter never covers its neighbour.
const std::array<std::array<std::string_view, kLetterRows>, kLetterCount> kLetters{{
    {"LBUUBL ", "B    B ", "BUUUUB ", "U    U "},  // A
    {"BL  B  ", "BUL B  ", "B UBB  ", "U   U  "},  // N
    {"LBUBL  ", "B   B  ", "BUUUB  ", "U   U  "},  // A
    {"B      ", "B      ", "B      ", "UUUUU  "},  // L
    {"B    B ", "UL  LU ", "  BB   ", "  UU   "},  // Y
    {"B    B ", "UL  LU ", "LU  UL ", "U    U "},  // X
}};

namespace {

char Cell(char letter) {
  switch (letter) {
    case 'B': return static_cast<char>(219);
    case 'L': return static_cast<char>(220);
    case 'U': return static_cast<char>(223);
    default: return ' ';
  }
}

// A wait of steps 3 ms delays that stops at a key: every waiting key is read
// and dropped (both codes of an extended key too) and skip is set.
void Wait(int steps, bool& skip) {
  for (int i = 0; i < steps; ++i) {
    con::Delay(kStepMs);
    if (con::KeyPressed()) {
      while (con::KeyPressed()) con::ReadKey();
      skip = true;
      return;
    }
  }
}

void WriteAt(int x, int y, std::string_view text) {
  con::GotoXY(x, y);
  con::Write(text);
}

}  // namespace

void ShowTitle() {
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::TextBackground(common::kDarkYellow);
  con::TextColor(common::kYellow);
  con::ClrScr();
  WriteAt(27, 18, "An Analysis Utility Program");
  WriteAt(21, 20, "Version 1.3  Column Data Analysis  2026");
  for (const common::CreditLine& line : common::kCreditLines) WriteAt(line.column, line.row, line.text);
  bool skip = false;
  for (int letter = 0; letter < kLetterCount && !skip; ++letter) {
    for (int c = 0; c < kLetterColumns; ++c) {
      for (int row = 0; row < kLetterRows; ++row) {
        con::GotoXY(kLetterLeft[letter] + c, kLetterTop + row);
        con::Write(Cell(kLetters[letter][row][c]));
      }
      Wait(kColumnSteps, skip);
    }
    Wait(kLetterSteps, skip);
  }
  if (!skip) Wait(kHoldSteps, skip);
}

}  // namespace analysis
