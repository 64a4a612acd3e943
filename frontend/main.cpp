// ESTIMO, the front end of the suite; estimo --check runs its data checks
// without the screens (estimo --help).
#include <string>
#include <vector>

#include "frontend/batch.h"
#include "frontend/front_end.h"
#include "platform/console.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (frontend::IsBatchCommand(args)) return frontend::RunBatch(args);
  if (!con::StartTerminal()) return 1;
  frontend::RunFrontEnd();
  con::EndProgram(0);
}
