// The menu's M on the headless console, on copies of the shipped examples:
// the five questions, the summary with its verdict, the history the same as
// the batch form writes for the same answers; the answers that lead back to
// the menu, and every fault of the dialogue said on the screen with the old
// files kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_run.h"
#include "covrun_run.h"

namespace {

using namespace covruntest;
namespace fs = std::filesystem;

class EnsembleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : testsupport::ExampleFiles())
      fs::copy_file(testsupport::ExamplePath(name), dir.Path(name));
  }
  static hl::Script Ensemble(const std::string& runs, const std::string& steps, const std::string& seed,
                             const std::string& truth, const std::string& history) {
    return hl::Text("m") + Answer(runs) + Answer(steps) + Answer(seed) + Answer(truth) + Answer(history);
  }
  CovrunFolder dir;
};

TEST_F(EnsembleScreen, TheQuestionsLeadToTheSummaryAndTheBatchFormsFile) {
  EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), Ensemble("40", "20", "", "", "ENS.DAT")), -1);
  const std::string screen = CovrunFolder::Screen();
  EXPECT_NE(screen.find("Ensemble of 40 runs, 20 steps, seeds 1 to 40"), std::string::npos) << screen;
  for (const char* line : {"sample \xE5 / filter \xE5 = ", "Mean NEES inside its 95 % bounds on ",
                           "x(1)   sample \xE5 / filter \xE5  ", "x(2)   sample \xE5 / filter \xE5  "})
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  // The batch form with the same answers writes the same file.
  const std::string file = dir.Get("ENS.DAT");
  EXPECT_EQ(Lines(file).size(), 3u + 20u);
  const BatchOutcome o = [&] {
    BatchFolder batch;
    const BatchOutcome run = batch.Run({"--batch", "--runs", "40", "--steps", "20", "--ensemble", "ENS.DAT", "TGTENS.PRM"});
    EXPECT_EQ(batch.Get("ENS.DAT"), file);
    return run;
  }();
  EXPECT_EQ(o.code, 0) << o.err;
  // Escape ends the list, and the menu is back.
  EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), Ensemble("40", "20", "5", "TGTGEN.PRM", "ENS.DAT") + hl::Text("y") +
                                                          hl::Keys({con::key::kEscape}) + kQuit),
            0);
  EXPECT_NE(Lines(dir.Get("ENS.DAT"))[1].find("seeds 5 44 steps 20 states 2 estimated 2 dof 2 truth TGTGEN.PRM"), std::string::npos);
}

// A truth parameter file whose Q holds a word for a value: the warning shows
// before the ensemble runs, and a key goes on to the summary.
TEST_F(EnsembleScreen, TheTruthsReadWarningShowsBeforeTheRuns) {
  dir.Put("TQBAD.DAT", "[2:2] CONSTANT : Q\r\n0.1\r\n0.0 abc\r\n");
  std::string truth = dir.Get("TGTGEN.PRM");
  truth.replace(truth.find("TGTQ.DAT"), 8, "TQBAD.DAT");
  dir.Put("TBAD.PRM", truth);
  EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), Ensemble("20", "10", "", "TBAD.PRM", "")), -1);
  std::string screen = CovrunFolder::Screen();
  EXPECT_NE(screen.find("WARNING:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("TQBAD.DAT"), std::string::npos) << screen;
  EXPECT_NE(screen.find("line 3: \"abc\" is not a number, read as 0"), std::string::npos) << screen;
  EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), Ensemble("20", "10", "", "TBAD.PRM", "") + hl::Text(" ")), -1);
  screen = CovrunFolder::Screen();
  EXPECT_NE(screen.find("Ensemble of 20 runs, 10 steps"), std::string::npos) << screen;
}

struct DialogueCase {
  const char* name;
  hl::Script keys;
  std::string says;  // "": back at the menu without a message
};

TEST_F(EnsembleScreen, EveryFaultOfTheDialogueIsSaidAndTheMenuComesBack) {
  dir.Put("OLD.DAT", "old\r\n");
  const std::vector<DialogueCase> cases = {
      {"Enter alone at the runs", hl::Text("m") + Answer(""), ""},
      {"a missing truth file", Ensemble("10", "5", "", "NONE.PRM", "E.DAT"),
       "The truth parameter file " + testsupport::DosForm(dir.Path("NONE.PRM")) +
           " cannot be opened (file not found). The ensemble does not start."},
      {"a truth of another model type", Ensemble("10", "5", "", "COVWALK.PRM", "E.DAT"),
       "The truth parameter file COVWALK.PRM, line 1: it names no RDMPROCGEN run (\"n RDMPROCGEN\"). The ensemble does not start."},
  };
  for (const DialogueCase& t : cases) {
    SCOPED_TRACE(t.name);
    const std::string z = dir.Get("TGTZ.DAT"), q = dir.Get("TGTQ.DAT");
    EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), t.keys), -1);
    if (t.says.empty()) {
      EXPECT_NE(CovrunFolder::Screen().find("M. Monte Carlo Ensemble"), std::string::npos) << CovrunFolder::Screen();
    } else {
      EXPECT_NE(Joined().find(t.says), std::string::npos) << Joined();
    }
    EXPECT_FALSE(dir.Exists("E.DAT"));
    EXPECT_EQ(dir.Get("OLD.DAT"), "old\r\n");
    EXPECT_EQ(dir.Get("TGTZ.DAT"), z);
    EXPECT_EQ(dir.Get("TGTQ.DAT"), q);
  }
  // One run is no ensemble: the question says so and asks again.
  std::string refused;
  EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), hl::Text("m") + Answer("1") + Answer(""), nullptr,
                              [&](int64_t, int) { refused += CovrunFolder::Screen(); }),
            -1);
  EXPECT_NE(refused.find("The number of runs must be a whole number from 2 to 100000"), std::string::npos) << refused;
  EXPECT_NE(CovrunFolder::Screen().find("M. Monte Carlo Ensemble"), std::string::npos);
}

// A history name that cannot serve, and N to the overwrite question, ask
// for the name again below the other answers, which stay on the screen;
// Enter then runs the ensemble without a history, with the answers given.
TEST_F(EnsembleScreen, ARefusedHistoryIsAskedAgainWithTheOtherAnswersKept) {
  dir.Put("OLD.DAT", "old\r\n");
  const std::vector<DialogueCase> cases = {
      {"a history on the measurements", Ensemble("10", "5", "7", "", "tgtz.dat"),
       "tgtz.dat is the input TGTZ.DAT (line 9) of this run: the ensemble history is not written there."},
      {"a history on the truth's input", Ensemble("10", "5", "7", "TGTGEN.PRM", "TGTQ.DAT"),
       "TGTQ.DAT is the input TGTQ.DAT (line 4) of this run: the ensemble history is not written there."},
      {"a history that cannot be created", Ensemble("10", "5", "7", "", "NODIR\\E.DAT"),
       "The file " + testsupport::DosForm(dir.Path("NODIR")) + "\\E.DAT cannot be created (the folder does not exist)."},
      {"an old file kept", Ensemble("10", "5", "7", "", "OLD.DAT") + hl::Text("n"), ""},
  };
  for (const DialogueCase& t : cases) {
    SCOPED_TRACE(t.name);
    const std::string z = dir.Get("TGTZ.DAT"), q = dir.Get("TGTQ.DAT");
    EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), t.keys), -1);
    const std::string screen = CovrunFolder::Screen();
    if (!t.says.empty()) {
      EXPECT_NE(Joined().find(t.says), std::string::npos) << Joined();
    }
    for (const char* answer : {"NUMBER OF RUNS ? 10", "NUMBER OF STEPS ? 5", "FIRST SEED ? 7", "ENSEMBLE HISTORY FILE ?"})
      EXPECT_NE(screen.find(answer), std::string::npos) << answer << "\n" << screen;
    EXPECT_FALSE(dir.Exists("E.DAT"));
    EXPECT_EQ(dir.Get("OLD.DAT"), "old\r\n");
    EXPECT_EQ(dir.Get("TGTZ.DAT"), z);
    EXPECT_EQ(dir.Get("TGTQ.DAT"), q);
    // Enter: no history; the ensemble of the answers given runs.
    EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), t.keys + Answer("")), -1);
    EXPECT_NE(CovrunFolder::Screen().find("Ensemble of 10 runs, 5 steps, seeds 7 to 16"), std::string::npos) << CovrunFolder::Screen();
    EXPECT_EQ(dir.Get("OLD.DAT"), "old\r\n");
  }
}

// Five states: the verdicts, the truth and the file on the first page, the
// states on the next, which Space turns to and back.
TEST(EnsembleScreenPages, ForManyStatesTheVerdictsComeFirstAndTheStatesInPages) {
  CovrunFolder dir;
  const std::string size = "5:5";
  for (const char* name : {"PHI.DAT", "H.DAT"}) dir.Data(name, Header(size, "C"), IdentityRows(5, false));
  for (const char* name : {"Q.DAT", "R.DAT"}) dir.Data(name, Header(size, "C"), IdentityRows(5, true));
  dir.Data("P0.DAT", Header(size, ""), IdentityRows(5, true));
  dir.Data("X0.DAT", Header("5:1", ""), {"0", "0", "0", "0", "0"});
  dir.Data("Z.DAT", Header("5:1", "C"), {"0", "0", "0", "0", "0"});
  const std::string prm = dir.Parameters("5 MONTECARLO", "5",
                                         {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT", "C Z.DAT", "  XH.DAT"});
  const hl::Script ensemble = Answer("3") + hl::Text("m") + Answer("20") + Answer("10") + Answer("") + Answer("") + Answer("ENS.DAT");
  EXPECT_EQ(CovrunFolder::Run(prm, ensemble), -1);
  const std::string first = CovrunFolder::Screen();
  for (const char* line : {"Ensemble of 20 runs, 10 steps, seeds 1 to 20", "Mean NEES inside its 95 % bounds",
                           "Truth: the run's own model; history written to ENS.DAT", "[SPACE BAR] page 2 of 2"})
    EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
  EXPECT_EQ(first.find("x(1)   sample"), std::string::npos) << first;
  fs::remove(dir.Path("ENS.DAT"));
  EXPECT_EQ(CovrunFolder::Run(prm, ensemble + hl::Text(" ")), -1);
  const std::string second = CovrunFolder::Screen();
  for (int i = 1; i <= 5; ++i)
    EXPECT_NE(second.find("x(" + std::to_string(i) + ")   sample \xE5 / filter \xE5  "), std::string::npos) << second;
  EXPECT_NE(second.find("[SPACE BAR] page 1 of 2"), std::string::npos) << second;
  EXPECT_EQ(second.find("Mean NEES"), std::string::npos) << second;
  fs::remove(dir.Path("ENS.DAT"));
  EXPECT_EQ(CovrunFolder::Run(prm, ensemble + hl::Text("  ")), -1);
  EXPECT_EQ(CovrunFolder::Screen(), first);
}

TEST_F(EnsembleScreen, OnlyTheMonteCarloTypesOfferIt) {
  for (const char* prm : {"TGTMC.PRM", "TGTMS.PRM", "TGTMSCH.PRM"}) {
    EXPECT_EQ(CovrunFolder::Run(dir.Path(prm), {}), -1);
    EXPECT_NE(CovrunFolder::Screen().find("M. Monte Carlo Ensemble"), std::string::npos) << prm;
  }
  EXPECT_EQ(CovrunFolder::Run(dir.Path("COVWALK.PRM"), Answer("5") + hl::Text("m")), -1);
  EXPECT_EQ(CovrunFolder::Screen().find("Ensemble"), std::string::npos) << CovrunFolder::Screen();
  EXPECT_EQ(CovrunFolder::Screen().find("NUMBER OF RUNS"), std::string::npos);
  EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTGEN.PRM"), Answer("5") + Answer("") + hl::Text("m")), -1);
  EXPECT_EQ(CovrunFolder::Screen().find("Ensemble"), std::string::npos) << CovrunFolder::Screen();
}

}  // namespace
