// HP PCL raster graphics for the laser and ink-jet family (type 100): reset,
// orientation, raster resolution, one raster row per transfer (trailing white
// bytes left off), end of raster graphics, page eject, reset. The page is
// always set in portrait and a landscape graph is turned onto the paper by
// the kit: ink-jet printers of PCL level 3 print raster rows across the
// paper whatever the orientation, and so the page prints alike on all.
#include <string>

#include "platform/printkit.h"

namespace prn {

std::string EncodePcl(const PageImage& graph, int orientation, bool eject) {
  const PageImage turned = orientation == 1 ? TurnForPaper(graph) : PageImage{};
  const PageImage& img = orientation == 1 ? turned : graph;
  std::string out;
  out.reserve(img.bits.size() + static_cast<size_t>(img.height) * 8 + 64);
  out += "\x1b" "E";
  out += "\x1b&l0O";
  out += "\x1b*t" + std::to_string(img.dpiX) + "R";
  out += "\x1b*p0x0Y";
  out += "\x1b*r" + std::to_string(img.width) + "S";
  out += "\x1b*r1A";
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = img.bits.data() + static_cast<size_t>(y) * img.stride;
    int n = img.stride;
    while (n > 0 && row[n - 1] == 0) --n;
    out += "\x1b*b" + std::to_string(n) + "W";
    out.append(reinterpret_cast<const char*>(row), static_cast<size_t>(n));
  }
  out += "\x1b*rB";
  if (eject) out += '\f';
  out += "\x1b" "E";
  return out;
}

}  // namespace prn
