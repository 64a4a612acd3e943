// The page as a PNG: one-bit greyscale, black on white, with its density in
// the pHYs chunk, compressed with zlib.
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/printkit.h"

namespace prn {

namespace {

void Be32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>((v >> 16) & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  Be32(out, static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePng(const PageImage& img) {
  // Each row: filter type 0, then the row with white as 1 (PNG greyscale).
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(img.stride + 1) * img.height);
  for (int y = 0; y < img.height; ++y) {
    raw.push_back(0);
    const uint8_t* row = img.bits.data() + static_cast<size_t>(y) * img.stride;
    for (int b = 0; b < img.stride; ++b) raw.push_back(static_cast<uint8_t>(~row[b]));
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &size, raw.data(), static_cast<uLong>(raw.size()),
                6) != Z_OK)
    return {};
  z.resize(size);

  std::string out = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Be32(ihdr, static_cast<uint32_t>(img.width));
  Be32(ihdr, static_cast<uint32_t>(img.height));
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, greyscale, deflate, filter 0, no interlace
  Chunk(out, "IHDR", ihdr);
  std::string phys;
  Be32(phys, static_cast<uint32_t>(std::lround(img.dpiX / 0.0254)));
  Be32(phys, static_cast<uint32_t>(std::lround(img.dpiY / 0.0254)));
  phys += '\x01';  // per metre
  Chunk(out, "pHYs", phys);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", "");
  return out;
}

}  // namespace prn
