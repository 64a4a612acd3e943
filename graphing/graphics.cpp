#include "graphing/graphics.h"

#include <cstdio>
#include <string>

#include "graphing/curve_tables.h"
#include "graphing/layer.h"
#include "graphing/page.h"
#include "graphing/transform.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/process.h"

namespace graphing {

namespace {

constexpr int kSetupPauseMs = 1000;

// Printer settings of a print job; PRINTER.CFG chooses them once the printer
// kit is there, until then the defaults (EpsonFX, medium resolution, portrait).
constexpr int kDefaultPrinterType = 3;
constexpr int kDefaultPrintMode = 11;
constexpr int kPortrait = 0;
constexpr double kPortraitWidth = 7.0, kPortraitHeight = 6.0;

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

void OpenGraphics(bool& printRequested) {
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
    OpenPrinterPage(kDefaultPrinterType, kDefaultPrintMode, kPortrait, false, kPortraitWidth,
                    kPortraitHeight, proc::ProgramDirectory(), result);
    if (result == 0) {
      layer.screenOn = true;
      layer.printerOn = true;
    } else {
      printRequested = false;
    }
  }

  DualSetBkColor(kGraphBackground);
  DualSetColor(kDrawingColour);
  graph.area = ComputePlotArea(gfx::GetMaxX(), gfx::GetMaxY());
  const PlotArea& a = graph.area;
  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, true);
}

void PrintAndClosePage() {
  PagePrint(true);
  layer.printerOn = false;
  PageClose();
}

void CloseGraphics() { CloseAllGraphics(); }

}  // namespace graphing
