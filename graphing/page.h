// The printer page calls that the drawing layer makes: the operations of the
// printer graphics kit (platform/printkit.h), named here by their role and
// taken from the kit as they are; the kit keeps the page image and its state.
// Before a page is open PageResult reports kNoPage and drawing is ignored.
#pragma once

#include "platform/printkit.h"

namespace graphing {

// PageResult when no page is open.
constexpr int kNoPage = prn::kPageNotOpen;

using prn::PageClose;
using prn::PageGetUserCharSize;
using prn::PageLineTo;
using prn::PageMaxX;
using prn::PageMaxY;
using prn::PageMoveTo;
using prn::PageOpen;
using prn::PageOutText;
using prn::PageOutTextXY;
using prn::PagePrint;
using prn::PageRectangle;
using prn::PageResult;
using prn::PageSetBkColor;
using prn::PageSetColor;
using prn::PageSetLinePattern;
using prn::PageSetTextJustify;
using prn::PageSetTextStyle;
using prn::PageSetUserCharSize;
using prn::PageSetViewPort;
using prn::PageTextWidth;

}  // namespace graphing
