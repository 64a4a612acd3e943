// Epson ESC/P bit-image graphics for the dot-matrix families. The page is
// printed in bands as high as the print head (8 pins, or 24 for the 24-dot
// modes); a family whose vertical density is finer than the pins interlaces
// the band in several passes, moving the paper by one dot row between them.
// After each band the paper moves by exactly the rows printed, so the bands
// meet without a gap. In landscape the picture is turned a quarter on the
// paper first: the graph's horizontal runs along the feed.
#include <algorithm>
#include <string>

#include "platform/printkit.h"

namespace prn {

namespace {

struct HeadMode {
  int pins;      // dots per column of one pass
  int pinDpi;    // pin pitch, per inch
  int unit;      // the paper moves in 1/unit inch
  int imageCmd;  // m of ESC * m
};

HeadMode HeadFor(int printerType, int across, int along) {
  HeadMode h{};
  const bool ninePin = printerType <= 5 || printerType == 7;
  if (ninePin) {
    h = {8, 72, 216, 0};
  } else if (along == 180) {
    h = {24, 180, 180, 0};
  } else {
    h = {8, 60, printerType == 8 ? 720 : 180, 0};
  }
  if (h.pins == 24) h.imageCmd = across >= 360 ? 40 : 39;
  else h.imageCmd = across >= 240 ? 3 : across >= 120 ? 1 : 0;
  return h;
}

// Moves the paper by n units: ESC J for n/216 or n/180 inch; the family
// with 1/720 inch units uses the relative vertical move of ESC ( v.
void Feed(std::string& out, int unit, int n) {
  while (n > 0) {
    if (unit == 720) {
      const int k = std::min(n, 32767);
      out += "\x1b(v";
      out += '\x02';
      out += '\x00';
      out += static_cast<char>(k & 0xFF);
      out += static_cast<char>(k >> 8);
      n -= k;
    } else {
      const int k = std::min(n, 255);
      out += "\x1bJ";
      out += static_cast<char>(k);
      n -= k;
    }
  }
}

}  // namespace

std::string EncodeEscp(const PageImage& graph, int printerType, int /*printMode*/, int orientation,
                       bool eject) {
  const PageImage turned = orientation == 1 ? TurnForPaper(graph) : PageImage{};
  const PageImage& img = orientation == 1 ? turned : graph;
  const HeadMode h = HeadFor(printerType, img.dpiX, img.dpiY);
  const int passes = std::max(1, img.dpiY / h.pinDpi);
  const int rowUnits = h.unit / img.dpiY;  // one dot row of the page
  const int bandRows = h.pins * passes;
  const int bytesPerCol = h.pins / 8;

  std::string out = "\x1b@";
  if (h.unit == 720) out += std::string("\x1b(U\x01\x00\x05", 6);
  int pendingRows = 0;  // paper still to move before the next print, in rows
  std::string cols;
  for (int top = 0; top < img.height; top += bandRows) {
    for (int p = 0; p < passes; ++p) {
      cols.assign(static_cast<size_t>(img.width) * bytesPerCol, '\0');
      int last = -1;
      for (int k = 0; k < h.pins; ++k) {
        const int y = top + p + k * passes;
        if (y >= img.height) break;
        const uint8_t* row = img.bits.data() + static_cast<size_t>(y) * img.stride;
        const auto bit = static_cast<char>(0x80 >> (k % 8));
        for (int xb = 0; xb < img.stride; ++xb) {
          if (row[xb] == 0) continue;
          for (int b = 0; b < 8; ++b) {
            const int x = xb * 8 + b;
            if (x >= img.width || !(row[xb] & (0x80 >> b))) continue;
            cols[static_cast<size_t>(x) * bytesPerCol + k / 8] |= bit;
            last = std::max(last, x);
          }
        }
      }
      if (last >= 0) {
        Feed(out, h.unit, pendingRows * rowUnits);
        pendingRows = 0;
        const int n = last + 1;
        out += "\x1b*";
        out += static_cast<char>(h.imageCmd);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out.append(cols.data(), static_cast<size_t>(n) * bytesPerCol);
        out += '\r';
      }
      // Between passes the paper moves one dot row; after the last pass, the
      // rest of the band.
      pendingRows += p + 1 < passes ? 1 : bandRows - (passes - 1);
    }
  }
  if (eject) out += '\f';
  else Feed(out, h.unit, pendingRows * rowUnits);
  out += "\x1b@";
  return out;
}

}  // namespace prn
