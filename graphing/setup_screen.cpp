#include "graphing/setup_screen.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "common/screen.h"
#include "graphing/setup_files.h"
#include "graphing/setup_prompts.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/key_codes.h"

namespace graphing {

namespace {

constexpr int kSampleLines = 7;
constexpr size_t kPanelColumns = con::kColumns;  // the bottom panel's width
constexpr int kCountColumn = 28;  // the column count on the green bar
constexpr char kDownArrow = 25, kUpArrow = 24;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kPromptRow = 3;               // the right panel's prompts start here
// The right panel's foot, below every prompt: the axis options' row, then
// the look's with the sample interval.
constexpr int kAxisRow = 14;
constexpr int kLookRow = 15;

constexpr std::string_view kSampleBar = "  ** FILE  SAMPLE **";
// The bar of a file whose series could not hold all its values.
constexpr std::string_view kCutBar = "  ** SAMPLE - FILE CUT **";

// The left panel's menu: lead text, hot label; the value text follows.
struct MenuLine {
  std::string_view lead;
  std::string_view label;
};
enum MenuItem : int { kTimeMark, kPlotA, kPlotB, kPlotC, kXAxis, kYAxis, kFormat, kLabels };
constexpr MenuLine kMenu[] = {
    {"    ", "Time Mark ("},   {"    Plot  ", "A   (column "}, {"    Plot  ", "B   (column "},
    {"    Plot  ", "C   (column "}, {"    ", "X-axis "},    {"    ", "Y-axis "},
    {"    ", "Format ("},       {"    ", "Labels"},
};
constexpr std::string_view kFormatText[] = {"Lines)", "Symbols)", "Lines & Symbols)"};

GraphFile& Current() { return graph.setup.files[graph.setup.currentFile]; }

std::string ScaleText(bool automatic) { return automatic ? "(Auto Scaling)" : "(Manual Scaling)"; }

std::string ValueText(const GraphFile& f, int item) {
  const GraphSetup& g = graph.setup;
  switch (item) {
    case kTimeMark:
      if (f.timeMarkColumn == 0) return "auto-forward)";
      if (f.timeMarkColumn < 0) return "auto-reverse)";
      return "column " + std::to_string(f.timeMarkColumn) + ")";
    case kPlotA:
    case kPlotB:
    case kPlotC: {
      const int c = f.plotColumn[item - kPlotA + 1];
      return c == 0 ? "*)" : std::to_string(c) + ")";
    }
    case kXAxis: return ScaleText(g.xAuto);
    case kYAxis: return ScaleText(g.yAuto);
    case kFormat: return std::string(kFormatText[g.plotFormat]);
    default: return {};
  }
}

// One sample line, in the panel's width at most. A line of the full 80
// columns wraps the cursor by itself, so it takes no line break of its own;
// the last line is shown in 79 columns, since writing the panel's last cell
// would scroll it.
void WriteSampleLine(std::string line, bool last) {
  if (last) {
    if (line.size() >= kPanelColumns) line.resize(kPanelColumns - 1);
    con::WriteGlyphs(line);
    return;
  }
  con::WriteGlyphs(line);
  if (line.size() < kPanelColumns) con::WriteLn();
}

void DrawBottomPanel(const GraphFile& f) {
  SelectSetupPanel(kBottomPanel);
  con::TextBackground(common::kBlue);
  con::ClrScr();
  con::TextColor(common::kWhite);
  con::TextBackground(common::kGreen);
  const std::string_view bar = f.cut ? kCutBar : kSampleBar;
  con::Write(std::string(bar) + std::string(con::kColumns - bar.size(), ' '));
  con::GotoXY(kCountColumn, 1);
  if (f.columnCount == 1) {
    con::Write("There is 1 column of data");
  } else {
    con::Write("There are " + std::to_string(f.columnCount) + " columns of data");
  }
  if (f.squareRoot) con::Write(" (square root plotted)");
  con::WriteLn();

  con::TextColor(common::kYellow);
  con::TextBackground(common::kBlue);
  dos::TextFile file;
  dos::OpenRead(file, f.fullPath);  // a file that no longer opens shows empty lines
  for (int i = 0; i < f.skipLines && !dos::Eof(file); ++i) dos::SkipLine(file);
  for (int i = 1; i <= kSampleLines; ++i) {
    // The rest of a longer line is not shown; a byte-order mark that starts
    // the file is no part of its first line.
    std::string line = dos::ReadLine(file, kPanelColumns + kByteOrderMark.size());
    if (i == 1 && f.skipLines <= 0 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    if (line.size() > kPanelColumns) line.resize(kPanelColumns);
    for (int j = 0; j < f.jumpLines && !dos::Eof(file); ++j) dos::SkipLine(file);
    WriteSampleLine(line, i == kSampleLines);
  }
  if (file.f != nullptr) dos::Close(file);
}

void WriteKeyLine(std::string_view key, std::string_view action) {
  con::TextColor(common::kWhite);
  con::Write(key);
  con::TextColor(common::kLightGrey);
  con::Write(action);
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

// The axis options and the look with their keys, the right panel's two
// last rows:
// "  [G] Grid: off   [H] Log X: off   [V] Log Y: off",
// "  [M] Look: classic   [D] Sample dt: none".
void DrawAxisOptions() {
  const AxisOptions& o = graph.setup.axes;
  char interval[32] = "none";
  if (o.sampleInterval > 0.0) std::snprintf(interval, sizeof interval, "%.6G", o.sampleInterval);
  con::GotoXY(1, kAxisRow);
  WriteKeyLine("  [G]", " Grid: " + OnOff(o.grid));
  WriteKeyLine("   [H]", " Log X: " + OnOff(o.xScale == AxisScale::kLogarithmic));
  WriteKeyLine("   [V]", " Log Y: " + OnOff(o.yScale == AxisScale::kLogarithmic));
  con::GotoXY(1, kLookRow);
  WriteKeyLine("  [M]", graph.look == GraphLook::kModern ? " Look: modern" : " Look: classic");
  WriteKeyLine("   [D]", std::string(" Sample dt: ") + interval);
}

AxisScale Toggled(AxisScale s) {
  return s == AxisScale::kLinear ? AxisScale::kLogarithmic : AxisScale::kLinear;
}

void DrawLeftPanel(const GraphFile& f) {
  const int k = graph.setup.currentFile;
  SelectSetupPanel(kLeftPanel);
  con::TextBackground(common::kBlue);
  con::TextColor(common::kYellow);
  con::ClrScr();
  con::WriteLn("  CHOOSE ONE - FILE #" + std::to_string(k));
  for (int item = kTimeMark; item <= kLabels; ++item) {
    con::TextColor(common::kYellow);
    con::Write(kMenu[item].lead);
    common::WriteHotLabel(kMenu[item].label, common::kLightGreen, common::kLightGrey);
    con::TextColor(common::kLightGrey);
    con::Write(ValueText(f, item));
    con::WriteLn();
  }
  con::TextColor(common::kWhite);
  con::WriteLn();
  WriteKeyLine("  [ENTER]", " to view graph");
  con::WriteLn();
  WriteKeyLine("  [CTRL-ENTER]", " to print");
  con::WriteLn();
  if (k + 1 <= kMaxGraphFiles) {
    WriteKeyLine(std::string("  [") + kDownArrow + "]", " to set up File #" + std::to_string(k + 1));
    con::WriteLn();
  }
  if (k - 1 >= 1) {
    WriteKeyLine(std::string("  [") + kUpArrow + "]", " to set up File #" + std::to_string(k - 1));
    con::WriteLn();
  }
  WriteKeyLine("  [ESC]", " to exit program");
}

// The arrow keys: the next or the previous file.
void MoveFile(int scan) {
  GraphSetup& g = graph.setup;
  if (scan == con::key::kDown && g.currentFile < kMaxGraphFiles) {
    ++g.currentFile;
    if (!g.files[g.currentFile].isOpen) OpenNextFile(g.currentFile);
  } else if (scan == con::key::kUp && g.currentFile > 1) {
    --g.currentFile;
  }
}

}  // namespace

void SelectSetupPanel(SetupPanel panel) { common::SelectWindow(kGraphSetupWindows, panel); }

void DrawSetupScreen() {
  const GraphFile& f = Current();
  SelectSetupPanel(kRightPanel);
  con::TextBackground(common::kBlue);
  con::TextColor(common::kYellow);
  con::ClrScr();
  DrawBottomPanel(f);
  DrawLeftPanel(f);
  SelectSetupPanel(kRightPanel);
  con::TextBackground(common::kBlue);
  if (f.stopLine > 0) {
    con::TextColor(common::kLightRed);
    con::Write("  Not a number in line " + std::to_string(f.stopLine) + ": data read up to it");
  }
  DrawAxisOptions();
  con::GotoXY(1, kPromptRow);
  con::TextColor(common::kWhite);
}

void RunSetupScreen() {
  GraphSetup& g = graph.setup;
  if (g.terminate) return;  // given up before the screen showed
  for (;;) {
    DrawSetupScreen();
    const int key = con::ReadKey();
    if (key == con::key::kExtended) {
      MoveFile(con::ReadKey());
      continue;
    }
    switch (key) {
      case con::key::kEnter: return;
      case con::key::kCtrlEnter: g.printRequested = true; return;
      case con::key::kEscape:
        g.terminate = ConfirmEnd();
        if (g.terminate) return;
        break;
      case 'T': case 't': AskTimeMark(g.currentFile); break;
      case 'A': case 'a': AskPlotColumn(g.currentFile, 1); break;
      case 'B': case 'b': AskPlotColumn(g.currentFile, 2); break;
      case 'C': case 'c': AskPlotColumn(g.currentFile, 3); break;
      case 'X': case 'x': ToggleAxis("   Low X : ", "  High X : ", g.manualXLow, g.manualXHigh, g.xAuto); break;
      case 'Y': case 'y': ToggleAxis("   Low Y : ", "  High Y : ", g.manualYLow, g.manualYHigh, g.yAuto); break;
      case 'F': case 'f': g.plotFormat = static_cast<PlotFormat>((g.plotFormat + 1) % 3); break;
      case 'L': case 'l': AskLabels(); break;
      case 'G': case 'g': g.axes.grid = !g.axes.grid; break;
      case 'H': case 'h': g.axes.xScale = Toggled(g.axes.xScale); break;
      case 'V': case 'v': g.axes.yScale = Toggled(g.axes.yScale); break;
      case 'D': case 'd': AskSampleInterval(); break;
      case 'M': case 'm':
        graph.look = graph.look == GraphLook::kModern ? GraphLook::kClassic : GraphLook::kModern;
        break;
      default: break;
    }
  }
}

}  // namespace graphing
