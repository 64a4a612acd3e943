// The terminal backend on a pseudo-terminal, driven step by step: keys whose
// bytes arrive in pieces with delays, Alt-keys and typed symbols; signals
// (SIGTERM while a child program runs, SIGQUIT and the crash signals,
// SIGTSTP and SIGCONT); keys typed while the terminal is too small. Each
// case runs in a forked process that owns the pseudo-terminal as its
// controlling terminal; the test reads everything it writes and acts when a
// text has appeared.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "tests/support/child_body.h"
#include "tests/support/terminal_answers.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kEnter[] = "\x1b[?1049h";  // the alternate screen
constexpr char kLeave[] = "\x1b[?1049l";

struct Pty {
  int master = -1;
  pid_t pid = -1;
  std::string out;  // everything the program wrote so far
  size_t answered = 0;  // the output up to here has had the terminal's answers
  bool ended = false;
  int status = 0;

  // Reads what the program writes for up to ms milliseconds, or until text
  // appears after position from. True when it appeared.
  bool ReadUntil(const std::string& text, size_t from = 0, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (!text.empty() && out.find(text, from) != std::string::npos) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return text.empty();
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::min<long long>(left, 50))) > 0) {
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return out.find(text, from) != std::string::npos;  // the program ended
        out.append(buffer, static_cast<size_t>(n));
        // An xterm-like terminal answers the backend's start-up queries.
        const std::string reply = testsupport::AnswersFor(out, answered, testsupport::Answers::kXterm);
        if (!reply.empty()) Type(reply);
      }
    }
  }
  void Type(const std::string& bytes) const {
    if (write(master, bytes.data(), bytes.size()) < 0) ADD_FAILURE() << "typing failed";
  }
  void Resize(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &size);
  }
  bool Running() {
    if (ended) return false;
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid && (WIFEXITED(st) || WIFSIGNALED(st))) {
      ended = true;
      status = st;
    }
    return !ended;
  }
  // The exit code, 128 + the signal when a signal ended the program.
  int Wait() {
    ReadUntil("", 0, 300);
    if (!ended) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (Running() && std::chrono::steady_clock::now() < end) ReadUntil("", 0, 50);
      if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ended = true;
        ADD_FAILURE() << "the program in the pseudo-terminal did not end";
      }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
  }
  tcflag_t LocalModes() const {
    termios settings{};
    tcgetattr(master, &settings);
    return settings.c_lflag;
  }
  ~Pty() {
    if (!ended && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
};

// Starts body in a child process on a fresh 80 x 25 pseudo-terminal. No
// core files: the fatal signals would write them.
void StartInPty(Pty& pty, const std::function<void()>& body) {
  pty.master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(pty.master, 0);
  ASSERT_EQ(grantpt(pty.master), 0);
  ASSERT_EQ(unlockpt(pty.master), 0);
  const std::string slaveName = ptsname(pty.master);
  pty.Resize(80, 25);
  pty.pid = fork();
  if (pty.pid == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) _exit(98);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(slave);
    close(pty.master);
    testsupport::RunChildBody(body);
  }
  ASSERT_GT(pty.pid, 0);
}

// Shows READY, then reads keys until q and shows them all at once:
// "KEYS=0,80,113." (ends with 0).
void KeyRecorder() {
  if (!con::StartTerminal()) _exit(97);
  con::Write("READY");
  con::Flush();
  std::string keys;
  for (;;) {
    const int key = con::ReadKey();
    keys += std::to_string(key);
    if (key == 'q') break;
    keys += ",";
  }
  con::GotoXY(1, 2);
  con::Write("KEYS=" + keys + ".");
  con::EndProgram(0);
}

TEST(ConsoleSignals, KeysWhoseBytesArriveInPieces) {
  struct Piece {
    std::string bytes;
    int delayAfterMs;
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    const char* keys;
  };
  const Case cases[] = {
      {"Down arrow, 80 ms between its bytes",
       {{"\x1b", 80}, {"[", 80}, {"B", 80}, {"q", 0}}, "0,80,113"},
      {"F1 as SS3, 120 ms between its bytes", {{"\x1b", 120}, {"O", 120}, {"P", 80}, {"q", 0}},
       "0,59,113"},
      {"lone Escape", {{"\x1b", 400}, {"q", 0}}, "27,113"},
      {"Alt-n in one read is ignored", {{"\x1bn", 300}, {"q", 0}}, "113"},
      {"Escape, then n in a read of its own", {{"\x1b", 60}, {"n", 300}, {"q", 0}},
       "27,110,113"},
      {"typed symbols are not control keys",
       {{"\xe2\x99\xa5\xe2\x86\x90\xe2\x99\xaa\xe2\x97\x99\xe2\x80\xbc\xe2\x86\x93", 100},
        {"q", 0}},
       "113"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    StartInPty(pty, KeyRecorder);
    ASSERT_TRUE(pty.ReadUntil("READY")) << pty.out;
    for (const auto& piece : c.pieces) {
      pty.Type(piece.bytes);
      std::this_thread::sleep_for(std::chrono::milliseconds(piece.delayAfterMs));
    }
    EXPECT_TRUE(pty.ReadUntil("KEYS=" + std::string(c.keys) + ".")) << pty.out;
    EXPECT_EQ(pty.Wait(), 0);
  }
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// Waits up to five seconds for a file to hold a number; 0 when none came.
pid_t ReadPidFile(const std::string& path) {
  for (int i = 0; i < 100; ++i) {
    std::ifstream in(path);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// SIGTERM or SIGHUP while a child program runs: the child gets it too and
// has ended when the program ends; the terminal has its settings back.
TEST(ConsoleSignals, EndSignalWhileAChildRunsEndsTheChildFirst) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    testsupport::TempDir temp(false);
    temp.Put("child.sh", "echo $$ > " + temp.Path("pid") + "\nexec sleep 30\n");
    const std::string shell = testsupport::DosForm("/bin/sh");
    const std::string script = temp.Path("child.sh");
    Pty pty;
    StartInPty(pty, [&] {
      if (!con::StartTerminal()) _exit(97);
      con::Write("PARENT");
      con::Flush();
      proc::Exec(shell, script);
      _exit(96);  // the child ended by itself: not what the test does
    });
    ASSERT_TRUE(pty.ReadUntil("PARENT")) << pty.out;
    const pid_t child = ReadPidFile(temp.Path("pid"));
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Alive(child));
    kill(pty.pid, sig);
    EXPECT_EQ(pty.Wait(), 128 + sig);
    EXPECT_FALSE(Alive(child)) << "the child was left running";
    if (Alive(child)) kill(child, SIGKILL);
    EXPECT_NE(pty.LocalModes() & ICANON, 0u);
    EXPECT_NE(pty.LocalModes() & ECHO, 0u);
  }
}

// SIGQUIT, SIGABRT and the crash signals: the alternate screen is left and
// the settings given back, then the signal ends the program as it would.
TEST(ConsoleSignals, FatalSignalsGiveTheTerminalBack) {
  for (int sig : {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    SCOPED_TRACE(sig);
    Pty pty;
    StartInPty(pty, [] {
      if (!con::StartTerminal()) _exit(97);
      con::Write("SHOWN");
      con::Flush();
      for (;;) pause();
    });
    ASSERT_TRUE(pty.ReadUntil("SHOWN")) << pty.out;
    kill(pty.pid, sig);
    EXPECT_EQ(pty.Wait(), 128 + sig);
    const size_t shown = pty.out.find("SHOWN");
    EXPECT_NE(pty.out.find(kLeave, shown), std::string::npos) << pty.out;
    EXPECT_NE(pty.LocalModes() & ICANON, 0u);
    EXPECT_NE(pty.LocalModes() & ECHO, 0u);
  }
}

// SIGTSTP to a program that no shell with job control runs (its process
// group is orphaned, so the system does not stop it): the terminal is given
// back and taken back at once, the screen drawn whole, and keys are read raw
// as before. (The stop itself under a shell: the e2e terminal tests.)
TEST(ConsoleSignals, StopSignalWithoutAShellKeepsTheTerminal) {
  Pty pty;
  StartInPty(pty, [] {
    if (!con::StartTerminal()) _exit(97);
    con::Write("SHOWN");
    con::Flush();
    while (con::ReadKey() != 'q') {
    }
    con::EndProgram(0);
  });
  ASSERT_TRUE(pty.ReadUntil("SHOWN")) << pty.out;
  const size_t shown = pty.out.find("SHOWN");
  kill(pty.pid, SIGTSTP);
  ASSERT_TRUE(pty.ReadUntil(kLeave, shown)) << pty.out;
  const size_t left = pty.out.find(kLeave, shown);
  ASSERT_TRUE(pty.ReadUntil(kEnter, left)) << pty.out;
  EXPECT_TRUE(pty.ReadUntil("SHOWN", pty.out.find(kEnter, left))) << "not drawn again";
  EXPECT_EQ(pty.LocalModes() & ICANON, 0u) << "raw mode not taken back";
  EXPECT_EQ(pty.LocalModes() & ECHO, 0u);
  pty.Type("q");
  EXPECT_EQ(pty.Wait(), 0);
}

// While the terminal is too small, a typed key waits: the program does not
// act on a screen nobody sees. Once the terminal fits again the screen is
// drawn, then the key is read.
TEST(ConsoleSignals, KeysWaitWhileTheTerminalIsTooSmall) {
  Pty pty;
  StartInPty(pty, [] {
    if (!con::StartTerminal()) _exit(97);
    con::Write("SHOWN");
    con::Flush();
    const int key = con::ReadKey();
    con::GotoXY(1, 2);
    con::Write("GOT=" + std::to_string(key));
    con::EndProgram(0);
  });
  ASSERT_TRUE(pty.ReadUntil("SHOWN")) << pty.out;
  pty.Resize(60, 20);
  kill(pty.pid, SIGWINCH);
  ASSERT_TRUE(pty.ReadUntil("needs a terminal of at least")) << pty.out;
  const size_t message = pty.out.find("needs a terminal of at least");
  pty.Type("x");
  // A second change of size, still too small, shows its own message: the
  // program has looked at its input since the key came, and held it.
  pty.Resize(70, 20);
  kill(pty.pid, SIGWINCH);
  ASSERT_TRUE(pty.ReadUntil("this one has 70 x 20", message)) << pty.out;
  EXPECT_EQ(pty.out.find("GOT", message), std::string::npos) << "the key acted while hidden";
  EXPECT_TRUE(pty.Running());
  pty.Resize(80, 25);
  kill(pty.pid, SIGWINCH);
  ASSERT_TRUE(pty.ReadUntil("GOT=120", message)) << pty.out;
  const size_t redrawn = pty.out.find("SHOWN", message);
  ASSERT_NE(redrawn, std::string::npos) << pty.out;
  EXPECT_LT(redrawn, pty.out.find("GOT=120", message));
  EXPECT_EQ(pty.Wait(), 0);
}

// The names in a folder.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file that would grow past the file size limit (`ulimit -f`): the write
// fails as a disk write error on the program's side, the program goes on
// with its terminal, the old file stays whole and no temporary file is left.
// The child does not ignore SIGXFSZ itself: the terminal backend must.
TEST(ConsoleSignals, WritePastTheFileSizeLimitIsAWriteErrorNotAnEnd) {
  testsupport::TempDir temp(false);
  const std::string old(300, 'o');
  temp.Put("OUT.DAT", old);
  const std::string target = testsupport::DosForm(temp.Path("OUT.DAT"));
  Pty pty;
  StartInPty(pty, [&] {
    signal(SIGXFSZ, SIG_DFL);
    if (!con::StartTerminal()) _exit(97);
    rlimit limit{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(95);
    dos::TextFile f;
    int opened = dos::CreateReplacement(f, target);
    int wrote = 0;
    for (int i = 0; i < 200 && wrote == 0; ++i) wrote = dos::WriteLine(f, std::string(70, 'n'));
    const int closed = dos::Close(f);
    con::Write("OPEN=" + std::to_string(opened) + ",CLOSE=" + std::to_string(closed) + ",END");
    con::Flush();
    while (con::ReadKey() != 'q') {
    }
    con::EndProgram(0);
  });
  ASSERT_TRUE(pty.ReadUntil(",END")) << pty.out;
  EXPECT_NE(pty.out.find("OPEN=0,CLOSE=101,END"), std::string::npos) << pty.out;
  EXPECT_TRUE(pty.Running());
  pty.Type("q");
  EXPECT_EQ(pty.Wait(), 0);
  EXPECT_EQ(testsupport::ReadFile(temp.Path("OUT.DAT")), old);
  EXPECT_EQ(Entries(temp.Path("")), std::vector<std::string>{"OUT.DAT"});
}

// A save cut short by the end of the program (an end signal, a crash
// signal, the exit of a run-time error in the middle of it): the old file
// stays whole and its temporary file goes with the program.
TEST(ConsoleSignals, NoTemporaryFileOutlivesAnUnfinishedSave) {
  struct Case {
    const char* name;
    int signal;  // 0: the program ends with a run-time error instead
    int exitCode;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP},
      {"SIGINT", SIGINT, 128 + SIGINT},    {"SIGQUIT", SIGQUIT, 128 + SIGQUIT},
      {"SIGSEGV", SIGSEGV, 128 + SIGSEGV}, {"run-time error 101", 0, 101},
      // Every other signal whose default action ends a program.
      {"SIGPIPE", SIGPIPE, 128 + SIGPIPE}, {"SIGALRM", SIGALRM, 128 + SIGALRM},
      {"SIGUSR1", SIGUSR1, 128 + SIGUSR1}, {"SIGUSR2", SIGUSR2, 128 + SIGUSR2},
      {"SIGXCPU", SIGXCPU, 128 + SIGXCPU}, {"SIGABRT", SIGABRT, 128 + SIGABRT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir temp(false);
    temp.Put("OLD.DAT", "old text\r\n");
    const std::string target = testsupport::DosForm(temp.Path("OLD.DAT"));
    Pty pty;
    StartInPty(pty, [&] {
      if (!con::StartTerminal()) _exit(97);
      dos::TextFile f;
      if (dos::CreateReplacement(f, target) != 0) _exit(96);
      dos::WriteLine(f, std::string(10000, 'n'));  // more than a buffer: on disk already
      con::Write("WRITING");
      con::Flush();
      if (c.signal == 0) dos::RunError(dos::kDiskWrite, target);
      for (;;) pause();
    });
    ASSERT_TRUE(pty.ReadUntil("WRITING")) << pty.out;
    if (c.signal != 0) {
      ASSERT_EQ(Entries(temp.Path("")).size(), 2u) << "no temporary file was being written";
      kill(pty.pid, c.signal);
    }
    EXPECT_EQ(pty.Wait(), c.exitCode);
    EXPECT_EQ(Entries(temp.Path("")), std::vector<std::string>{"OLD.DAT"});
    EXPECT_EQ(temp.Get("OLD.DAT"), "old text\r\n");
  }
}

}  // namespace
