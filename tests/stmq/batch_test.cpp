// phiqgen --batch against PHIQGEN's own screens on the same parameter file
// and time increment: the lists it prints carry the values the screens save,
// digit for digit, and the files it saves are the screens' files byte for
// byte; its warnings, faults and their exit codes; --help.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/key_codes.h"
#include "stmq/program.h"
#include "support/batch_run.h"
#include "support/program_run.h"

namespace {

namespace hl = con::headless;
using con::key::kEnter;
using con::key::kEscape;
using testsupport::BatchExamples;
using testsupport::ListUnder;
using testsupport::TextLines;

double Value(const std::string& entry) { return std::strtod(entry.substr(7).c_str(), nullptr); }

// n states, r noise inputs: F and G as given (rows of blanks-separated values).
void Model(const BatchExamples& dir, int n, int r, const std::string& f, const std::string& g) {
  dir.Put("MF.DAT", "[" + std::to_string(n) + ":" + std::to_string(n) + "] CONSTANT\r\n" + f);
  dir.Put("MG.DAT", "[" + std::to_string(n) + ":" + std::to_string(r) + "] CONSTANT\r\n" + g);
  dir.Put("M.PRM", std::to_string(n) + " STMQCOMPUTE  \r\n" + std::to_string(r) + "\r\nC MF.DAT\r\nC MG.DAT\r\n");
}

TEST(PhiqgenBatch, ListsAndFilesAreTheScreensToTheLastDigit) {
  struct Case {
    const char* prm;
    const char* dt;
  };
  for (const Case& c : {Case{"DINTEG.PRM", "0.5"}, Case{"TRK.PRM", "0.1"}, Case{"DINTEG.PRM", "3"}}) {
    SCOPED_TRACE(std::string(c.prm) + " dt " + c.dt);
    BatchExamples dir;
    const hl::Script keys = hl::Text(std::string(c.dt) + "\rs") + hl::Keys({kEscape}) + hl::Text("aSPHI.DAT\rp") +
                            hl::Keys({kEscape}) + hl::Text("bSQ.DAT\rq");
    ASSERT_EQ(testsupport::RunProcessor([] { stmq::RunPhiqgen(); }, "phiqgen", c.prm, keys), 0) << hl::Dump();
    const auto o = dir.Run("phiqgen", {"--batch", "--dt", c.dt, "--phi", "BPHI.DAT", "--q", "BQ.DAT", c.prm});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(dir.Get("BPHI.DAT"), dir.Get("SPHI.DAT"));
    EXPECT_EQ(dir.Get("BQ.DAT"), dir.Get("SQ.DAT"));
    struct List {
      std::string title, file;
    };
    for (const List& l : {List{"State Transition Matrix", "SPHI.DAT"}, List{"Process Noise Covariance", "SQ.DAT"}})
      testsupport::ExpectListIsTheStoredFile(o.out, l.title, dir.Get(l.file));
  }
}

// The double integrator: Phi = [1 T; 0 1] and Q = [T^3/3 T^2/2; T^2/2 T].
TEST(PhiqgenBatch, TheDoubleIntegratorAgainstItsClosedForm) {
  BatchExamples dir;
  const double t = 0.5;
  const auto o = dir.Run("phiqgen", {"--batch", "--dt", "0.5", "DINTEG.PRM"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<std::string> phi = ListUnder(o.out, "State Transition Matrix");
  ASSERT_EQ(phi.size(), 4u);
  const double phiExact[] = {1, t, 0, 1};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(Value(phi[k]), phiExact[k], 1e-15) << phi[k];
  const std::vector<std::string> q = ListUnder(o.out, "Process Noise Covariance");
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[1].substr(0, 7), "[ 2: 1]");
  const double qExact[] = {t * t * t / 3, t * t / 2, t};
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(Value(q[k]), qExact[k], 1e-3 * qExact[k]) << q[k];
}

TEST(PhiqgenBatch, TheScreensWarningsGoToStandardError) {
  BatchExamples dir;
  // F = -1 over 1e30 s: the recursion diverges, the exact Q = 1/2 is listed.
  Model(dir, 1, 1, "-1\r\n", "1\r\n");
  auto o = dir.Run("phiqgen", {"--batch", "--dt", "1E30", "--q", "Q.DAT", "M.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "PHIQGEN: warning: Recursion diverged; block exponential Q is used\n");
  const std::vector<std::string> q = ListUnder(o.out, "Process Noise Covariance");
  ASSERT_EQ(q.size(), 1u) << o.out;
  EXPECT_NEAR(Value(q[0]), 0.5, 1e-15);
  EXPECT_TRUE(dir.Exists("Q.DAT"));

  // F = 1000 over 1 s: e^1000 is beyond a double, so is Q: neither is listed nor saved.
  Model(dir, 1, 1, "1000\r\n", "1\r\n");
  dir.Put("PHI.DAT", "old\r\n");
  o = dir.Run("phiqgen", {"--batch", "--dt", "1", "--phi", "PHI.DAT", "M.PRM"});
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("PHIQGEN: State Transition Matrix: Result overflows: not a finite number; it is not saved."),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("PHIQGEN: Process Noise Covariance: Result overflows"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(dir.Get("PHI.DAT"), "old\r\n");

  // A G file short of its values: the read warning, then the results.
  Model(dir, 2, 1, "0 1\r\n0 0\r\n", "0\r\n");
  o = dir.Run("phiqgen", {"--batch", "--dt", "1", "M.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err.rfind("PHIQGEN: warning: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("MG.DAT"), std::string::npos) << o.err;
}

TEST(PhiqgenBatch, EveryFaultGoesToStandardErrorWithItsCode) {
  BatchExamples dir;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {"no time increment", {"--batch", "DINTEG.PRM"}, 106, "--dt T is needed"},
      {"a time increment that is no number", {"--batch", "--dt", "half", "DINTEG.PRM"}, 106, "--dt half: the time increment is a number"},
      {"an option twice", {"--batch", "--dt", "1", "--dt", "2", "DINTEG.PRM"}, 106, "--dt is given twice"},
      {"an option not understood", {"--batch", "--dt", "1", "--gamma", "G.DAT", "DINTEG.PRM"}, 106, "\"--gamma\" is not understood"},
      {"an option without its value", {"--batch", "DINTEG.PRM", "--dt"}, 106, "--dt needs a value"},
      {"two parameter files", {"--batch", "--dt", "1", "DINTEG.PRM", "TRK.PRM"}, 106, "\"TRK.PRM\" is not understood"},
      {"a missing parameter file", {"--batch", "--dt", "1", "NONE.PRM"}, 2, "Runtime error 2: file not found"},
      {"a save onto F", {"--batch", "--dt", "1", "--phi", "dintf.dat", "DINTEG.PRM"}, 106, "that is a file of this run"},
      {"a save in no folder", {"--batch", "--dt", "1", "--q", "NODIR/Q.DAT", "DINTEG.PRM"}, 3, "cannot be created"},
  };
  const std::string f = dir.Get("DINTF.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto o = dir.Run("phiqgen", c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
  EXPECT_EQ(dir.Get("DINTF.DAT"), f);

  // A save that cannot be written (a file size limit of one block; Phi of 6
  // states takes 36 lines, about 1.5 KiB) keeps the old file.
  std::string f6, g6;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      f6 += "0 ";
      g6 += i == j ? "1 " : "0 ";
    }
    f6 += "\r\n";
    g6 += "\r\n";
  }
  Model(dir, 6, 6, f6, g6);
  dir.Put("PHI.DAT", "old\r\n");
  const auto o = dir.Run("phiqgen", {"--batch", "--dt", "1", "--phi", "PHI.DAT", "M.PRM"}, "ulimit -f 1;");
  EXPECT_EQ(o.code, 101) << o.err;
  EXPECT_NE(o.err.find("could not be written (disk write error); an old file of that name is kept as it was."),
            std::string::npos)
      << o.err;
  EXPECT_EQ(dir.Get("PHI.DAT"), "old\r\n");
}

TEST(PhiqgenBatch, HelpSaysTheFormsAndTheExitCodes) {
  BatchExamples dir;
  const auto o = dir.Run("phiqgen", {"--help"});
  EXPECT_EQ(o.code, 0);
  for (const char* part : {"phiqgen --batch --dt T [--phi FILE] [--q FILE] RUN.PRM", "phiqgen --help", "Exit codes:",
                           "  106  ", "  101  ", "    1  ", "PHIQGEN: warning:"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
}

}  // namespace
