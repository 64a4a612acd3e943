// Inside the text console: the one screen that both backends share (the
// 80 x 25 cell buffer, the current window, the cursor and the attribute) and
// which backend serves the keyboard and the clock; both live in the
// console's record (console_state.h). Only the console_*.cpp files include
// this header; programs use console.h.
//
// Threads: the program's thread of control only, as console.h.
#pragma once

#include <array>
#include <cstdint>

#include "platform/console.h"

namespace con::detail {

using Frame = std::array<std::array<Cell, kColumns>, kRows>;

struct ScreenState {
  Frame cells{};
  // The current window in screen coordinates, inclusive.
  int left = 1, top = 1, right = kColumns, bottom = kRows;
  // The cursor in screen coordinates.
  int cursorX = 1, cursorY = 1;
  uint8_t attr = 0x07;
};

// Who serves keys, delays, tones and the clock. kNone is a program that
// started neither backend: keys come from standard input as bytes and time
// is real.
enum class Backend { kNone, kHeadless, kTerminal };
// The backend in force (the console record's `backend`).
Backend& ActiveBackend();

// Codes that only ReadKeyOrGlyph gives (key::kGlyph, key::kUntypable); the
// backends' KeyPressed passes over them, their ReadKey(false) skips them.
constexpr bool GlyphOnly(int code) { return code >= 0x100; }

// Headless backend calls (console_headless.cpp).
bool HeadlessKeyPressed();
int HeadlessReadKey(bool glyphs);
void HeadlessDropTypedKeys();
void HeadlessDelay(int ms);
void HeadlessTone(int hz, int ms);
int64_t HeadlessClock();

// Terminal backend calls (console_terminal.cpp).
bool TerminalKeyPressed();
int TerminalReadKey(bool glyphs);
void TerminalDropTypedKeys();
void TerminalDelay(int ms);
void TerminalTone(int hz, int ms);
int64_t TerminalClock();
void TerminalFlush();
// Where the terminal reports Ctrl-C as a key (kitty's protocol, or a mode
// not known yet), takes the keys and answers that have arrived, so that a
// Ctrl-C typed while the program computes ends it at the program's next
// flush (a progress line) instead of at its next key read.
void TerminalTakeWaitingKeys();

}  // namespace con::detail
