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

bool WritePng(const std::string& path, const std::vector<uint8_t>& frame, int bk, std::string& reason) {
  if (frame.size() != static_cast<size_t>(kWidth) * kHeight) {
    reason = "no frame";
    return false;
  }
  dos::TextFile out;
  if (const int rc = dos::CreateReplacement(out, path); rc != dos::kOk) {
    reason = std::string(dos::ErrorText(rc));
    return false;
  }
  FILE* file = out.f;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    dos::DiscardReplacement(out);
    reason = std::string(dos::ErrorText(dos::kNotEnoughMemory));
    return false;
  }
  std::vector<uint8_t> row(kWidth);
  // Set after the long jump point, so kept in memory.
  volatile bool ok = false;
  // libpng reports its faults by a long jump back here.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (size_t i = 0; i < 16; ++i) {
      palette[i].red = static_cast<png_byte>(kPalette[i] >> 16);
      palette[i].green = static_cast<png_byte>(kPalette[i] >> 8);
      palette[i].blue = static_cast<png_byte>(kPalette[i]);
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    const auto background = static_cast<uint8_t>(bk & 0x0F);
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* src = frame.data() + static_cast<size_t>(y) * kWidth;
      for (int x = 0; x < kWidth; ++x) row[x] = src[x] == 0 ? background : (src[x] & 0x0F);
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    dos::DiscardReplacement(out);
    reason = std::string(dos::ErrorText(dos::kDiskWrite));
    return false;
  }
  // Written out, forced to the disk and renamed over the old file.
  if (const int rc = dos::Close(out); rc != dos::kOk) {
    reason = std::string(dos::ErrorText(rc));
    return false;
  }
  return true;
}

}  // namespace gfx::png
