// The processors' reading of a run on any input: the parameter file (its
// dimensions and names), then the data file's values in both reading forms
// and both reading orders. The input is the parameter file's text, a 0xFF
// byte, then the data file's text; the parameter file names DATA.DAT when it
// names no file of its own.
#include <cstddef>
#include <cstdint>

#include "common/procinput.h"
#include "fuzz_support.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [params, values] = fuzzsupport::Split(fuzzsupport::View(data, size));
  fuzzsupport::Put("RUN.PRM", params);
  fuzzsupport::Put("DATA.DAT", values);
  static char prog[] = "fuzz", arg[] = "RUN.PRM";
  static char* argv[] = {prog, arg, nullptr};
  proc::Init(2, argv);
  const bool phiqgen = !params.empty() && (static_cast<unsigned char>(params[0]) & 1);
  const auto form = phiqgen ? common::ReaderForm::kPhiqgen : common::ReaderForm::kSteady;
  fuzzsupport::Run([&] {
    common::RunParameters run;
    common::ReadRunParameters(run, 2);
    std::vector<std::string> names = {"DATA.DAT", "DATA.DAT"};
    std::vector<common::DataCursor> cursors;
    common::OpenDataFiles(names, cursors);
    common::Matrix20 m;
    common::ReadFullMatrix(cursors[0], form, run.n, run.second, m);
    common::ReadSymmetricMatrix(cursors[1], form, run.n, m);
    for (int k = 0; k < 50; ++k) (void)common::NextDataValue(cursors[0], form);
  });
  return 0;
}
