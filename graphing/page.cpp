// The page calls of the drawing layer, passed to the printer graphics kit.
#include "graphing/page.h"

namespace graphing {

// Reports failure only through PageResult, which OpenPrinterPage reads straight afterwards; it
// takes the page's size only when that is 0.
void PageOpen(int printerType, int printMode, int orientation, bool useExpandedMemory,
              double width, double height, std::string_view fontDirectory) {
  prn::PageOpen(printerType, printMode, orientation, useExpandedMemory, width, height,
                fontDirectory);
}
int PageResult() { return prn::PageResult(); }
int PageMaxX() { return prn::PageMaxX(); }
int PageMaxY() { return prn::PageMaxY(); }
void PagePrint(bool eject) { prn::PagePrint(eject); }
// CloseAllGraphics calls this unconditionally, so it also runs after PrintAndClosePage has already
// closed the page.
void PageClose() { prn::PageClose(); }

// These corners are absolute page dots (PageX, PageY), while the drawing calls below get dots
// relative to the viewport's corner (PageRelX, PageRelY).
void PageSetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  prn::PageSetViewPort(x1, y1, x2, y2, clip);
}
void PageMoveTo(int x, int y) { prn::PageMoveTo(x, y); }
void PageLineTo(int x, int y) { prn::PageLineTo(x, y); }
void PageRectangle(int x1, int y1, int x2, int y2) { prn::PageRectangle(x1, y1, x2, y2); }
void PageSetBkColor(int colour) { prn::PageSetBkColor(colour); }
void PageSetColor(int colour) { prn::PageSetColor(colour); }
void PageSetTextJustify(int horiz, int vert) { prn::PageSetTextJustify(horiz, vert); }
void PageSetTextStyle(int font, int direction, int size) {
  prn::PageSetTextStyle(font, direction, size);
}
void PageGetUserCharSize(int& xMul, int& xDiv, int& yMul, int& yDiv) {
  prn::PageGetUserCharSize(xMul, xDiv, yMul, yDiv);
}
// FitPageText sets 1:1 to measure a text, then its width ratio: 80 pixels at scale 2.0 against 200
// dots gives 12 over 15, so 160 dots.
void PageSetUserCharSize(int xMul, int xDiv, int yMul, int yDiv) {
  prn::PageSetUserCharSize(xMul, xDiv, yMul, yDiv);
}
int PageTextWidth(std::string_view text) { return prn::PageTextWidth(text); }
void PageOutText(std::string_view text) { prn::PageOutText(text); }
void PageOutTextXY(int x, int y, std::string_view text) { prn::PageOutTextXY(x, y, text); }

}  // namespace graphing
