// ANALYX, the analysis utility of the suite. Its only argument, "EXEC" (as
// ESTIMO passes it), skips the title screen.
#include "analysis/program.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  analysis::RunAnalyx();
}
