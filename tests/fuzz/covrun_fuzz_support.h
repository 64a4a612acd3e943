// What COVRUN's fuzz targets share: the size of a slot's data file in a run
// of a mode type, as the header line gives it.
#pragma once

#include <string>

#include "common/modes.h"

namespace fuzzsupport {

// "[rows:columns]" of a slot (1..8) for n states and m measurements: Phi, Q
// and P0 n x n, H m x n, R m x m, slot 5 the gains n x m (SUBOPTIMAL) or the
// measurements m x 1, slots 6 and 7 n x 1.
inline std::string CovrunSlotSize(int mode, int slot, int n, int m) {
  const auto size = [](int r, int c) { return "[" + std::to_string(r) + ":" + std::to_string(c) + "]"; };
  switch (slot) {
    case 1: case 2: case 8: return size(n, n);
    case 3: return size(m, n);
    case 4: return size(m, m);
    case 5: return mode == common::kSuboptimal ? size(n, m) : size(m, 1);
    default: return size(n, 1);
  }
}

}  // namespace fuzzsupport
