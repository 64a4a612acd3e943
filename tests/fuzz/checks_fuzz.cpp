// ESTIMO's data checks on any data-file headers: the file scan with its
// header reading for a mode type, then the dimension rules. The input is a
// mode byte and up to eight header texts separated by 0xFF bytes, one data
// file per slot; the overwrite questions are answered from a short key script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/checks.h"
#include "common/modes.h"
#include "frontend/state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view in = fuzzsupport::View(data, size);
  const int mode = static_cast<unsigned char>(in[0]) % 10;
  in.remove_prefix(1);
  frontend::fe = frontend::FrontEnd{};
  for (int slot = 1; slot <= common::kSlotCount; ++slot) {
    const auto [header, rest] = fuzzsupport::Split(in);
    std::string name = "S" + std::to_string(slot) + ".DAT";
    fuzzsupport::Put(name, std::string(header) + "\r\n1 2 3\r\n");
    frontend::fe.slotNames[slot] = name;
    in = rest;
  }
  namespace hl = con::headless;
  fuzzsupport::Run(
      [&] {
        if (frontend::CheckFiles(frontend::fe.slotNames, mode)) (void)frontend::CheckDimensions(mode);
      },
      hl::Text("ynynynynyn"));
  // The header reader alone, on the first header, for every slot.
  const std::string_view first = fuzzsupport::Split(fuzzsupport::View(data, size).substr(1)).first;
  fuzzsupport::Run([&] {
    for (int slot = 1; slot <= common::kSlotCount; ++slot) {
      frontend::CheckFaults faults;
      frontend::ReadDataHeader(slot, std::string(first.substr(0, 200)), mode, faults);
    }
    (void)frontend::CheckDimensions(mode);
  });
  return 0;
}
