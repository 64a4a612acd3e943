// Turning the cell buffer into terminal output: the bytes that bring a
// terminal from the frame it shows to the next one, sending only the cells
// that changed, with ANSI colours and code page 437 as UTF-8. A pure
// function, so what reaches the terminal is tested without one.
//
// Threads: any thread (no state of its own); the terminal backend calls it
// from the program's thread of control.
#pragma once

#include <string>

#include "platform/console_screen.h"

namespace con::render {

// The SGR sequence for a DOS attribute: foreground 0-7 as 30-37 and 8-15 as
// 90-97, background 40-47, blink as 5 (DOS colour order mapped to ANSI).
std::string AttrSequence(uint8_t attr);

// Bytes that turn the terminal's picture of `shown` (cursor at shownX,
// shownY) into `next` with the cursor at x, y (screen coordinates, 1-based).
// full repaints every cell after clearing the terminal. Changed cells are
// sent in runs along a row, the cursor hidden meanwhile and shown at x, y at
// the end; nothing is sent when nothing changed.
std::string RenderFrame(const detail::Frame& shown, int shownX, int shownY,
                        const detail::Frame& next, int x, int y, bool full);

}  // namespace con::render
