// estimo --check: the data checks of Ctrl-Enter on a parameter file without
// the screens. Every shipped example passes; each fault gives the message
// the red band shows for the same file (the checks run on the headless
// console in the same test), with the file it names, and exit code 106.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/modes.h"
#include "frontend/checks.h"
#include "frontend/front_end.h"
#include "frontend/param_file.h"
#include "frontend/state.h"
#include "frontend/status_band.h"
#include "platform/headless.h"
#include "support/batch_run.h"
#include "support/examples.h"

namespace {

namespace hl = con::headless;
using frontend::fe;
using testsupport::BatchExamples;

// The status window's three rows, joined.
std::string StatusText() { return hl::Text(15, 23, 63) + "|" + hl::Text(15, 24, 63) + "|" + hl::Text(15, 25, 63); }

// The checks of the parameter file as Ctrl-Enter runs them on the screen,
// overwrite questions answered Y: the status window at the end of each
// report, all of them.
std::string ScreenChecks(const std::string& prm, int mode) {
  frontend::InitFrontEnd();
  fe.mode = mode;
  frontend::LoadParameterFile(prm, mode, fe.slotNames, fe.n, fe.m);
  // Sixteen Ys are more than the overwrite questions of one parameter set need. The surplus does
  // no harm here, because this helper does not test how many keys are left.
  hl::Start(hl::Text(std::string(16, 'Y')));
  std::string seen;
  // The window is copied at the moment of a delay, because a later report may overwrite an earlier
  // one before the checks return. Reading the screen once at the end could miss messages.
  hl::OnDelay([&seen](int64_t, int) { seen += StatusText() + "\n"; });
  frontend::ShowCheckingData();
  // The order matters: CheckFiles reads the headers and stores the sizes that CheckDimensions
  // compares. The && skips the dimension rules when a file has failed, since its sizes may not be
  // set.
  const bool passed = frontend::CheckFiles(fe.slotNames, mode) && frontend::CheckDimensions(mode);
  // Both words have six letters, and the caller relies on that when it cuts the last six
  // characters off the result.
  return seen + (passed ? "passed" : "failed");
}

TEST(EstimoCheck, EveryShippedParameterFilePasses) {
  BatchExamples dir;
  int count = 0;
  for (const std::string& name : testsupport::ExampleFiles()) {
    // The length test comes first because size() - 4 is unsigned: for a name of three characters
    // it would wrap to a huge start and substr would throw. The comparison is case-sensitive, so
    // only names ending in upper-case .PRM are run.
    if (name.size() < 4 || name.substr(name.size() - 4) != ".PRM") continue;
    SCOPED_TRACE(name);
    ++count;
    const auto o = dir.Run("estimo", {"--check", name});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    ASSERT_EQ(testsupport::TextLines(o.out).size(), 1u) << o.out;
    EXPECT_EQ(o.out.rfind(name + ": ", 0), 0u) << o.out;
    EXPECT_NE(o.out.find(": All Files OK, Dimensions Checked\n"), std::string::npos) << o.out;
  }
  // The lower bound keeps the test from passing on an empty or shortened list of examples, where
  // the loop would have checked little or nothing.
  EXPECT_GE(count, 10);
  EXPECT_FALSE(dir.Exists("PRM.PRM")) << "nothing is written";
}

TEST(EstimoCheck, AFaultSaysWhatTheBandSaysWithTheFileItNames) {
  BatchExamples dir;
  // Consistent in itself, square and with a header in order, so CheckFiles accepts it. Only its
  // size, 3 against the 2 of TGTPHI.DAT, breaks a rule, and the fault therefore comes from
  // CheckDimensions.
  dir.Put("Q3.DAT", "[3:3] CONSTANT\r\n1 0 0\r\n0 1 0\r\n0 0 1\r\n");
  dir.Put("BIGQ.PRM", "2 MONTECARLO   \r\n1\r\nC TGTPHI.DAT\r\nC Q3.DAT\r\nC TGTH.DAT\r\nC TGTR.DAT\r\n  TGTX0.DAT\r\n"
                      "  TGTP0.DAT\r\nF TGTZ.DAT\r\n  XH.DAT\r\n");
  // GONE.DAT is deliberately not created, which makes parameter 3 the first file that cannot be
  // opened.
  dir.Put("NOH.PRM", "1 STEADYSTATE  \r\n1\r\nC WALKPHI.DAT\r\nC WALKQ.DAT\r\nC GONE.DAT\r\nC WALKR.DAT\r\n");
  dir.Put("TWICE.PRM", "1 STEADYSTATE  \r\n1\r\nC WALKPHI.DAT\r\nC WALKPHI.DAT\r\nC WALKH.DAT\r\nC WALKR.DAT\r\n");
  dir.Put("NOHEAD.DAT", "1\r\n");
  // The third entry has its mode letter and blank but nothing after them. There is no name to
  // quote, so its case below leaves file empty.
  dir.Put("NONAME.PRM", "1 STEADYSTATE  \r\n1\r\nC WALKPHI.DAT\r\nC WALKQ.DAT\r\nC \r\nC WALKR.DAT\r\n");
  dir.Put("NOHEAD.PRM", "1 STEADYSTATE  \r\n1\r\nC WALKPHI.DAT\r\nC WALKQ.DAT\r\nC NOHEAD.DAT\r\nC WALKR.DAT\r\n");
  struct Case {
    const char* prm;
    int mode;
    std::string message, file;
  };
  const Case cases[] = {
      {"BIGQ.PRM", common::kMonteCarlo,
       "Dimension Error : Parameter 2 (Q3.DAT) [3:3] not [2:2] to fit Parameter 1 (TGTPHI.DAT) [2:2]", "Q3.DAT"},
      {"NOH.PRM", common::kSteadyState, "File #3 ", "GONE.DAT"},
      {"TWICE.PRM", common::kSteadyState, "Identical Entries in File Name Set", "WALKPHI.DAT"},
      {"NOHEAD.PRM", common::kSteadyState, "Improper Data In File #3", "NOHEAD.DAT"},
      {"NONAME.PRM", common::kSteadyState, "File #3 Missing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prm);
    const auto o = dir.Run("estimo", {"--check", c.prm});
    EXPECT_EQ(o.code, 106) << o.err;
    EXPECT_EQ(o.out, "");
    const std::string head = std::string("ESTIMO: ") + c.prm + ": ";
    // This has to be an ASSERT: head.size() is the start of the cut below, which makes sense only
    // when the output really begins with head.
    ASSERT_EQ(o.err.rfind(head, 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    if (!c.file.empty()) {
      EXPECT_NE(o.err.find("(" + c.file + ")"), std::string::npos) << o.err;
    }
    // The same message on the band, before the name the band may put elsewhere.
    const std::string said = o.err.substr(head.size(), std::min(o.err.find(" ("), o.err.find(".\n")) - head.size());
    // The text looked for on the screen stops before the file name or the final full stop,
    // whichever comes first. For BIGQ.PRM that leaves "Dimension Error : Parameter 2", since the
    // band may wrap the name and the sizes onto its next row.
    const std::string screen = ScreenChecks(c.prm, c.mode);
    EXPECT_NE(screen.find(said), std::string::npos) << said << "\n" << screen;
    EXPECT_EQ(screen.substr(screen.size() - 6), "failed");
  }
}

TEST(EstimoCheck, AnExistingOutputIsNoFaultAndIsLeftAlone) {
  BatchExamples dir;
  dir.Put("XH.DAT", "a history\r\n");  // TGTMC's estimate history
  const auto o = dir.Run("estimo", {"--check", "TGTMC.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  // The unchanged text shows that the check neither asks about the output nor opens it for
  // writing, which would have emptied it.
  EXPECT_EQ(dir.Get("XH.DAT"), "a history\r\n");
}

TEST(EstimoCheck, CommandLineAndFileFaults) {
  BatchExamples dir;
  dir.Put("NOMODE.PRM", "1 NOTHING\r\n1\r\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  // A parameter file that cannot be found gives code 2; the bad command lines and the file without
  // a mode give 106. In these cases standard output must stay empty, so a script can tell a report
  // from an error.
  const Case cases[] = {
      {{"--check"}, 106, "no parameter file is named"},
      {{"--check", "WALK.PRM", "TRK.PRM"}, 106, "\"TRK.PRM\" is not understood (estimo --help lists the forms)"},
      {{"--check", "--quick", "WALK.PRM"}, 106, "\"--quick\" is not understood"},
      {{"--check", "NONE.PRM"}, 2, "NONE.PRM: file not found"},
      {{"--check", "NOMODE.PRM"}, 106, "NOMODE.PRM: line 1 names no mode type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const auto o = dir.Run("estimo", c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  const auto help = dir.Run("estimo", {"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* part : {"estimo --check RUN.PRM", "estimo --help", "Exit codes:", "  106  ", "    2  "})
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
}

}  // namespace
