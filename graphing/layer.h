// The dual-target drawing layer: every drawing call of the graphs goes here
// and reaches the graphics screen when screenOn is set and the printer page
// when printerOn is set, with screen pixels turned into page dots by the two
// scale factors (sx(v) = round(v * xScale), sy(v) = round(v * yScale)).
//
// Coordinates relative to the current viewport are scaled as the absolute
// screen positions they stand for, less the page viewport's corner: a point
// at (x, y) of a viewport whose corner is (vx, vy) goes to the page dot
// sx(vx + x) - sx(vx), sy(vy + y) - sy(vy) of the page viewport. So the
// right and bottom edges of a viewport land exactly on the page viewport's
// last dots (rounding the corner and the offset apart could put them one
// dot beyond, where the page clips them away), and a frame drawn round the
// plot area prints all four of its edges at every density.
// With both flags false every drawing call does nothing. Text written on the
// page is fitted so that it covers the same share of the width as on the
// screen; an empty text draws nothing on either target.
//
// The flags start false (ResetDrawingLayer, at program start) and are false
// again after CloseAllGraphics; the print job switches them directly too.
#pragma once

#include <cstdint>
#include <string_view>

namespace graphing {

struct DrawingLayer {
  bool screenOn = false;
  bool printerOn = false;
  double xScale = 1.0;  // page largest X / screen largest X
  double yScale = 1.0;  // page largest Y / screen largest Y
  int viewX = 0, viewY = 0;  // the screen viewport's corner, absolute pixels
};

extern DrawingLayer layer;

// Denominator of the page's character width ratio.
constexpr int kWidthRatioBase = 15;
// OpenPrinterPage's result when no graphics hardware is detected.
constexpr int kPageNoGraphics = -101;

void ResetDrawingLayer();
// InitGraph of the graphics library, then screenOn := true; the library's
// result code is left for the caller (GraphResult).
void InitScreenGraphics(int& driver, int& mode, std::string_view driverPath);
// Opens the printer page and takes its scale factors; result 0 when the page
// is ready, -101 when no graphics are detected, else the kit's code. Leaves
// printerOn false in every case (the caller turns the page on).
void OpenPrinterPage(int printerType, int printMode, int orientation, bool useExpandedMemory,
                     double width, double height, std::string_view fontDirectory, int& result);
// CloseGraph (back to the text screen), PageClose, both flags false.
void CloseAllGraphics();

void DualSetViewPort(int x1, int y1, int x2, int y2, bool clip);
void DualMoveTo(int x, int y);
void DualLineTo(int x, int y);
void DualRectangle(int x1, int y1, int x2, int y2);
void DualSetBkColor(int colour);
void DualSetColor(int colour);
void DualSetTextJustify(int horiz, int vert);
void DualSetTextStyle(int font, int direction, int size);
void DualOutText(std::string_view text);
void DualOutTextXY(int x, int y, std::string_view text);
// The line pattern of the lines that follow, on the page only: the
// counterpart of the graphics library's user line style for a page that has
// no colours. The screen tells curves apart by their colours and draws them
// solid; the page draws them black, each in its pattern (PageSetLinePattern).
void DualSetLinePattern(uint16_t pattern);

// Narrows the drawing calls to one target while it lives: the screen only
// (screen true) or the page only (screen false). A target that is off stays
// off; both flags are as they were afterwards.
struct OneTarget {
  explicit OneTarget(bool screen);
  ~OneTarget();
  OneTarget(const OneTarget&) = delete;
  OneTarget& operator=(const OneTarget&) = delete;
  bool screenOn, printerOn;
};

// The page side's arithmetic, also used by the tests.
int PageX(int v);  // round(v * xScale)
int PageY(int v);  // round(v * yScale)
// A coordinate relative to the current viewport, on the page: PageX(viewX +
// v) - PageX(viewX), and the same for Y.
int PageRelX(int v);
int PageRelY(int v);
// The page character height for a screen text style: font 0 gives
// round(8 * size * scale) (size 0 counts as 1), any other font
// round(h(size) * 1.259 * scale) from the stroked-font height table; scale is
// yScale for horizontal and xScale for vertical text.
int PageTextSize(int font, int direction, int size);
// The width ratio m (over 15) that makes a text of screenWidth pixels, shown
// on the page at scale, as wide as pageWidth dots at ratio 1:1 would need.
// A page width of 0 leaves the ratio at 15 (the text as the kit sets it).
int WidthFitRatio(int screenWidth, double scale, int pageWidth);

}  // namespace graphing
