#include "stmq/input.h"

#include "common/numentry.h"
#include "common/procinput.h"
#include "common/screen.h"
#include "platform/console.h"
#include "stmq/state.h"

namespace stmq {

void AskTimeIncrement() {
  PhiqgenState& s = Phiqgen();
  con::ClrScr();
  con::WriteLn();
  con::TextColor(common::kWhite);
  con::Write("TIME INCREMENT (in seconds) ? ");
  common::EnterNumber(20, true, s.dt);
  con::WriteLn();
}

void ReadModelMatrices() {
  PhiqgenState& s = Phiqgen();
  con::ClrScr();
  common::ReadFullMatrix(s.cursors[0], common::ReaderForm::kPhiqgen, s.n, s.n, s.F);
  con::ClrScr();
  common::ReadFullMatrix(s.cursors[1], common::ReaderForm::kPhiqgen, s.n, s.r, s.G);
}

}  // namespace stmq
