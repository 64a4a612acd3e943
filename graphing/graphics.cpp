#include "graphing/graphics.h"

#include <cstdio>
#include <string>

#include "graphing/curve_tables.h"
#include "graphing/layer.h"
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
constexpr int kViewColumns = 80;  // characters of the 8 x 8 font across the view

std::string printerFilesDirectory;  // empty: the program directory

// The directory without its final backslash, then "\" and the name.
std::string PrinterFile(std::string_view name) {
  std::string dir = PrinterFilesDirectory();
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir + "\\" + std::string(name);
}

void WriteMessages(const PrinterConfigReading& reading) {
  if (reading.clearFirst) {
    con::ClrScr();
    con::WriteLn();
    con::WriteLn();
  }
  for (const std::string& line : reading.messages) con::WriteLn(line);
}

// The font file must open before a page can be printed.
bool FontFileOpens() {
  dos::TextFile f;
  if (dos::OpenRead(f, PrinterFile("DEFFONT.GLF")) != 0) return false;
  dos::Close(f);
  return true;
}

// The print result on the bottom row of the view, on the screen only.
void ShowPrintResult(const std::string& line) {
  const gfx::TextSettings saved = gfx::GetTextSettings();
  const int colour = gfx::GetColor();
  gfx::SetViewPort(0, 0, gfx::GetMaxX(), gfx::GetMaxY(), false);
  gfx::SetColor(kDrawingColour);
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kBottomText);
  gfx::OutTextXY(0, gfx::GetMaxY() + 1, line);
  gfx::SetTextStyle(saved.font, saved.direction, saved.charSize);
  gfx::SetTextJustify(saved.horiz, saved.vert);
  gfx::SetColor(colour);
  const PlotArea& a = graph.area;
  gfx::SetViewPort(a.x1, a.y1, a.x2, a.y2, true);
}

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
  std::string line = report.printed ? "Page printed " + report.where
                                    : "Page not printed " + report.where + ": " + report.reason;
  if (line.size() > kViewColumns) line = line.substr(0, kViewColumns - 3) + "...";
  return line;
}

void OpenGraphics(bool& printRequested) {
  if (printRequested && !FontFileOpens()) {
    con::ClrScr();
    con::WriteLn();
    con::WriteLn();
    con::WriteLn("     Printer font file DEFFONT.GLF is not");
    con::WriteLn("     in directory containing ANALYX");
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

  if (printRequested) {
    int result = 0;
    // Expanded memory belongs to the old machine: the page always lives in memory.
    OpenPrinterPage(settings.printerType, settings.printMode, settings.orientation, false,
                    settings.pageWidth, settings.pageHeight, PrinterFilesDirectory(), result);
    if (result == 0) {
      prn::PageSetDestination(settings.destination);
      layer.screenOn = true;
      layer.printerOn = true;
    } else {
      printRequested = false;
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
}

void PrintAndClosePage() {
  PagePrint(true);
  layer.printerOn = false;
  const std::string line = PrintResultLine(prn::PageLastPrint());
  PageClose();
  // A print that failed must not pass for one that worked: the view says so.
  ShowPrintResult(line);
}

void CloseGraphics() { CloseAllGraphics(); }

}  // namespace graphing
