// The quarter turn of a landscape page onto the paper, for the printers
// whose raster always runs across the paper as it is fed.
#include "platform/printkit.h"

namespace prn {

PageImage TurnForPaper(const PageImage& img) {
  // Paper column c (across), paper row r (along the feed): graph dot
  // (x = r, y = height - 1 - c). The graph's bottom lies on the paper's left.
  PageImage t;
  t.width = img.height;
  t.height = img.width;
  t.dpiX = img.dpiY;
  t.dpiY = img.dpiX;
  t.stride = (t.width + 7) / 8;
  t.bits.assign(static_cast<size_t>(t.stride) * t.height, 0);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = img.bits.data() + static_cast<size_t>(y) * img.stride;
    const int c = img.height - 1 - y;
    for (int xb = 0; xb < img.stride; ++xb) {
      if (row[xb] == 0) continue;
      for (int b = 0; b < 8; ++b) {
        if (!(row[xb] & (0x80 >> b))) continue;
        const int r = xb * 8 + b;
        if (r >= img.width) break;
        t.bits[static_cast<size_t>(r) * t.stride + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
      }
    }
  }
  return t;
}


}  // namespace prn
