#include "graphing/layer.h"

#include <cmath>

#include "graphing/page.h"
#include "graphing/rounding.h"
#include "platform/graph.h"

namespace graphing {

DrawingLayer layer;

namespace {

// Screen heights of the stroked fonts' sizes 0..9; any other size is 112.
constexpr int kStrokedHeights[10] = {28, 16, 18, 21, 28, 37, 46, 56, 70, 84};
constexpr int kStrokedHeightOther = 112;
constexpr double kStrokedFactor = 1.259;
constexpr int kBitmapCell = 8;  // pixels per size step of the default font

// The page part of text output: stretch the page text along its direction so
// that it covers the share of the width it covers on the screen.
void FitPageText(std::string_view text) {
  int w = gfx::TextWidth(text);
  double scale = gfx::GetTextSettings().direction == gfx::kHorizDir ? layer.xScale : layer.yScale;
  int xMul = 1, xDiv = 1, yMul = 1, yDiv = 1;
  PageGetUserCharSize(xMul, xDiv, yMul, yDiv);
  PageSetUserCharSize(1, 1, 1, 1);
  int kw = PageTextWidth(text);
  PageSetUserCharSize(WidthFitRatio(w, scale, kw), kWidthRatioBase, yMul, yDiv);
}

}  // namespace

int PageX(int v) { return RoundToInt(v * layer.xScale); }
int PageY(int v) { return RoundToInt(v * layer.yScale); }
// In real numbers, so that no sum of a corner and an offset overflows.
int PageRelX(int v) {
  return RoundToInt(RoundToInt((static_cast<double>(layer.viewX) + v) * layer.xScale) -
                    static_cast<double>(PageX(layer.viewX)));
}
int PageRelY(int v) {
  return RoundToInt(RoundToInt((static_cast<double>(layer.viewY) + v) * layer.yScale) -
                    static_cast<double>(PageY(layer.viewY)));
}

int PageTextSize(int font, int direction, int size) {
  double scale = direction == gfx::kHorizDir ? layer.yScale : layer.xScale;
  if (font == gfx::kDefaultFont) {
    if (size == 0) size = 1;
    return RoundToInt(kBitmapCell * size * scale);
  }
  int h = size >= 0 && size <= 9 ? kStrokedHeights[size] : kStrokedHeightOther;
  return RoundToInt(h * kStrokedFactor * scale);
}

int WidthFitRatio(int screenWidth, double scale, int pageWidth) {
  // A text the kit cannot measure keeps its own width rather than dividing by 0.
  if (pageWidth == 0) return kWidthRatioBase;
  return RoundToInt(kWidthRatioBase * screenWidth * scale / pageWidth);
}

void ResetDrawingLayer() {
  layer.screenOn = false;
  layer.printerOn = false;
}

void InitScreenGraphics(int& driver, int& mode, std::string_view driverPath) {
  gfx::InitGraph(driver, mode, driverPath);
  layer.screenOn = true;
}

void OpenPrinterPage(int printerType, int printMode, int orientation, bool useExpandedMemory,
                     double width, double height, std::string_view fontDirectory, int& result) {
  int driver = gfx::kDetect, mode = 0;
  gfx::DetectGraph(driver, mode);
  if (driver < 0) {
    result = kPageNoGraphics;
    return;
  }
  PageOpen(printerType, printMode, orientation, useExpandedMemory, width, height, fontDirectory);
  result = PageResult();
  if (result != 0) return;
  layer.xScale = static_cast<double>(PageMaxX()) / gfx::GetMaxX();
  layer.yScale = static_cast<double>(PageMaxY()) / gfx::GetMaxY();
  // The page opens with the whole page as its viewport; the screen's
  // viewport is taken as the whole screen until the next DualSetViewPort.
  layer.viewX = layer.viewY = 0;
  layer.screenOn = true;
  layer.printerOn = false;
}

void CloseAllGraphics() {
  gfx::CloseGraph();
  PageClose();
  layer.screenOn = false;
  layer.printerOn = false;
}

void DualSetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  if (layer.screenOn) gfx::SetViewPort(x1, y1, x2, y2, clip);
  if (layer.printerOn) PageSetViewPort(PageX(x1), PageY(y1), PageX(x2), PageY(y2), clip);
  // The corner that relative coordinates count from, as the screen keeps it
  // (a viewport the screen refuses leaves the old one).
  if (x1 >= 0 && y1 >= 0 && x1 <= x2 && y1 <= y2 && x2 <= gfx::GetMaxX() && y2 <= gfx::GetMaxY()) {
    layer.viewX = x1;
    layer.viewY = y1;
  }
}

void DualMoveTo(int x, int y) {
  if (layer.screenOn) gfx::MoveTo(x, y);
  if (layer.printerOn) PageMoveTo(PageRelX(x), PageRelY(y));
}

void DualLineTo(int x, int y) {
  if (layer.screenOn) gfx::LineTo(x, y);
  if (layer.printerOn) PageLineTo(PageRelX(x), PageRelY(y));
}

void DualRectangle(int x1, int y1, int x2, int y2) {
  if (layer.screenOn) gfx::Rectangle(x1, y1, x2, y2);
  if (layer.printerOn) PageRectangle(PageRelX(x1), PageRelY(y1), PageRelX(x2), PageRelY(y2));
}

void DualSetBkColor(int colour) {
  if (layer.screenOn) gfx::SetBkColor(colour);
  if (layer.printerOn) PageSetBkColor(colour);
}

void DualSetColor(int colour) {
  if (layer.screenOn) gfx::SetColor(colour);
  if (layer.printerOn) PageSetColor(colour);
}

void DualSetLinePattern(uint16_t pattern) {
  if (layer.printerOn) PageSetLinePattern(pattern);
}

OneTarget::OneTarget(bool screen) : screenOn(layer.screenOn), printerOn(layer.printerOn) {
  if (screen) layer.printerOn = false;
  else layer.screenOn = false;
}

OneTarget::~OneTarget() {
  layer.screenOn = screenOn;
  layer.printerOn = printerOn;
}

void DualSetTextJustify(int horiz, int vert) {
  if (layer.screenOn) gfx::SetTextJustify(horiz, vert);
  if (layer.printerOn) PageSetTextJustify(horiz, vert);
}

void DualSetTextStyle(int font, int direction, int size) {
  if (layer.screenOn) gfx::SetTextStyle(font, direction, size);
  if (layer.printerOn) PageSetTextStyle(font, direction, PageTextSize(font, direction, size));
}

void DualOutText(std::string_view text) {
  if (text.empty()) return;
  if (layer.screenOn) gfx::OutText(text);
  if (layer.printerOn) {
    FitPageText(text);
    PageOutText(text);
  }
}

void DualOutTextXY(int x, int y, std::string_view text) {
  if (text.empty()) return;
  if (layer.screenOn) gfx::OutTextXY(x, y, text);
  if (layer.printerOn) {
    FitPageText(text);
    PageOutTextXY(PageRelX(x), PageRelY(y), text);
  }
}

}  // namespace graphing
