// PHIQGEN: the STM/Q processor that ESTIMO starts with a parameter file, or a
// script in its batch form (phiqgen --help).
#include <string>
#include <vector>

#include "platform/process.h"
#include "stmq/batch.h"
#include "stmq/program.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (stmq::IsBatchCommand(args)) return stmq::RunBatch(argc > 0 ? argv[0] : "phiqgen", args);
  stmq::RunPhiqgen();
}
