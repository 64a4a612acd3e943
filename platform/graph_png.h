// The graphics library's frame as a PNG file: 640 x 480, an 8-bit palette
// image whose 16 entries are the colours of graph.h, each pixel the colour
// it shows (the background colour standing for value 0). Any picture of the
// 16 colours is written the same way (the text screen's, screen_png.h).
// A PNG is written beside its target and renamed over it once whole, as
// every file of the suite (dos::CreateReplacement): a failed write leaves an
// old file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx::png {

// Writes a picture of width x height palette indices 0-15 (row by row, the
// colours of graph.h's kPalette) to path; false when the sizes do not match
// or the file cannot be written, with the reason when asked for (the file
// layer's words: "path not found", "access denied", "disk write error"); an
// old file then stays as it was and nothing is left beside it.
bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     std::string* reason = nullptr);

// Writes a picture of width x height RGBA pixels (4 bytes each, row by row;
// alpha is not written) to path as an RGB PNG, as WritePalettePng.
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* reason = nullptr);

// Writes frame (kWidth * kHeight palette indices) with background colour bk
// for value 0 to path, as WritePalettePng, so that a program watching the
// folder never reads half a picture.
bool WritePng(const std::string& path, const std::vector<uint8_t>& frame, int bk,
              std::string* reason = nullptr);

// The next free name in dir: graph-NNN.png (three digits at least) with the
// number one above the highest graph-<number>.png already there, 1 in a
// directory without one.
std::string NextPngPath(const std::string& dir);

}  // namespace gfx::png
