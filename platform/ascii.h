// The case of ASCII letters, the one rule by which the suite upper-cases
// names, file names, printer configuration lines and its own program name:
// only the letters a-z and A-Z change; digits, signs, control bytes and every
// byte from 128 up (code page 437's accented letters among them) stay as
// they are, whatever the host's locale says.
//
// Threads: any thread (no state).
#pragma once

#include <string>
#include <string_view>

namespace ascii {

// The letter a-z in upper case; any other byte as it is.
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letter A-Z in lower case; any other byte as it is.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with its letters a-z in upper case.
inline std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

}  // namespace ascii
