// No printer page yet: every call is empty and no page ever opens.
#include "graphing/page.h"

namespace graphing {

void PageOpen(int, int, int, bool, double, double, std::string_view) {}
int PageResult() { return kNoPage; }
int PageMaxX() { return 0; }
int PageMaxY() { return 0; }
void PagePrint(bool) {}
void PageClose() {}

void PageSetViewPort(int, int, int, int, bool) {}
void PageMoveTo(int, int) {}
void PageLineTo(int, int) {}
void PageRectangle(int, int, int, int) {}
void PageSetBkColor(int) {}
void PageSetColor(int) {}
void PageSetTextJustify(int, int) {}
void PageSetTextStyle(int, int, int) {}
void PageGetUserCharSize(int& xMul, int& xDiv, int& yMul, int& yDiv) {
  xMul = xDiv = yMul = yDiv = 1;
}
void PageSetUserCharSize(int, int, int, int) {}
int PageTextWidth(std::string_view) { return 0; }
void PageOutText(std::string_view) {}
void PageOutTextXY(int, int, std::string_view) {}

}  // namespace graphing
