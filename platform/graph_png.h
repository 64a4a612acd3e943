// The graphics library's frame as a PNG file: 640 x 480, an 8-bit palette
// image whose 16 entries are the colours of graph.h, each pixel the colour
// it shows (the background colour standing for value 0). Any picture of the
// 16 colours is written the same way (the text screen's, screen_png.h).
// A PNG is written beside its target and renamed over it once whole, as
// every file of the suite (dos::CreateReplacement): a failed write leaves an
// old file as it was. A new picture takes its number by exclusive creation
// (WriteNewPng).
//
// Threads: the program's thread of control only (it writes through the file
// layer, dosfs.h, whose table of temporaries is unlocked).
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

// Writes frame as a new picture in dir, named graph-NNN.png with the number
// one above the highest there (NextPngPath), and gives that name in path.
// The number is taken by exclusive creation: the whole picture is written
// beside (a hidden temporary of the folder) and linked to its name only
// when no file has that name (link(2)), so two views writing into one
// folder at once never share a number and no half picture is ever seen
// under it; a number taken in the meantime is passed over for the next.
// False with the reason as WritePng, path empty and nothing left in the
// folder.
bool WriteNewPng(const std::string& dir, const std::vector<uint8_t>& frame, int bk, std::string& path,
                 std::string* reason = nullptr);
// The same for a picture of width x height RGBA pixels (as WriteRgbaPng).
bool WriteNewRgbaPng(const std::string& dir, int width, int height, const std::vector<uint8_t>& rgba,
                     std::string& path, std::string* reason = nullptr);

// The next name in dir as it is now: graph-NNN.png (three digits at least)
// with the number one above the highest graph-<number>.png already there, 1
// in a directory without one.
std::string NextPngPath(const std::string& dir);

}  // namespace gfx::png
