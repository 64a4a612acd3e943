// Inside the text console: the console's whole state in one record, the
// `console` defined in console_state.cpp. Each concern keeps its routines in
// its own file and its state in its own part here: the screen (the cells,
// the window, the cursor, the attribute: console_screen.cpp), the backend
// that serves keys and time (console_input.cpp), the terminal backend
// (console_terminal.cpp), the headless backend (console_headless.cpp), the
// picture view's hand-over (console_view.cpp), the real clock of a program
// that started neither backend (console_input.cpp), and what the signal
// handlers share with the terminal backend (console_signals.cpp,
// console_terminal.cpp). Only the console_*.cpp files include this header;
// programs use console.h.
//
// Threads: the program's thread of control only, as console.h; the signal
// handlers touch only the `signals` part: its flags are volatile
// sig_atomic_t, and the settings and the pipe in it are written only while
// no handler reads them (before the handlers are installed, or while the
// terminal is not held).
#pragma once

#include <termios.h>

#include <csignal>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/console_screen.h"
#include "platform/console_view.h"
#include "platform/headless.h"

namespace con::detail {

// The terminal backend between its start and its end (console_terminal.cpp).
struct TerminalState {
  Frame shown{};  // the cells the terminal shows now
  int shownX = 1, shownY = 1;
  bool fullRedraw = true;
  bool tooSmall = false;
  std::string pending;  // bytes of a key sequence not complete yet
  std::chrono::steady_clock::time_point pendingSince{};  // arrival of its first byte
  std::deque<int> keys;
  std::chrono::steady_clock::time_point start{};
  bool atexitInstalled = false;  // kept over a new start: the exit hook is installed once
  // True while leaving waits for the answers to the start-up queries: the
  // program is ending already, so neither a Ctrl-C nor a terminal gone ends
  // it again.
  bool awaitingAnswers = false;
  // The terminal's input has ended (read gave nothing) while answers were
  // awaited.
  bool inputEnded = false;
};

// The headless backend: the key script on its virtual clock
// (console_headless.cpp).
struct HeadlessState {
  std::deque<headless::Key> script;
  int64_t clock = 0;
  std::vector<headless::ToneEvent> tones;
  long idlePolls = 0;
  headless::DelayHook onDelay;
};

// The picture view's hand-over (console_view.cpp).
struct ViewState {
  view::Presenter current = nullptr;
  bool redrawWhole = false;  // the presenter was cleared: the text screen goes whole
  bool wiped = false;        // the terminal's screen was wiped under the picture
  int sixelWidth = 0, sixelHeight = 0;  // the terminal's largest sixel image, 0: not told
};

// The real clock of a program that started neither backend: milliseconds
// since the first time it was asked (console_input.cpp).
struct RealClockState {
  bool started = false;
  std::chrono::steady_clock::time_point start{};
};

// What the signal handlers share with the terminal backend
// (console_signals.cpp, console_terminal.cpp).
struct SignalState {
  volatile sig_atomic_t active = 0;        // StartTerminal succeeded and not restored since
  volatile sig_atomic_t suspended = 0;     // a child program holds the terminal
  volatile sig_atomic_t rawMode = 0;       // our settings and the alternate screen are in force
  volatile sig_atomic_t keyboardMode = 0;  // the terminal backend's KeyboardMode
  volatile sig_atomic_t resized = 0;       // a new size (or a continue) for the next flush
  volatile sig_atomic_t childPid = 0;      // the child holding the terminal, 0: none
  volatile sig_atomic_t continued = 0;     // SIGCONT came while a stop was raised
  termios savedSettings{};                 // the terminal's settings at the start
  termios rawSettings{};                   // the program's settings
  // A pipe that the signal handlers write to, so that a key wait that began
  // just after a signal still wakes up at once (the classic self-pipe).
  int wakeRead = -1, wakeWrite = -1;
};

struct ConsoleState {
  ScreenState screen;
  Backend backend = Backend::kNone;
  TerminalState terminal;
  HeadlessState headless;
  ViewState view;
  RealClockState clock;
  SignalState signals;
};

// The console of the running program.
extern ConsoleState console;

}  // namespace con::detail
