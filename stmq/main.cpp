// PHIQGEN: the STM/Q processor. Its only argument is the parameter file name.
#include "platform/process.h"
#include "stmq/program.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  stmq::RunPhiqgen();
}
