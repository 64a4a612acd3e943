// A pseudo-terminal test's stand-in for the terminal's answers to the
// queries the terminal backend sends at start (kitty's keyboard protocol
// flags "ESC [ ? u", the device attributes "ESC [ c"): what an xterm-like
// terminal, a terminal speaking kitty's protocol, or one that answers
// nothing would send back.
#pragma once

#include <string>

namespace testsupport {

enum class Answers { kNone, kXterm, kKitty };

// The queries as the backend sends them.
inline constexpr char kQueries[] = "\x1b[?u\x1b[c";

// For each set of queries in out after position from, the answer bytes;
// from moves past them.
inline std::string AnswersFor(const std::string& out, size_t& from, Answers kind) {
  std::string reply;
  for (size_t at = out.find(kQueries, from); at != std::string::npos;
       at = out.find(kQueries, from)) {
    from = at + sizeof kQueries - 1;
    if (kind == Answers::kKitty) reply += "\x1b[?0u";
    if (kind != Answers::kNone) reply += "\x1b[?62;22c";
  }
  return reply;
}

}  // namespace testsupport
