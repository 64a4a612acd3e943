// A measurement file cut short (written while COVRUN read it, or copied in
// part): the vector that the end of the file leaves incomplete, or whose last
// line has no line end (its last value may be cut), is left out with a read
// warning that says the steps the run then has, and the run goes on with the
// vectors before it, as it would on a file that holds only those.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run.h"

namespace {

using covruntest::BatchFolder;
using covruntest::BatchOutcome;

// A MONTECARLO run of one state and two measurements on Z.DAT, whose lines
// each hold one vector.
void PutModel(const BatchFolder& dir) {
  dir.Put("CPHI.DAT", "[1:1] C\n0.9\n");
  dir.Put("CQ.DAT", "[1:1] C\n0.1\n");
  dir.Put("CH.DAT", "[2:1] C\n1\n0.5\n");
  dir.Put("CR.DAT", "[2:2] C\n1\n0 2\n");
  dir.Put("CX0.DAT", "[1:1]\n0\n");
  dir.Put("CP0.DAT", "[1:1]\n1\n");
  dir.Put("C.PRM", "1 MONTECARLO\n2\nC CPHI.DAT\nC CQ.DAT\nC CH.DAT\nC CR.DAT\n  CX0.DAT\n  CP0.DAT\nF Z.DAT\n  \n");
}

// The z file's lines: vector k is "k.25 -k.5 :[k]".
std::string Vectors(int count) {
  std::string text = "[2:1] F : two measurements a step\n";
  for (int k = 0; k < count; ++k)
    text += "   " + std::to_string(k) + ".25   -" + std::to_string(k) + ".5   :[" + std::to_string(k) + "]\n";
  return text;
}

BatchOutcome RunOn(const std::string& z) {
  BatchFolder dir;
  PutModel(dir);
  dir.Put("Z.DAT", z);
  return dir.Run({"--batch", "C.PRM"});
}

TEST(CutMeasurements, TheCutVectorIsLeftOutAndTheStepsAreSaid) {
  const std::string whole = Vectors(12);
  const BatchOutcome ten = RunOn(Vectors(10));
  const BatchOutcome eleven = RunOn(Vectors(11));
  ASSERT_EQ(ten.code, 0) << ten.err;
  ASSERT_EQ(eleven.code, 0) << eleven.err;
  const std::string line11 = "   10.25   -10.5   :[10]\n";  // line 12 of the file
  const size_t at = Vectors(10).size();
  struct Case {
    const char* what;
    std::string z;
    const BatchOutcome* same;  // the run on the whole vectors before the cut
    int kept, line;
  };
  const Case cases[] = {
      {"in the second value", whole.substr(0, at + 12), &ten, 10, 12},
      {"after the first value", whole.substr(0, at + 9), &ten, 10, 12},
      {"in the leading blanks", whole.substr(0, at + 2), &ten, 10, 12},
      {"in the index part, no line end", whole.substr(0, at + line11.size() - 3), &ten, 10, 12},
      {"at a line end: nothing is cut", whole.substr(0, at + line11.size()), &eleven, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BatchOutcome o = RunOn(c.z);
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, c.same->out);  // the analysis of the whole vectors, and only of them
    if (c.kept < 0) {
      EXPECT_EQ(o.err, "");
      continue;
    }
    EXPECT_NE(o.err.find("COVRUN: warning: ends inside measurement vector " + std::to_string(c.kept + 1) +
                         " (line " + std::to_string(c.line) + "), which is left out:"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("COVRUN: warning: the run has the " + std::to_string(c.kept) + " steps before it"),
              std::string::npos)
        << o.err;
  }
}

// Only the measurements that set the run's steps are read so: a cut in a
// sequence of R, whose last matrix would hold for the steps after it, still
// refuses the run.
TEST(CutMeasurements, ACutElsewhereStillRefusesTheRun) {
  BatchFolder dir;
  PutModel(dir);
  dir.Put("Z.DAT", Vectors(5));
  dir.Put("CR.DAT", "[2:2] F\n1\n0 2\n1\n0");
  dir.Put("C.PRM", "1 MONTECARLO\n2\nC CPHI.DAT\nC CQ.DAT\nC CH.DAT\nF CR.DAT\n  CX0.DAT\n  CP0.DAT\nF Z.DAT\n  \n");
  const BatchOutcome o = dir.Run({"--batch", "C.PRM"});
  EXPECT_EQ(o.code, 106);
  EXPECT_NE(o.err.find("File CR.DAT: matrix 2 is incomplete at the end of the file"), std::string::npos) << o.err;
}

}  // namespace
