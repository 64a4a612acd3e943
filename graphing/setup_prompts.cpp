#include "graphing/setup_prompts.h"

#include <cmath>
#include <iterator>
#include <string>

#include "common/limits.h"
#include "common/line_entry.h"
#include "common/numentry.h"
#include "common/screen.h"
#include "graphing/graph_file.h"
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

// T: the time mark of file k.
void AskTimeMark(int k) {
  GraphFile& f = graph.setup.files[k];
  con::WriteLn("  Enter Column for Time Mark - ");
  con::TextColor(common::kLightGrey);
  con::WriteLn("  (Hit [ENTER] for auto-forward;");
  con::Write("   Enter \"-1\" for auto-reverse) - ");
  con::GotoXY(kTimeMarkAnswerColumn, con::WhereY() - 2);
  con::TextColor(common::kWhite);
  double v = 0.0;
  if (!common::EnterNumberOrEscape(kColumnChars, false, v)) return;
  long c = RoundColumn(v);
  if (c < 0) c = -1;
  else if (c > f.columnCount) c = 0;
  const bool changed = f.timeMarkColumn != static_cast<int>(c);
  f.timeMarkColumn = static_cast<int>(c);
  // The square root is taken while a file is read, of every column but the
  // time mark's: a file read with square roots is read again for the new one.
  if (changed && f.squareRoot) ReadGraphFile(k);
}

// X or Y: manual ends asked when the axis was automatic; the choice flips.
void ToggleAxis(std::string_view low, std::string_view high, double& lowEnd, double& highEnd, bool& automatic) {
  if (automatic) {
    double lo = lowEnd, hi = highEnd;
    con::Write(low);
    if (!common::EnterNumberOrEscape(kRangeChars, true, lo)) return;
    con::Write(high);
    if (!common::EnterNumberOrEscape(kRangeChars, true, hi)) return;
    lowEnd = lo;
    highEnd = hi;
  }
  automatic = !automatic;
}

// L: the titles and the axis labels; an empty answer keeps the old text.
void AskLabels() {
  std::string answers[std::size(kLabelPrompts)];
  for (size_t i = 0; i < std::size(kLabelPrompts); ++i) {
    con::WriteLn(kLabelPrompts[i].prompt);
    con::Write("  ");
    if (!common::ReadLineOrEscape(common::kMaxNameLength, answers[i])) return;
    if (i + 1 < std::size(kLabelPrompts)) con::WriteLn();
  }
  for (size_t i = 0; i < std::size(kLabelPrompts); ++i)
    if (!answers[i].empty()) graph.setup.*kLabelPrompts[i].text = answers[i].substr(0, kTitleLength);
}

// D: the sample interval of a transform's table; Enter alone, 0 or less:
// none (the index axis).
void AskSampleInterval() {
  AxisOptions& o = graph.setup.axes;
  con::Write("  Enter Sample Interval - ");
  double v = 0.0;
  if (!common::EnterNumberOrEscape(kRangeChars, false, v)) return;
  o.sampleInterval = std::isfinite(v) && v > 0.0 ? v : 0.0;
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
  if (!common::EnterNumberOrEscape(kColumnChars, false, v)) return;
  long c = RoundColumn(v);
  if (c < 0 || c > f.columnCount) c = 0;
  std::string label;
  if (c > 0) {
    con::WriteLn();
    con::Write(std::string("  Label Name for Plot ") + letter + " - ");
    if (!common::ReadLineOrEscape(common::kMaxNameLength, label)) return;
  }
  f.plotColumn[j] = static_cast<int>(c);
  f.plotLabel[j] = label.substr(0, kLabelLength);
}

}  // namespace graphing
