// The graphics library's frame as a PNG file: 640 x 480, an 8-bit palette
// image whose 16 entries are the colours of graph.h, each pixel the colour
// it shows (the background colour standing for value 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx::png {

// Writes frame (kWidth * kHeight palette indices) with background colour bk
// for value 0 to path, beside an old file of that name and renamed over it
// once whole (dos::CreateReplacement), so that a program watching the folder
// never reads half a picture. False with the reason (the file layer's words:
// "path not found", "access denied", "disk write error") when it cannot be
// written; an old file then stays as it was and nothing is left beside it.
bool WritePng(const std::string& path, const std::vector<uint8_t>& frame, int bk, std::string& reason);

// The next free name in dir: graph-NNN.png (three digits at least) with the
// number one above the highest graph-<number>.png already there, 1 in a
// directory without one.
std::string NextPngPath(const std::string& dir);

}  // namespace gfx::png
