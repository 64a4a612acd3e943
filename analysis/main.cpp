// ANALYX, the analysis utility of the suite. Its only argument, "EXEC" (as
// ESTIMO passes it), skips the title screen; analyx --batch runs a function
// without the screens (analyx --help).
#include <string>
#include <vector>

#include "analysis/batch.h"
#include "analysis/program.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (analysis::IsBatchCommand(args)) return analysis::RunBatch(args);
  analysis::RunAnalyx();
}
