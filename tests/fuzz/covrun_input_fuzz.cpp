// COVRUN's reading of a run on any data files: a parameter file built from
// the first bytes (mode type, n, m, r and an entry-mode letter per line) names
// one data file per slot, whose texts follow, separated by 0xFF bytes. The
// parameter file and the sources must read without a fault of memory, every
// matrix read has the shape of its slot, every event its step, and the
// matrix of any step can be asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "covrun/input.h"
#include "covrun/state.h"
#include "common/modes.h"
#include "fuzz_support.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  std::string_view in = fuzzsupport::View(data, size);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
  const int mode = byte(0) % 8;
  const int n = 1 + byte(1) % 4, m = 1 + byte(2) % 3, r = byte(3) % 6;
  const char letters[] = {'F', 'E', 'C', ' '};
  std::string prm = std::to_string(n) + " " + std::string(common::ModeTypeName(mode)) + "\r\n" +
                    std::to_string(m) + " " + std::to_string(r) + "\r\n";
  const int count = common::ParameterCount(mode);
  for (int p = 1; p <= count; ++p)
    prm += std::string(1, letters[byte(3 + static_cast<size_t>(p)) % 4]) + " S" + std::to_string(p) + ".DAT\r\n";
  fuzzsupport::Put("RUN.PRM", prm);
  in.remove_prefix(12);
  for (int p = 1; p <= 8; ++p) {
    const auto [text, rest] = fuzzsupport::Split(in);
    fuzzsupport::Put("S" + std::to_string(p) + ".DAT", "[1:1] C\r\n" + std::string(text));
    in = rest;
  }
  static char prog[] = "covrun", arg[] = "RUN.PRM";
  static char* argv[] = {prog, arg, nullptr};
  proc::Init(2, argv);
  fuzzsupport::Run([&] {
    covrun::ReadCovrunParameters();
    std::string fault;
    if (!covrun::ReadModelSources(fault)) return;
    for (int slot = 1; slot <= covrun::kSlots; ++slot) {
      const covrun::MatrixSource& s = covrun::cv.sources[slot];
      if (!s.named) continue;
      if (s.matrices.empty()) std::abort();
      for (const auto& mat : s.matrices)
        if (mat.rows() != s.rows || mat.cols() != s.cols) std::abort();
      if (s.mode == covrun::kEvents && s.steps.size() != s.matrices.size()) std::abort();
      (void)s.At(0);
      (void)s.At(1000000);
      (void)s.MeasurementAt(3);
    }
  });
  return 0;
}
