// The page image and its drawing calls: open and close, viewport and
// clipping, current position, lines and rectangles, colours.
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/graph_draw_line.h"
#include "platform/printkit_state.h"

namespace prn {

// The single page that the whole kit works on: the text code draws into it and the print code
// encodes it. Until PageOpen succeeds, open stays false and SetDot, where all drawing ends, does
// nothing.
PageState page;

namespace {

// The densities the kit gives each print mode of each family, dots per inch
// across x along the paper feed.
struct ModeRow {
  int printerType;
  int printMode;
  int across, along;
};
constexpr ModeRow kModes[] = {
    // Nine-pin families (EPSON9, EPSONMX, EPSONRX, EPSONFX, EPSONLX, IBMPRO).
    {0, 1, 60, 72},   {0, 11, 120, 72},  {0, 18, 240, 72},
    {1, 1, 60, 72},   {1, 11, 120, 72},
    {2, 1, 60, 72},   {2, 11, 120, 72},  {2, 18, 240, 72},
    {3, 1, 60, 72},   {3, 11, 120, 72},  {3, 18, 240, 72},
    {5, 1, 60, 72},   {5, 11, 120, 72},  {5, 18, 240, 72},
    {7, 1, 60, 72},   {7, 11, 120, 72},  {7, 18, 240, 72},
    {6, 0, 60, 60},   {6, 9, 120, 60},   {6, 16, 180, 180},
    {8, 0, 60, 60},   {8, 13, 120, 120}, {8, 19, 240, 240},
    {9, 0, 60, 60},   {9, 9, 120, 60},   {9, 21, 360, 180},
    {10, 16, 180, 180}, {10, 21, 360, 180},
    {100, 4, 75, 75}, {100, 15, 150, 150}, {100, 20, 300, 300},
    {kTypePdf, 20, 300, 300},
    {kTypePng, 4, 75, 75}, {kTypePng, 15, 150, 150}, {kTypePng, 20, 300, 300},
    {kTypeSvg, 20, 300, 300},
};

// The largest page side the kit keeps, in dots (60 inches at 360 dpi).
constexpr int kMaxDots = 21600;

// The four limits are inclusive and lie within the page even when clipping is off; SetDot relies
// on this to stay inside the bitmap.
int ClipX1() { return page.clip ? std::max(page.vx1, 0) : 0; }
int ClipY1() { return page.clip ? std::max(page.vy1, 0) : 0; }
int ClipX2() { return page.clip ? std::min(page.vx2, page.image.width - 1) : page.image.width - 1; }
int ClipY2() { return page.clip ? std::min(page.vy2, page.image.height - 1) : page.image.height - 1; }

void PenDot(int x, int y) {
  // A pen of 1 covers only the dot itself, 3 covers -1 to 1, and 2 covers 0 to 1, so an even pen
  // reaches one dot further right and down.
  const int lo = -(page.pen - 1) / 2;
  for (int dy = lo; dy < lo + page.pen; ++dy)
    for (int dx = lo; dx < lo + page.pen; ++dx) SetDot(x + dx, y + dy);
}

}  // namespace

// Both densities keep their old values when the pair is not found.
bool ModeDensity(int printerType, int printMode, int& across, int& along) {
  for (const ModeRow& m : kModes) {
    if (m.printerType == printerType && m.printMode == printMode) {
      across = m.across;
      along = m.along;
      return true;
    }
  }
  return false;
}

void SetDot(int x, int y) {
  if (!page.open) return;
  // This must come before the index is computed, since no caller checks its coordinates against
  // the page.
  if (x < ClipX1() || x > ClipX2() || y < ClipY1() || y > ClipY2()) return;
  // The leftmost dot is the highest bit: x = 10 is byte 1, bit 0x80 >> 2 = 0x20.
  uint8_t& byte = page.image.bits[static_cast<size_t>(y) * page.image.stride + x / 8];
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  // Colour 0 leaves the dot white (it clears what was drawn there before).
  if (page.colour == 0) byte = static_cast<uint8_t>(byte & ~bit);
  else byte = static_cast<uint8_t>(byte | bit);
}

// Lines take the points of the frame's line rule (graph_draw_line.h), so
// that a line has the same shape on the page as on the screen.
void DrawLineAbs(int x1, int y1, int x2, int y2) {
  gfx::line::ForEachPoint(x1, y1, x2, y2,
                          [](int64_t x, int64_t y, bool) { PenDot(static_cast<int>(x), static_cast<int>(y)); });
}

void DrawPatternedLineAbs(int x1, int y1, int x2, int y2) {
  if (page.pattern == kSolidPattern) {
    DrawLineAbs(x1, y1, x2, y2);
    return;
  }
  // Each step along the line moves the pattern on by its length in inches
  // (the two densities of a page may differ), in pattern units.
  const double unitsX = kPatternUnitsPerInch / static_cast<double>(std::max(1, page.image.dpiX));
  const double unitsY = kPatternUnitsPerInch / static_cast<double>(std::max(1, page.image.dpiY));
  const double diagonal = std::hypot(unitsX, unitsY);
  auto on = [] {
    const int bit = static_cast<int>(std::fmod(page.patternAt, 16.0));
    return (page.pattern & (0x8000 >> bit)) != 0;
  };
  const bool xMajor = gfx::line::RuleOf(x1, y1, x2, y2).xMajor;
  bool first = true;
  gfx::line::ForEachPoint(x1, y1, x2, y2, [&](int64_t x, int64_t y, bool diagonalStep) {
    // The first dot is the end of the line before, where the pattern stands.
    if (!first) page.patternAt = std::fmod(page.patternAt + (diagonalStep ? diagonal : xMajor ? unitsX : unitsY), 16.0);
    first = false;
    if (on()) PenDot(static_cast<int>(x), static_cast<int>(y));
  });
}

// Ends are rounded here and not earlier, so segments that share a point meet in the same dot.
void DrawLineAbsF(double x1, double y1, double x2, double y2) {
  DrawLineAbs(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
              static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)));
}

void PageOpen(int printerType, int printMode, int orientation, bool /*useExpandedMemory*/,
              double width, double height, std::string_view fontDirectory) {
  // The destination survives a new page, but the last print report does not, unlike after a plain
  // PageClose.
  PageClose();
  PageState fresh;
  fresh.destination = page.destination;
  page = std::move(fresh);
  int across = 0, along = 0;
  if (!ModeDensity(printerType, printMode, across, along) || (orientation != 0 && orientation != 1)) {
    page.result = kPageBadMode;
    page.openError = "the printer has no such print mode";
    return;
  }
  // In landscape the picture is turned a quarter on the paper: the graph's
  // horizontal runs along the paper feed.
  const int dpiX = orientation == 0 ? across : along;
  // A mode of 240 across and 72 along gives a landscape graph 72 dpi in x and 240 in y.
  const int dpiY = orientation == 0 ? along : across;
  // The limit is tested in floating point before rounding, so a huge size cannot overflow the int.
  // Anything out of range becomes 0 and is refused below.
  const int w = width > 0 && width * dpiX <= kMaxDots ? static_cast<int>(std::lround(width * dpiX)) : 0;
  const int h = height > 0 && height * dpiY <= kMaxDots ? static_cast<int>(std::lround(height * dpiY)) : 0;
  if (w < 1 || h < 1) {
    page.result = kPageBadSize;
    page.openError = "no page of that size can be made";
    return;
  }
  std::string path(fontDirectory);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '\\';
  path += "DEFFONT.GLF";
  std::string fontError;
  if (!LoadStrokeFont(path, page.font, fontError)) {
    page.result = kPageNoFont;
    page.openError = "DEFFONT.GLF " + fontError;
    return;
  }
  PageImage& img = page.image;
  img.width = w;
  img.height = h;
  img.dpiX = dpiX;
  img.dpiY = dpiY;
  // Rows are rounded up to whole bytes: 1020 dots take 128 bytes, and the 4 spare bits stay 0
  // because SetDot refuses them.
  img.stride = (w + 7) / 8;
  try {
    img.bits.assign(static_cast<size_t>(img.stride) * h, 0);
  } catch (const std::bad_alloc&) {
    // The sizes are already set, so the image is cleared to leave none that claims rows it does
    // not have.
    img = PageImage{};
    page.result = kPageNoMemory;
    page.openError = "not enough memory for the page";
    return;
  }
  page.printerType = printerType;
  page.printMode = printMode;
  page.orientation = orientation;
  // The lower density decides: 72 dpi rounds to 0 and is raised to 1, 360 by 180 gives 1, and 300
  // gives 2 dots.
  page.pen = std::max(1, static_cast<int>(std::lround(std::min(dpiX, dpiY) / 150.0)));
  page.vx2 = w - 1;
  page.vy2 = h - 1;
  // Set last, so that every failure above leaves a page that cannot be drawn on or printed.
  page.open = true;
  page.result = kPageOk;
}

int PageResult() { return page.result; }
const std::string& PageOpenError() { return page.openError; }
bool PageIsOpen() { return page.open; }
int PagePrinterType() { return page.open ? page.printerType : 0; }
int PageMaxX() { return page.open ? page.image.width - 1 : 0; }
int PageMaxY() { return page.open ? page.image.height - 1 : 0; }

// Resetting the whole state would also lose where to print and how the last print went, so both
// are copied out first and put back.
void PageClose() {
  const Destination keep = page.destination;
  const PrintReport last = page.lastPrint;
  page = PageState{};
  page.destination = keep;
  page.lastPrint = last;
}

const PageImage& Page() { return page.image; }

// Corners are inclusive page dots. A viewport that is reversed or reaches off the page is refused
// whole and the old one stays.
void PageSetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  if (!page.open) return;
  if (x1 < 0 || y1 < 0 || x2 > page.image.width - 1 || y2 > page.image.height - 1 || x1 > x2 ||
      y1 > y2)
    return;
  page.vx1 = x1;
  page.vy1 = y1;
  page.vx2 = x2;
  page.vy2 = y2;
  page.clip = clip;
  // Positions count from the viewport's corner, so the old one would mean another place.
  page.cpx = page.cpy = 0;
}

void PageMoveTo(int x, int y) {
  page.cpx = x;
  page.cpy = y;
}

// The pen moves on even if the line was clipped away or no page is open.
void PageLineTo(int x, int y) {
  DrawPatternedLineAbs(page.vx1 + page.cpx, page.vy1 + page.cpy, page.vx1 + x, page.vy1 + y);
  page.cpx = x;
  page.cpy = y;
}

// The sides are always solid, whatever the line pattern, and the current position stays.
void PageRectangle(int x1, int y1, int x2, int y2) {
  const int ox = page.vx1, oy = page.vy1;
  DrawLineAbs(ox + x1, oy + y1, ox + x2, oy + y1);
  DrawLineAbs(ox + x2, oy + y1, ox + x2, oy + y2);
  DrawLineAbs(ox + x2, oy + y2, ox + x1, oy + y2);
  DrawLineAbs(ox + x1, oy + y2, ox + x1, oy + y1);
}

// The paper stays white whatever the background colour: it is kept only.
void PageSetBkColor(int colour) { page.bkColour = colour; }
// SetDot only tells 0, which clears dots, from any other value, which sets them.
void PageSetColor(int colour) { page.colour = colour; }

// Setting a pattern, even the same one, starts it again from its first bit.
void PageSetLinePattern(uint16_t pattern) {
  page.pattern = pattern;
  page.patternAt = 0.0;
}

// One bad value leaves both as they were; BoxCorner takes a value outside 0 to 2 for the last
// case.
void PageSetTextJustify(int horiz, int vert) {
  if (horiz < 0 || horiz > 2 || vert < 0 || vert > 2) return;
  page.horiz = horiz;
  page.vert = vert;
}

}  // namespace prn
