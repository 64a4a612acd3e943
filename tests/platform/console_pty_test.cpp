// The terminal backend on a pseudo-terminal: what it sends on entering and
// leaving (alternate screen, no auto-wrap, the keyboard mode: kitty's
// protocol or modifyOtherKeys, by the terminal's answers), the terminal
// settings given back on every way out (normal end, run-time error, SIGINT,
// SIGTERM, SIGHUP, Ctrl-C typed), the hand-over to a child program, the
// message for a terminal smaller than 80 x 25, the screen sent whole only
// when it must be, and the bell. Each case runs in a forked process that
// owns the pseudo-terminal as its controlling terminal; the test reads
// everything it writes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/console_view.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/graph_present.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "tests/support/child_body.h"
#include "tests/support/terminal_answers.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l";  // alternate screen, no wrap
constexpr char kLeave[] = "\x1b[?1049l";          // and back
// The keyboard modes: asked for and given back.
constexpr char kModifyOtherKeysOn[] = "\x1b[>4;1m";
constexpr char kModifyOtherKeysOff[] = "\x1b[>4m";
constexpr char kKittyPush[] = "\x1b[>1u";
constexpr char kKittyPop[] = "\x1b[<u";

struct PtyRun {
  std::string out;        // everything the program wrote to the terminal
  int exitCode = -1;      // 128 + the signal when a signal ended it
  tcflag_t lflag = 0;     // the terminal's local modes after the end
};

// Runs body in a child process whose standard input, output and error are a
// fresh pseudo-terminal of the given size, which answers the backend's
// queries as the given kind of terminal does. Once `trigger` has appeared in
// the output, `input` is typed. The child ends when body ends the program
// (or with 99 when body returns).
// A terminal's answer to a query of its own, sent each time the query
// appears; and the pixel size of its cells (0: not told).
struct ExtraAnswer {
  std::string query, answer;
  int cellWidth = 0, cellHeight = 0;
};

PtyRun RunInPty(const std::function<void()>& body, int columns = 80, int rows = 25,
                const std::string& trigger = {}, const std::string& input = {},
                testsupport::Answers answers = testsupport::Answers::kXterm, const ExtraAnswer& extra = {}) {
  PtyRun run;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return run;
  }
  const std::string slaveName = ptsname(master);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_xpixel = static_cast<unsigned short>(columns * extra.cellWidth);
  size.ws_ypixel = static_cast<unsigned short>(rows * extra.cellHeight);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) _exit(98);
    ioctl(slave, TIOCSCTTY, 0);
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(slave);
    close(master);
    testsupport::RunChildBody(body);
  }
  bool typed = input.empty();
  size_t answered = 0, extraAnswered = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const std::string reply = testsupport::AnswersFor(run.out, answered, answers);
    if (!reply.empty() && write(master, reply.data(), reply.size()) < 0) ADD_FAILURE() << "no answer";
    if (!extra.query.empty()) {
      const size_t at = run.out.find(extra.query, extraAnswered);
      if (at != std::string::npos) {
        extraAnswered = at + extra.query.size();
        if (write(master, extra.answer.data(), extra.answer.size()) < 0) ADD_FAILURE() << "no answer";
      }
    }
    if (!typed && run.out.find(trigger) != std::string::npos) {
      if (write(master, input.data(), input.size()) < 0) ADD_FAILURE() << "typing failed";
      typed = true;
    }
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // every slave descriptor closed: the child has ended
      run.out.append(buffer, static_cast<size_t>(n));
    }
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      ADD_FAILURE() << "the program in the pseudo-terminal did not end";
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.exitCode = 128 + WTERMSIG(status);
  termios settings{};
  tcgetattr(master, &settings);
  run.lflag = settings.c_lflag;
  close(master);
  return run;
}

// The terminal is taken and given back around what the program wrote.
void ExpectEnteredAndLeft(const PtyRun& run, const std::string& shown) {
  const size_t entered = run.out.find(kEnter);
  const size_t text = run.out.find(shown);
  const size_t left = run.out.rfind(kLeave);
  ASSERT_NE(entered, std::string::npos) << run.out;
  ASSERT_NE(text, std::string::npos) << run.out;
  ASSERT_NE(left, std::string::npos) << run.out;
  EXPECT_LT(entered, text);
  EXPECT_LT(text, left);
  EXPECT_NE(run.lflag & ICANON, 0u) << "line editing not given back";
  EXPECT_NE(run.lflag & ECHO, 0u) << "echo not given back";
}

void StartAndShow(const char* text) {
  if (!con::StartTerminal()) _exit(97);
  con::Write(text);
  con::Flush();
}

TEST(ConsolePty, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::function<void()> body;
    int exitCode;
  };
  const Case cases[] = {
      {"normal end", [] { StartAndShow("SHOWN"); con::EndProgram(0); }, 0},
      {"return from main", [] { StartAndShow("SHOWN"); std::exit(4); }, 4},
      {"SIGINT", [] { StartAndShow("SHOWN"); raise(SIGINT); pause(); }, 128 + SIGINT},
      {"SIGTERM", [] { StartAndShow("SHOWN"); raise(SIGTERM); pause(); }, 128 + SIGTERM},
      {"SIGHUP", [] { StartAndShow("SHOWN"); raise(SIGHUP); pause(); }, 128 + SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run = RunInPty(c.body);
    EXPECT_EQ(run.exitCode, c.exitCode);
    ExpectEnteredAndLeft(run, "SHOWN");
  }
}

TEST(ConsolePty, CtrlCTypedEndsWithCode130AndTheTerminalRestored) {
  PtyRun run = RunInPty(
      [] {
        StartAndShow("WAITING");
        for (;;) con::ReadKey();
      },
      80, 25, "WAITING", "\x03");
  EXPECT_EQ(run.exitCode, 130);
  ExpectEnteredAndLeft(run, "WAITING");
}

TEST(ConsolePty, RunTimeErrorRestoresTheTerminalBeforeItsLine) {
  PtyRun run = RunInPty([] {
    StartAndShow("SHOWN");
    dos::RunError(dos::kFileNotFound, "C:\\NODIR\\PHI.DAT");
  });
  EXPECT_EQ(run.exitCode, 2);
  ExpectEnteredAndLeft(run, "SHOWN");
  const size_t line = run.out.find("Runtime error 2: file not found: C:\\NODIR\\PHI.DAT");
  ASSERT_NE(line, std::string::npos) << run.out;
  EXPECT_GT(line, run.out.rfind(kLeave));  // seen on the shell's screen, not the program's
}

TEST(ConsolePty, ChildProgramGetsTheTerminalAsItWasThenTheScreenIsRedrawn) {
  char stty[PATH_MAX];
  if (realpath("/usr/bin/stty", stty) == nullptr && realpath("/bin/stty", stty) == nullptr)
    GTEST_SKIP() << "no stty";
  const std::string program = testsupport::DosForm(stty);
  PtyRun run = RunInPty([program] {
    StartAndShow("PARENT");
    int r = proc::Exec(program, "-a");  // prints the terminal's settings
    con::GotoXY(1, 2);
    con::Write("BACK" + std::to_string(r));
    con::EndProgram(0);
  });
  EXPECT_EQ(run.exitCode, 0);
  const size_t firstLeave = run.out.find(kLeave);
  const size_t settings = run.out.find("icanon");
  ASSERT_NE(firstLeave, std::string::npos) << run.out;
  ASSERT_NE(settings, std::string::npos) << run.out;
  EXPECT_LT(firstLeave, settings);
  // The child saw line editing and echo on, as the shell had them.
  EXPECT_EQ(run.out.find("-icanon"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("-echo "), std::string::npos) << run.out;
  // Then the terminal is taken back and the whole screen drawn again.
  const size_t again = run.out.find(kEnter, settings);
  ASSERT_NE(again, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("PARENT", again), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("BACK0", again), std::string::npos) << run.out;
  ExpectEnteredAndLeft(run, "BACK0");
}

// Whatever ran before in the process: a headless screen that an earlier
// test left active (the child inherits it) does not take the end of a
// program whose terminal was refused.
TEST(ConsolePty, TooSmallTerminalGetsAClearMessageAndIsLeftAlone) {
  con::headless::Start();
  PtyRun run = RunInPty(
      [] {
        bool started = con::StartTerminal();
        con::EndProgram(started ? 0 : 1);
      },
      79, 25);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("needs a terminal of at least 80 columns and 25 rows; this one has 79 x 25."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("\x1b[?1049h"), std::string::npos) << run.out;
  EXPECT_NE(run.lflag & ICANON, 0u);
}

// A mark in the program's output, between the flushes of a test body.
void Mark(const char* mark) { con::view::WriteToTerminal(mark); }

// The text sent between two marks of the output.
std::string Between(const std::string& out, const std::string& from, const std::string& to) {
  const size_t begin = out.find(from);
  const size_t end = out.find(to, begin);
  if (begin == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "marks " << from << " and " << to << " not found in " << out;
    return {};
  }
  return out.substr(begin + from.size(), end - begin - from.size());
}

// The screen goes whole after a change of size, once, and then only what
// changes; a terminal given back and taken again (a second start in the same
// program) gets the whole screen again on its cleared screen.
TEST(ConsolePty, ScreenIsSentWholeOnceAfterAResizeAndAgainAfterANewStart) {
  PtyRun run = RunInPty([] {
    StartAndShow("CELLS");
    raise(SIGWINCH);  // the size "changed": the next flush sends everything
    Mark("<M1>");
    con::Flush();
    Mark("<M2>");
    con::Flush();  // nothing changed since
    Mark("<M3>");
    con::RestoreTerminal();
    Mark("<M4>");
    if (!con::StartTerminal()) _exit(97);
    con::Flush();
    Mark("<M5>");
    con::EndProgram(0);
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(Between(run.out, "<M1>", "<M2>").find("CELLS"), std::string::npos) << run.out;
  EXPECT_EQ(Between(run.out, "<M2>", "<M3>").find("CELLS"), std::string::npos) << run.out;
  const std::string again = Between(run.out, "<M4>", "<M5>");
  const size_t entered = again.find(kEnter);
  ASSERT_NE(entered, std::string::npos) << run.out;
  EXPECT_NE(again.find("CELLS", entered), std::string::npos) << run.out;
}

TEST(ConsolePty, ToneIsTheBell) {
  PtyRun run = RunInPty([] {
    StartAndShow("SHOWN");
    con::Tone(550, 50);
    con::EndProgram(0);
  });
  EXPECT_EQ(run.exitCode, 0);
  const size_t bell = run.out.find('\a');
  ASSERT_NE(bell, std::string::npos);
  EXPECT_GT(bell, run.out.find("SHOWN"));
  EXPECT_LT(bell, run.out.rfind(kLeave));
}

// Shows WAITING, then reads keys until q and shows them: "KEYS=10,113.".
void ShowKeysUntilQ() {
  StartAndShow("WAITING");
  std::string keys;
  for (int key = 0; key != 'q';) {
    key = con::ReadKey();
    keys += (keys.empty() ? "" : ",") + std::to_string(key);
  }
  con::GotoXY(1, 2);
  con::Write("KEYS=" + keys + ".");
  con::EndProgram(0);
}

// The keyboard mode follows the terminal's answers: a terminal that speaks
// kitty's keyboard protocol gets its disambiguating mode (pushed on the
// alternate screen, popped before leaving it) and never the modifyOtherKeys
// request; an xterm-like one gets modifyOtherKeys; one that answers nothing
// gets neither and the program works all the same. Ctrl-Enter reports
// itself in both modes.
TEST(ConsolePty, KeyboardModeFollowsTheTerminalsAnswers) {
  struct Case {
    const char* name;
    testsupport::Answers answers;
    const char* ctrlEnter;  // what the terminal sends for Ctrl-Enter
    const char* on;
    const char* off;
    const char* never;
  };
  const Case cases[] = {
      {"kitty", testsupport::Answers::kKitty, "\x1b[13;5u", kKittyPush, kKittyPop, kModifyOtherKeysOn},
      {"xterm", testsupport::Answers::kXterm, "\x1b[27;5;13~", kModifyOtherKeysOn, kModifyOtherKeysOff,
       kKittyPush},
      {"silent", testsupport::Answers::kNone, "\n", nullptr, nullptr, kKittyPush},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run = RunInPty(ShowKeysUntilQ, 80, 25, "WAITING", std::string(c.ctrlEnter) + "q", c.answers);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("KEYS=10,113."), std::string::npos) << run.out;
    ExpectEnteredAndLeft(run, "KEYS=");
    const size_t entered = run.out.find(kEnter);
    const size_t left = run.out.rfind(kLeave);
    EXPECT_NE(run.out.find(testsupport::kQueries, entered), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(c.never), std::string::npos) << run.out;
    if (c.on == nullptr) {
      EXPECT_EQ(run.out.find(kModifyOtherKeysOn), std::string::npos) << run.out;
      continue;
    }
    const size_t on = run.out.find(c.on, entered);
    const size_t off = run.out.rfind(c.off);
    ASSERT_NE(on, std::string::npos) << run.out;
    ASSERT_NE(off, std::string::npos) << run.out;
    EXPECT_LT(on, off);
    EXPECT_LT(off, left);
  }
}

// In kitty's protocol Ctrl-C is a key, not the interrupt: typed while the
// program waits for a key it ends the program at once, and typed while the
// program computes it ends it at the next progress line the program
// flushes, with the protocol's mode given back.
TEST(ConsolePty, CtrlCInKittysProtocolEndsTheProgram) {
  PtyRun waiting = RunInPty([] { ShowKeysUntilQ(); }, 80, 25, "WAITING", "\x1b[99;5u",
                            testsupport::Answers::kKitty);
  EXPECT_EQ(waiting.exitCode, 130);
  ExpectEnteredAndLeft(waiting, "WAITING");
  EXPECT_NE(waiting.out.rfind(kKittyPop), std::string::npos);

  PtyRun computing = RunInPty(
      [] {
        StartAndShow("COMPUTING");
        for (long step = 0;; ++step) {
          con::GotoXY(1, 2);
          con::Write("STEP " + std::to_string(step % 10));
          con::Flush();
          usleep(1000);
        }
      },
      80, 25, "COMPUTING", "\x1b[99;5u", testsupport::Answers::kKitty);
  EXPECT_EQ(computing.exitCode, 130);
  ExpectEnteredAndLeft(computing, "COMPUTING");
}

// A child program gets the terminal without the parent's keyboard mode and
// the parent takes it again afterwards, without asking anew.
TEST(ConsolePty, ChildProgramGetsTheTerminalWithoutTheKeyboardMode) {
  char stty[PATH_MAX];
  if (realpath("/usr/bin/stty", stty) == nullptr && realpath("/bin/stty", stty) == nullptr)
    GTEST_SKIP() << "no stty";
  const std::string program = testsupport::DosForm(stty);
  PtyRun run = RunInPty(
      [program] {
        StartAndShow("PARENT");
        con::ReadKey();
        proc::Exec(program, "-a");
        con::GotoXY(1, 2);
        con::Write("BACK");
        con::EndProgram(0);
      },
      80, 25, "PARENT", "x", testsupport::Answers::kKitty);
  EXPECT_EQ(run.exitCode, 0);
  const size_t settings = run.out.find("icanon");
  ASSERT_NE(settings, std::string::npos) << run.out;
  const size_t push = run.out.find(kKittyPush);
  const size_t pop = run.out.find(kKittyPop);
  ASSERT_NE(push, std::string::npos) << run.out;
  ASSERT_NE(pop, std::string::npos) << run.out;
  EXPECT_LT(push, pop);
  EXPECT_LT(pop, settings);
  const size_t again = run.out.find(kKittyPush, settings);
  EXPECT_NE(again, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(testsupport::kQueries, settings), std::string::npos) << "asked anew";
  EXPECT_NE(run.out.find("BACK", again), std::string::npos) << run.out;
}

// A sixel view asks the terminal its largest sixel image and, once it has
// the answer, is drawn again within it: a window of 100 x 40 cells of 10 x
// 20 pixels that shows sixels of at most 480 x 360.
void ShowSixelViewUntilKey() {
  setenv("ESTIMO_GRAPHICS", "sixel", 1);
  if (!con::StartTerminal()) _exit(97);
  int driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, "");
  gfx::SetColor(15);
  gfx::Rectangle(0, 0, gfx::GetMaxX(), gfx::GetMaxY());
  con::Write("SIXEL VIEW");
  con::ReadKey();
  gfx::CloseGraph();
  con::RestoreTerminal();
  _exit(0);
}

// The size a sixel image's raster attributes ("Pan;Pad;Ph;Pv) give, for
// each image in the output from `from` on.
std::vector<std::pair<int, int>> SixelSizes(const std::string& out, size_t from) {
  std::vector<std::pair<int, int>> sizes;
  for (size_t at = out.find("\x1bP", from); at != std::string::npos; at = out.find("\x1bP", at + 2)) {
    const size_t q = out.find('q', at), raster = out.find('"', at);
    if (q == std::string::npos || raster == std::string::npos || raster != q + 1) continue;
    int pan = 0, pad = 0, w = 0, h = 0;
    if (std::sscanf(out.c_str() + raster, "\"%d;%d;%d;%d", &pan, &pad, &w, &h) == 4) sizes.push_back({w, h});
  }
  return sizes;
}

TEST(ConsolePty, ASixelViewFitsTheLimitTheTerminalAnswers) {
  ExtraAnswer limit{gfx::present::kSixelGeometryQuery, "\x1b[?2;0;480;360S", 10, 20};
  // The first image, before the answer, at the window's size; the answer
  // comes in, the view is drawn again within it, then a key ends it.
  PtyRun run = RunInPty(ShowSixelViewUntilKey, 100, 40, gfx::present::kSixelGeometryQuery, "x",
                        testsupport::Answers::kXterm, limit);
  EXPECT_EQ(run.exitCode, 0);
  const size_t asked = run.out.find(gfx::present::kSixelGeometryQuery);
  ASSERT_NE(asked, std::string::npos) << "the sixel limit was not asked for";
  EXPECT_EQ(run.out.find(gfx::present::kSixelGeometryQuery, asked + 1), std::string::npos) << "asked twice";
  const auto sizes = SixelSizes(run.out, 0);
  ASSERT_GE(sizes.size(), 2u) << "the view was not drawn again after the answer";
  EXPECT_GT(sizes.front().first, 480);  // the window's own size first
  EXPECT_LE(sizes.back().first, 480);
  EXPECT_LE(sizes.back().second, 360);
  EXPECT_GE(sizes.back().first, 400);  // as large as fits, 4:3 kept
}

}  // namespace
