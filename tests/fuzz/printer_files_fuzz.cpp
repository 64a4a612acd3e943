// The printer files and the page on any bytes: a DEFFONT.GLF and a
// PRINTER.CFG as the print job reads them, then page calls drawn from the
// rest of the input (moves, lines, rectangles, viewports, colours, line
// patterns, text styles, user character sizes, texts) on a small page of the configured
// family, and the job encoded for it. Parts are separated by 0xFF bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "graphing/printer_config.h"
#include "platform/printkit.h"

namespace {

// A coordinate of -1024 to 1023: beyond the small page on every side, but
// not so far that long lines and huge letters slow every input down.
int Int16(std::string_view s, size_t k) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(s[k]) |
                                                    (static_cast<unsigned char>(s[k + 1]) << 8))) /
         32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in = fuzzsupport::View(data, size);
  const auto [font, rest1] = fuzzsupport::Split(in);
  const auto [config, ops] = fuzzsupport::Split(rest1);
  fuzzsupport::Put("DEFFONT.GLF", font);
  fuzzsupport::Put("PRINTER.CFG", config);
  const graphing::PrinterConfigReading reading = graphing::ReadPrinterConfig(fuzzsupport::Folder());
  const graphing::PrinterSettings& s = reading.settings;
  // A small page keeps each input quick: a tenth of the configured size.
  prn::PageOpen(s.printerType, s.printMode, s.orientation, false, s.pageWidth / 10,
                s.pageHeight / 10, fuzzsupport::Folder());
  if (prn::PageResult() != prn::kPageOk) return 0;
  for (size_t k = 0; k + 9 <= ops.size(); k += 9) {
    const int a = Int16(ops, k + 1), b = Int16(ops, k + 3), c = Int16(ops, k + 5), d = Int16(ops, k + 7);
    switch (static_cast<unsigned char>(ops[k]) % 11) {
      case 0: prn::PageMoveTo(a, b); break;
      case 1: prn::PageLineTo(a, b); break;
      case 2: prn::PageRectangle(a, b, c, d); break;
      case 3: prn::PageSetViewPort(a, b, c, d, (a & 1) != 0); break;
      case 4: prn::PageSetColor(a & 15); break;
      case 5: prn::PageSetTextJustify(a % 4, b % 4); break;
      case 6: prn::PageSetTextStyle(a & 3, b % 3, c % 200); break;
      case 7: prn::PageSetUserCharSize(a % 20, b % 20, c % 20, d % 20); break;
      case 8: prn::PageOutTextXY(a, b, ops.substr(k + 5, 4)); break;
      case 9: prn::PageSetLinePattern(static_cast<uint16_t>(a * 37 + b)); break;
      default: prn::PageOutText(ops.substr(k + 1, 8)); (void)prn::PageTextWidth(ops.substr(k + 1, 8)); break;
    }
  }
  const std::string job = prn::EncodeJob((size & 1) != 0);
  if (job.empty()) std::abort();  // every open page encodes
  prn::PageClose();
  return 0;
}
