// Small decoders of the printer kit's output for the round-trip tests: PCL
// raster graphics and ESC/P bit images back to a dot grid, PNG through zlib,
// and PBM images as pdftoppm writes them. Written from the formats, not from
// the encoders.
#pragma once

#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct DotGrid {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;  // 1 black
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y) * width + x];
  }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) dots[static_cast<size_t>(y) * width + x] = 1;
  }
};

inline DotGrid Grid(int w, int h) {
  DotGrid g;
  g.width = w;
  g.height = h;
  g.dots.assign(static_cast<size_t>(w) * h, 0);
  return g;
}

// PCL: what the stream asks for, and the raster rows it carries.
struct PclJob {
  bool resetFirst = false, resetLast = false, formFeed = false, rasterEnded = false;
  int orientation = -1, resolution = 0, rowsStarted = 0;
  std::vector<std::string> rows;
  bool ok = true;
};

inline PclJob DecodePcl(const std::string& s) {
  PclJob j;
  size_t i = 0;
  bool inRaster = false;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\f') {
      j.formFeed = true;
      ++i;
      continue;
    }
    if (c != '\x1b' || i + 1 >= s.size()) {
      j.ok = false;
      return j;
    }
    if (s[i + 1] == 'E') {
      if (i == 0) j.resetFirst = true;
      if (i + 2 == s.size()) j.resetLast = true;
      i += 2;
      continue;
    }
    // ESC, parameter character, group character, then value + terminator
    // (upper case ends the sequence; lower case would combine; we take one).
    const char param = s[i + 1], group = s[i + 2];
    size_t k = i + 3;
    // Parameters of one group combine: a lower-case letter ends one value
    // and another follows; an upper-case letter ends the sequence.
    for (;;) {
    std::string value;
    while (k < s.size() && (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '-')) value += s[k++];
    if (k >= s.size()) {
      j.ok = false;
      return j;
    }
    const char lower = s[k++];
    const char term = static_cast<char>(std::toupper(static_cast<unsigned char>(lower)));
    const int v = value.empty() ? 0 : std::stoi(value);
    if (param == '&' && group == 'l' && term == 'O') j.orientation = v;
    else if (param == '*' && group == 't' && term == 'R') j.resolution = v;
    else if (param == '*' && group == 'r' && term == 'A') {
      inRaster = true;
      ++j.rowsStarted;
    } else if (param == '*' && group == 'r' && term == 'B') {
      inRaster = false;
      j.rasterEnded = true;
    } else if (param == '*' && group == 'b' && term == 'W') {
      if (!inRaster || k + v > s.size()) {
        j.ok = false;
        return j;
      }
      j.rows.push_back(s.substr(k, v));
      k += v;
    }
    if (std::isupper(static_cast<unsigned char>(lower))) break;
    }
    i = k;
  }
  return j;
}

inline DotGrid PclToGrid(const PclJob& j, int width) {
  DotGrid g = Grid(width, static_cast<int>(j.rows.size()));
  for (int y = 0; y < g.height; ++y)
    for (size_t b = 0; b < j.rows[y].size(); ++b)
      for (int bit = 0; bit < 8; ++bit)
        if (static_cast<uint8_t>(j.rows[y][b]) & (0x80 >> bit)) g.Set(static_cast<int>(b) * 8 + bit, y);
  return g;
}

// ESC/P: a print head moving over the paper. The vertical position is kept in
// 1/unitsPerInch inch; a bit image of m prints its columns at the density of
// m, each byte's most significant bit the top pin, pins one dot row of the
// grid apart (pinStep grid rows); the grid has rowsPerInch rows per inch.
struct EscpJob {
  bool resetFirst = false, formFeed = false;
  std::vector<int> modes;  // the m of every ESC *
  bool ok = true;
};

inline EscpJob DecodeEscp(const std::string& s, int unitsPerInch, int rowsPerInch, int pinRowsApart,
                          DotGrid& grid) {
  EscpJob j;
  int pos = 0;  // in units
  int unit = unitsPerInch;
  size_t i = 0;
  auto u8 = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\r') { ++i; continue; }
    if (c == '\f') { j.formFeed = true; ++i; continue; }
    if (c != '\x1b' || i + 1 >= s.size()) { j.ok = false; return j; }
    const char cmd = s[i + 1];
    if (cmd == '@') { if (i == 0) j.resetFirst = true; i += 2; continue; }
    if (cmd == 'J') { pos += u8(i + 2); i += 3; continue; }
    if (cmd == '(' && s[i + 2] == 'U') { unit = 3600 / u8(i + 5); i += 6; continue; }
    if (cmd == '(' && s[i + 2] == 'v') { pos += u8(i + 5) | (u8(i + 6) << 8); i += 7; continue; }
    if (cmd == '*') {
      const int m = u8(i + 2);
      const int n = u8(i + 3) | (u8(i + 4) << 8);
      const int bytes = (m >= 32) ? 3 : 1;
      j.modes.push_back(m);
      size_t k = i + 5;
      if (k + static_cast<size_t>(n) * bytes > s.size()) { j.ok = false; return j; }
      if ((pos * rowsPerInch) % unit != 0) { j.ok = false; return j; }
      const int topRow = pos * rowsPerInch / unit;
      for (int col = 0; col < n; ++col)
        for (int b = 0; b < bytes; ++b) {
          const uint8_t v = u8(k + static_cast<size_t>(col) * bytes + b);
          for (int bit = 0; bit < 8; ++bit)
            if (v & (0x80 >> bit)) grid.Set(col, topRow + (b * 8 + bit) * pinRowsApart);
        }
      i = k + static_cast<size_t>(n) * bytes;
      continue;
    }
    j.ok = false;
    return j;
  }
  (void)unit;
  return j;
}

inline uint32_t Be32(const std::string& s, size_t k) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(s[k])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[k + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[k + 2])) << 8) | static_cast<uint8_t>(s[k + 3]);
}

// A one-bit greyscale PNG, with every chunk's CRC checked; empty on a fault.
inline DotGrid DecodePng1(const std::string& s, uint32_t* ppmX = nullptr) {
  DotGrid g;
  if (s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return g;
  size_t k = 8;
  std::string idat;
  int w = 0, h = 0;
  while (k + 12 <= s.size()) {
    const uint32_t len = Be32(s, k);
    const std::string type = s.substr(k + 4, 4);
    const std::string body = s.substr(k + 4, 4 + len);
    const uint32_t crc = Be32(s, k + 8 + len);
    if (crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())) != crc) return {};
    const std::string data = s.substr(k + 8, len);
    if (type == "IHDR") {
      w = static_cast<int>(Be32(data, 0));
      h = static_cast<int>(Be32(data, 4));
      if (data[8] != 1 || data[9] != 0) return {};
    } else if (type == "pHYs" && ppmX) {
      *ppmX = Be32(data, 0);
    } else if (type == "IDAT") {
      idat += data;
    }
    k += 12 + len;
  }
  const size_t stride = static_cast<size_t>(w + 7) / 8;
  std::vector<uint8_t> raw((stride + 1) * h);
  uLongf rawLen = raw.size();
  if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
      rawLen != raw.size())
    return {};
  g = Grid(w, h);
  for (int y = 0; y < h; ++y) {
    if (raw[y * (stride + 1)] != 0) return {};
    for (int x = 0; x < w; ++x)
      if (!(raw[y * (stride + 1) + 1 + x / 8] & (0x80 >> (x % 8)))) g.Set(x, y);  // 0 is black
  }
  return g;
}

// A binary PBM (P4), as pdftoppm -mono writes it; 1 is black.
inline DotGrid DecodePbm(const std::string& s) {
  DotGrid g;
  size_t k = 0;
  auto token = [&]() {
    while (k < s.size() && (std::isspace(static_cast<unsigned char>(s[k])) || s[k] == '#')) {
      if (s[k] == '#') while (k < s.size() && s[k] != '\n') ++k;
      else ++k;
    }
    std::string t;
    while (k < s.size() && !std::isspace(static_cast<unsigned char>(s[k]))) t += s[k++];
    return t;
  };
  if (token() != "P4") return g;
  const int w = std::stoi(token()), h = std::stoi(token());
  ++k;
  const size_t stride = static_cast<size_t>(w + 7) / 8;
  if (k + stride * h > s.size()) return g;
  g = Grid(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (static_cast<uint8_t>(s[k + y * stride + x / 8]) & (0x80 >> (x % 8))) g.Set(x, y);
  return g;
}

}  // namespace testsupport
