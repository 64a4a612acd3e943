// The text-file layer on any bytes: lines of every length limit, numbers read
// from the stream, and the end-of-file test with Ctrl-Z, until the end.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/dosfs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view in = fuzzsupport::View(data, size);
  const size_t limit = static_cast<unsigned char>(in[0]) % 90;  // 0..89, around the 80 of the programs
  fuzzsupport::Put("TEXT.DAT", in.substr(1));
  fuzzsupport::Run([&] {
    dos::TextFile t;
    if (dos::OpenRead(t, "TEXT.DAT") != 0) return;
    for (int step = 0; step < 100000 && !dos::Eof(t); ++step) {
      switch (step % 3) {
        case 0: {
          std::string line = dos::ReadLine(t, limit);
          if (line.size() > limit) std::abort();
          break;
        }
        case 1: {
          long v = 0;
          (void)dos::ReadInteger(t, v);
          break;
        }
        default:
          dos::SkipLine(t);
      }
    }
    dos::Close(t);
  });
  return 0;
}
