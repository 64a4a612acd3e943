// The whole COVRUN program on the headless console, in a temporary folder of
// data files: its frame and questions, the entry modes of its inputs (a table
// of small files, checked against recursions written here), the faults that
// keep a run from starting, the exact layout of every history file, the
// results listed and stored from its menu, and the road from RDMPROCGEN's
// measurement file to MONTECARLO.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "covrun_run.h"
#include "common/modes.h"

namespace {

using namespace covruntest;

class CovrunProgram : public ::testing::Test {
 protected:
  // The scalar model files: Phi, Q, H, R constant, P0.
  void ScalarModel(double phi, double q, double h, double r, double p0) {
    dir.Data("PHI.DAT", Header("1:1", "CONSTANT"), {Text(phi)});
    dir.Data("Q.DAT", Header("1:1", "CONSTANT"), {Text(q)});
    dir.Data("H.DAT", Header("1:1", "CONSTANT"), {Text(h)});
    dir.Data("R.DAT", Header("1:1", "CONSTANT"), {Text(r)});
    dir.Data("P0.DAT", Header("1:1", ""), {Text(p0)});
  }
  static std::string Text(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
  }
  // A COVARIANCE parameter file whose four letters are given.
  std::string Covariance(const std::string& letters, const std::string& out = "P.OUT") {
    return dir.Parameters("1 COVARIANCE   ", "1",
                          {letters.substr(0, 1) + " PHI.DAT", letters.substr(1, 1) + " Q.DAT",
                           letters.substr(2, 1) + " H.DAT", letters.substr(3, 1) + " R.DAT", "  " + out,
                           "  P0.DAT"});
  }
  // The numbers of the history lines after the header lines.
  std::vector<std::vector<double>> Records(const std::string& name, size_t headerLines = 2) {
    std::vector<std::vector<double>> out;
    const auto lines = Lines(dir.Get(name));
    for (size_t i = headerLines; i < lines.size(); ++i) out.push_back(Numbers(lines[i]));
    return out;
  }
  CovrunFolder dir;
};

// ---------------------------------------------------------------------------
// Screens and questions

TEST_F(CovrunProgram, FrameQuestionMenuListAndQuit) {
  ScalarModel(1, 1, 1, 1, 10);
  // 0 and 100001 are refused (the refusal stays on the screen for a while),
  // then 60 steps; P lists the predicted covariance, Escape, Q.
  std::vector<std::string> shown;
  const int code = CovrunFolder::Run(
      Covariance("CCCC"),
      Answer("0") + Answer("100001") + Answer("60") + hl::Text("p") + hl::Keys({con::key::kEscape}) + kQuit, nullptr,
      [&](int64_t, int) { shown.push_back(CovrunFolder::Screen()); });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("The number of steps must be a whole number from 1 to 100000"), std::string::npos)
      << shown[0];
  EXPECT_NE(shown[0].find("NUMBER OF STEPS ? 0"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("NUMBER OF STEPS ? 100001"), std::string::npos) << shown[1];
  // The last screen is the menu (the list is gone after Escape).
  const std::string screen = CovrunFolder::Screen();
  EXPECT_EQ(hl::Text(23, 1, 33), " COVARIANCE ANALYSIS (FILTERING) ");
  EXPECT_EQ(hl::At(23, 1).Foreground(), 7);
  EXPECT_EQ(hl::At(1, 1).ch, 213);  // the frame's corner
  EXPECT_EQ(hl::At(2, 2).Background(), 1);
  EXPECT_NE(screen.find("RESULTS"), std::string::npos) << screen;
  EXPECT_NE(screen.find("P. Predicted Covariance P- (last step)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("U. Updated Covariance P+ (last step)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("A. Store P-"), std::string::npos) << screen;
  EXPECT_NE(screen.find("QUIT"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Smoothed"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("State"), std::string::npos) << screen;
  // The history holds the 60 steps the last answer asked for.
  EXPECT_EQ(Lines(dir.Get("P.OUT")).size(), 2u + 2u * 60u);
}

TEST_F(CovrunProgram, ListedCovarianceIsTheSteadyStateOfTheRandomWalk) {
  ScalarModel(1, 1, 1, 1, 10);
  std::string seen;
  const std::string prm = Covariance("CCCC");
  // The list waits for Escape; the script ends there, so the screen shows it.
  EXPECT_EQ(CovrunFolder::Run(prm, Answer("60") + hl::Text("u")), -1);
  seen = CovrunFolder::Screen();
  EXPECT_NE(seen.find("Updated Error Covariance P+ (last step), k = 59"), std::string::npos) << seen;
  EXPECT_NE(seen.find("[ 1: 1]            0.618034"), std::string::npos) << seen;
  EXPECT_NE(seen.find("[ESC] to exit"), std::string::npos) << seen;
}

TEST_F(CovrunProgram, StoredCovarianceIsADataFileOfTheSuite) {
  ScalarModel(1, 1, 1, 1, 10);
  const std::string prm = Covariance("CCCC");
  EXPECT_EQ(CovrunFolder::Run(prm, Answer("80") + hl::Text("a") + Answer("PM.DAT") + kQuit), 0);
  const auto lines = Lines(dir.Get("PM.DAT"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[1:1] CONSTANT                 :  Predicted Error Covariance");
  ASSERT_EQ(lines[1].size(), 28u + 12u) << lines[1];
  EXPECT_EQ(lines[1].substr(28), "   :[ 1][ 1]");
  EXPECT_NEAR(std::stod(lines[1].substr(0, 28)), (1 + std::sqrt(5.0)) / 2, 1e-15);
}

TEST_F(CovrunProgram, SeedQuestionTakesOneWhenEmptyAndGivesTheSameFilesForTheSameSeed) {
  dir.Data("PHI.DAT", Header("1:1", "CONSTANT"), {"0.9"});
  dir.Data("Q.DAT", Header("1:1", "CONSTANT"), {"1"});
  dir.Data("H.DAT", Header("1:1", "CONSTANT"), {"1"});
  dir.Data("R.DAT", Header("1:1", "CONSTANT"), {"1"});
  const auto run = [&](const hl::Script& seed) {
    const std::string prm =
        dir.Parameters("1 RDMPROCGEN   ", "1", {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  ", "  ",
                                                 "F Z.DAT", "  X.DAT"});
    EXPECT_EQ(CovrunFolder::Run(prm, Answer("20") + seed + kQuit), 0);
    return dir.Get("Z.DAT") + dir.Get("X.DAT");
  };
  const std::string empty = run(hl::Keys({con::key::kEnter}));
  const std::string one = run(Answer("1"));
  const std::string two = run(Answer("2"));
  EXPECT_EQ(empty, one);
  EXPECT_NE(one, two);
  EXPECT_EQ(Lines(dir.Get("Z.DAT")).size(), 21u);
}

TEST_F(CovrunProgram, SmoothingTypesRefuseAnIntervalPastTheirMemoryBound) {
  // n = 20: the refusal names the largest N, whose histories fit into
  // 512 MB; one step more is refused as well; a short run is accepted.
  const std::string prm = dir.IdentityRun(20, "COV_SMOOTH   ", "C", "PS.OUT");
  std::vector<std::string> refusals;
  const auto watch = [&](int64_t, int) { refusals.push_back(CovrunFolder::Screen()); };
  EXPECT_EQ(CovrunFolder::Run(prm, Answer("100000"), nullptr, watch), -1);
  ASSERT_EQ(refusals.size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(refusals[0], m,
                                std::regex("At most (\\d+) steps fit the run's memory for n = 20")))
      << refusals[0];
  const long largest = std::stol(m[1]);
  EXPECT_GT(largest, 70000);
  EXPECT_LE(largest * 2L * 400L * 8L, 512L * 1024 * 1024);  // P+ and P- of every step
  refusals.clear();
  EXPECT_EQ(CovrunFolder::Run(prm, Answer(std::to_string(largest + 1)) + Answer("3") + kQuit, nullptr, watch), 0);
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_FALSE(dir.Get("PS.OUT").empty());
  EXPECT_EQ(Lines(dir.Get("PS.OUT")).size(), 2u + 3u);
}

// ---------------------------------------------------------------------------
// Entry modes: a scalar COVARIANCE run of 6 steps whose inputs come in the
// files of the table; the history is checked against the scalar recursion
// with the matrix of each step as the table says it holds.

struct EntryCase {
  const char* name;
  const char* letters;                       // Phi Q H R
  std::vector<std::string> phi, q, h, r;     // file lines (empty: the constant default)
  std::function<double(int)> phiAt, qAt, hAt, rAt;
};

TEST_F(CovrunProgram, EntryModesGiveTheMatrixOfEachStep) {
  const auto c = [](double v) { return [v](int) { return v; }; };
  const std::vector<EntryCase> cases = {
      {"constant", "CCCC", {"0.9"}, {"0.5"}, {"1"}, {"2"}, c(0.9), c(0.5), c(1), c(2)},
      {"sequence R, last holds", "CCCF", {"0.9"}, {"0.5"}, {"1"}, {"2", "", "4 : step 1"},
       c(0.9), c(0.5), c(1), [](int k) { return k == 0 ? 2.0 : 4.0; }},
      {"sequence Phi, three per line", "FCCC", {"0.9 1.1 0.5"}, {"0.5"}, {"1"}, {"2"},
       [](int k) { return k == 0 ? 0.9 : k == 1 ? 1.1 : 0.5; }, c(0.5), c(1), c(2)},
      {"events Q, first holds before", "CECC", {"0.9"}, {"2 0.5", "4 3.0", "4 1.5"}, {"1"}, {"2"}, c(0.9),
       [](int k) { return k < 4 ? 0.5 : 1.5; }, c(1), c(2)},
      {"events H, measurement lost from step 3", "CCEC", {"0.9"}, {"0.5"}, {"0 1", "3 0"}, {"2"}, c(0.9),
       c(0.5), [](int k) { return k < 3 ? 1.0 : 0.0; }, c(2)},
  };
  for (const EntryCase& t : cases) {
    SCOPED_TRACE(t.name);
    const char* hdr[] = {"CONSTANT", "Q", "F"};
    auto word = [&](char letter) { return std::string(letter == 'E' ? hdr[1] : letter == 'F' ? hdr[2] : hdr[0]); };
    dir.Data("PHI.DAT", Header("1:1", word(t.letters[0])), t.phi);
    dir.Data("Q.DAT", Header("1:1", word(t.letters[1])), t.q);
    dir.Data("H.DAT", Header("1:1", word(t.letters[2])), t.h);
    dir.Data("R.DAT", Header("1:1", word(t.letters[3])), t.r);
    dir.Data("P0.DAT", Header("1:1", ""), {"3"});
    ASSERT_EQ(CovrunFolder::Run(Covariance(t.letters), Answer("6") + kQuit), 0) << CovrunFolder::Screen();
    const auto records = Records("P.OUT");
    ASSERT_EQ(records.size(), 12u);
    double pm = 3;
    for (int k = 0; k < 6; ++k) {
      const double h = t.hAt(k), r = t.rAt(k);
      const double pp = pm - pm * h * h * pm / (h * pm * h + r);
      EXPECT_EQ(records[2 * k][0], k);
      EXPECT_NEAR(records[2 * k][1], pm, 1e-8 * pm) << "P- at step " << k;
      EXPECT_NEAR(records[2 * k + 1][1], pp, 1e-8 * pm) << "P+ at step " << k;
      pm = t.phiAt(k) * t.phiAt(k) * pp + t.qAt(k);
    }
  }
}

TEST_F(CovrunProgram, MeasurementEventsLeaveTheOtherStepsAsPredictions) {
  // Scalar MONTECARLO with z at steps 0, 2 and 5 only: N = 6; at 1, 3 and 4
  // the estimate is the prediction and its variance the predicted one.
  ScalarModel(0.8, 0.3, 1, 0.5, 2);
  dir.Data("X0.DAT", Header("1", ""), {"1.5"});
  dir.Data("Z.DAT", Header("1", "Q"), {"0 2.0", "2", "-1.0", "5 0.25"});
  const std::string prm = dir.Parameters(
      "1 MONTECARLO   ", "1",
      {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT", "E Z.DAT", "  XH.OUT"});
  ASSERT_EQ(CovrunFolder::Run(prm, kQuit), 0) << CovrunFolder::Screen();
  const auto records = Records("XH.OUT");
  ASSERT_EQ(records.size(), 6u);
  const double z[] = {2.0, NAN, -1.0, NAN, NAN, 0.25};
  double x = 1.5, p = 2;
  for (int k = 0; k < 6; ++k) {
    if (!std::isnan(z[k])) {
      const double gain = p / (p + 0.5);
      x += gain * (z[k] - x);
      p = (1 - gain) * p;
    }
    ASSERT_EQ(records[k].size(), 3u);
    EXPECT_EQ(records[k][0], k);
    EXPECT_NEAR(records[k][1], x, 1e-8 * (1 + std::abs(x))) << k;
    EXPECT_NEAR(records[k][2], std::sqrt(p), 1e-8) << k;
    x *= 0.8;
    p = 0.64 * p + 0.3;
  }
}

// ---------------------------------------------------------------------------
// Files that cannot serve: a message naming the file and why, the run does
// not start, nothing is written, exit code 0. A constant file and the
// measurements that set N are read before the number of steps is asked; a
// sequence or an event file after it, as far as those steps need.

struct BadFile {
  const char* name;
  bool monteCarlo;          // MONTECARLO with m = 2, else COVARIANCE
  const char* file;         // the bad file
  const char* letter;       // its entry-mode letter in the parameter file
  std::vector<std::string> lines;
  const char* steps;        // the answer to the steps question ("": not asked before the message)
  const char* message;
};

TEST_F(CovrunProgram, FilesThatCannotServeKeepTheRunFromStarting) {
  const std::vector<BadFile> cases = {
      {"sequence with no value", false, "Q.DAT", "F", {": nothing here", ""}, "3",
       "File Q.DAT: holds fewer values than one matrix. The run does not start."},
      {"constant with no value", false, "PHI.DAT", "C", {}, "",
       "File PHI.DAT: holds fewer values than one matrix. The run does not start."},
      {"events whose step goes back", false, "Q.DAT", "E", {"3 1.0", "1 2.0"}, "5",
       "File Q.DAT: event step 1 goes backwards. The run does not start."},
      {"event step that is no whole number", false, "H.DAT", "E", {"1.5 1.0"}, "5",
       "File H.DAT: event step is not a whole number of 0 or more. The run does not start."},
      {"event with its matrix missing", false, "R.DAT", "E", {"0 1.0", "4"}, "6",
       "File R.DAT: matrix 2 is incomplete at the end of the file. The run does not start."},
      {"measurements with no complete vector", true, "Z.DAT", "F", {"1.0"}, "",
       "File Z.DAT: holds fewer values than one matrix. The run does not start."},
      // (Measurements whose last vector is cut are read with a warning: cut_measurements_test.)
      {"measurement events going back", true, "Z.DAT", "E", {"2 1.0 2.0", "0 3.0 4.0"}, "",
       "File Z.DAT: event step 0 goes backwards. The run does not start."},
  };
  for (const BadFile& t : cases) {
    SCOPED_TRACE(t.name);
    const std::string m = t.monteCarlo ? "2" : "1";
    dir.Data("PHI.DAT", Header("1:1", "C"), {"1"});
    dir.Data("Q.DAT", Header("1:1", "C"), {"1"});
    dir.Data("H.DAT", Header(m + ":1", "C"), {"1", "1"});
    dir.Data("R.DAT", Header(m + ":" + m, "C"), {"1", "0 1"});
    dir.Data("P0.DAT", Header("1:1", ""), {"1"});
    dir.Data("X0.DAT", Header("1", ""), {"0"});
    dir.Data("Z.DAT", Header("2", "F"), {"1 1"});
    const std::string size = std::string(t.file) == "R.DAT" ? m + ":" + m : m + ":1";
    dir.Data(t.file, Header(size, t.letter), t.lines);
    const auto line = [&](const std::string& f) { return (f == t.file ? std::string(t.letter) : "C") + " " + f; };
    const std::string prm =
        t.monteCarlo
            ? dir.Parameters("1 MONTECARLO   ", m,
                             {line("PHI.DAT"), line("Q.DAT"), line("H.DAT"), line("R.DAT"), "  X0.DAT",
                              "  P0.DAT", line("Z.DAT"), "  OUT.DAT"})
            : dir.Parameters("1 COVARIANCE   ", m,
                             {line("PHI.DAT"), line("Q.DAT"), line("H.DAT"), line("R.DAT"), "  OUT.DAT",
                              "  P0.DAT"});
    const hl::Script steps = std::string(t.steps).empty() ? hl::Script{} : Answer(t.steps);
    // The message waits for a key (the script ends there, so the screen
    // still shows it); with the key the program ends, exit code 0.
    EXPECT_EQ(CovrunFolder::Run(prm, steps), -1);
    const std::string screen = CovrunFolder::Screen();
    EXPECT_NE(Joined().find(t.message), std::string::npos) << screen;
    EXPECT_EQ(screen.find("NUMBER OF STEPS"), std::string::npos) << screen;
    EXPECT_FALSE(dir.Exists("OUT.DAT"));
    EXPECT_EQ(CovrunFolder::Run(prm, steps + hl::Text(" ")), 0);
    EXPECT_FALSE(dir.Exists("OUT.DAT"));
  }
}

}  // namespace

namespace {

using namespace covruntest;

hl::Script Keys(const std::string& text) { return hl::Text(text) + hl::Keys({con::key::kEnter}); }

class CovrunStops : public ::testing::Test {
 protected:
  void Scalar() {
    dir.Data("PHI.DAT", "[1:1] C", {"1"});
    dir.Data("Q.DAT", "[1:1] C", {"0"});
    dir.Data("H.DAT", "[1:1] C", {"1"});
    dir.Data("P0.DAT", "[1:1]", {"1"});
    dir.Data("X0.DAT", "[1]", {"0"});
  }
  CovrunFolder dir;
};

TEST_F(CovrunStops, SingularInnovationNamesTheStepAndKeepsTheResultsBeforeIt) {
  // R = 1, 1, 1, then 0 from step 3: P+(3) = 0 and, with Q = 0, HP-H' + R = 0
  // at step 4. P- of step 3 is 1/4.
  Scalar();
  dir.Data("R.DAT", "[1:1] F", {"1", "1", "1", "0"});
  const std::string prm = dir.Parameters("1 COVARIANCE   ", "1",
                                         {"C PHI.DAT", "C Q.DAT", "C H.DAT", "F R.DAT", "  P.OUT", "  P0.DAT"});
  EXPECT_EQ(CovrunFolder::Run(prm, Keys("10")), -1);
  EXPECT_NE(Joined(6, 14).find("Innovation covariance HPH'+R is not positive definite at step 4. The results up "
                               "to there can be listed and stored."),
            std::string::npos)
      << CovrunFolder::Screen();
  EXPECT_EQ(CovrunFolder::Run(prm, Keys("10") + hl::Text(" p")), -1);
  EXPECT_NE(CovrunFolder::Screen().find("[ 1: 1]            0.250000"), std::string::npos) << CovrunFolder::Screen();
  const std::string history = dir.Get("P.OUT");
  EXPECT_EQ(Lines(history).size(), 2u + 2u * 4u);
  EXPECT_EQ(history.find("nan"), std::string::npos);
  EXPECT_EQ(history.find("NAN"), std::string::npos);
}

TEST_F(CovrunStops, MeasurementFilesLongerThanARunAreRefusedNotCut) {
  Scalar();
  dir.Data("R.DAT", "[1:1] C", {"1"});
  for (const long vectors : {100000L, 100001L}) {
    SCOPED_TRACE(vectors);
    std::string text = "[1:1] F\r\n";
    for (long k = 0; k < vectors; ++k) text += "0.5\r\n";
    dir.Put("Z.DAT", text);
    const std::string prm = dir.Parameters(
        "1 MONTECARLO   ", "1",
        {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT", "F Z.DAT", "  XH.OUT"});
    const int code = CovrunFolder::Run(prm, {});
    if (vectors == 100000) {
      EXPECT_EQ(code, -1);  // the menu waits
      EXPECT_EQ(Lines(dir.Get("XH.OUT")).size(), 2u + 100000u);
    } else {
      EXPECT_NE(Joined(6, 14).find("The measurements need more than 100000 steps; a run has at most 100000. The "
                                   "run does not start."),
                std::string::npos)
          << CovrunFolder::Screen();
    }
  }
}

}  // namespace

namespace {

using namespace covruntest;

// Parameter files COVRUN cannot run end it before its screen is drawn.
TEST(CovrunParameterFile, FilesThatNameNoRunEndTheProgramBeforeItsScreen) {
  CovrunFolder dir;
  dir.Data("A.DAT", "[1:1] C", {"1"});
  struct Case {
    const char* name;
    std::string line1, line2;
    int code;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a mode type of another processor", "1 STEADYSTATE  ", "1", 106, "line 1 names no mode type COVRUN runs"},
      {"a Schmidt type without r", "1 COV_SCHMIDT  ", "1", 106, "1 <= r <= n"},
      {"a Schmidt type with r above n", "1 MONTE_SCHMIDT", "1 2", 106, "1 <= r <= n"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    const std::string prm = dir.Parameters(t.line1, t.line2,
                                           {"C A.DAT", "C A.DAT", "C A.DAT", "C A.DAT", "  A.DAT", "  A.DAT",
                                            "F A.DAT", "  OUT.DAT"});
    std::string err;
    EXPECT_EQ(CovrunFolder::Run(prm, {}, &err), t.code);
    EXPECT_NE(err.find(t.says), std::string::npos) << err;
    EXPECT_EQ(hl::Row(1), std::string(80, ' '));
    EXPECT_FALSE(dir.Exists("OUT.DAT"));
  }
  std::string err;
  EXPECT_EQ(CovrunFolder::Run(dir.Path("NONE.PRM"), {}, &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(hl::Row(1), std::string(80, ' '));
}

}  // namespace
