#include "stmq/state.h"

namespace stmq {

PhiqgenState& Phiqgen() {
  static PhiqgenState state;
  return state;
}

void ResetPhiqgen() {
  PhiqgenState& s = Phiqgen();
  s.run = common::RunParameters{};
  s.cursors.clear();  // closes the data files of an earlier run
  s.n = 0;
  s.r = 0;
  s.dt = 0.0;
  s.F = Matrix{};
  s.G = Matrix{};
  s.phi = Matrix{};
  s.q = Matrix{};
  s.stmShown = s.qShown = false;
  s.phiFinite = s.qFinite = false;
  s.quit = false;
}

}  // namespace stmq
