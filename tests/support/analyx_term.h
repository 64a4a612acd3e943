// ANALYX in a real terminal for the end-to-end tests of its roads: a
// temporary run folder holding copies of the bundled column data files, the
// program started there (alone, with "EXEC", or through ESTIMO), answers
// typed at its prompts one at a time, and the files it writes read back as
// lines and numbers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/examples.h"
#include "support/temp_dir.h"
#include "support/term_session.h"

namespace testsupport {

// The lines of a file without their line ends ("\r\n" or "\n").
inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
  return TextLines(ReadFile(path.string()));
}

// The blank-separated numbers of a text line (as far as they convert).
inline std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  double v;
  while (in >> v) values.push_back(v);
  return values;
}

// One column (1-based) of a column data file's lines after its header lines.
inline std::vector<double> Column(const std::filesystem::path& path, size_t header, size_t column) {
  const auto lines = FileLines(path);
  std::vector<double> values;
  for (size_t i = header; i < lines.size(); ++i) {
    const auto row = Numbers(lines[i]);
    if (row.size() >= column) values.push_back(row[column - 1]);
  }
  return values;
}

// A run folder with the bundled column data files and a terminal in it.
class AnalyxTerm : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    char tmpl[] = "/tmp/analyx-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = std::filesystem::canonical(tmpl);
    for (const char* name : {"SINE3.DAT", "TWOLINES.DAT", "GAPS.DAT"})
      std::filesystem::copy_file(ExamplePath(name), dir_ / name);
  }
  void TearDown() override {
    term_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // ANALYX with the given arguments, optionally under env settings
  // ("NAME=value"), in the run folder.
  void Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> cmd;
    if (!env.empty()) {
      cmd.push_back("env");
      cmd.insert(cmd.end(), env.begin(), env.end());
    }
    cmd.push_back((std::filesystem::path(ESTIMO_BIN_DIR) / "analyx").string());
    cmd.insert(cmd.end(), args.begin(), args.end());
    ASSERT_TRUE(term_.Start(dir_.string(), cmd));
  }
  // ANALYX with "EXEC", its functions menu on the screen.
  void StartAtMenu(const std::vector<std::string>& env = {}) {
    Start({"EXEC"}, env);
    ASSERT_TRUE(term_.Wait("NAME OF INPUT DATA FILE:", 10)) << term_.Screen();
  }
  // Types a name into the menu's input field and ends it with Enter.
  void NameInput(const std::string& name) {
    term_.Type(name);
    term_.Keys({"Enter"});
    ASSERT_TRUE(term_.Wait("       " + name, 5)) << term_.Screen();
  }
  // Types an answer (may be empty) and Enter, then waits for the next prompt.
  bool Answer(const std::string& text, const std::string& next, int seconds = 10) {
    if (!text.empty()) term_.Type(text);
    term_.Keys({"Enter"});
    return term_.Wait(next, seconds);
  }
  // The three line questions of every function, answered.
  bool AnswerLineQuestions(const std::string& skip, const std::string& read, const std::string& jump,
                           const std::string& next) {
    return term_.Wait("Number Of Lines To Skip At Start", 10) &&
           Answer(skip, "Number Of Lines To Read (Hit [ENTER] for all)?") &&
           Answer(read, "Number Of Lines To Periodically Jump") && Answer(jump, next);
  }
  // Waits until text is no longer on the screen.
  bool Gone(const std::string& text, int seconds = 10) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (term_.Screen().find(text) == std::string::npos) return true;
      usleep(100000);
    }
    return false;
  }

  std::filesystem::path dir_;
  TermSession term_{"analyx-e2e"};
};

}  // namespace testsupport
