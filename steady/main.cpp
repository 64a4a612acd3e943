// STEADYX: the steady-state processor that ESTIMO starts with a parameter file.
#include "platform/process.h"
#include "steady/program.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  return steady::RunSteadyX();
}
