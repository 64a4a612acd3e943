// PHIQGEN's program-wide record, the one instance and its reset.
#include "stmq/state.h"

namespace stmq {

PhiqgenState pq;

void ResetPhiqgen() {
  pq.run = common::RunParameters{};
  pq.cursors.clear();  // closes the data files of an earlier run
  pq.n = 0;
  pq.r = 0;
  pq.dt = 0.0;
  pq.F = Matrix{};
  pq.G = Matrix{};
  pq.phi = Matrix{};
  pq.q = Matrix{};
  pq.stmShown = pq.qShown = false;
  pq.phiFinite = pq.qFinite = false;
  pq.phiComputed = pq.qComputed = false;
  pq.quit = false;
}

}  // namespace stmq
