// The page as an SVG document: the page image as its PNG (EncodePng),
// embedded whole, on a page of the graph's size in inches. A picture drawn
// as vectors (the modern look) is sent by PagePrintJob instead.
#include <cstdio>
#include <string>

#include "platform/printkit.h"

namespace prn {

namespace {

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (n > 1) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    if (n > 2) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
    out += n > 2 ? kDigits[v & 63] : '=';
  }
  return out;
}

std::string Inches(double inches) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3fin", inches);
  return buf;
}

}  // namespace

std::string EncodeSvg(const PageImage& img) {
  const std::string png = EncodePng(img);
  if (png.empty() || img.dpiX <= 0 || img.dpiY <= 0) return {};
  const std::string w = std::to_string(img.width), h = std::to_string(img.height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         Inches(static_cast<double>(img.width) / img.dpiX) + "\" height=\"" +
         Inches(static_cast<double>(img.height) / img.dpiY) + "\" viewBox=\"0 0 " + w + " " + h +
         "\">\n<image width=\"" + w + "\" height=\"" + h +
         "\" style=\"image-rendering:pixelated\" href=\"data:image/png;base64," + Base64(png) +
         "\"/>\n</svg>\n";
}

}  // namespace prn
