// ESTIMO, the front end of the suite.
#include "frontend/front_end.h"
#include "platform/console.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  if (!con::StartTerminal()) return 1;
  frontend::RunFrontEnd();
  con::EndProgram(0);
}
