// The printer page calls that the drawing layer makes: the operations of the
// printer graphics kit (platform/printkit.h), named by their role. Each one
// passes straight to the kit, which keeps the page image and its state;
// before a page is open PageResult reports kNoPage and drawing is ignored.
#pragma once

#include <string_view>

#include "platform/printkit.h"

namespace graphing {

// PageResult when no page is open.
constexpr int kNoPage = prn::kPageNotOpen;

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
