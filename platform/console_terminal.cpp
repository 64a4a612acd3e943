// The terminal backend: the program's 80 x 25 screen shown at the top left
// of a real terminal, keys read from it in raw mode.
//
// Entering and leaving happen in one place each. Start saves the terminal
// settings, switches to raw mode (no echo, no line editing, Enter as CR,
// Ctrl-S and Ctrl-Q as keys, Ctrl-C still the interrupt), the alternate
// screen, no auto-wrap, and xterm's modifyOtherKeys so that Ctrl-Enter can be
// told from Enter. Leaving undoes each of these. The screen is sent as the
// cells that changed since the last flush, in one write, before every key
// wait, delay and tone; a terminal too small for the screen shows a message
// instead until it is large enough again, then gets a full redraw.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

#include "platform/console_keys.h"
#include "platform/console_render.h"
#include "platform/console_screen.h"
#include "platform/console_terminal.h"
#include "platform/console_view.h"

namespace con {

namespace {

// How long the rest of an escape sequence may take to arrive before an ESC
// counts as the Escape key.
constexpr int kEscapeWaitMs = 50;

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l\x1b[>4;1m\x1b[0m\x1b[2J";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[>4m\x1b[?1049l";

// Read by the signal handlers: plain flags and the saved settings only.
volatile sig_atomic_t active = 0;     // StartTerminal succeeded and not restored since
volatile sig_atomic_t suspended = 0;  // a child program holds the terminal
volatile sig_atomic_t rawMode = 0;    // our settings and the alternate screen are in force
termios savedSettings{};
termios rawSettings{};

struct TerminalState {
  detail::Frame shown{};
  int shownX = 1, shownY = 1;
  bool fullRedraw = true;
  bool tooSmall = false;
  std::string pending;  // bytes of a key sequence not complete yet
  std::chrono::steady_clock::time_point pendingSince{};
  std::deque<int> keys;
  std::chrono::steady_clock::time_point start{};
  bool atexitInstalled = false;
};

TerminalState& State() {
  static TerminalState state;
  return state;
}

void WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteAll(const std::string& text) { WriteAll(text.data(), text.size()); }

std::string ProgramName() {
  std::string name = program_invocation_short_name;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.empty() ? std::string("This program") : name;
}

std::string TooSmallMessage(int columns, int rows) {
  return ProgramName() + " needs a terminal of at least " + std::to_string(kColumns) +
         " columns and " + std::to_string(kRows) + " rows; this one has " +
         std::to_string(columns) + " x " + std::to_string(rows) + ".";
}

// The terminal's size; false when it cannot be asked.
bool TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool BigEnough(int& columns, int& rows) {
  if (!TerminalSize(columns, rows)) return true;  // unknown: assume the screen fits
  return columns >= kColumns && rows >= kRows;
}

void EnterRawMode() {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &rawSettings);
  WriteAll(kEnterSequence, sizeof kEnterSequence - 1);
  rawMode = 1;
}

void RestoreAtExit() { RestoreTerminal(); }

int64_t MillisecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               t)
      .count();
}

// The message that replaces the screen on a terminal too small for it (with
// auto-wrap on for the moment, so that a narrow terminal shows all of it).
void ShowTooSmall(int columns, int rows) {
  WriteAll("\x1b[0m\x1b[2J\x1b[H\x1b[?7h" + TooSmallMessage(columns, rows) + "\x1b[?7l");
}

// Handles a change of size: a message on a terminal too small for the
// screen, a full redraw once it fits again.
void CheckSize() {
  auto& s = State();
  if (!detail::TakeResize()) return;
  int columns = 0, rows = 0;
  if (BigEnough(columns, rows)) {
    s.tooSmall = false;
    s.fullRedraw = true;
    return;
  }
  s.tooSmall = true;
  ShowTooSmall(columns, rows);
}

// Ctrl-C typed while the terminal was read: the program ends at once.
[[noreturn]] void Break() {
  RestoreTerminal();
  std::exit(130);
}

// Decodes what has arrived; an incomplete sequence waits kEscapeWaitMs for
// the rest.
void DecodePending(bool final) {
  auto& s = State();
  std::vector<int> codes;
  size_t used = keys::DecodeKeys(s.pending, final, codes);
  s.pending.erase(0, used);
  for (int code : codes) {
    if (code == 3) Break();
    s.keys.push_back(code);
  }
}

// Reads the keys that arrive within timeoutMs (-1: until one arrives).
void PumpInput(int timeoutMs) {
  auto& s = State();
  if (!s.pending.empty()) {
    const int64_t left = kEscapeWaitMs - MillisecondsSince(s.pendingSince);
    if (left <= 0) {
      DecodePending(true);
      return;
    }
    if (timeoutMs < 0 || timeoutMs > left) timeoutMs = static_cast<int>(left);
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&p, 1, timeoutMs);
  if (ready <= 0) {
    if (!s.pending.empty() && MillisecondsSince(s.pendingSince) >= kEscapeWaitMs) {
      DecodePending(true);
    }
    return;  // nothing, or a signal (a resize) woke the wait
  }
  char buffer[256];
  ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {  // the terminal is gone
    RestoreTerminal();
    std::exit(128 + SIGHUP);
  }
  s.pending.append(buffer, static_cast<size_t>(n));
  DecodePending(false);
  // The wait for the rest of a sequence counts from its latest bytes.
  if (!s.pending.empty()) s.pendingSince = std::chrono::steady_clock::now();
}

void Sleep(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_until(until);
  }
}

}  // namespace

namespace detail {

void RestoreTerminalNow() {
  if (rawMode != 0) {
    WriteAll(kLeaveSequence, sizeof kLeaveSequence - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
    rawMode = 0;
  }
}

bool TerminalSuspended() { return suspended != 0; }

bool TerminalKeyPressed() {
  auto& s = State();
  if (!s.keys.empty()) return true;
  TerminalFlush();
  PumpInput(0);
  return !s.keys.empty();
}

int TerminalReadKey() {
  auto& s = State();
  while (s.keys.empty()) {
    TerminalFlush();
    PumpInput(-1);
  }
  int code = s.keys.front();
  s.keys.pop_front();
  return code;
}

void TerminalDelay(int ms) {
  TerminalFlush();
  Sleep(ms);
}

void TerminalTone(int, int ms) {
  TerminalFlush();
  WriteAll("\a", 1);
  Sleep(ms);
}

int64_t TerminalClock() { return MillisecondsSince(State().start); }

void TerminalFlush() {
  if (active == 0 || rawMode == 0) return;
  auto& s = State();
  CheckSize();
  if (s.tooSmall) return;
  // A picture view (the graphics library's frame) shows instead of the cells.
  if (view::Presenter present = view::ActivePresenter()) {
    present();
    return;
  }
  if (view::TakeRedrawWhole()) s.fullRedraw = true;
  const auto& screen = Screen();
  std::string out = render::RenderFrame(s.shown, s.shownX, s.shownY, screen.cells,
                                        screen.cursorX, screen.cursorY, s.fullRedraw);
  WriteAll(out);
  s.shown = screen.cells;
  s.shownX = screen.cursorX;
  s.shownY = screen.cursorY;
  s.fullRedraw = false;
}

}  // namespace detail

bool StartTerminal() {
  if (active != 0) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s needs a terminal: standard input and output must be one.\n",
                 ProgramName().c_str());
    return false;
  }
  int columns = 0, rows = 0;
  if (!BigEnough(columns, rows)) {
    std::fprintf(stderr, "%s\n", TooSmallMessage(columns, rows).c_str());
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
    std::fprintf(stderr, "%s cannot set up the terminal: %s\n", ProgramName().c_str(),
                 std::strerror(errno));
    return false;
  }
  rawSettings = savedSettings;
  rawSettings.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP |
                                                IXON | IXOFF);
  rawSettings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  rawSettings.c_cflag |= CS8;
  // ISIG stays on so that Ctrl-C interrupts at once even while the program
  // computes; the quit and suspend characters become ordinary keys.
  rawSettings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  rawSettings.c_cc[VQUIT] = _POSIX_VDISABLE;
  rawSettings.c_cc[VSUSP] = _POSIX_VDISABLE;
  rawSettings.c_cc[VMIN] = 1;
  rawSettings.c_cc[VTIME] = 0;

  auto& s = State();
  const bool atexitInstalled = s.atexitInstalled;
  s = TerminalState{};
  s.atexitInstalled = atexitInstalled;
  s.start = std::chrono::steady_clock::now();
  if (!s.atexitInstalled) {
    std::atexit(RestoreAtExit);
    s.atexitInstalled = true;
  }
  detail::InstallSignalHandlers();
  suspended = 0;
  active = 1;
  EnterRawMode();
  detail::ActiveBackend() = detail::Backend::kTerminal;
  detail::TerminalFlush();
  return true;
}

bool TerminalActive() { return active != 0; }

void RestoreTerminal() {
  if (active == 0) return;
  detail::TerminalFlush();
  detail::RestoreTerminalNow();
  active = 0;
  suspended = 0;
  if (detail::ActiveBackend() == detail::Backend::kTerminal) {
    detail::ActiveBackend() = detail::Backend::kNone;
  }
}

void SuspendForChild() {
  if (active == 0 || suspended != 0) return;
  detail::TerminalFlush();
  suspended = 1;
  detail::RestoreTerminalNow();
}

void ResumeAfterChild() {
  if (active == 0 || suspended == 0) return;
  EnterRawMode();
  suspended = 0;
  auto& s = State();
  s.pending.clear();
  s.keys.clear();
  s.fullRedraw = true;
  s.tooSmall = false;
  int columns = 0, rows = 0;
  if (!BigEnough(columns, rows)) {
    s.tooSmall = true;
    ShowTooSmall(columns, rows);
  }
  detail::TerminalFlush();
}

}  // namespace con
