#include "graphing/graphics.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "graphing/curve_tables.h"
#include "graphing/layer.h"
#include "graphing/modern_view.h"
#include "graphing/page.h"
#include "graphing/printer_config.h"
#include "graphing/transform.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/process.h"

namespace graphing {

namespace {

constexpr int kSetupPauseMs = 1000;
constexpr int kFontMissingPauseMs = 3000;
// The longest print result line: the width of the view in characters of
// the 8 x 8 font (a terminal of 80 x 25 symbols shows it across its whole
// width, below the 66 columns of the picture).
constexpr size_t kResultLineLength = gfx::kStatusColumns;
// What a long destination keeps of itself in that line.
constexpr size_t kMinDestination = 24;

std::string printerFilesDirectory;  // empty: the program directory
prn::Destination destination;       // where the page of the open graph goes

// The directory without its final backslash, then "\" and the name.
std::string PrinterFile(std::string_view name) {
  std::string dir = PrinterFilesDirectory();
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir + "\\" + std::string(name);
}

// Writes a message line in the current window, broken between words where
// it is wider than the window; the lines it continues on keep its indent.
void WriteWrapped(std::string_view line) {
  const size_t width = static_cast<size_t>(std::max(1, con::WindowRight() - con::WindowLeft() + 1));
  size_t indent = line.find_first_not_of(' ');
  if (indent == std::string_view::npos || indent >= width / 2) indent = 0;
  std::string_view rest = line;
  std::string lead;  // the indent of the continued lines
  for (;;) {
    const size_t room = width - lead.size();
    std::string piece = lead;
    if (rest.size() <= room) {
      piece += rest;
      rest = {};
    } else {
      // The last blank that leaves the piece within the room, after the
      // indent; a word longer than the room is cut where the room ends.
      const size_t start = lead.empty() ? indent : 0;
      size_t cut = rest.rfind(' ', room);
      if (cut == std::string_view::npos || cut <= start) cut = room;
      std::string_view head = rest.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
      piece += head;
      rest = rest.substr(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    con::Write(piece);
    // A piece that filled the window's width has moved the cursor on already.
    if (piece.empty() || con::WhereX() != 1) con::WriteLn();
    if (rest.empty()) break;
    lead.assign(indent, ' ');
  }
}

void WriteMessages(const PrinterConfigReading& reading) {
  if (reading.clearFirst) {
    con::ClrScr();
    con::WriteLn();
    con::WriteLn();
  }
  for (const std::string& line : reading.messages) WriteWrapped(line);
}

// Why a page did not open, for the bottom row of the view.
std::string PageRefusedLine(int result, const PrinterSettings& settings) {
  std::string why = prn::PageOpenError();
  if (result == prn::kPageBadMode)
    why = settings.keyword + " does not print at " + std::string(ResolutionName(settings.resolution));
  if (why.empty()) why = "the printer page could not be opened (" + std::to_string(result) + ")";
  prn::PrintReport report;
  report.reason = why;
  return PrintResultLine(report);
}

// The font file must open before a page can be printed.
bool FontFileOpens() {
  dos::TextFile f;
  if (dos::OpenRead(f, PrinterFile("DEFFONT.GLF")) != 0) return false;
  dos::Close(f);
  return true;
}

// The print result on the bottom row of the view, on the screen only.
void ShowPrintResult(const std::string& line) { gfx::WriteStatusLine(line); }

[[noreturn]] void GraphicsFailed(int code) {
  const std::string message = gfx::GraphErrorMsg(code);
  con::WriteLn(message);
  // The terminal goes back to the shell first, so the line is seen there.
  con::RestoreTerminal();
  std::fputs((message + "\n").c_str(), stderr);
  std::fflush(stderr);
  con::EndProgram(1);
}

}  // namespace

void SetPrinterFilesDirectory(const std::string& directory) { printerFilesDirectory = directory; }

std::string PrinterFilesDirectory() {
  return printerFilesDirectory.empty() ? proc::ProgramDirectory() : printerFilesDirectory;
}

std::string PrintResultLine(const prn::PrintReport& report) {
  // A page that never opened has no destination to name.
  std::string head = report.printed ? "Page printed" : "Page not printed";
  if (!report.where.empty()) head += " ";
  const std::string tail = report.printed ? "" : ": " + report.reason;
  std::string where = report.where;
  // A long destination loses its middle, so that its start, the file's own
  // name and the reason all stay in sight; it keeps kMinDestination
  // characters, and a reason longer than the rest of the row loses its end.
  const size_t whole = head.size() + where.size() + tail.size();
  if (whole > kResultLineLength && where.size() > kMinDestination)
    where = gfx::ShortenMiddle(where, std::max(kMinDestination, where.size() - (whole - kResultLineLength)));
  std::string line = head + where + tail;
  // A print command that failed with a long reason names its program alone,
  // and the reason drops the name it repeats, so that what went wrong stays.
  if (line.size() > kResultLineLength && !report.printed && !report.shortWhere.empty())
    line = head + report.shortWhere + ": " + report.shortReason;
  if (line.size() > kResultLineLength) line = line.substr(0, kResultLineLength - 3) + "...";
  return line;
}

void OpenGraphics(bool& printRequested, const GraphFiles& files) {
  if (printRequested && !FontFileOpens()) {
    con::ClrScr();
    con::WriteLn();
    con::WriteLn();
    WriteWrapped("     Printer font file DEFFONT.GLF is not");
    WriteWrapped("     in directory containing ANALYX");
    con::Delay(kFontMissingPauseMs);
    printRequested = false;
  }
  PrinterSettings settings;
  if (printRequested) {
    PrinterConfigReading reading = ReadPrinterConfig(PrinterFilesDirectory());
    WriteMessages(reading);
    settings = reading.settings;
  }
  con::Delay(kSetupPauseMs);

  int driver = gfx::kDetect, mode = 0;
  InitScreenGraphics(driver, mode, proc::ProgramDirectory());
  int r = gfx::GraphResult();
  if (r != gfx::grOk) GraphicsFailed(r);
  int low = 0, high = 0;
  gfx::GetModeRange(driver, low, high);
  gfx::SetGraphMode(high);

  std::string refused;  // why no page opened for a print asked for
  if (printRequested) {
    if (const std::string why = PageRefusal(settings.destination, files, PrinterFilesDirectory()); !why.empty()) {
      prn::PrintReport report;
      report.where = prn::DescribeDestination(settings.destination);
      report.reason = why;  // the row keeps the file's own name
      refused = PrintResultLine(report);
      printRequested = false;
    }
  }
  if (printRequested) {
    int result = 0;
    // Expanded memory belongs to the old machine: the page always lives in memory.
    OpenPrinterPage(settings.printerType, settings.printMode, settings.orientation, false,
                    settings.pageWidth, settings.pageHeight, PrinterFilesDirectory(), result);
    if (result == 0) {
      destination = settings.destination;
      prn::PageSetDestination(destination);
      layer.screenOn = true;
      layer.printerOn = true;
    } else {
      printRequested = false;
      refused = PageRefusedLine(result, settings);
    }
  }

  DualSetBkColor(kGraphBackground);
  DualSetColor(kDrawingColour);
  // The page starts with the screen's text style (the default font at size
  // 1, as graphics start), so that a graph that never sets one prints its
  // labels at the screen's size scaled to the page, not in 8-dot letters.
  DualSetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
  graph.area = ComputePlotArea(gfx::GetMaxX(), gfx::GetMaxY());
  const PlotArea& a = graph.area;
  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, true);
  // A print that cannot be made must not pass for a graph that went to the
  // printer: the view says why (the graph is drawn above this row).
  if (!refused.empty()) ShowPrintResult(refused);
}

void PrintAndClosePage() {
  // A print command or a device may take its time: the graph is shown
  // first, with what is under way on its bottom row, and keys typed while
  // the print runs are dropped, so that none ends the view unseen.
  const bool slow = destination.kind != prn::Destination::Kind::File;
  if (slow) {
    const std::string program = prn::CommandProgram(destination);
    ShowPrintResult(!program.empty() ? "Printing through " + program + "..."
                                     : "Printing " + prn::DescribeDestination(destination) + "...");
    con::Flush();
  }
  // A graph in the modern look goes to a PDF or SVG page as vectors.
  if (!PrintInLook()) PagePrint(true);
  layer.printerOn = false;
  const std::string line = PrintResultLine(prn::PageLastPrint());
  PageClose();
  if (slow) {
    while (con::KeyPressed()) con::ReadKey();
  }
  // A print that failed must not pass for one that worked: the view says so.
  ShowPrintResult(line);
}

void CloseGraphics() {
  LeaveLook();
  CloseAllGraphics();
}

}  // namespace graphing
