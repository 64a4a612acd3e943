// The run's output files before the run: an output that is one of the run's
// inputs (its parameter file included) or another of its outputs, however
// it is spelled (case, a path, a link), is refused, and so is one that
// cannot be created; in both cases the run does not start and nothing is
// written. And the memory a run holds: its sequences are read no further
// than its steps need, and they count against the run's bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/modes.h"
#include "covrun/run.h"
#include "covrun_run.h"

namespace {

using namespace covruntest;
namespace fs = std::filesystem;

class RunOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Data("WALKPHI.DAT", Header("1:1", "C"), {"1"});
    dir.Data("WALKQ.DAT", Header("1:1", "C"), {"1"});
    dir.Data("WALKH.DAT", Header("1:1", "C"), {"1"});
    dir.Data("WALKR.DAT", Header("1:1", "C"), {"1"});
    dir.Data("WALKP0.DAT", Header("1:1", ""), {"10"});
  }
  std::string Walk(const std::string& mode, const std::string& out) {
    return dir.Parameters("1 " + mode, "1",
                          {"C WALKPHI.DAT", "C WALKQ.DAT", "C WALKH.DAT", "C WALKR.DAT", "  " + out, "  WALKP0.DAT"});
  }
  std::string Generation(const std::string& z, const std::string& x) {
    return dir.Parameters("1 RDMPROCGEN   ", "1",
                          {"C WALKPHI.DAT", "C WALKQ.DAT", "C WALKH.DAT", "C WALKR.DAT", "  ", "  WALKP0.DAT",
                           "F " + z, "  " + x});
  }
  CovrunFolder dir;
};

struct Clash {
  const char* name;
  bool generation;
  std::string first, second;  // COVARIANCE: the history; RDMPROCGEN: z and x
  std::string says;
};

TEST_F(RunOutputs, AnOutputThatIsAnotherFileOfTheRunIsRefusedHoweverSpelled) {
  fs::create_directory(dir.Path("SUB"));
  fs::create_symlink(dir.Path("WALKPHI.DAT"), dir.Path("LINK.DAT"));
  const std::string full = testsupport::DosForm(dir.Path("WALKPHI.DAT"));
  const std::string input = " names the same file as the input WALKPHI.DAT (line 3). The run does not start.";
  const std::vector<Clash> cases = {
      {"its own Phi", false, "WALKPHI.DAT", "", "The output WALKPHI.DAT (line 7)" + input},
      {"in lower case", false, "walkphi.dat", "", "The output walkphi.dat (line 7)" + input},
      {"through the current folder", false, ".\\WALKPHI.DAT", "", "The output .\\WALKPHI.DAT (line 7)" + input},
      {"through a folder and back", false, "SUB/../WALKPHI.DAT", "", "The output SUB/../WALKPHI.DAT (line 7)" + input},
      {"by its full path", false, full, "", "The output " + full + " (line 7)" + input},
      {"through a link", false, "LINK.DAT", "", "The output LINK.DAT (line 7)" + input},
      {"the parameter file", false, "RUN.PRM", "", "The output RUN.PRM (line 7) names the same file as the parameter file"},
      {"z and x alike", true, "Z.DAT", "z.dat",
       "The output Z.DAT (line 9) names the same file as the output z.dat (line 10). The run does not start."},
      {"z and x alike, neither there yet", true, "NEW.DAT", "SUB/../new.dat",
       "The output NEW.DAT (line 9) names the same file as the output SUB/../new.dat (line 10)."},
  };
  for (const Clash& t : cases) {
    SCOPED_TRACE(t.name);
    dir.Put("Z.DAT", "old z\r\n");
    const std::string before = dir.Get("WALKPHI.DAT");
    const std::string prm = t.generation ? Generation(t.first, t.second) : Walk("COVARIANCE   ", t.first);
    const std::string prmBefore = dir.Get("run.prm");
    EXPECT_EQ(CovrunFolder::Run(prm, Answer("5") + (t.generation ? Answer("") : hl::Script{})), -1);
    EXPECT_NE(Joined().find(t.says), std::string::npos) << CovrunFolder::Screen();
    EXPECT_EQ(cv.completed, 0);
    EXPECT_EQ(dir.Get("WALKPHI.DAT"), before);
    EXPECT_EQ(dir.Get("run.prm"), prmBefore);
    EXPECT_EQ(dir.Get("Z.DAT"), "old z\r\n");
    EXPECT_FALSE(dir.Exists("NEW.DAT"));
    EXPECT_FALSE(dir.Exists("new.dat"));
  }
  // Outputs of other names run.
  ASSERT_EQ(CovrunFolder::Run(Generation("Z.DAT", "X.DAT"), Answer("5") + Answer("") + kQuit), 0);
  EXPECT_EQ(Lines(dir.Get("Z.DAT")).size(), 1u + 5u);
}

TEST_F(RunOutputs, AnOutputThatCannotBeCreatedStopsTheRunBeforeItStarts) {
  // A long COV_SMOOTH run whose history names a folder that does not exist:
  // the reason on COVRUN's screen before any step is computed.
  dir.Put("P.OUT", "old history\r\n");
  fs::create_directory(dir.Path("A_FOLDER"));
  struct Case {
    const char* name;
    bool generation;
    std::string out;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"a folder that does not exist", false, "NODIR\\OUT.TXT",
       "The file " + testsupport::DosForm(dir.Path("NODIR/OUT.TXT")) +
           " cannot be created (the folder does not exist). The run does not start."},
      {"a folder in the output's place", false, "A_FOLDER",
       "The file " + testsupport::DosForm(dir.Path("A_FOLDER")) + " cannot be created (that is a folder)."},
      {"the measurements of RDMPROCGEN", true, "NODIR\\Z.DAT",
       "The file " + testsupport::DosForm(dir.Path("NODIR/Z.DAT")) + " cannot be created (the folder does not exist)."},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    const std::string prm = t.generation ? Generation(t.out, "P.OUT") : Walk("COV_SMOOTH   ", t.out);
    const hl::Script questions = Answer("50000") + (t.generation ? Answer("") : hl::Script{});
    EXPECT_EQ(CovrunFolder::Run(prm, questions), -1);
    EXPECT_NE(Joined().find(t.says), std::string::npos) << CovrunFolder::Screen();
    EXPECT_NE(CovrunFolder::Screen().find("< Hit any key to continue >"), std::string::npos) << CovrunFolder::Screen();
    EXPECT_EQ(cv.completed, 0);
    EXPECT_EQ(CovrunFolder::Run(prm, questions + hl::Text(" ")), 0);
    EXPECT_EQ(dir.Get("P.OUT"), "old history\r\n");
    for (const auto& e : fs::directory_iterator(dir.Path("")))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();  // no temporary file left
  }
}

TEST_F(RunOutputs, SequencesAreReadNoFurtherThanTheStepsNeed) {
  // Q as a sequence of ten, and R by events, whose file goes wrong after
  // the steps the run needs: a run of three steps reads three Q's and the
  // events before step 3 (the first one whatever its step).
  std::vector<std::string> q;
  for (int k = 0; k < 10; ++k) q.push_back(std::to_string(0.5 + k));
  dir.Data("WALKQ.DAT", Header("1:1", "F"), q);
  dir.Data("WALKR.DAT", Header("1:1", "Q"), {"1 2.0", "2 3.0", "2 4.0", "7 5.0", "9", ": the matrix of 9 is missing"});
  const std::string prm = dir.Parameters(
      "1 COVARIANCE   ", "1", {"C WALKPHI.DAT", "F WALKQ.DAT", "C WALKH.DAT", "E WALKR.DAT", "  P.OUT", "  WALKP0.DAT"});
  ASSERT_EQ(CovrunFolder::Run(prm, Answer("3") + kQuit), 0) << CovrunFolder::Screen();
  EXPECT_EQ(cv.sources[covrun::kSlotQ].matrices.size(), 3u);
  EXPECT_TRUE(cv.sources[covrun::kSlotQ].more);
  // Two events of step 2: the later one holds.
  EXPECT_EQ(cv.sources[covrun::kSlotR].steps, (std::vector<long>{1, 2}));
  EXPECT_EQ(cv.sources[covrun::kSlotR].At(2)(0, 0), 4.0);
  EXPECT_EQ(cv.sources[covrun::kSlotR].At(0)(0, 0), 2.0);
  // The history follows the matrices of each step: P- = 10, P+ = 10*2/12, ...
  double pm = 10;
  const double r[] = {2, 2, 4}, qs[] = {0.5, 1.5, 2.5};
  const auto lines = Lines(dir.Get("P.OUT"));
  ASSERT_EQ(lines.size(), 2u + 6u);
  for (int k = 0; k < 3; ++k) {
    const double pp = pm * r[k] / (pm + r[k]);
    EXPECT_NEAR(Numbers(lines[2 + 2 * static_cast<size_t>(k)])[1], pm, 1e-8 * pm);
    EXPECT_NEAR(Numbers(lines[3 + 2 * static_cast<size_t>(k)])[1], pp, 1e-8 * pp);
    pm = pp + qs[k];
  }
  // Eight steps reach the faulty event of step 9? No: the events before
  // step 8 suffice. Ten steps do need it.
  EXPECT_EQ(CovrunFolder::Run(prm, Answer("8") + kQuit), 0);
  EXPECT_EQ(CovrunFolder::Run(prm, Answer("10")), -1);
  EXPECT_NE(Joined().find("File WALKR.DAT: matrix 4 is incomplete at the end of the file"), std::string::npos)
      << CovrunFolder::Screen();
}

TEST(RunMemory, SequencesCountAgainstTheRunsBound) {
  // COV_SMOOTH of n = m = 20 with Phi, Q, H and R all sequences holds per
  // step P+ and P-(k+1), the diagonal of P+ and room for another vector,
  // and one matrix of each sequence.
  cv = covrun::Covrun{};
  cv.mode = common::kCovSmooth;
  cv.n = cv.m = 20;
  const long constant = covrun::LargestSteps();
  for (int slot : {covrun::kSlotPhi, covrun::kSlotQ, covrun::kSlotH, covrun::kSlotR}) {
    covrun::MatrixSource& s = cv.sources[static_cast<size_t>(slot)];
    s.named = true;
    s.mode = covrun::kSequence;
    s.rows = s.cols = 20;
  }
  const long withSequences = covrun::LargestSteps();
  const long numbers = 2 * 400 + 2 * 20 + 4 * 400;  // doubles held per step
  EXPECT_LE(withSequences * numbers * 8, covrun::kRunBytes);
  EXPECT_GT(withSequences * numbers * 8, covrun::kRunBytes * 9 / 10);  // and not much more cautious
  EXPECT_LE(constant * (2 * 400 + 2 * 20) * 8, covrun::kRunBytes);
  EXPECT_LT(withSequences, constant / 2);
  // MONTECARLO holds its estimates and sigmas; with constant inputs every
  // run length fits.
  cv.mode = common::kMonteCarlo;
  for (covrun::MatrixSource& s : cv.sources) s = covrun::MatrixSource{};
  EXPECT_EQ(covrun::LargestSteps(), covrun::kMaxSteps);
}

TEST_F(RunOutputs, TheStepsQuestionRefusesRunsPastTheMemoryBound) {
  // n = m = 20 with Phi, Q, H and R sequences: the refusal names the
  // largest N.
  const std::string prm = dir.IdentityRun(20, "COV_SMOOTH   ", "F", "PS.OUT");
  std::vector<std::string> refusals;
  EXPECT_EQ(CovrunFolder::Run(prm, Answer("77672") + Answer("3") + kQuit, nullptr,
                              [&](int64_t, int) { refusals.push_back(CovrunFolder::Screen()); }),
            0);
  ASSERT_EQ(refusals.size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(refusals[0], m, std::regex("At most (\\d+) steps fit the run's memory for n = 20")))
      << refusals[0];
  const long largest = std::stol(m[1]);
  EXPECT_LE(largest * (2 * 400 + 2 * 20 + 4 * 400) * 8L, covrun::kRunBytes);
  EXPECT_LT(largest, 30000);
  EXPECT_EQ(Lines(dir.Get("PS.OUT")).size(), 2u + 3u);
}

}  // namespace
