// Writing the frame as PNG with libpng (graph_png.h).
#include "platform/graph_png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/dosfs.h"
#include "platform/graph.h"

namespace gfx::png {

namespace {

// The number of a name of the form graph-<digits>.png, or 0.
long NumberOf(std::string_view name) {
  constexpr std::string_view kPrefix = "graph-", kSuffix = ".png";
  if (name.size() <= kPrefix.size() + kSuffix.size()) return 0;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > 9) return 0;
  long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string NextPngPath(const std::string& dir) {
  long highest = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    highest = std::max(highest, NumberOf(it->path().filename().string()));
  }
  char name[32];
  std::snprintf(name, sizeof name, "graph-%03ld.png", highest + 1);
  return (std::filesystem::path(dir) / name).string();
}

namespace {

// Writes a PNG of width x height pixels of bytesPerPixel bytes (1: a palette
// index of kPalette; 4: RGBA, written as RGB), beside path and renamed over it.
bool WriteImage(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                int bytesPerPixel, std::string* reason) {
  // Says why, when asked, and gives false.
  auto fail = [&](std::string_view why) {
    if (reason != nullptr) *reason = std::string(why);
    return false;
  };
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * bytesPerPixel)
    return fail("no picture of that size");
  const bool rgb = bytesPerPixel == 4;
  dos::TextFile file;
  if (const int rc = dos::CreateReplacement(file, path); rc != dos::kOk) return fail(dos::ErrorText(rc));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    dos::DiscardReplacement(file);
    return fail(dos::ErrorText(dos::kNotEnoughMemory));
  }
  std::vector<uint8_t> row(static_cast<size_t>(width) * (rgb ? 3 : 1));
  // Set after the long jump point, so kept in memory.
  volatile bool ok = false;
  // libpng reports its faults by a long jump back here.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!rgb) {
      png_color palette[16];
      for (size_t i = 0; i < 16; ++i) {
        palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
        palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
        palette[i].blue = static_cast<png_byte>(kPalette[i]);
      }
      png_set_PLTE(png, info, palette, 16);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint8_t* src = pixels.data() + static_cast<size_t>(y) * width * bytesPerPixel;
      for (int x = 0; x < width; ++x) {
        if (rgb) {
          for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = src[x * 4 + c];
        } else {
          row[x] = src[x] & 0x0F;
        }
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    dos::DiscardReplacement(file);
    return fail(dos::ErrorText(dos::kDiskWrite));
  }
  // Written out, forced to the disk and renamed over the old file.
  if (const int rc = dos::Close(file); rc != dos::kOk) return fail(dos::ErrorText(rc));
  return true;
}

}  // namespace

bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     std::string* reason) {
  return WriteImage(path, width, height, pixels, 1, reason);
}

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* reason) {
  return WriteImage(path, width, height, rgba, 4, reason);
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& frame, int bk, std::string* reason) {
  if (frame.size() != static_cast<size_t>(kWidth) * kHeight) {
    if (reason != nullptr) *reason = "no frame";
    return false;
  }
  // Value 0 shows the background colour.
  const auto background = static_cast<uint8_t>(bk & 0x0F);
  std::vector<uint8_t> shown(frame.size());
  for (size_t i = 0; i < frame.size(); ++i) shown[i] = frame[i] == 0 ? background : frame[i];
  return WritePalettePng(path, kWidth, kHeight, shown, reason);
}

}  // namespace gfx::png
