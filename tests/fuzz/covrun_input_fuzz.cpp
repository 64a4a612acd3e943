// COVRUN's reading of a run on any data files: a parameter file built from
// the first bytes (mode type, n, m, r and an entry-mode letter per line) names
// one data file per slot, whose texts follow, separated by 0xFF bytes; each
// file's header gives its slot's size, but one chosen slot may give another.
// The parameter file, the headers and the sources must read without a fault
// of memory, every matrix read has the shape of its slot, no source holds
// more matrices than the run's steps need, every event its step, and the
// matrix of any step can be asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/modes.h"
#include "covrun/input.h"
#include "covrun/state.h"
#include "covrun_fuzz_support.h"
#include "fuzz_support.h"
#include "platform/key_codes.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  std::string_view in = fuzzsupport::View(data, size);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
  const int mode = byte(0) % 8;
  const int n = 1 + byte(1) % 4, m = 1 + byte(2) % 3, r = byte(3) % 6;
  const int wrongSlot = 1 + byte(11) % 12;  // above 8: every header right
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
    const int slot = common::PositionSlot(p);
    const std::string header = slot == wrongSlot ? fuzzsupport::CovrunSlotSize(mode, slot, n + 1, m) : fuzzsupport::CovrunSlotSize(mode, slot, n, m);
    fuzzsupport::Put("S" + std::to_string(p) + ".DAT", header + " C\r\n" + std::string(text));
    in = rest;
  }
  static char prog[] = "covrun", arg[] = "RUN.PRM";
  static char* argv[] = {prog, arg, nullptr};
  proc::Init(2, argv);
  namespace hl = con::headless;
  fuzzsupport::Run(
      [&] {
        covrun::cv = covrun::Covrun{};
        covrun::ReadCovrunParameters();
        std::string fault;
        if (!covrun::ReadFixedSources(fault) || !covrun::AskRunLength(fault) || !covrun::ReadStepSources(fault)) return;
        const long steps = covrun::cv.steps;
        for (int slot = 1; slot <= covrun::kSlots; ++slot) {
          const covrun::MatrixSource& s = covrun::cv.sources[static_cast<size_t>(slot)];
          if (!s.named) continue;
          if (s.matrices.empty()) std::abort();
          for (const auto& mat : s.matrices)
            if (mat.rows() != s.rows || mat.cols() != s.cols) std::abort();
          if (s.mode == covrun::kEvents && s.steps.size() != s.matrices.size()) std::abort();
          if (static_cast<long>(s.matrices.size()) > steps + 1) std::abort();
          (void)s.At(0);
          (void)s.At(1000000);
          (void)s.MeasurementAt(3);
        }
      },
      hl::Text("7") + hl::Keys({con::key::kEnter, con::key::kEnter}));
  covrun::cv = covrun::Covrun{};
  return 0;
}
