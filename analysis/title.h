// ANALYX's title screen: the credit block on dark yellow and six block
// letters spelling ANALYX, revealed column by column. A key cuts the reveal
// short after the current letter and never reaches the menu.
#pragma once

#include <array>
#include <string_view>

namespace analysis {

// The six letters, 4 rows of 7 cells each: 'B' full block (219), 'L' lower
// half (220), 'U' upper half (223), ' ' blank.
constexpr int kLetterCount = 6;
constexpr int kLetterRows = 4;
constexpr int kLetterColumns = 7;
constexpr int kLetterTop = 8;
constexpr std::array<int, kLetterCount> kLetterLeft{21, 29, 35, 41, 48, 55};
extern const std::array<std::array<std::string_view, kLetterRows>, kLetterCount> kLetters;

// Waits of the reveal, in 3 ms steps: after each column, after each letter,
// and the final hold.
constexpr int kStepMs = 3;
constexpr int kColumnSteps = 5;
constexpr int kLetterSteps = 2;
constexpr int kHoldSteps = 600;

// Background 6, yellow text, the credit lines, then the reveal and the hold.
// Every wait stops when a key is pressed: all waiting keys are read and
// dropped and a skip mark is set; the current letter is then finished with
// its normal waits, the others are not drawn and the hold is left out.
void ShowTitle();

}  // namespace analysis
