// STEADYX: the steady-state processor that ESTIMO starts with a parameter
// file, or a script in its batch form (steadyx --help).
#include <string>
#include <vector>

#include "platform/process.h"
#include "steady/batch.h"
#include "steady/program.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (steady::IsBatchCommand(args)) return steady::RunBatch(argc > 0 ? argv[0] : "steadyx", args);
  return steady::RunSteadyX();
}
