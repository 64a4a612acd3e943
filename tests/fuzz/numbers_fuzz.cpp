// The number texts on any input: the decimal conversion of the numeric entry
// rules in both precisions, the whole-number conversion, and the file and
// table formats of whatever value came out (they must keep their widths).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/numtext.h"
#include "platform/real48.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in = fuzzsupport::View(data, size);
  long double ld = 0;
  double d = 0;
  const bool okLong = num::DecimalToReal(in, ld);
  const bool okDouble = num::DecimalToReal(in, d);
  // Every text a double takes, the wider type takes too, to the same value
  // (within the one unit that rounding twice may cost).
  if (okDouble && (!okLong || std::fabs(static_cast<double>(ld) - d) > std::fabs(d) * 2.3e-16)) std::abort();
  long whole = 0;
  (void)num::TextToWhole(in, whole);
  (void)num::TextToWhole(in, whole, false);
  if (okLong && std::isfinite(ld)) {
    if (num::FileNumber(ld).size() != 28) std::abort();
    (void)num::Scientific(ld, 17, 10);
    (void)num::Fixed(ld, 10, 6);
    (void)num::Real48(ld);
  }
  return 0;
}
