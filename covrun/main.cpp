// COVRUN: the covariance analysis and Monte Carlo processor of the suite,
// started by ESTIMO with the parameter file name, or by hand in its batch
// forms (covrun --help).
#include <string>
#include <vector>

#include "covrun/batch.h"
#include "covrun/program.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (covrun::IsBatchCommand(args)) return covrun::RunBatch(argc > 0 ? argv[0] : "covrun", args);
  return covrun::RunCovrun();
}
