/*
 * Fills the shared record pq from the keyboard and the data files; pq.n and pq.r are only read
 * here, so they must be set before the matrices are read.
 */
#include "stmq/input.h"

#include "common/numentry.h"
#include "common/procinput.h"
#include "common/screen.h"
#include "platform/console.h"
#include "stmq/state.h"

namespace stmq {

void AskTimeIncrement() {
  con::ClrScr();
  con::WriteLn();
  con::TextColor(common::kWhite);
  con::Write("TIME INCREMENT (in seconds) ? ");
  common::EnterNumber(20, true, pq.dt);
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
