/*
 * Gives a thread count from 1 to most: ESTIMO_THREADS capped at most, else the hardware's count
 * capped likewise.
 */
#include "common/threads.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

namespace common {

int ThreadCount(int most) {
  most = std::max(most, 1);
  if (const char* text = std::getenv("ESTIMO_THREADS"); text != nullptr) {
    int count = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, count);
    // All of the text must be digits: "8x" stops before end and, like "0", falls through to the
    // hardware count.
    if (error == std::errc() && at == end && count >= 1) return std::min(count, most);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(std::min<unsigned>(hardware, static_cast<unsigned>(most)));
}

}  // namespace common
