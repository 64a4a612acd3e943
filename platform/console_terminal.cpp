// The terminal backend: the program's 80 x 25 screen shown at the top left
// of a real terminal, keys read from it in raw mode.
//
// Entering and leaving happen in one place each. Start saves the terminal
// settings, switches to raw mode (no echo, no line editing, Enter as CR,
// Ctrl-S and Ctrl-Q as keys, Ctrl-C still the interrupt), the alternate
// screen, no auto-wrap, and a keyboard mode in which Ctrl-Enter can be told
// from Enter: kitty's keyboard protocol (its disambiguating mode) where the
// terminal answers that it speaks it, xterm's modifyOtherKeys where it
// answers only the device attributes. In kitty's protocol Ctrl-C arrives as
// a key, which ends the program at the next key read or flush (the
// computations flush their progress). Leaving undoes each of these. The screen is sent as the
// cells that changed since the last flush, in one write, before every key
// wait, delay and tone; a terminal too small for the screen shows a message
// instead until it is large enough again, then gets a full redraw; keys
// typed meanwhile are held, so that nothing acts on a screen the user cannot
// see.
//
// Keys arrive as bytes; an escape sequence or a UTF-8 character may come in
// pieces (slowly over a network). Bytes that do not make a key yet wait for
// the rest as long as the decoder says (console_keys.h), counted from the
// arrival of their first byte.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/ascii.h"
#include "platform/console_keys.h"
#include "platform/console_render.h"
#include "platform/console_screen.h"
#include "platform/console_state.h"
#include "platform/console_terminal.h"
#include "platform/console_view.h"
#include "platform/key_codes.h"

namespace con {

namespace {

// How often a key wait looks again at the size of a terminal too small for
// the screen (a change of size also wakes it at once).
constexpr int kTooSmallPollMs = 200;

// Entering: the alternate screen and no auto-wrap, then the keyboard mode
// (below), then a clear screen. Leaving: the attributes, the cursor and
// auto-wrap back, the keyboard mode given back, the main screen. kitty's
// protocol keeps its modes per screen, so its mode is asked for on the
// alternate screen and given back before leaving it.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l";
constexpr std::string_view kEnterClear = "\x1b[0m\x1b[2J";
constexpr std::string_view kLeaveScreenStart = "\x1b[0m\x1b[?25h\x1b[?7h";
constexpr std::string_view kLeaveScreenEnd = "\x1b[?1049l";

// The keyboard mode that lets Ctrl-Enter be told from Enter: kitty's
// keyboard protocol in its disambiguating mode where the terminal speaks
// it, xterm's modifyOtherKeys elsewhere. Not known at first: the terminal is
// asked (the protocol's flags, then the device attributes, which every
// terminal answers); an answer to the first means the protocol, the second
// alone means modifyOtherKeys. The answers are read with the keys.
enum KeyboardMode : int { kModeUnknown = 0, kModifyOtherKeys = 1, kKittyProtocol = 2 };
constexpr std::string_view kModeOn[] = {"\x1b[?u\x1b[c", "\x1b[>4;1m", "\x1b[>1u"};
constexpr std::string_view kModeOff[] = {"", "\x1b[>4m", "\x1b[<u"};
// How long leaving waits for the answers when they have not come yet, so
// that they reach this program and not the shell after it.
constexpr int kAnswerWaitMs = 100;

// The backend's state is the console record's `terminal` part, the flags
// and settings the signal handlers read its `signals` part (console_state.h).
using detail::console;

void WriteAll(const char* data, size_t size) { view::WriteToTerminal(std::string_view(data, size)); }
void WriteAll(const std::string& text) { view::WriteToTerminal(text); }

std::string ProgramName() {
  const std::string name = ascii::Upper(program_invocation_short_name);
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

// The sequences that take the screen and the keyboard mode, and that give
// them back. Only write(2): the signal handlers use them too.
void WriteEnterSequence() {
  view::WriteToTerminal(kEnterScreen);
  view::WriteToTerminal(kModeOn[console.signals.keyboardMode]);
  view::WriteToTerminal(kEnterClear);
}

void WriteLeaveSequence() {
  view::WriteToTerminal(kLeaveScreenStart);
  view::WriteToTerminal(kModeOff[console.signals.keyboardMode]);
  view::WriteToTerminal(kLeaveScreenEnd);
}

void EnterRawMode() {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &console.signals.rawSettings);
  WriteEnterSequence();
  console.signals.rawMode = 1;
}

// An answer to the start-up queries: the first one decides the keyboard
// mode, which is switched on at once.
void TakeAnswer(int report) {
  auto& sig = console.signals;
  if (sig.keyboardMode != kModeUnknown) return;
  sig.keyboardMode = report == keys::kKeyboardFlagsReport ? kKittyProtocol : kModifyOtherKeys;
  WriteAll(std::string(kModeOn[sig.keyboardMode]));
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
  view::MarkWiped();  // a picture view shown before must come back whole
  WriteAll("\x1b[0m\x1b[2J\x1b[H\x1b[?7h" + TooSmallMessage(columns, rows) + "\x1b[?7l");
}

// Handles a change of size: a message on a terminal too small for the
// screen, a full redraw once it fits again.
void CheckSize() {
  auto& s = console.terminal;
  if (!detail::TakeResize()) return;
  int columns = 0, rows = 0;
  if (BigEnough(columns, rows)) {
    s.tooSmall = false;
    s.fullRedraw = true;
    view::MarkWiped();  // a picture view is sent whole again too (after SIGCONT the screen is blank)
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

// Decodes what has arrived; returns how many bytes it used. With final set,
// bytes that wait for more are decoded as they stand.
size_t DecodePending(bool final) {
  auto& s = console.terminal;
  std::vector<int> codes;
  size_t used = keys::DecodeKeys(s.pending, final, codes);
  s.pending.erase(0, used);
  for (size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == keys::kKeyboardFlagsReport || code == keys::kDeviceAttributesReport) {
      TakeAnswer(code);
      continue;
    }
    if (code == keys::kSixelGeometryReport && i + 2 < codes.size()) {
      view::NoteSixelLimit(codes[i + 1], codes[i + 2]);
      i += 2;
      continue;
    }
    if (code == key::kCtrlC) {
      if (!s.awaitingAnswers) Break();
      continue;
    }
    s.keys.push_back(code);
  }
  return used;
}

// How long the undecoded bytes may still wait for the rest; 0 when their
// time is up.
int64_t PendingWaitLeft() {
  auto& s = console.terminal;
  const int64_t left = keys::RestWaitMs(s.pending) - MillisecondsSince(s.pendingSince);
  return left > 0 ? left : 0;
}

// Reads the keys that arrive within timeoutMs (-1: until one arrives).
void PumpInput(int timeoutMs) {
  auto& s = console.terminal;
  if (!s.pending.empty()) {
    const int64_t left = PendingWaitLeft();
    if (left <= 0) {
      DecodePending(true);
      return;
    }
    if (timeoutMs < 0 || timeoutMs > left) timeoutMs = static_cast<int>(left);
  }
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {console.signals.wakeRead, POLLIN, 0}};
  int ready = poll(p, console.signals.wakeRead >= 0 ? 2 : 1, timeoutMs);
  if (ready > 0 && (p[1].revents & POLLIN) != 0) {
    char drain[64];
    while (read(console.signals.wakeRead, drain, sizeof drain) > 0) {
    }
    if ((p[0].revents & POLLIN) == 0) ready = 0;  // a signal woke the wait
  }
  if (ready <= 0) {
    if (!s.pending.empty() && PendingWaitLeft() <= 0) DecodePending(true);
    return;  // nothing, or a signal (a resize) woke the wait
  }
  char buffer[256];
  ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {  // the terminal is gone
    if (s.awaitingAnswers) {
      s.inputEnded = true;
      return;
    }
    RestoreTerminal();
    std::exit(128 + SIGHUP);
  }
  // An ESC that came by itself, and then a read that does not go on with a
  // sequence: the Escape key, and a key of its own after it. (ESC and a key
  // in one read are an Alt-key.)
  if (s.pending == "\x1b" && buffer[0] != '[' && buffer[0] != 'O') DecodePending(true);
  const bool fresh = s.pending.empty();
  s.pending.append(buffer, static_cast<size_t>(n));
  const size_t used = DecodePending(false);
  // What is left waits from the arrival of its first byte: now, unless it
  // began in an earlier read.
  if (fresh || used > 0) s.pendingSince = std::chrono::steady_clock::now();
}

// Passes over the codes that only ReadKeyOrGlyph gives.
void DropGlyphs() {
  auto& s = console.terminal;
  while (!s.keys.empty() && detail::GlyphOnly(s.keys.front())) s.keys.pop_front();
}

// Before the terminal is given back: when the answers to the start-up
// queries have not come yet, waits a moment for them (keys that come with
// them are kept), so that the shell or a child program does not get them as
// typed text.
void AwaitAnswers() {
  auto& s = console.terminal;
  const auto& sig = console.signals;
  if (sig.keyboardMode != kModeUnknown || sig.rawMode == 0 || s.awaitingAnswers) return;
  s.awaitingAnswers = true;
  s.inputEnded = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  while (sig.keyboardMode == kModeUnknown && !s.inputEnded) {
    const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(
                             until - std::chrono::steady_clock::now())
                             .count();
    if (left <= 0) break;
    PumpInput(static_cast<int>(left));
  }
  s.awaitingAnswers = false;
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
  if (console.signals.rawMode != 0) {
    WriteLeaveSequence();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &console.signals.savedSettings);
    console.signals.rawMode = 0;
  }
}

void RetakeTerminalNow() {
  if (console.signals.active == 0 || console.signals.suspended != 0) return;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &console.signals.rawSettings);
  WriteEnterSequence();
  console.signals.rawMode = 1;
}

void TerminalTakeWaitingKeys() {
  const auto& sig = console.signals;
  if (sig.active == 0 || sig.rawMode == 0 || sig.suspended != 0) return;
  // Where Ctrl-C is the interrupt (modifyOtherKeys) there is nothing to
  // take; while the mode is not known yet the answers are taken.
  if (sig.keyboardMode != kModifyOtherKeys) PumpInput(0);
}

void RestoreAfterChildNow() {
  if (console.signals.active == 0 || console.signals.suspended == 0) return;
  static constexpr char kShowCursor[] = "\x1b[0m\x1b[?25h";
  WriteAll(kShowCursor, sizeof kShowCursor - 1);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &console.signals.savedSettings);
}

bool TerminalSuspended() { return console.signals.suspended != 0; }

void WakeKeyWait() {
  if (console.signals.wakeWrite < 0) return;
  const int saved = errno;
  const char byte = 1;
  // A full pipe wakes the wait already.
  ssize_t ignored = write(console.signals.wakeWrite, &byte, 1);
  (void)ignored;
  errno = saved;
}

bool TerminalKeyPressed() {
  auto& s = console.terminal;
  DropGlyphs();
  if (!s.keys.empty() && !s.tooSmall) return true;
  TerminalFlush();
  PumpInput(0);
  DropGlyphs();
  return !s.keys.empty() && !s.tooSmall;  // held while the screen cannot be seen
}

void TerminalDropTypedKeys() {
  auto& s = console.terminal;
  TerminalFlush();
  // What the terminal has sent and no read has taken yet, a buffer at a time.
  for (int reads = 0; reads < 256; ++reads) {
    const size_t before = s.keys.size() + s.pending.size();
    PumpInput(0);
    if (s.keys.size() + s.pending.size() == before) break;
  }
  s.keys.clear();
  s.pending.clear();
}

int TerminalReadKey(bool glyphs) {
  auto& s = console.terminal;
  for (;;) {
    if (!glyphs) DropGlyphs();
    TerminalFlush();  // also notices a terminal that fits again and redraws
    if (!s.keys.empty() && !s.tooSmall) break;
    PumpInput(s.tooSmall ? kTooSmallPollMs : -1);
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

int64_t TerminalClock() { return MillisecondsSince(console.terminal.start); }

void TerminalFlush() {
  if (console.signals.active == 0 || console.signals.rawMode == 0) return;
  auto& s = console.terminal;
  CheckSize();
  if (s.tooSmall) return;
  // A picture view (the graphics library's frame) shows instead of the cells.
  if (view::Presenter present = view::ActivePresenter()) {
    present();
    return;
  }
  if (view::TakeRedrawWhole()) s.fullRedraw = true;
  const auto& screen = console.screen;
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
  if (console.signals.active != 0) return true;
  // From here on the program's console is the terminal or none: a headless
  // screen used before in the same process (a forked test child inherits
  // the parent's) must not take the keys or the end of the program when
  // the terminal cannot be had.
  if (detail::ActiveBackend() == detail::Backend::kHeadless) {
    detail::ActiveBackend() = detail::Backend::kNone;
  }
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
  if (tcgetattr(STDIN_FILENO, &console.signals.savedSettings) != 0) {
    std::fprintf(stderr, "%s cannot set up the terminal: %s\n", ProgramName().c_str(),
                 std::strerror(errno));
    return false;
  }
  termios& raw = console.signals.rawSettings;
  raw = console.signals.savedSettings;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // ISIG stays on so that Ctrl-C interrupts at once even while the program
  // computes; the quit and suspend characters become ordinary keys.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  auto& s = console.terminal;
  const bool atexitInstalled = s.atexitInstalled;
  s = detail::TerminalState{};
  s.atexitInstalled = atexitInstalled;
  s.start = std::chrono::steady_clock::now();
  if (!s.atexitInstalled) {
    std::atexit(RestoreAtExit);
    s.atexitInstalled = true;
  }
  if (console.signals.wakeRead < 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      console.signals.wakeRead = fds[0];
      console.signals.wakeWrite = fds[1];
    }
  }
  detail::InstallSignalHandlers();
  console.signals.suspended = 0;
  console.signals.keyboardMode = kModeUnknown;
  console.signals.active = 1;
  EnterRawMode();
  detail::ActiveBackend() = detail::Backend::kTerminal;
  detail::TerminalFlush();
  return true;
}

bool TerminalActive() { return console.signals.active != 0; }

void RestoreTerminal() {
  if (console.signals.active == 0) return;
  detail::TerminalFlush();
  AwaitAnswers();
  detail::RestoreTerminalNow();
  console.signals.active = 0;
  console.signals.suspended = 0;
  if (detail::ActiveBackend() == detail::Backend::kTerminal) {
    detail::ActiveBackend() = detail::Backend::kNone;
  }
}

void SuspendForChild() {
  if (console.signals.active == 0 || console.signals.suspended != 0) return;
  detail::TerminalFlush();
  AwaitAnswers();
  console.signals.suspended = 1;
  detail::RestoreTerminalNow();
}

void ResumeAfterChild() {
  if (console.signals.active == 0 || console.signals.suspended == 0) return;
  EnterRawMode();
  console.signals.suspended = 0;
  auto& s = console.terminal;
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

namespace con::view {

void WriteToTerminal(std::string_view bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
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

}  // namespace con::view
