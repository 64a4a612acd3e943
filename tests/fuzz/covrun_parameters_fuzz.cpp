// The whole COVRUN program on parameter files with empty, blank, missing,
// cut and clashing lines in every mode type: the first bytes choose the mode
// type, n and m, whether line 2 is there, and for each parameter line one of
// a name of a data file that fits its slot, the prefix alone, blanks, an
// empty line, the end of the file, a name too long for its line, a name of
// another line (an output on an input), a file that does not exist, and the
// entry-mode letter. The program runs with a few keys (the steps, the seed,
// keys for its messages, QUIT). It must end without a fault of memory; when
// it ends over its parameter file (exit codes 2, 3 and 106) no file may have
// been written, and no temporary file may outlive a run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "common/modes.h"
#include "covrun/program.h"
#include "covrun/state.h"
#include "covrun_fuzz_support.h"
#include "fuzz_support.h"
#include "platform/key_codes.h"
#include "platform/process.h"

namespace {

std::set<std::string> Files() {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(fuzzsupport::Folder()))
    out.insert(e.path().filename().string());
  return out;
}

// A symmetric slot gets the identity's lower triangle, the others 0.5 throughout.
std::string Values(int slot, int rows, int cols) {
  std::string text;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < ((slot == 2 || slot == 4 || slot == 8) ? i + 1 : cols); ++j)
      text += (slot == 2 || slot == 4 || slot == 8) ? (i == j ? "1 " : "0 ") : "0.5 ";
    text += "\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  const auto byte = [&](size_t i) { return data[i]; };
  for (const auto& e : std::filesystem::directory_iterator(fuzzsupport::Folder())) std::filesystem::remove_all(e.path());
  const int mode = byte(0) % 8;
  const int n = 1 + byte(1) % 3, m = 1 + byte(2) % 3;
  std::string prm = std::to_string(n) + " " + std::string(common::ModeTypeName(mode)) + "\r\n";
  if (byte(3) % 8 != 0) prm += std::to_string(m) + " " + std::to_string(1 + byte(3) % 3) + "\r\n";
  const char letters[] = {'F', 'E', 'C', ' '};
  const int count = common::ParameterCount(mode);
  for (int p = 1; p <= count; ++p) {
    const int slot = common::PositionSlot(p);
    const unsigned char choice = byte(3 + static_cast<size_t>(p));
    const std::string letter(1, letters[(choice >> 4) % 4]);
    const std::string name = "S" + std::to_string(slot) + ".DAT";
    // Each slot's data file, with the size of its slot.
    int rows = 0, cols = 0;
    const std::string sz = fuzzsupport::CovrunSlotSize(mode, slot, n, m);
    std::sscanf(sz.c_str(), "[%d:%d]", &rows, &cols);
    fuzzsupport::Put(name, sz + " " + letter + "\r\n" + Values(slot, rows, cols));
    bool ended = false;
    switch (choice % 8) {
      case 0: prm += letter + " " + name; break;
      case 1: prm += letter + " "; break;
      case 2: prm += "    "; break;
      case 3: prm += ""; break;
      case 4: ended = true; break;
      case 5: prm += letter + " " + std::string(70 + choice % 20, 'L') + ".DAT"; break;
      case 6: prm += letter + " S" + std::to_string(1 + (choice >> 3) % 8) + ".DAT"; break;
      default: prm += letter + " NONE" + std::to_string(p) + ".DAT"; break;
    }
    if (ended) break;
    prm += "\r\n";
  }
  fuzzsupport::Put("RUN.PRM", prm);
  const std::set<std::string> before = Files();
  static char prog[] = "covrun", arg[] = "RUN.PRM";
  static char* argv[] = {prog, arg, nullptr};
  proc::Init(2, argv);
  namespace hl = con::headless;
  int code = -1;
  fuzzsupport::Run(
      [&] {
        try {
          covrun::RunCovrun();
        } catch (const con::ProgramEnd& end) {
          code = end.code;
          throw;
        }
      },
      hl::Text(std::to_string(1 + byte(11) % 5)) + hl::Keys({con::key::kEnter, con::key::kEnter}) + hl::Text("    q"));
  if ((code == 2 || code == 3 || code == 106) && Files() != before) std::abort();
  covrun::cv = covrun::Covrun{};  // drops what a run left open
  for (const std::string& f : Files())
    if (!f.empty() && f[0] == '.') std::abort();  // a temporary file outlived its run
  return 0;
}
