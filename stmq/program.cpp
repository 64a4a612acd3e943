#include "stmq/program.h"

#include "common/procinput.h"
#include "common/readwarnings.h"
#include "common/results.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "stmq/input.h"
#include "stmq/menu.h"
#include "stmq/state.h"

namespace stmq {

namespace {

constexpr int kDataFiles = 2;  // F, then G

void StartConsole() {
  if (con::headless::Active() || con::TerminalActive()) return;
  if (!con::StartTerminal()) con::EndProgram(1);
}

}  // namespace

void RunPhiqgen() {
  ResetPhiqgen();
  PhiqgenState& s = Phiqgen();
  common::ReadRunParameters(s.run, kDataFiles);
  s.n = s.run.n;
  s.r = s.run.second;
  common::OpenDataFiles(s.run.names, s.cursors);

  StartConsole();
  common::DrawProcessorFrame("STM/Q COMPUTATION", 32, kWindows, kTitleWindow, kWorkWindow);
  AskTimeIncrement();
  ReadModelMatrices();
  common::ShowReadWarnings(s.cursors);
  RunMenu();
  con::EndProgram(0);
}

}  // namespace stmq
