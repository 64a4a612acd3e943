// Key decoding for the terminal backend: the bytes a terminal sends for a key
// become the DOS key codes of console.h (an extended key is 0 followed by its
// scan code). Pure functions, so the table is tested without a terminal.
//
// Decoded: arrows (CSI and SS3 forms, modifiers ignored), F1-F3 (SS3 P/Q/R,
// CSI 11~-13~, the Linux console's CSI [A-[C), Home/End (CSI H/F, SS3 H/F,
// CSI 1~/4~/7~/8~), Ctrl-Home/Ctrl-End (CSI 1;5H, CSI 1;5F, CSI 7^, CSI 8^),
// Ins, Del, PgUp, PgDn (CSI 2~, 3~, 5~, 6~), Enter 13, Ctrl-J 10, Ctrl-Enter
// 10 (CSI 27;5;13~ of xterm's modifyOtherKeys and CSI 13;5u), DEL 127 and
// BS 8 both as Backspace 8, other control bytes as they are (Ctrl-C gives 3,
// which the backend treats as the break key), UTF-8 characters as their code
// page 437 byte (dropped when the code page has none). A lone ESC is Escape;
// unknown escape sequences are dropped whole.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace con::keys {

// Decodes keys from the front of bytes and appends their codes to out.
// Returns how many bytes were used. When final is false, a sequence that may
// still be incomplete at the end (an ESC, the start of a CSI sequence or of a
// UTF-8 character) is left unused so that the caller can wait briefly for the
// rest; when final is true it is decoded as it stands (a lone ESC is 27, what
// follows it is read as keys of its own).
size_t DecodeKeys(std::string_view bytes, bool final, std::vector<int>& out);

// All keys in bytes, taken as complete.
std::vector<int> DecodeKeys(std::string_view bytes);

}  // namespace con::keys
