// steadyx --batch against STEADYX's own screens on the same parameter file:
// the lists it prints carry the values the screens store, digit for digit,
// and the files it stores are the screens' files byte for byte; its faults
// and their exit codes; --help.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/key_codes.h"
#include "steady/program.h"
#include "support/batch_run.h"
#include "support/program_run.h"

namespace {

namespace hl = con::headless;
using con::key::kEnter;
using con::key::kEscape;
using testsupport::BatchExamples;
using testsupport::ListUnder;
using testsupport::TextLines;

// The screens store P+, K and the roots of the parameter file under the names.
void StoreOnTheScreens(const std::string& prm, const std::string& p, const std::string& k, const std::string& r) {
  const hl::Script keys = hl::Keys({'E', kEscape, 'A'}) + hl::Text(p) + hl::Keys({kEnter, 'K', kEscape, 'B'}) +
                          hl::Text(k) + hl::Keys({kEnter, 'R', kEscape, 'C'}) + hl::Text(r) +
                          hl::Keys({kEnter, 'Q'});
  ASSERT_EQ(testsupport::RunProcessor([] { steady::RunSteadyX(); }, "steadyx", prm, keys), 0) << hl::Dump();
}

TEST(SteadyBatch, ListsAndFilesAreTheScreensToTheLastDigit) {
  for (const std::string prm : {"WALK.PRM", "TRKSS.PRM"}) {
    SCOPED_TRACE(prm);
    BatchExamples dir;
    StoreOnTheScreens(prm, "SP.DAT", "SK.DAT", "SR.DAT");
    const auto o = dir.Run("steadyx", {"--batch", "--covariance", "BP.DAT", "--gain", "BK.DAT", "--roots", "BR.DAT", prm});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(dir.Get("BP.DAT"), dir.Get("SP.DAT"));
    EXPECT_EQ(dir.Get("BK.DAT"), dir.Get("SK.DAT"));
    EXPECT_EQ(dir.Get("BR.DAT"), dir.Get("SR.DAT"));

    // Each listed entry: the index the list shows, then the value of the
    // stored line in the same 28 columns.
    struct List {
      std::string title, file;
    };
    for (const List& l : {List{"Steady-State Error Covariance", "SP.DAT"}, List{"Steady-State Kalman Gain", "SK.DAT"}})
      testsupport::ExpectListIsTheStoredFile(o.out, l.title, dir.Get(l.file));
    const std::vector<std::string> roots = ListUnder(o.out, "Roots of the Kalman Filter in the z-plane");
    const std::vector<std::string> storedRoots = TextLines(dir.Get("SR.DAT"));
    ASSERT_EQ(roots.size() + 2, storedRoots.size());
    for (size_t e = 0; e < roots.size(); ++e) EXPECT_EQ(roots[e].substr(4), storedRoots[e + 2].substr(0, 56));
  }
}

// The random walk Phi = Q = H = R = 1: P+ = (sqrt 5 - 1) / 2, the golden
// section, and the root 1 - K.
TEST(SteadyBatch, TheRandomWalkAgainstItsClosedForm) {
  BatchExamples dir;
  const auto o = dir.Run("steadyx", {"--batch", "WALK.PRM"});
  ASSERT_EQ(o.code, 0) << o.err;
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  const std::vector<std::string> p = ListUnder(o.out, "Steady-State Error Covariance");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NEAR(std::strtod(p[0].substr(7).c_str(), nullptr), golden, 1e-15);
  const std::vector<std::string> r = ListUnder(o.out, "Roots of the Kalman Filter in the z-plane");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(std::strtod(r[0].substr(4, 28).c_str(), nullptr), 1.0 - golden, 1e-15);
  EXPECT_FALSE(dir.Exists("PRM.PRM"));
}

TEST(SteadyBatch, EveryFaultGoesToStandardErrorWithItsCode) {
  BatchExamples dir;
  // Phi = 2, Q = 0, H = 0: an unstable state that the noise does not reach and
  // no measurement sees has no steady state.
  dir.Put("NOSS.PRM", "1 STEADYSTATE  \r\n1\r\nC TWO.DAT\r\nC ZERO.DAT\r\nC ZERO.DAT\r\nC WALKR.DAT\r\n");
  dir.Put("TWO.DAT", "[1:1] CONSTANT : \r\n2\r\n");
  dir.Put("ZERO.DAT", "[1:1] CONSTANT : \r\n0\r\n");
  dir.Put("NOPHI.PRM", "1 STEADYSTATE  \r\n1\r\nC GONE.DAT\r\nC WALKQ.DAT\r\nC WALKH.DAT\r\nC WALKR.DAT\r\n");
  dir.Put("NEGQ.PRM", "1 STEADYSTATE  \r\n1\r\nC WALKPHI.DAT\r\nC MINUS.DAT\r\nC WALKH.DAT\r\nC WALKR.DAT\r\n");
  dir.Put("MINUS.DAT", "[1:1] CONSTANT : \r\n-1\r\n");
  dir.Put("OLD.DAT", "old\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {"an option not understood", {"--batch", "--gains", "K.DAT", "WALK.PRM"}, 106, "\"--gains\" is not understood"},
      {"an option twice", {"--batch", "--gain", "A.DAT", "--gain", "B.DAT", "WALK.PRM"}, 106, "--gain is given twice"},
      {"an option without its value", {"--batch", "WALK.PRM", "--roots"}, 106, "--roots needs a value"},
      {"no parameter file", {"--batch"}, 106, "no parameter file is named"},
      {"a missing parameter file", {"--batch", "NONE.PRM"}, 2, "Runtime error 2: file not found"},
      {"a missing data file", {"--batch", "NOPHI.PRM"}, 2, "GONE.DAT"},
      {"a store onto a data file", {"--batch", "--gain", "walkq.dat", "WALK.PRM"}, 106, "that is a file of this run"},
      {"two stores onto one file", {"--batch", "--gain", "X.DAT", "--roots", "x.dat", "WALK.PRM"}, 106,
       "--roots x.dat is the same file as --gain X.DAT"},
      {"a store in no folder", {"--batch", "--gain", "NODIR/K.DAT", "WALK.PRM"}, 3, "cannot be created (the folder does not exist)"},
      {"no steady state", {"--batch", "--covariance", "OLD.DAT", "NOSS.PRM"}, 1, "NO STEADY STATE SOLUTION EXISTS"},
      {"a Q that is no covariance", {"--batch", "--covariance", "OLD.DAT", "NEGQ.PRM"}, 1,
       "The process noise covariance Q is not positive semidefinite: nothing is stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto o = dir.Run("steadyx", c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    if (c.code != 3) {
      EXPECT_EQ(o.out, "") << "faults go to standard error alone";
    }
  }
  EXPECT_EQ(dir.Get("OLD.DAT"), "old\r\n");
  EXPECT_FALSE(dir.Exists("X.DAT"));
}

// A diagonal model of n states, each measured: Phi = I / 2, Q = H = R = I.
void DiagonalModel(const BatchExamples& dir, int n) {
  std::string phi = "[" + std::to_string(n) + ":" + std::to_string(n) + "] CONSTANT : \r\n", h = phi, q, r;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      phi += (i == j ? "0.5 " : "0 ");
      h += (i == j ? "1 " : "0 ");
    }
    phi += "\r\n";
    h += "\r\n";
  }
  std::string tri = "[" + std::to_string(n) + ":" + std::to_string(n) + "] CONSTANT : \r\n";
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= i; ++j) tri += (i == j ? "1 " : "0 ");
    tri += "\r\n";
  }
  dir.Put("DPHI.DAT", phi);
  dir.Put("DH.DAT", h);
  dir.Put("DQ.DAT", tri);
  dir.Put("DIAG.PRM", std::to_string(n) + " STEADYSTATE  \r\n" + std::to_string(n) +
                          "\r\nC DPHI.DAT\r\nC DQ.DAT\r\nC DH.DAT\r\nC DQ.DAT\r\n");
}

TEST(SteadyBatch, AStoreThatCannotBeWrittenKeepsTheOldFile) {
  BatchExamples dir;
  DiagonalModel(dir, 8);
  dir.Put("K.DAT", "old gain\r\n");
  // A file size limit of one block: the gain of 64 lines takes about 2.6 KiB.
  const auto o = dir.Run("steadyx", {"--batch", "--gain", "K.DAT", "DIAG.PRM"}, "ulimit -f 1;");
  EXPECT_EQ(o.code, 101) << o.err;
  EXPECT_NE(o.err.find("could not be written"), std::string::npos) << o.err;
  EXPECT_EQ(dir.Get("K.DAT"), "old gain\r\n");
  EXPECT_NE(o.out.find("Steady-State Kalman Gain"), std::string::npos) << "the results are still printed";
}

TEST(SteadyBatch, HelpSaysTheFormsAndTheExitCodes) {
  BatchExamples dir;
  const auto o = dir.Run("steadyx", {"--help"});
  EXPECT_EQ(o.code, 0);
  for (const char* part : {"steadyx --batch [--covariance FILE] [--gain FILE] [--roots FILE] RUN.PRM", "steadyx --help",
                           "Exit codes:", "  106  ", "  101  ", "    1  ", "standard error"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
}

}  // namespace
