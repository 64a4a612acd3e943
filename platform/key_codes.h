// The DOS key codes every program and test reads: the plain codes that
// ReadKey returns by themselves, and the scan codes that follow a 0 for an
// extended key (console.h). One table for the whole suite, so that the
// decoders, the menus and the key scripts of the tests all name a key the
// same way.
//
// Threads: constants only, for any thread.
#pragma once

namespace con::key {

// Plain codes.
constexpr int kExtended = 0;     // first code of an extended key
constexpr int kCtrlC = 3;        // the break key
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kCtrlEnter = 10;   // also Ctrl-J
constexpr int kEnter = 13;
constexpr int kCtrlN = 14;
constexpr int kCtrlS = 19;
constexpr int kCtrlY = 25;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kDelete = 127;     // arrives from terminals; decoded as Backspace

// Codes that only con::ReadKeyOrGlyph gives (the editor's key read); ReadKey
// and KeyPressed pass over them, so that a typed character never acts as a
// control key.
constexpr int kGlyph = 0x100;       // kGlyph + c: the code page 437 character c
                                    // (1-31 or 127, such as the heart 3) typed
                                    // or pasted as a character
constexpr int kUntypable = 0x200;   // a character typed or pasted that code
                                    // page 437 has no place for

// Scan codes of the extended keys.
constexpr int kF1 = 59;
constexpr int kF2 = 60;
constexpr int kF3 = 61;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kIns = 82;
constexpr int kDel = 83;
constexpr int kCtrlEnd = 117;
constexpr int kCtrlHome = 119;

}  // namespace con::key
