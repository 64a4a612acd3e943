// Writing the frame as PNG with libpng (graph_png.h).
#include "platform/graph_png.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
  // The "<=" asks for at least one character between prefix and suffix, so "graph-.png" gives 0.
  if (name.size() <= kPrefix.size() + kSuffix.size()) return 0;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // Nine digits at most keep n below 1,000,000,000, which fits even a 32-bit long; a longer number
  // counts as no number.
  if (digits.size() > 9) return 0;
  long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    // Leading zeros do not matter: "007" runs 0, 0, 7 and gives 7.
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// Scans dir once and keeps the highest number; gaps are not filled, so 001 and 007 lead to 008. A
// folder that cannot be opened sets ec, the loop ends at once and the result is number 1, so an
// error shows only when the file is written. The name is not reserved.
std::string NextPngPath(const std::string& dir) {
  long highest = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    highest = std::max(highest, NumberOf(it->path().filename().string()));
  }
  char name[32];
  // The width 3 is a minimum: 7 gives "007", while 1000 keeps its four digits.
  std::snprintf(name, sizeof name, "graph-%03ld.png", highest + 1);
  return (std::filesystem::path(dir) / name).string();
}

namespace {

// A picture to encode: width x height pixels of bytesPerPixel bytes each
// (1: a palette index of kPalette; 4: RGBA, written as RGB).
struct Image {
  int width = 0, height = 0;
  const std::vector<uint8_t>* pixels = nullptr;
  int bytesPerPixel = 1;
  bool Fits() const {
    return width > 0 && height > 0 &&
           pixels->size() == static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
  }
};

// Encodes the picture into an open file; false when libpng failed (its
// faults come back by a long jump, a failed write among them).
bool EncodeInto(std::FILE* f, const Image& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const bool rgb = image.bytesPerPixel == 4;
  const int width = image.width;
  std::vector<uint8_t> row(static_cast<size_t>(width) * (rgb ? 3 : 1));
  // Set after the long jump point, so kept in memory.
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(image.height), 8,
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
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* src = image.pixels->data() + static_cast<size_t>(y) * width * image.bytesPerPixel;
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
  return ok;
}

bool Fail(std::string* reason, std::string_view why) {
  if (reason != nullptr) *reason = std::string(why);
  return false;
}

// The frame as the picture shows it: value 0 in the background colour.
std::vector<uint8_t> Shown(const std::vector<uint8_t>& frame, int bk) {
  const auto background = static_cast<uint8_t>(bk & 0x0F);
  std::vector<uint8_t> shown(frame.size());
  for (size_t i = 0; i < frame.size(); ++i) shown[i] = frame[i] == 0 ? background : frame[i];
  return shown;
}

// How many numbers a new picture tries when other writers keep taking the
// next one first.
constexpr int kClaimTries = 1000;

// Writes the picture beside path and renames it over path once whole.
bool WriteImage(const std::string& path, const Image& image, std::string* reason) {
  if (!image.Fits()) return Fail(reason, "no picture of that size");
  dos::TextFile file;
  if (const int rc = dos::CreateReplacement(file, path); rc != dos::kOk) return Fail(reason, dos::ErrorText(rc));
  if (!EncodeInto(file.f, image)) {
    dos::DiscardReplacement(file);
    return Fail(reason, dos::ErrorText(dos::kDiskWrite));
  }
  // Written out, forced to the disk and renamed over the old file.
  if (const int rc = dos::Close(file); rc != dos::kOk) return Fail(reason, dos::ErrorText(rc));
  return true;
}

// Writes the picture as a new graph-NNN.png of dir (WriteNewPng).
bool WriteNewImage(const std::string& dir, const Image& image, std::string& path, std::string* reason) {
  path.clear();
  if (!image.Fits()) return Fail(reason, "no picture of that size");
  // The whole picture first, in a temporary file of the folder (removed on
  // every way out, as every replacement's).
  dos::TextFile file;
  const std::string beside = (std::filesystem::path(dir) / "graph-new.png").string();
  if (const int rc = dos::CreateReplacement(file, beside); rc != dos::kOk) return Fail(reason, dos::ErrorText(rc));
  if (!EncodeInto(file.f, image) || std::fflush(file.f) != 0 || ::fsync(::fileno(file.f)) != 0) {
    dos::DiscardReplacement(file);
    return Fail(reason, dos::ErrorText(dos::kDiskWrite));
  }
  // Then its number: link(2) gives the picture a name only when no file has
  // it, so a number another writer took since the folder was looked at is
  // passed over for the next.
  int err = EEXIST;
  for (int i = 0; i < kClaimTries && err == EEXIST; ++i) {
    path = NextPngPath(dir);
    err = ::link(file.tempPath.c_str(), path.c_str()) == 0 ? 0 : errno;
  }
  const std::string host = file.tempPath;
  dos::DiscardReplacement(file);  // the temporary name goes; the picture keeps its own
  if (err != 0) {
    path.clear();
    return Fail(reason, dos::ErrorText(dos::ErrorFromErrno(err, host, true)));
  }
  return true;
}

}  // namespace

bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     std::string* reason) {
  return WriteImage(path, Image{width, height, &pixels, 1}, reason);
}

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* reason) {
  return WriteImage(path, Image{width, height, &rgba, 4}, reason);
}

bool WriteNewPng(const std::string& dir, const std::vector<uint8_t>& frame, int bk, std::string& path,
                 std::string* reason) {
  path.clear();
  if (frame.size() != static_cast<size_t>(kWidth) * kHeight) return Fail(reason, "no frame");
  const std::vector<uint8_t> shown = Shown(frame, bk);
  return WriteNewImage(dir, Image{kWidth, kHeight, &shown, 1}, path, reason);
}

bool WriteNewRgbaPng(const std::string& dir, int width, int height, const std::vector<uint8_t>& rgba,
                     std::string& path, std::string* reason) {
  return WriteNewImage(dir, Image{width, height, &rgba, 4}, path, reason);
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& frame, int bk, std::string* reason) {
  if (frame.size() != static_cast<size_t>(kWidth) * kHeight) return Fail(reason, "no frame");
  return WritePalettePng(path, kWidth, kHeight, Shown(frame, bk), reason);
}

}  // namespace gfx::png
