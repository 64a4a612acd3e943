// The page as a one-page PDF: the page image at its own density as one
// black-and-white image, compressed with zlib (FlateDecode), on a page of the
// graph's size in inches.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/printkit.h"

namespace prn {

namespace {

std::string Deflate(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, data.data(),
                static_cast<uLong>(data.size()), 6) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

std::string Points(double inches) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", inches * 72.0);
  return buf;
}

}  // namespace

std::string EncodePdf(const PageImage& img) {
  const std::string data = Deflate(img.bits);
  const std::string w = Points(static_cast<double>(img.width) / img.dpiX);
  const std::string h = Points(static_cast<double>(img.height) / img.dpiY);
  const std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";

  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
         "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>");
  object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
         "endstream");
  // A set bit is a black dot: the decode array turns 1 into black.
  object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(img.width) +
         " /Height " + std::to_string(img.height) +
         " /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode"
         " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
    out += buf;
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace prn
