// Keys, time and the end of the program, handed to the backend that runs:
// the headless script, the terminal, or (when a program started neither)
// plain bytes from standard input with real time. The line read is built on
// the key read so that it behaves the same on every backend.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/console_screen.h"
#include "platform/console_state.h"
#include "platform/key_codes.h"

namespace con {

namespace detail {

Backend& ActiveBackend() { return console.backend; }

}  // namespace detail

namespace {

using detail::ActiveBackend;
using detail::Backend;
using detail::console;

// Milliseconds since the first time the real clock was asked.
int64_t RealClock() {
  auto& c = console.clock;
  if (!c.started) {
    c.start = std::chrono::steady_clock::now();
    c.started = true;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               c.start)
      .count();
}

bool StdinKeyPressed() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

int StdinReadKey() {
  unsigned char byte = 0;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte == 127 ? 8 : byte;
    if (n < 0 && errno == EINTR) continue;
    std::fputs("No more keyboard input.\n", stderr);
    std::exit(1);
  }
}

// Moves the cursor one column left, to the end of the line above from
// column 1 (a line longer than the window has wrapped).
void StepBack() {
  auto& s = console.screen;
  if (s.cursorX > s.left) {
    --s.cursorX;
  } else if (s.cursorY > s.top) {
    s.cursorX = s.right;
    --s.cursorY;
  }
}

}  // namespace

bool KeyPressed() {
  switch (ActiveBackend()) {
    case Backend::kHeadless: return detail::HeadlessKeyPressed();
    case Backend::kTerminal: return detail::TerminalKeyPressed();
    case Backend::kNone: break;
  }
  return StdinKeyPressed();
}

int ReadKey() {
  switch (ActiveBackend()) {
    case Backend::kHeadless: return detail::HeadlessReadKey(false);
    case Backend::kTerminal: return detail::TerminalReadKey(false);
    case Backend::kNone: break;
  }
  return StdinReadKey();
}

void DropTypedKeys() {
  switch (ActiveBackend()) {
    case Backend::kHeadless: detail::HeadlessDropTypedKeys(); return;
    case Backend::kTerminal: detail::TerminalDropTypedKeys(); return;
    case Backend::kNone: break;
  }
}

int ReadKeyOrGlyph() {
  switch (ActiveBackend()) {
    case Backend::kHeadless: return detail::HeadlessReadKey(true);
    case Backend::kTerminal: return detail::TerminalReadKey(true);
    case Backend::kNone: break;
  }
  return StdinReadKey();  // plain bytes: no typed glyphs to tell apart
}

std::string ReadLine(int max) {
  std::string line;
  for (;;) {
    int key = ReadKey();
    if (key == key::kExtended) {
      ReadKey();  // the scan code of an extended key: not part of a line
    } else if (key == key::kEnter || key == key::kCtrlEnter) {
      WriteLn();
      return line;
    } else if (key == key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        StepBack();
        Write(' ');
        StepBack();
      }
    } else if (key >= 32 && static_cast<int>(line.size()) < max) {
      line.push_back(static_cast<char>(key));
      Write(static_cast<char>(key));
    }
  }
}

void Delay(int ms) {
  if (ms <= 0) ms = 0;
  switch (ActiveBackend()) {
    case Backend::kHeadless: detail::HeadlessDelay(ms); return;
    case Backend::kTerminal: detail::TerminalDelay(ms); return;
    case Backend::kNone: break;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Tone(int hz, int ms) {
  if (ms < 0) ms = 0;
  switch (ActiveBackend()) {
    case Backend::kHeadless: detail::HeadlessTone(hz, ms); return;
    case Backend::kTerminal: detail::TerminalTone(hz, ms); return;
    case Backend::kNone: break;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t Clock() {
  switch (ActiveBackend()) {
    case Backend::kHeadless: return detail::HeadlessClock();
    case Backend::kTerminal: return detail::TerminalClock();
    case Backend::kNone: break;
  }
  return RealClock();
}

void Flush() {
  if (ActiveBackend() != Backend::kTerminal) return;
  detail::TerminalFlush();
  detail::TerminalTakeWaitingKeys();
}

void EndProgram(int code) {
  if (ActiveBackend() == Backend::kHeadless) throw ProgramEnd{code};
  RestoreTerminal();
  std::exit(code);
}

}  // namespace con
