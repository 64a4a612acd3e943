// Code page 437, the character set of the DOS text screen, and its mapping to
// Unicode: every one of the 256 characters has a glyph (the control range
// 1-31 and 127 show their screen symbols, so 17 and 217 give the "Enter"
// arrow ◄┘, 232 is Φ), and UTF-8 text from the keyboard or a file name maps
// back where a character of the code page matches.
//
// Threads: any thread (constant tables only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode character shown for a code page 437 byte (0 shows as a space,
// 255 as a no-break space).
char32_t ToUnicode(uint8_t c);

// The code page 437 byte for a Unicode character, or -1 when there is none.
// Printable ASCII maps to itself, as do the control characters 0-31 and 127
// (so that text with line ends or tabs survives a round trip); the screen
// symbols of 1-31 and 127 also map to their bytes.
int FromUnicode(char32_t u);

// Appends u encoded as UTF-8 (an invalid code point gives U+FFFD).
void AppendUtf8(std::string& out, char32_t u);

// Code page 437 text to UTF-8, every byte shown as its screen glyph.
std::string ToUtf8(std::string_view text);

// Decodes one UTF-8 character at the front of bytes. Returns the number of
// bytes it takes and sets u; returns 0 when bytes holds only the start of a
// character; an invalid byte takes 1 and gives U+FFFD.
size_t DecodeUtf8(std::string_view bytes, char32_t& u);

}  // namespace cp437
