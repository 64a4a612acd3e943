// analyx --batch graph against the graphing function's own view: the PNG it
// writes is the view's PNG (ESTIMO_GRAPH_PNG) for the same setup, byte for
// byte and so pixel for pixel; --size, --page, and the faults of the form.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyx_run.h"
#include "support/examples.h"
#include "support/png_image.h"
#include "support/term_session.h"

namespace analysis::testing {
namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

class GraphBatch : public AnalyxRun {
 protected:
  void SetUp() override {
    for (const char* name : {"SINE3.DAT", "TWOLINES.DAT", "GAPS.DAT"})
      dir_.Put(name, testsupport::ReadFile(testsupport::ExamplePath(name)));
    std::filesystem::create_directory(dir_.Path("views"));
    setenv("ESTIMO_GRAPH_PNG", dir_.Path("views").c_str(), 1);
  }
  void TearDown() override { unsetenv("ESTIMO_GRAPH_PNG"); }
  Outcome Batch(const std::vector<std::string>& args) const {
    std::string cmd = "cd " + testsupport::Quote(dir_.Host()) + " && (env -u ESTIMO_GRAPH_PNG " +
                      testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/analyx") + " --batch graph";
    for (const std::string& a : args) cmd += " " + testsupport::Quote(a);
    cmd += " 2>.stderr </dev/null)";
    Outcome o;
    int status = -1;
    o.out = testsupport::Capture(cmd, &status);
    if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
    o.err = dir_.Get(".stderr");
    return o;
  }
  static hl::Script Line(std::string_view text) { return hl::Text(text) + hl::Keys({kEnter}); }
};

TEST_F(GraphBatch, ThePngIsTheViewsPixelForPixel) {
  struct Case {
    const char* what;
    hl::Script setup;  // the setup screen's keys up to the view
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"one file, two curves, titles and labels",
       hl::Text("t") + Answer("1") + hl::Text("a") + Answer("2") + Line("noisy") + hl::Text("b") + Answer("3") +
           Line("clean") + hl::Text("l") + Line("Noisy sine") + Line("three cycles") + Line("time") + Line("value"),
       {"--title", "Noisy sine", "--title2", "three cycles", "--xlabel", "time", "--ylabel", "value", "--file",
        "SINE3.DAT", "--columns", "1:2:3", "--labels", "noisy:clean"}},
      {"two files, symbols, manual ranges, square roots and lines skipped",
       hl::Text("t") + Answer("1") + hl::Text("a") + Answer("3") + Line("sine") + hl::Text("f") + hl::Text("x") +
           Answer("0") + Answer("20") + hl::Text("y") + Answer("-2") + Answer("3") +
           hl::Ext(con::key::kDown) + hl::Text("y") + Line("GAPS.DAT") + Answer("10") + Answer("100") + Answer("1") +
           hl::Text("r") + hl::Text("t") + Answer("1") + hl::Text("a") + Answer("2") + Line("markov"),
       {"--format", "symbols", "--x-range", "0:20", "--y-range", "-2:3", "--file", "SINE3.DAT", "--columns", "1:3",
        "--labels", "sine", "--file", "GAPS.DAT", "--columns", "1:2", "--labels", "markov", "--skip", "10", "--read",
        "100", "--jump", "1", "--sqrt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path("views"))) std::filesystem::remove(e.path());
    const hl::Script keys = Name("SINE3.DAT") + hl::Text("4") + DefaultLines() + hl::Keys({kEnter}) + c.setup +
                            hl::Keys({kEnter}) + Later(hl::Keys({' ', kEscape}) + hl::Text("y") + hl::Keys({kEscape}));
    const RunResult r = Run(keys);
    ASSERT_EQ(r.code, 0) << hl::Dump();
    const std::string view = dir_.Get("views/graph-001.png");
    ASSERT_FALSE(view.empty());
    std::vector<std::string> args{"--png", "B.PNG"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Batch(args);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(dir_.Get("B.PNG") == view) << "the batch picture differs from the view's";
  }
}

TEST_F(GraphBatch, ASizeTakesEachPixelFromItsNearestAndAPageIsPrinted) {
  ASSERT_EQ(Batch({"--png", "A.PNG", "--file", "SINE3.DAT", "--columns", "1:2"}).code, 0);
  ASSERT_EQ(Batch({"--png", "B.PNG", "--size", "1280x960", "--file", "SINE3.DAT", "--columns", "1:2"}).code, 0);
  const testsupport::Image a = testsupport::ReadPng(dir_.Path("A.PNG"));
  const testsupport::Image b = testsupport::ReadPng(dir_.Path("B.PNG"));
  ASSERT_EQ(a.width, 640);
  ASSERT_EQ(b.width, 1280);
  ASSERT_EQ(b.height, 960);
  int differing = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) differing += b.At(x, y) != a.At(x / 2, y / 2);
  EXPECT_EQ(differing, 0);

  const Outcome page = Batch({"--page", "G.PDF", "--printer", "pdf", "--orientation", "portrait", "--file", "SINE3.DAT",
                              "--columns", "1:2"});
  EXPECT_EQ(page.code, 0) << page.err;
  EXPECT_EQ(dir_.Get("G.PDF").rfind("%PDF-", 0), 0u);
}

TEST_F(GraphBatch, EveryFaultGoesToStandardErrorWithItsCode) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {{"--png", "G.PNG"}, 106, "--file NAME is needed"},
      {{"--file", "SINE3.DAT", "--columns", "1:2"}, 106, "give one of --png OUT.PNG and --page FILE"},
      {{"--png", "G.PNG", "--columns", "1:2", "--file", "SINE3.DAT"}, 106, "--columns belongs to a file"},
      {{"--png", "G.PNG", "--file", "SINE3.DAT"}, 106, "--columns T:A[:B[:C]] is needed for --file SINE3.DAT"},
      {{"--png", "G.PNG", "--file", "SINE3.DAT", "--columns", "1:2", "--columns", "1:3"}, 106,
       "--columns is given twice for --file SINE3.DAT"},
      {{"--png", "G.PNG", "--file", "SINE3.DAT", "--columns", "1:9"}, 106, "a plotted column is one from 1 to 3"},
      {{"--png", "G.PNG", "--file", "SINE3.DAT", "--columns", "1:2:3:1:2"}, 106, "one to three columns"},
      {{"--png", "G.PNG", "--format", "dots", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--format dots: one of LINES SYMBOLS BOTH"},
      {{"--png", "G.PNG", "--x-range", "5", "--file", "SINE3.DAT", "--columns", "1:2"}, 106, "--x-range 5: LOW:HIGH"},
      {{"--png", "G.PNG", "--size", "0x10", "--file", "SINE3.DAT", "--columns", "1:2"}, 106, "--size 0x10: WxH"},
      {{"--page", "G.PDF", "--printer", "LASER", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--printer LASER: no printer family"},
      {{"--png", "sine3.dat", "--file", "SINE3.DAT", "--columns", "1:2"}, 106, "is the data file SINE3.DAT"},
      {{"--png", "G.PNG", "--file", "NONE.DAT", "--columns", "1:2"}, 2, "NONE.DAT: file not found"},
      {{"--png", "NODIR/G.PNG", "--file", "SINE3.DAT", "--columns", "1:2"}, 3, "could not be written (path not found)"},
      {{"--png", "G.PNG", "--gird", "--file", "SINE3.DAT", "--columns", "1:2"}, 106, "\"--gird\" is not understood"},
  };
  const std::string sine = dir_.Get("SINE3.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Outcome o = Batch(c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
  EXPECT_EQ(dir_.Get("SINE3.DAT"), sine);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("G.PNG")));
}

}  // namespace
}  // namespace analysis::testing
