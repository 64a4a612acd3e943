#include "stmq/input.h"

#include "common/numentry.h"
#include "common/procinput.h"
#include "common/screen.h"
#include "platform/console.h"
#include "stmq/state.h"

namespace stmq {

namespace {

constexpr const char* kTimeIncrementPrompt = "TIME INCREMENT (in seconds) ? ";
constexpr const char* kTimeIncrementReason = "The time increment must be above 0 seconds";

}  // namespace

void AskTimeIncrement() {
  con::ClrScr();
  con::WriteLn();
  con::TextColor(common::kWhite);
  con::Write(kTimeIncrementPrompt);
  const int answerColumn = con::WhereX();
  bool reasonShown = false;
  for (;;) {
    common::EnterNumber(20, true, pq.dt);
    if (pq.dt > 0.0) break;
    reasonShown = true;
    // Phi and Q are defined for a step forward in time only: e^(F dt) of a
    // negative dt runs the model backwards and gives negative variances.
    con::GotoXY(1, 3);
    con::TextColor(common::kLightRed);
    con::Write(kTimeIncrementReason);
    con::TextColor(common::kWhite);
    con::GotoXY(answerColumn, 2);
    con::ClrEol();
  }
  if (reasonShown) {
    const int x = con::WhereX(), y = con::WhereY();
    con::GotoXY(1, 3);
    con::ClrEol();
    con::GotoXY(x, y);
  }
  con::WriteLn();
}

void ReadModelMatrices() {
  con::ClrScr();
  common::ReadFullMatrix(pq.cursors[0], common::ReaderForm::kPhiqgen, pq.n, pq.n, pq.F);
  con::ClrScr();
  // G has its own cursor, so its read does not continue from F's.
  common::ReadFullMatrix(pq.cursors[1], common::ReaderForm::kPhiqgen, pq.n, pq.r, pq.G);
}

}  // namespace stmq
