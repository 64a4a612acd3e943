/*
 * Drives one run through the shared record pq, which is cleared and filled before the prompts and
 * the menu use it.
 */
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
  // Without a terminal the run ends here with code 1, before the frame or any prompt.
  if (!con::StartTerminal()) con::EndProgram(1);
}

}  // namespace

void RunPhiqgen() {
  // Must come first, since it empties the run parameters and cursors filled below.
  ResetPhiqgen();
  common::ReadRunParameters(pq.run, kDataFiles);
  pq.n = pq.run.n;
  pq.r = pq.run.second;
  common::OpenRunDataFiles(pq.run, pq.cursors);

  StartConsole();
  common::DrawProcessorFrame("STM/Q COMPUTATION", 32, kWindows, kTitleWindow, kWorkWindow);
  AskTimeIncrement();
  ReadModelMatrices();
  common::RefuseLongLines(pq.cursors);
  common::ShowReadWarnings(pq.cursors);
  RunMenu();
  con::EndProgram(0);
}

}  // namespace stmq
