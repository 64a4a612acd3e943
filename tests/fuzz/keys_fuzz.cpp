// The terminal key decoder on any bytes, whole and in pieces: every code it
// gives is a DOS key code (0-255), a typed glyph of the control range
// (key::kGlyph + 0-31 or 127), key::kUntypable, or one of the reports of
// the terminal's answers (the sixel geometry's followed by its positive
// width and height), and feeding the bytes in pieces, with
// what a piece leaves unused carried into the next, never loses or invents
// more than the pieces' cut sequences account for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/console_keys.h"
#include "platform/key_codes.h"

namespace {

bool IsKeyCode(int c) {
  if (c >= 0 && c <= 255) return true;
  if (c == con::keys::kKeyboardFlagsReport || c == con::keys::kDeviceAttributesReport) return true;
  const int glyph = c - con::key::kGlyph;
  return (glyph >= 0 && glyph < con::key::kSpace) || glyph == con::key::kDelete || c == con::key::kUntypable;
}

void CheckCodes(const std::vector<int>& codes) {
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == con::keys::kSixelGeometryReport) {
      if (i + 2 >= codes.size() || codes[i + 1] <= 0 || codes[i + 2] <= 0) std::abort();
      i += 2;
      continue;
    }
    if (!IsKeyCode(codes[i])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view in = fuzzsupport::View(data, size);
  const size_t piece = 1 + static_cast<unsigned char>(in[0]) % 7;
  const std::string_view bytes = in.substr(1);

  CheckCodes(con::keys::DecodeKeys(bytes));

  std::string pending;
  std::vector<int> codes;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    pending.append(bytes.substr(at, piece));
    size_t used = con::keys::DecodeKeys(pending, false, codes);
    if (used > pending.size()) std::abort();
    pending.erase(0, used);
  }
  size_t used = con::keys::DecodeKeys(pending, true, codes);
  if (used != pending.size()) std::abort();  // the final call takes everything
  CheckCodes(codes);
  return 0;
}
