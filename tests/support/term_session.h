// A program run in a real 80 x 25 terminal (tmux, through tools/tryterm) for
// the tests that need one: start it, type keys, wait for texts, read the
// screen (with its colour sequences when asked) and the exit status, resize
// the terminal.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace testsupport {

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// Runs a command and gives its standard output.
inline std::string Capture(const std::string& cmd, int* status = nullptr) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t got;
  while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), got);
  int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

// True when tmux is there. Without it the terminal tests skip on a
// developer's machine, but fail where CI=true is set: there tools/deps has
// installed tmux, so its absence means the terminal tests would never run.
inline bool HaveTmux() {
  const bool have = std::system("command -v tmux >/dev/null 2>&1") == 0;
  const char* ci = std::getenv("CI");
  if (!have && ci != nullptr && std::string(ci) == "true") ADD_FAILURE() << "tmux is missing on CI";
  return have;
}

class TermSession {
 public:
  // The terminal is named after the test and this process, so that test runs
  // side by side never share a terminal.
  explicit TermSession(std::string name)
      : name_(std::move(name) + "-" + std::to_string(getpid())) {}
  ~TermSession() { Stop(); }
  TermSession(const TermSession&) = delete;
  TermSession& operator=(const TermSession&) = delete;

  bool Start(const std::string& dir, const std::vector<std::string>& cmd) {
    std::string c = Tool() + " start " + Quote(name_) + " " + Quote(dir);
    for (const auto& a : cmd) c += " " + Quote(a);
    return std::system(c.c_str()) == 0;
  }
  // Keys in tmux names (Enter, Escape, F2, C-j) or literal text with -l.
  void Keys(const std::vector<std::string>& keys) {
    std::string c = Tool() + " keys " + Quote(name_);
    for (const auto& k : keys) c += " " + Quote(k);
    std::system(c.c_str());
  }
  void Type(const std::string& text) { Keys({"-l", text}); }
  bool Wait(const std::string& text, int seconds = 10) {
    std::string c = Tool() + " wait " + Quote(name_) + " " + Quote(text) + " " +
                    std::to_string(seconds) + " 2>/dev/null";
    return std::system(c.c_str()) == 0;
  }
  std::string Screen(bool colours = false) {
    return Capture(Tool() + " screen " + Quote(name_) + (colours ? " -e" : ""));
  }
  void Resize(int columns, int rows) {
    Capture("tmux -L " + Quote("tryterm-" + name_) + " resize-window -t main -x " +
            std::to_string(columns) + " -y " + std::to_string(rows) + " 2>&1");
  }
  // The tmux socket of this terminal ("" when none runs).
  std::string Socket() {
    std::string s = Capture("tmux -L " + Quote("tryterm-" + name_) +
                            " display-message -p '#{socket_path}' 2>/dev/null");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // The exit status once the program has ended, or -1 while it runs.
  int Status(int seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      std::string s = Capture(Tool() + " status " + Quote(name_));
      if (!s.empty() && s.rfind("running", 0) != 0) return std::atoi(s.c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
  void Stop() { std::system((Tool() + " stop " + Quote(name_)).c_str()); }

 private:
  static std::string Tool() { return Quote(ESTIMO_TRYTERM); }
  std::string name_;
};

}  // namespace testsupport
