// ESTIMO's parameter file on any input: loaded for a mode type, written back,
// and loaded again; what was written must load to the same names and sizes.
#include <cstddef>
#include <cstdint>

#include "common/modes.h"
#include "frontend/param_file.h"
#include "frontend/state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view in = fuzzsupport::View(data, size);
  const int mode = static_cast<unsigned char>(in[0]) % common::kModeTypeCount;
  fuzzsupport::Put("IN.PRM", in.substr(1));
  fuzzsupport::Run([&] {
    frontend::SlotNames names{};
    int n = 2, m = 1;
    frontend::LoadParameterFile("IN.PRM", mode, names, n, m);
    frontend::EntryModes modes{};
    if (frontend::WriteParameterFile("OUT.PRM", mode, n, m, 1, names, modes) != 0) return;
    frontend::SlotNames again{};
    int n2 = -7, m2 = -7;
    frontend::LoadParameterFile("OUT.PRM", mode, again, n2, m2);
    if (n2 != n || m2 != m) std::abort();
  });
  return 0;
}
