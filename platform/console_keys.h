// Key decoding for the terminal backend: the bytes a terminal sends for a key
// become the DOS key codes of console.h (an extended key is 0 followed by its
// scan code). Pure functions, so the table is tested without a terminal.
//
// Decoded: arrows (CSI and SS3 forms, modifiers ignored), F1-F3 (SS3 P/Q/R,
// CSI P/Q, CSI 11~-13~, the Linux console's CSI [A-[C), Home/End (CSI H/F,
// SS3 H/F, CSI 1~/4~/7~/8~), Ctrl-Home/Ctrl-End (CSI 1;5H, CSI 1;5F, CSI 7^,
// CSI 8^), Ins, Del, PgUp, PgDn (CSI 2~, 3~, 5~, 6~), Enter 13, Ctrl-J 10,
// Ctrl-Enter 10 (CSI 27;5;13~ of xterm's modifyOtherKeys and CSI 13;5u),
// DEL 127 and BS 8 both as Backspace 8, other control bytes as they are
// (Ctrl-C gives 3, which the backend treats as the break key).
//
// The CSI u forms of kitty's keyboard protocol in its disambiguating mode:
// CSI 27u Escape, CSI k;m u a key with modifiers (Ctrl-C CSI 99;5u is 3,
// Ctrl-Enter CSI 13;5u is 10, Ctrl-J CSI 106;5u is 10), subfields after ":"
// taken as the protocol has them (a key release, event type 3, is no key),
// the keypad's own keys (CSI 57399u ... CSI 57426u: digits, operators,
// keypad Enter as Enter, its arrows and Home, End, PgUp, PgDn, Ins, Del as
// those keys); other private-use numbers are no keys. A key with Alt (the
// modifier bit 2) is ignored in every modified form, as the ESC-prefixed
// Alt-key is. The terminal's answers to the start-up queries come as the
// report codes below, never as keys.
//
// Typed characters: UTF-8 characters become their code page 437 byte. A
// character whose byte is 1-31 or 127 (the heart 3, the left arrow 27, the
// note 13 ...) is a glyph typed as text, never the control key of that code:
// it comes as key::kGlyph + the byte. A character the code page has no place
// for (the euro sign) comes as key::kUntypable. Only the editor's key read
// passes these two on (console.h).
//
// Escape: a lone ESC is Escape once the wait for more bytes is over; ESC
// followed by an ordinary key is an Alt-key, which these programs ignore as
// DOS menus ignored the extended Alt codes (ESC ESC is two Escapes). The
// terminal backend hands over an ESC that came in a read by itself as
// Escape when the next read does not go on with "[" or "O", so that Escape
// typed quickly before a key stays Escape. After
// ESC [ or ESC O the decoder waits for the rest of the sequence however
// slowly it arrives, up to RestWaitMs; a sequence that never ends, or that
// runs past kMaxSequence bytes, is dropped whole, as are unknown sequences.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace con::keys {

// Codes DecodeKeys gives for a terminal's answers, never keys: the keyboard
// protocol's flags (CSI ? flags u: the terminal speaks kitty's protocol) and
// the primary device attributes (CSI ? ... c, which every terminal answers).
constexpr int kKeyboardFlagsReport = -1;
constexpr int kDeviceAttributesReport = -2;
// xterm's answer to the sixel geometry query (XTSMGRAPHICS, CSI ? 2 ; 1 S):
// CSI ? 2 ; 0 ; width ; height S. The code is followed by the two numbers,
// width then height in pixels: the largest sixel image the terminal shows.
// An answer of failure (a status other than 0) gives nothing.
constexpr int kSixelGeometryReport = -3;

// The longest escape sequence taken; a longer one is broken and dropped.
// A terminal's answer to the device-attributes query lists its features
// (xterm's runs to some 40 bytes, "ESC [ ? 64 ; 1 ; 2 ; 6 ; 9 ; 15 ; ... c"),
// and it must be taken whole, or its tail would be read as typed keys.
constexpr size_t kMaxSequence = 256;
// How long a lone ESC (or the start of a UTF-8 character) may wait for what
// follows before it counts as it stands.
constexpr int kLoneEscapeWaitMs = 150;
// How long the rest of a sequence begun with ESC [ or ESC O may take to
// arrive (a key sent over a slow network comes in pieces).
constexpr int kSequenceWaitMs = 1000;

// How long the terminal backend waits, counted from the arrival of their
// first byte, for the rest of bytes that DecodeKeys left unused before it
// decodes them as final.
int RestWaitMs(std::string_view unused);

// Decodes keys from the front of bytes and appends their codes to out.
// Returns how many bytes were used. When final is false, a sequence that may
// still be incomplete at the end (an ESC, the start of a CSI sequence or of a
// UTF-8 character) is left unused so that the caller can wait briefly for the
// rest; when final is true it is decoded as it stands (a lone ESC is 27, an
// unfinished sequence is dropped).
size_t DecodeKeys(std::string_view bytes, bool final, std::vector<int>& out);

// All keys in bytes, taken as complete.
std::vector<int> DecodeKeys(std::string_view bytes);

}  // namespace con::keys
