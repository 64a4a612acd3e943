// The printer page calls that the drawing layer makes (the operations of the
// printer graphics kit, named by their role). Until the printer kit is built
// they do nothing: PageOpen opens no page, PageResult reports that (kNoPage),
// and every drawing call on the page is ignored. The drawing layer keeps its
// page side exactly as it will be used, so printing only has to fill these.
#pragma once

#include <string_view>

namespace graphing {

// PageResult when no page could be opened (the kit is not there yet).
constexpr int kNoPage = -1;

void PageOpen(int printerType, int printMode, int orientation, bool useExpandedMemory,
              double width, double height, std::string_view fontDirectory);
int PageResult();
int PageMaxX();
int PageMaxY();
void PagePrint(bool eject);
void PageClose();

void PageSetViewPort(int x1, int y1, int x2, int y2, bool clip);
void PageMoveTo(int x, int y);
void PageLineTo(int x, int y);
void PageRectangle(int x1, int y1, int x2, int y2);
void PageSetBkColor(int colour);
void PageSetColor(int colour);
void PageSetTextJustify(int horiz, int vert);
void PageSetTextStyle(int font, int direction, int size);
void PageGetUserCharSize(int& xMul, int& xDiv, int& yMul, int& yDiv);
void PageSetUserCharSize(int xMul, int xDiv, int yMul, int yDiv);
int PageTextWidth(std::string_view text);
void PageOutText(std::string_view text);
void PageOutTextXY(int x, int y, std::string_view text);

}  // namespace graphing
