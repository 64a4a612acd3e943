#include "graphing/setup_prompts.h"

#include <cmath>
#include <iterator>
#include <string>

#include "common/limits.h"
#include "common/numentry.h"
#include "common/screen.h"
#include "platform/console.h"

namespace graphing {

namespace {

constexpr int kColumnChars = 2;   // time mark and plot columns
constexpr int kRangeChars = 15;   // manual axis ends
constexpr size_t kLabelLength = 15;
constexpr size_t kTitleLength = 30;
constexpr int kTimeMarkAnswerColumn = 32;   // after "  Enter Column for Time Mark - "
constexpr int kConfirmColumn = 5, kConfirmRow = 5;
constexpr char kCurveLetter[kCurvesPerFile + 1] = {' ', 'A', 'B', 'C'};

// The four texts of the L key, each with its field.
struct LabelPrompt {
  std::string_view prompt;
  std::string GraphSetup::*text;
};
constexpr LabelPrompt kLabelPrompts[] = {
    {"  Enter Title for 1st. Line : ", &GraphSetup::titleLine1},
    {"  Enter Title for 2nd. Line : ", &GraphSetup::titleLine2},
    {"  Enter label for X-axis : ", &GraphSetup::xAxisLabel},
    {"  Enter Label for Y-axis : ", &GraphSetup::yAxisLabel},
};

// A typed column rounded to the nearest integer (halves away from zero),
// held within the 16-bit range.
long RoundColumn(double v) {
  const double r = std::round(v);
  if (!(r > -32768.0)) return -32768;
  if (r > 32767.0) return 32767;
  return static_cast<long>(r);
}

}  // namespace

// T: the time mark of the current file.
void AskTimeMark(GraphFile& f) {
  con::WriteLn("  Enter Column for Time Mark - ");
  con::TextColor(common::kLightGrey);
  con::WriteLn("  (Hit [ENTER] for auto-forward;");
  con::Write("   Enter \"-1\" for auto-reverse) - ");
  con::GotoXY(kTimeMarkAnswerColumn, con::WhereY() - 2);
  con::TextColor(common::kWhite);
  double v = 0.0;
  common::EnterNumber(kColumnChars, false, v);
  long c = RoundColumn(v);
  if (c < 0) c = -1;
  else if (c > f.columnCount) c = 0;
  f.timeMarkColumn = static_cast<int>(c);
}

// X or Y: manual ends asked when the axis was automatic; the choice flips.
void ToggleAxis(std::string_view low, std::string_view high, double& lowEnd, double& highEnd, bool& automatic) {
  if (automatic) {
    con::Write(low);
    common::EnterNumber(kRangeChars, true, lowEnd);
    con::Write(high);
    common::EnterNumber(kRangeChars, true, highEnd);
  }
  automatic = !automatic;
}

// L: the titles and the axis labels; an empty answer keeps the old text.
void AskLabels() {
  for (size_t i = 0; i < std::size(kLabelPrompts); ++i) {
    con::WriteLn(kLabelPrompts[i].prompt);
    con::Write("  ");
    const std::string answer = con::ReadLine(common::kMaxNameLength);
    if (!answer.empty()) graph.setup.*kLabelPrompts[i].text = answer.substr(0, kTitleLength);
    if (i + 1 < std::size(kLabelPrompts)) con::WriteLn();
  }
}

// Escape: true when the end of the graphing function is confirmed.
bool ConfirmEnd() {
  con::GotoXY(kConfirmColumn, kConfirmRow);
  con::Write("Terminate Graphing Function? [Y/N]");
  return common::ReadYesNo();
}

void AskPlotColumn(int k, int j) {
  GraphFile& f = graph.setup.files[k];
  const char letter = kCurveLetter[j];
  con::Write(std::string("  Enter Column for Plot ") + letter + " - ");
  double v = 0.0;
  common::EnterNumber(kColumnChars, false, v);
  long c = RoundColumn(v);
  if (c < 0 || c > f.columnCount) c = 0;
  f.plotColumn[j] = static_cast<int>(c);
  if (c > 0) {
    con::WriteLn();
    con::Write(std::string("  Label Name for Plot ") + letter + " - ");
    f.plotLabel[j] = con::ReadLine(common::kMaxNameLength).substr(0, kLabelLength);
  } else {
    f.plotLabel[j].clear();
  }
}

}  // namespace graphing
