// COVRUN: the covariance analysis and Monte Carlo processor of the suite,
// started by ESTIMO with the parameter file name.
#include "covrun/program.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  return covrun::RunCovrun();
}
