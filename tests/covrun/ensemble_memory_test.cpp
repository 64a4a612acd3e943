// The ensemble's memory, measured on the real program: a model of n = 20
// states and m = 10 measurements run at the largest N the program accepts
// for each Monte Carlo type, its peak resident size (the kernel's count,
// getrusage of the child) within the run's 512 MB; and the same ensemble
// under an address space too small for it ends with the suite's memory
// message and code, an old history of its name whole and no temporary left.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch_run.h"
#include "covrun/state.h"
#include "platform/memory_fault.h"
#include "support/term_session.h"
#include "support/sanitizer.h"

namespace {

using covruntest::BatchFolder;

struct ChildEnd {
  int code = -1;
  long peakKb = 0;  // ru_maxrss of the child
  std::string err;
};

// covrun with the arguments in dir, standard output dropped, standard error
// kept; with addressSpace > 0 the child's RLIMIT_AS is that many bytes.
ChildEnd RunCovrun(const BatchFolder& dir, const std::vector<std::string>& args, rlim_t addressSpace = 0,
                   const char* threads = nullptr) {
  const std::string errPath = dir.Path(".stderr");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.Path("").c_str()) != 0) _exit(90);
    if (addressSpace > 0) {
      const rlimit limit{addressSpace, addressSpace};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(91);
    }
    if (threads != nullptr) setenv("ESTIMO_THREADS", threads, 1);
    if (freopen("/dev/null", "w", stdout) == nullptr || freopen(errPath.c_str(), "w", stderr) == nullptr) _exit(92);
    const std::string program = std::string(ESTIMO_BIN_DIR) + "/covrun";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(93);
  }
  ChildEnd end;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return end;
  if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
  end.peakKb = usage.ru_maxrss;
  end.err = dir.Get(".stderr");
  return end;
}

// A data file of the matrix, one value a line.
std::string Matrix(int rows, int cols, bool lower, double diagonal, double next) {
  std::ostringstream out;
  std::string header = "[" + std::to_string(rows) + ":" + std::to_string(cols) + "] CONSTANT";
  out << header << std::string(31 - header.size(), ' ') << ":  a model of 20 states\n";
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < (lower ? i + 1 : cols); ++j) out << (i == j ? diagonal : (j == i + 1 ? next : 0.0)) << "\n";
  return out.str();
}

// A model of n = 20, m = 10 in the folder, and its parameter file of the type.
void PutModel(const BatchFolder& dir, const std::string& prm, const std::string& type, const std::string& line2) {
  dir.Put("M20PHI.DAT", Matrix(20, 20, false, 0.9, 0.05));
  dir.Put("M20Q.DAT", Matrix(20, 20, true, 1, 0));
  dir.Put("M20P0.DAT", Matrix(20, 20, true, 1, 0));
  dir.Put("M20R.DAT", Matrix(10, 10, true, 1, 0));
  dir.Put("M20H.DAT", Matrix(10, 20, false, 1, 0.5));
  std::string x0 = "[20:1]                         :  x0\n";
  for (int i = 0; i < 20; ++i) x0 += "0.0\n";
  dir.Put("M20X0.DAT", x0);
  dir.Put(prm, "20 " + type + "\n" + line2 + "\nC M20PHI.DAT\nC M20Q.DAT\nC M20H.DAT\nC M20R.DAT\n  M20X0.DAT\n  M20P0.DAT\nC M20Z.DAT\n  M20OUT.DAT\n");
}

// The largest N the program accepts, from its refusal of one too many.
long LargestSteps(const BatchFolder& dir, const std::string& prm) {
  const ChildEnd refused = RunCovrun(dir, {"--batch", "--runs", "2", "--steps", "100001", prm});
  EXPECT_EQ(refused.code, 106) << refused.err;
  std::smatch found;
  EXPECT_TRUE(std::regex_search(refused.err, found, std::regex("from 1 to ([0-9]+)"))) << refused.err;
  return found.empty() ? 0 : std::stol(found[1]);
}

struct MemoryCase {
  const char* type;
  const char* line2;
  const char* runs;
};

TEST(EnsembleMemory, TheLargestNOfEveryMonteCarloTypeStaysWithinTheRunsBound) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << testsupport::kMemoryUnderSanitizer;
  BatchFolder dir;
  for (const MemoryCase& c : {MemoryCase{"MONTECARLO", "10", "24"}, MemoryCase{"MONTE_SMOOTH", "10", "2"},
                              MemoryCase{"MONTE_SCHMIDT", "10 15", "2"}}) {
    SCOPED_TRACE(c.type);
    PutModel(dir, "M20.PRM", c.type, c.line2);
    const long largest = LargestSteps(dir, "M20.PRM");
    // The memory bounds N, not the most steps a run may have.
    ASSERT_GT(largest, 1000);
    ASSERT_LT(largest, covrun::kMaxSteps);
    const ChildEnd run = RunCovrun(dir, {"--batch", "--runs", c.runs, "--steps", std::to_string(largest), "M20.PRM"}, 0, "4");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_LE(run.peakKb * 1024, covrun::kRunBytes) << "at N = " << largest;
    // The bound is not kept by wasting it: the peak is most of it.
    EXPECT_GE(run.peakKb * 1024, covrun::kRunBytes / 2) << "at N = " << largest;
  }
}

TEST(EnsembleMemory, MemoryThatRunsOutEndsWithTheSuitesMessageAndKeepsTheOldHistory) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << testsupport::kMemoryUnderSanitizer;
  BatchFolder dir;
  PutModel(dir, "M20.PRM", "MONTECARLO", "10");
  const long largest = LargestSteps(dir, "M20.PRM");
  const std::string old = "an old history, kept whole\n";
  dir.Put("OLD.ENS", old);
  const ChildEnd run = RunCovrun(dir, {"--batch", "--runs", "16", "--steps", std::to_string(largest), "--ensemble",
                                       "OLD.ENS", "M20.PRM"},
                                 200L * 1024 * 1024);
  EXPECT_EQ(run.code, proc::kOutOfMemoryCode) << run.err;
  EXPECT_NE(run.err.find(proc::kOutOfMemoryLine), std::string::npos) << run.err;
  EXPECT_EQ(dir.Get("OLD.ENS"), old);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
    EXPECT_NE(entry.path().filename().string().rfind(".OLD.ENS", 0), 0u) << "left behind: " << entry.path();
}

// The same in a real terminal: COVRUN's screens under an address space too
// small for the ensemble asked for end with the terminal given back (the
// frame gone from the screen, the memory line on it) and exit code 203.
TEST(EnsembleMemory, TheScreensGiveTheTerminalBackWhenMemoryRunsOut) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << testsupport::kMemoryUnderSanitizer;
  if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  BatchFolder dir;
  PutModel(dir, "M20.PRM", "MONTECARLO", "10");
  dir.Put("M20Z.DAT", "[10:1] CONSTANT" + std::string(16, ' ') + ":  z\n" + [] {
    std::string zeros;
    for (int i = 0; i < 10; ++i) zeros += "0.0\n";
    return zeros;
  }());
  const long largest = LargestSteps(dir, "M20.PRM");
  dir.Put("OLD.ENS", "old\r\n");
  testsupport::TermSession term("covrun-memory-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir.Path(""), {"/bin/sh", "-c", "ulimit -v 300000; exec " + std::string(ESTIMO_BIN_DIR) + "/covrun M20.PRM"}));
  ASSERT_TRUE(term.Wait("NUMBER OF STEPS ? ", 10)) << term.Screen();
  term.Type("3");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("M. Monte Carlo Ensemble", 10)) << term.Screen();
  term.Type("m");
  for (const auto& [question, answer] : {std::pair<const char*, std::string>{"NUMBER OF RUNS ? ", "16"},
                                         {"NUMBER OF STEPS ? ", std::to_string(largest)},
                                         {"FIRST SEED ? ", ""},
                                         {"TRUTH PARAMETER FILE ? ", ""},
                                         {"ENSEMBLE HISTORY FILE ? ", "OLD.ENS"}}) {
    ASSERT_TRUE(term.Wait(question, 10)) << term.Screen();
    if (!answer.empty()) term.Type(answer);
    term.Keys({"Enter"});
  }
  ASSERT_TRUE(term.Wait("Overwrite Existing File ? (Y/N)", 10)) << term.Screen();
  term.Type("y");
  EXPECT_EQ(term.Status(30), proc::kOutOfMemoryCode);
  const std::string screen = term.Screen();
  EXPECT_NE(screen.find(proc::kOutOfMemoryLine), std::string::npos) << screen;
  EXPECT_EQ(screen.find("MONTE CARLO PROCESSING"), std::string::npos) << screen;
  EXPECT_EQ(dir.Get("OLD.ENS"), "old\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
    EXPECT_NE(entry.path().filename().string().rfind(".OLD.ENS", 0), 0u) << "left behind: " << entry.path();
}

}  // namespace
