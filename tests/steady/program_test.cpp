// STEADYX's program flow on the headless console: input of the model, the
// input faults, the result lists and the stored files checked against
// independent solutions of the Riccati equation.
#include "steady/program.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "steady/menu.h"
#include "steady/steady_state.h"
#include "common/processor_windows.h"
#include "steadyx_run.h"
#include "support/file_size_limit.h"

namespace {

using steadytest::FindRow;
using steadytest::hl::Keys;
using steadytest::hl::Text;
using steadytest::SteadyRun;
using steadytest::TextAt;
namespace hl = con::headless;
namespace key = con::key;

using key::kEnter;
using key::kEscape;

const double kSqrt5 = std::sqrt(5.0);
const double kGolden = (kSqrt5 - 1) / 2;      // K = P+ of the random walk
const double kRandomWalkRoot = (3 - kSqrt5) / 2;

std::vector<std::string> FileLines(const std::string& path) {
  std::string text = SteadyRun::Read(path);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// A stored value line: the value in 28 columns, then the index part.
double FileValue(const std::string& line) { return std::strtod(line.substr(0, 28).c_str(), nullptr); }

bool ScreenBlank() {
  for (int y = 1; y <= con::kRows; ++y)
    if (hl::Row(y) != std::string(80, ' ')) return false;
  return true;
}

// --- Input --------------------------------------------------------------------

TEST(SteadyProgram, QuitAtOnceReadsTheMatricesAndComputesNothing) {
  SteadyRun run;
  std::string prm = run.Model(3, 2,
                              {"1 2 3", "", ": a comment line", "4 5 6   :[ 2][ 3]", "7 8 9"},
                              {"1", "2 3", "4 5 6"},
                              {"1.5 0 -2", "0 1 0"},
                              {"7", "8 9"});
  EXPECT_EQ(SteadyRun::Run(prm, Keys({'Q'})), 0);
  const steady::SteadyState& st = steady::sx;
  const steady::SteadySystem& s = st.system;
  EXPECT_EQ(s.n, 3);
  EXPECT_EQ(s.m, 2);
  double want = 1;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(s.Phi(i, j), want++) << i << "," << j;
  // Q: 1 / 2 3 / 4 5 6.
  const double q[4][4] = {{}, {0, 1, 2, 4}, {0, 2, 3, 5}, {0, 4, 5, 6}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(steady::SymmetricElement(s.Q, i, j), q[i][j]);
  EXPECT_EQ(s.Q(1, 2), 2);  // the upper position holds the value
  EXPECT_EQ(s.H(1, 1), 1.5);
  EXPECT_EQ(s.H(1, 3), -2);
  EXPECT_EQ(s.H(2, 2), 1);
  EXPECT_EQ(steady::SymmetricElement(s.R, 2, 1), 8);
  EXPECT_EQ(s.R(2, 2), 9);
  // Nothing was computed.
  EXPECT_FALSE(st.computed);
  EXPECT_FALSE(st.rootsComputed);
  EXPECT_TRUE(st.quit);
  EXPECT_EQ(s.Pplus(1, 1), 0);
  EXPECT_EQ(s.K(1, 1), 0);
  // The frame with its title.
  EXPECT_EQ(Text(29, 1, 25), "STEADY-STATE COMPUTATIONS");
  EXPECT_EQ(hl::At(1, 1).ch, 213);
}

TEST(SteadyProgram, MissingParameterFileEndsSilently) {
  SteadyRun run;
  std::string err;
  EXPECT_EQ(SteadyRun::Run(run.Path("none.prm"), Keys({'Q'}), &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(ScreenBlank()) << hl::Dump();
  EXPECT_EQ(hl::KeysLeft(), 1u);
}

TEST(SteadyProgram, MissingDataFileAndDamagedLineEndWithTheRunTimeReport) {
  SteadyRun run;
  run.RandomWalk();
  std::filesystem::remove(run.Path("h.dat"));
  std::string err;
  EXPECT_EQ(SteadyRun::Run(run.Path("run.prm"), Keys({'Q'}), &err), 2);
  EXPECT_NE(err.find("Runtime error 2"), std::string::npos) << err;
  EXPECT_NE(err.find("H.DAT"), std::string::npos) << err;
  EXPECT_TRUE(ScreenBlank()) << hl::Dump();

  run.File("bad.prm", "one STEADYSTATE\r\n1\r\n");
  EXPECT_EQ(SteadyRun::Run(run.Path("bad.prm"), Keys({'Q'}), &err), 106);
  EXPECT_NE(err.find("Runtime error 106"), std::string::npos) << err;
  EXPECT_TRUE(ScreenBlank());
}

TEST(SteadyProgram, LargestDimensionsAreAccepted) {
  // n = m = 20: PHI = 0.5 I, Q = H = R = I.
  SteadyRun run;
  std::vector<std::string> phi, eye, sym;
  for (int i = 1; i <= 20; ++i) {
    std::string row, tri;
    for (int j = 1; j <= 20; ++j) {
      row += (i == j ? "0.5 " : "0 ");
      if (j <= i) tri += (i == j ? "1 " : "0 ");
    }
    phi.push_back(row);
    std::string one;
    for (int j = 1; j <= 20; ++j) one += (i == j ? "1 " : "0 ");
    eye.push_back(one);
    sym.push_back(tri);
  }
  std::string prm = run.Model(20, 20, phi, sym, eye, sym);
  EXPECT_EQ(SteadyRun::Run(prm, Keys({'E', kEscape, 'Q'})), 0);
  const steady::SteadyState& st = steady::sx;
  ASSERT_TRUE(st.computed);
  // Each state is the scalar model PHI = 0.5, Q = H = R = 1: P+ = 0.531129.
  const double pMinus = (0.25 + std::sqrt(0.25 * 0.25 + 4)) / 2;  // P^2 - 0.25 P - 1 = 0
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR(st.system.Pplus(i, i), pMinus / (1 + pMinus), 1e-9);
}

// --- Results against independent references -----------------------------------

// The Riccati recursion for n = 2, m = 1, iterated to its fixed point.
struct Reference2 {
  std::array<std::array<double, 2>, 2> pMinus{}, pPlus{};
  std::array<double, 2> k{};
  std::complex<double> roots[2];
};

Reference2 Iterate(const double phi[2][2], const double q[2][2], const double h[2], double r) {
  Reference2 ref;
  auto& p = ref.pMinus;
  p = {{{q[0][0], q[0][1]}, {q[1][0], q[1][1]}}};
  for (int step = 0; step < 5000; ++step) {
    double ph[2] = {p[0][0] * h[0] + p[0][1] * h[1], p[1][0] * h[0] + p[1][1] * h[1]};
    double w = h[0] * ph[0] + h[1] * ph[1] + r;
    double k[2] = {ph[0] / w, ph[1] / w};
    double pp[2][2];
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) pp[i][j] = p[i][j] - k[i] * ph[j];
    std::array<std::array<double, 2>, 2> next{};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        double s = q[i][j];
        for (int a = 0; a < 2; ++a)
          for (int b = 0; b < 2; ++b) s += phi[i][a] * pp[a][b] * phi[j][b];
        next[i][j] = s;
      }
    p = next;
  }
  double ph[2] = {p[0][0] * h[0] + p[0][1] * h[1], p[1][0] * h[0] + p[1][1] * h[1]};
  double w = h[0] * ph[0] + h[1] * ph[1] + r;
  ref.k = {ph[0] / w, ph[1] / w};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) ref.pPlus[i][j] = p[i][j] - ref.k[i] * ph[j];
  // Roots: eigenvalues of (I - K H) PHI by the quadratic formula.
  double f[2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      double s = 0;
      for (int a = 0; a < 2; ++a) s += ((i == a ? 1 : 0) - ref.k[i] * h[a]) * phi[a][j];
      f[i][j] = s;
    }
  double tr = f[0][0] + f[1][1], det = f[0][0] * f[1][1] - f[0][1] * f[1][0];
  std::complex<double> disc = std::sqrt(std::complex<double>(tr * tr / 4 - det));
  ref.roots[0] = tr / 2 + disc;
  ref.roots[1] = tr / 2 - disc;
  return ref;
}

TEST(SteadyProgram, RandomWalkListsAndFiles) {
  SteadyRun run;
  std::string prm = run.RandomWalk();
  const std::string a = run.Path("p.dat"), b = run.Path("k.dat"), c = run.Path("roots.dat");
  hl::Script keys = Keys({'E'});
  // The covariance list waits for Escape: its title, its one entry, the hint.
  EXPECT_EQ(SteadyRun::Run(prm, keys), -1);
  EXPECT_EQ(Text(6, 5, 29), "Steady-State Error Covariance");
  EXPECT_EQ(hl::At(6, 5).Foreground(), 14);
  int row = FindRow("[ 1: 1]", 6, 6, 14);
  ASSERT_NE(row, 0) << hl::Dump();
  EXPECT_EQ(TextAt(6, row, 40), "[ 1: 1]            0.618034");
  EXPECT_EQ(TextAt(6, 14, 20), "[ESC] to exit");

  keys = Keys({'E', kEscape, 'A'}) + hl::Text(a) + Keys({kEnter, 'K', kEscape, 'B'}) + hl::Text(b) +
         Keys({kEnter, 'R', kEscape, 'C'}) + hl::Text(c) + Keys({kEnter, 'Q'});
  ASSERT_EQ(SteadyRun::Run(prm, keys), 0) << hl::Dump();
  EXPECT_EQ(hl::KeysLeft(), 0u);

  auto p = FileLines(a);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], "[1:1] CONSTANT" + std::string(17, ' ') + ":  Steady-State Error Covariance");
  EXPECT_EQ(p[1].size(), 40u);
  EXPECT_EQ(p[1].substr(0, 17), "   6.180339887498") << p[1];
  EXPECT_EQ(p[1].substr(22), "E-0001   :[ 1][ 1]") << p[1];
  EXPECT_NEAR(FileValue(p[1]), kGolden, 1e-14);

  auto k = FileLines(b);
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0], "[1:1] CONSTANT" + std::string(17, ' ') + ":  Steady-State Kalman Gains");
  EXPECT_EQ(k[1].substr(28), "   :[ 1][ 1]");
  EXPECT_NEAR(FileValue(k[1]), kGolden, 1e-14);

  auto r = FileLines(c);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], "        ROOTS OF THE KALMAN FILTER IN THE Z-PLANE");
  EXPECT_EQ(r[1], "           (Real)                   (Imaginary)");
  ASSERT_EQ(r[2].size(), 63u) << r[2];
  EXPECT_EQ(r[2].substr(56), "  :[ 1]");
  EXPECT_EQ(r[2].substr(0, 17), "   3.819660112501") << r[2];
  EXPECT_NEAR(FileValue(r[2]), kRandomWalkRoot, 1e-14);
  EXPECT_NEAR(std::strtod(r[2].substr(28, 28).c_str(), nullptr), 0, 1e-14);
}

// A result never replaces a file of its own run (a data file through a link
// or in another case, or the parameter file): refused, asked again, and the
// file kept as it was; the next name stores it.
TEST(SteadyProgram, AStoreOntoAFileOfTheRunIsRefusedAndAskedAgain) {
  SteadyRun run;
  const std::string prm = run.RandomWalk();
  ASSERT_EQ(::symlink(run.Path("q.dat").c_str(), run.Path("alias.dat").c_str()), 0);
  const std::string phi = SteadyRun::Read(run.Path("phi.dat")), q = SteadyRun::Read(run.Path("q.dat")),
                    params = SteadyRun::Read(prm);
  for (const std::string& own : {run.Path("PHI.DAT"), run.Path("alias.dat"), prm}) {
    SCOPED_TRACE(own);
    EXPECT_EQ(SteadyRun::Run(prm, Keys({'E', kEscape, 'A'}) + hl::Text(own) + Keys({kEnter})), -1);
    EXPECT_EQ(Text(10, 8, 46), "That is a file of this run: enter another name") << hl::Dump();
    EXPECT_EQ(Text(10, 7, 27), "Please reenter file name - ");
  }
  const std::string p = run.Path("p.dat");
  ASSERT_EQ(SteadyRun::Run(prm, Keys({'E', kEscape, 'A'}) + hl::Text(run.Path("phi.dat")) + Keys({kEnter}) +
                                    hl::Text(p) + Keys({kEnter, 'Q'})),
            0);
  EXPECT_EQ(SteadyRun::Read(run.Path("phi.dat")), phi);
  EXPECT_EQ(SteadyRun::Read(run.Path("q.dat")), q);
  EXPECT_EQ(SteadyRun::Read(prm), params);
  EXPECT_NEAR(FileValue(FileLines(p).at(1)), kGolden, 1e-14);
}

// A store under a name that cannot serve says why above the prompts, with
// the file layer's reason, and asks again.
TEST(SteadyProgram, AStoreUnderANameThatCannotServeSaysWhy) {
  SteadyRun run;
  const std::string prm = run.RandomWalk();
  struct Case {
    std::string name, why;
  };
  const Case cases[] = {
      {"D:\\X.DAT", "Not stored: there is no drive D:"},
      {run.Path("NODIR/X.DAT"), "Not stored: the folder does not exist"},
      {run.Path("W*.DAT"), "Not stored: the name holds * or ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SteadyRun::Run(prm, Keys({'E', kEscape, 'A'}) + hl::Text(c.name) + Keys({kEnter})), -1);
    EXPECT_EQ(Text(10, 5, static_cast<int>(c.why.size())), c.why) << hl::Dump();
    EXPECT_EQ(Text(10, 7, 27), "Please reenter file name - ");
  }
}

// A store that fails on a full disk (a file size limit) says why, keeps the
// old file and goes back to the menu: the results stay, and the next key
// stores them under another name once there is room.
TEST(SteadyProgram, AFailedStoreSaysWhyAndTheResultsStay) {
  SteadyRun run;
  const std::string prm = run.RandomWalk();
  const std::string p = run.File("p.dat", "old result\r\n");
  const int rc = testsupport::WithFileSizeLimit(0, [&] {
    const int code = SteadyRun::Run(prm, Keys({'E', kEscape, 'A'}) + hl::Text(p) + Keys({kEnter, 'Y'}));
    if (code != -1) return 10 + code;  // still running: the message waits for its key
    const std::string screen = hl::Dump();
    if (screen.find("could not be written (disk") == std::string::npos) return 2;
    if (screen.find("< Hit any key to continue >") == std::string::npos) return 3;
    // The key, then the roots listed: the results are still there.
    if (SteadyRun::Run(prm, Keys({'E', kEscape, 'A'}) + hl::Text(p) + Keys({kEnter, 'Y', ' ', 'R', kEscape, 'Q'})) != 0)
      return 4;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(SteadyRun::Read(p), "old result\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.Path("")), {}), 6) << "nothing left beside it";
}

TEST(SteadyProgram, TwoStateModelAgainstTheRiccatiRecursion) {
  // A discrete double integrator, position measured.
  const double phi[2][2] = {{1, 0.5}, {0, 1}};
  const double q[2][2] = {{0.2, 0.1}, {0.1, 0.4}};
  const double h[2] = {1, 0};
  const double r = 2;
  const Reference2 ref = Iterate(phi, q, h, r);

  SteadyRun run;
  std::string prm = run.Model(2, 1, {"1 0.5", "0 1"}, {"0.2", "0.1 0.4"}, {"1 0"}, {"2"});
  const std::string a = run.Path("p.dat"), b = run.Path("k.dat"), c = run.Path("roots.dat");

  // The gain list: [1, 1] and [2, 1].
  EXPECT_EQ(SteadyRun::Run(prm, Keys({'K'})), -1);
  int row = FindRow("[ 1: 1]", 6, 6, 14);
  ASSERT_NE(row, 0) << hl::Dump();
  EXPECT_EQ(Text(6, row + 1, 7), "[ 2: 1]");
  EXPECT_NEAR(steadytest::ListValue(row, 13, 20), ref.k[0], 6e-7);
  EXPECT_NEAR(steadytest::ListValue(row + 1, 13, 20), ref.k[1], 6e-7);
  EXPECT_EQ(TextAt(6, row + 2, 20), "");

  hl::Script keys = Keys({'E', kEscape, 'A'}) + hl::Text(a) + Keys({kEnter, 'B'}) + hl::Text(b) +
                    Keys({kEnter, 'R', kEscape, 'C'}) + hl::Text(c) + Keys({kEnter, 'Q'});
  ASSERT_EQ(SteadyRun::Run(prm, keys), 0) << hl::Dump();

  auto p = FileLines(a);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], "[2:2] CONSTANT" + std::string(17, ' ') + ":  Steady-State Error Covariance");
  const int idx[3][2] = {{1, 1}, {2, 1}, {2, 2}};
  for (int e = 0; e < 3; ++e) {
    const int i = idx[e][0], j = idx[e][1];
    EXPECT_EQ(p[1 + e].substr(28), "   :[ " + std::to_string(i) + "][ " + std::to_string(j) + "]");
    EXPECT_NEAR(FileValue(p[1 + e]), ref.pPlus[i - 1][j - 1], 1e-10);
  }

  auto k = FileLines(b);
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k[0], "[2:1] CONSTANT" + std::string(17, ' ') + ":  Steady-State Kalman Gains");
  EXPECT_EQ(k[1].substr(28), "   :[ 1][ 1]");
  EXPECT_EQ(k[2].substr(28), "   :[ 2][ 1]");
  EXPECT_NEAR(FileValue(k[1]), ref.k[0], 1e-10);
  EXPECT_NEAR(FileValue(k[2]), ref.k[1], 1e-10);

  auto roots = FileLines(c);
  ASSERT_EQ(roots.size(), 4u);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(roots[1 + i].substr(56), "  :[ " + std::to_string(i) + "]");
    std::complex<double> z(FileValue(roots[1 + i]), std::strtod(roots[1 + i].substr(28, 28).c_str(), nullptr));
    double d = std::min(std::abs(z - ref.roots[0]), std::abs(z - ref.roots[1]));
    EXPECT_LT(d, 1e-8) << roots[1 + i];
  }

  // The stored results read back as inputs: P+ as Q, K (2 x 1) as H (1 x 2).
  const steady::SteadySystem solved = steady::sx.system;
  run.Parameters(2, 1, {"phi.dat", a, b, "r.dat"});
  ASSERT_EQ(SteadyRun::Run(run.Path("run.prm"), Keys({'q'})), 0);
  const steady::SteadySystem& again = steady::sx.system;
  EXPECT_DOUBLE_EQ(again.Q(1, 1), solved.Pplus(1, 1));
  EXPECT_DOUBLE_EQ(again.Q(1, 2), solved.Pplus(2, 1));
  EXPECT_DOUBLE_EQ(again.Q(2, 2), solved.Pplus(2, 2));
  EXPECT_DOUBLE_EQ(again.H(1, 1), solved.K(1, 1));
  EXPECT_DOUBLE_EQ(again.H(1, 2), solved.K(2, 1));
}

TEST(SteadyProgram, CovarianceListPagesFromTheEighthEntry) {
  // n = 4 diagonal model: each state is PHI = 0.5, Q = H = R = 1.
  SteadyRun run;
  std::string prm = run.Model(4, 4, {"0.5 0 0 0", "0 0.5 0 0", "0 0 0.5 0", "0 0 0 0.5"},
                              {"1", "0 1", "0 0 1", "0 0 0 1"},
                              {"1 0 0 0", "0 1 0 0", "0 0 1 0", "0 0 0 1"},
                              {"1", "0 1", "0 0 1", "0 0 0 1"});
  EXPECT_EQ(SteadyRun::Run(prm, Keys({'E'})), -1);
  const char* order[] = {"[ 1: 1]", "[ 2: 1]", "[ 2: 2]", "[ 3: 1]", "[ 3: 2]", "[ 3: 3]", "[ 4: 1]"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Text(6, 6 + k, 7), order[k]) << hl::Dump();
  EXPECT_NEAR(steadytest::ListValue(6, 13, 20), 0.531129, 6e-7);
  EXPECT_NEAR(steadytest::ListValue(8, 13, 20), 0.531129, 6e-7);
  EXPECT_EQ(TextAt(6, 13, 30), "[SPACE BAR] to scroll");
  EXPECT_EQ(TextAt(6, 14, 30), "[ESC] to exit");

  // With n = 3 the six entries need no paging.
  SteadyRun three;
  prm = three.Model(3, 1, {"0.5 0 0", "0 0.5 0", "0 0 0.5"}, {"1", "0 1", "0 0 1"}, {"1 1 1"}, {"1"});
  EXPECT_EQ(SteadyRun::Run(prm, Keys({'E', ' '})), -1);
  EXPECT_EQ(Text(6, 11, 7), "[ 3: 3]");
  EXPECT_EQ(TextAt(6, 12, 30), "");
  EXPECT_EQ(TextAt(6, 14, 30), "[ESC] to exit");
}

}  // namespace

// Models that have a steady state the eigenvector method cannot give, through
// the program and its stored files: the covariance file holds P+ (lower
// triangle by rows), the gain file K.
TEST(SteadyProgram, StoredResultsOfModelsBeyondTheEigenvectorMethod) {
  struct Case {
    const char* what;
    steadytest::Lines phi, q, h, r;
    double pPlus[3];  // [1,1], [2,1], [2,2]
    double k[2];
  } cases[] = {
      // An unstable mode that the noise does not reach: P+ = diag(3/4, 4/3).
      {"unreached unstable mode", {"2 0", "0 0.5"}, {"0", "0 1"}, {"1 0"}, {"1"}, {0.75, 0, 4.0 / 3.0}, {0.75, 0}},
      // A noiseless measurement of the first state: P+[1,1] = 0, and with
      // Phi = diag(0.5, 0.8), Q = I the second state stays unmeasured:
      // P-[2,2] = 1 / (1 - 0.64), P+[1,1] = 0.
      {"singular R", {"0.5 0", "0 0.8"}, {"1", "0 1"}, {"1 0"}, {"0"}, {0, 0, 1 / 0.36}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteadyRun run;
    std::string prm = run.Model(2, 1, c.phi, c.q, c.h, c.r);
    const std::string a = run.Path("p.dat"), b = run.Path("k.dat");
    hl::Script keys = Keys({'E', kEscape, 'A'}) + hl::Text(a) + Keys({kEnter, 'B'}) + hl::Text(b) + Keys({kEnter, 'Q'});
    ASSERT_EQ(SteadyRun::Run(prm, keys), 0) << hl::Dump();
    auto p = FileLines(a);
    ASSERT_EQ(p.size(), 4u) << hl::Dump();
    for (int e = 0; e < 3; ++e) EXPECT_NEAR(FileValue(p[1 + e]), c.pPlus[e], 1e-12) << e;
    auto k = FileLines(b);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_NEAR(FileValue(k[1]), c.k[0], 1e-12);
    EXPECT_NEAR(FileValue(k[2]), c.k[1], 1e-12);
  }
}
