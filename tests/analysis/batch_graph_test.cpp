// analyx --batch graph against the graphing function's own view: the PNG it
// writes is the view's PNG (ESTIMO_GRAPH_PNG) for the same setup, pixel for
// pixel, in both looks and with every axis option; the modern look's PDF
// (poppler's tools) and SVG (Python's XML parser); --size, --page, the
// outputs the printed page's rule refuses, and the faults of the form.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analyx_run.h"
#include "support/batch_run.h"
#include "support/examples.h"
#include "support/png_image.h"
#include "support/term_session.h"

namespace analysis::testing {
namespace {

using Outcome = testsupport::BatchOutcome;

// Draws the same graph along two paths in one temporary directory: Run, from AnalyxRun, plays a
// key script inside the test process, which sees ESTIMO_GRAPH_PNG, while Batch starts the built
// program as a separate process without it. The tests then compare the files left by both.
class GraphBatch : public AnalyxRun {
 protected:
  void SetUp() override {
    // The examples are copied, so the commands can name them without a path and a faulty overwrite
    // would hit the copy alone.
    for (const char* name : {"SINE3.DAT", "TWOLINES.DAT", "GAPS.DAT"})
      dir_.Put(name, testsupport::ReadFile(testsupport::ExamplePath(name)));
    std::filesystem::create_directory(dir_.Path("views"));
    // Set in the test process itself, since Run calls the program there; TearDown has to unset it,
    // or later tests in this process would inherit a directory that belongs to this one.
    setenv("ESTIMO_GRAPH_PNG", dir_.Path("views").c_str(), 1);
  }
  void TearDown() override { unsetenv("ESTIMO_GRAPH_PNG"); }
  // Runs "analyx --batch graph" plus args with the temporary directory as its folder, so relative
  // names in args resolve there. Both graph variables are taken out of the child's environment: a
  // look set in the developer's shell would otherwise change the pictures. The program parameter
  // lets a test start a copy from another directory.
  Outcome Batch(const std::vector<std::string>& args,
               const std::string& program = std::string(ESTIMO_BIN_DIR) + "/analyx") const {
    std::vector<std::string> all = {"--batch", "graph"};
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::RunInFolder(dir_.Host(), program, all, "env -u ESTIMO_GRAPH_PNG -u ESTIMO_GRAPH_LOOK");
  }
  // The same keys as Answer; the scripts use this one for titles, labels and file names and Answer
  // for numbers. Line("") is Enter alone, which leaves a label empty.
  static hl::Script Line(std::string_view text) { return hl::Text(text) + hl::Keys({kEnter}); }
  // What a shell command printed, standard error with it.
  static std::string Output(const std::string& command) {
    // The exit status is dropped, so callers judge by the text alone. The parentheses make 2>&1
    // cover the whole command, including a "cd ... && ..." chain, and a tool's complaint then
    // shows up in the compared text.
    int status = -1;
    return testsupport::Capture("(" + command + ") 2>&1", &status);
  }
};

// The pixels of two PNG files that differ (all of them when the sizes do).
long DifferingPixels(const std::string& a, const std::string& b) {
  const testsupport::Image x = testsupport::ReadPng(a), y = testsupport::ReadPng(b);
  // Pictures of different sizes, or a first one of width 0, give -1 and not a count, so a check
  // against 0 fails instead of passing with no pixel compared.
  if (x.width == 0 || x.width != y.width || x.height != y.height) return -1;
  long differing = 0;
  for (int v = 0; v < x.height; ++v)
    for (int u = 0; u < x.width; ++u) differing += x.At(u, v) != y.At(u, v);
  return differing;
}

// Each case describes one graph twice, as keys for the setup screen and as batch options; the two
// descriptions have to be changed together, or the pictures differ for a reason that is not the
// program's.
TEST_F(GraphBatch, ThePngIsTheViewsPixelForPixel) {
  struct Case {
    const char* what;
    hl::Script setup;  // the setup screen's keys up to the view
    std::vector<std::string> args;
    // Cases that start from another file give its name as the last member; the others leave it out
    // and get SINE3.DAT.
    const char* first = "SINE3.DAT";  // the file named in the menu, the setup's first
  };
  // In args the options for the whole graph stand before the first --file, and those after a
  // --file belong to that file. In the second case the answers 10, 100 and 1 after GAPS.DAT are
  // its three line questions, matching --skip 10 --read 100 --jump 1, and the r key matches
  // --sqrt. Where a script never presses t, the time column is left alone, which the options spell
  // as auto in one case and 0 in another. MODERN in capitals also checks that the look is read
  // without regard to case.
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
      // Log X leaves out the time mark 0, log Y every value of 0 or less:
      // the bottom row counts them.
      {"grid and both axes logarithmic",
       hl::Text("t") + Answer("1") + hl::Text("a") + Answer("3") + Line("") + hl::Text("g") + hl::Text("h") +
           hl::Text("v"),
       {"--grid", "--log-x", "--log-y", "--file", "SINE3.DAT", "--columns", "1:3"}},
      {"a transform table against frequency",
       hl::Text("a") + Answer("2") + Line("real") + hl::Text("b") + Answer("3") + Line("imaginary") + hl::Text("d") +
           Answer("0.25"),
       {"--sample-interval", "0.25", "--file", "TWOLINES.DAT", "--columns", "auto:2:3", "--labels", "real:imaginary"},
       "TWOLINES.DAT"},
      {"the modern look with titles and a grid",
       hl::Text("m") + hl::Text("t") + Answer("1") + hl::Text("a") + Answer("2") + Line("noisy") + hl::Text("g") +
           hl::Text("l") + Line("Noisy sine") + Line("") + Line("time") + Line("value"),
       {"--look", "modern", "--grid", "--title", "Noisy sine", "--xlabel", "time", "--ylabel", "value", "--file",
        "SINE3.DAT", "--columns", "1:2", "--labels", "noisy"}},
      {"the modern look, logarithmic Y with its gaps, against frequency",
       hl::Text("m") + hl::Text("a") + Answer("3") + Line("") + hl::Text("v") + hl::Text("d") + Answer("0.5") + hl::Text("f"),
       {"--look", "MODERN", "--log-y", "--sample-interval", "0.5", "--format", "symbols", "--file", "TWOLINES.DAT",
        "--columns", "0:3"},
       "TWOLINES.DAT"},
      {"the modern look, logarithmic X, two files",
       hl::Text("m") + hl::Text("h") + hl::Text("t") + Answer("1") + hl::Text("a") + Answer("2") + Line("sine") +
           hl::Ext(con::key::kDown) + hl::Text("y") + Line("TWOLINES.DAT") + DefaultLines() + hl::Text("t") +
           Answer("1") + hl::Text("a") + Answer("2") + Line("real"),
       {"--look", "modern", "--log-x", "--file", "SINE3.DAT", "--columns", "1:2", "--labels", "sine", "--file",
        "TWOLINES.DAT", "--columns", "1:2", "--labels", "real"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every run is expected to number its views from 001 again, so a picture left by the case
    // before could pass for one this run did not write.
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path("views"))) std::filesystem::remove(e.path());
    // The order follows the screens: the file name in the menu, 4 for the graph, the three line
    // questions and one more Enter, the case's own keys, then Enter for the view. The closing keys
    // go through Later, because keys already waiting when the program drops type-ahead would be
    // lost and the run would never end.
    const hl::Script keys = Name(c.first) + hl::Text("4") + DefaultLines() + hl::Keys({kEnter}) + c.setup +
                            hl::Keys({kEnter}) + Later(hl::Keys({' ', kEscape}) + hl::Text("y") + hl::Keys({kEscape}));
    const RunResult r = Run(keys);
    // A code of -1 means the script ran out while the program still waited for a key; the dump
    // shows the screen it stopped at.
    ASSERT_EQ(r.code, 0) << hl::Dump();
    // Used in the failure message only: it names the files that were written when graph-001.png is
    // not among them.
    std::string listing;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path("views"))) listing += e.path().string() + " ";
    ASSERT_FALSE(dir_.Get("views/graph-001.png").empty()) << listing;
    // An empty text from Get counts as no file here. A second view would mean the script opened
    // the graph twice, and the comparison below might then use the wrong one.
    ASSERT_TRUE(dir_.Get("views/graph-002.png").empty()) << "one view only";
    std::vector<std::string> args{"--png", "B.PNG"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Batch(args);
    ASSERT_EQ(o.code, 0) << o.err;
    // A batch run that succeeds is silent on both streams, so even a harmless notice fails the
    // case.
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(DifferingPixels(dir_.Path("B.PNG"), dir_.Path("views/graph-001.png")), 0)
        << "the batch picture differs from the view's";
    // The view in the look asked for: the modern picture at its own size.
    const bool modern = std::find(c.args.begin(), c.args.end(), "--look") != c.args.end();
    // Having --look at all counts as modern, which holds because no case above passes --look
    // classic; adding one means testing the value too.
    EXPECT_EQ(testsupport::ReadPng(dir_.Path("B.PNG")).width, modern ? 1280 : 640);
  }
}

TEST_F(GraphBatch, ASizeTakesEachPixelFromItsNearestAndAPageIsPrinted) {
  ASSERT_EQ(Batch({"--png", "A.PNG", "--file", "SINE3.DAT", "--columns", "1:2"}).code, 0);
  ASSERT_EQ(Batch({"--png", "B.PNG", "--size", "1280x960", "--file", "SINE3.DAT", "--columns", "1:2"}).code, 0);
  const testsupport::Image a = testsupport::ReadPng(dir_.Path("A.PNG"));
  const testsupport::Image b = testsupport::ReadPng(dir_.Path("B.PNG"));
  // These are ASSERTs because the loops below index both pictures by these sizes.
  ASSERT_EQ(a.width, 640);
  ASSERT_EQ(b.width, 1280);
  ASSERT_EQ(b.height, 960);
  // Differences are counted and checked once; an EXPECT per pixel could print over a million
  // failures for 1280 x 960.
  int differing = 0;
  // Doubling the size turns each source pixel into a 2 x 2 block, by integer division: pixel
  // (1279, 959) of the large picture must equal (639, 479) of the small one. Any smoothing would
  // show up as a difference.
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) differing += b.At(x, y) != a.At(x / 2, y / 2);
  EXPECT_EQ(differing, 0);

  const Outcome page = Batch({"--page", "G.PDF", "--printer", "pdf", "--orientation", "portrait", "--file", "SINE3.DAT",
                              "--columns", "1:2"});
  EXPECT_EQ(page.code, 0) << page.err;
  // With position 0, rfind can match at the very start only, so the result 0 means the file begins
  // with the PDF signature; an empty file gives npos and fails.
  EXPECT_EQ(dir_.Get("G.PDF").rfind("%PDF-", 0), 0u);
}

// Covers faults in the command itself, in reading a data file and in writing the output. The cases
// share one directory, and its state is checked after the last of them.
TEST_F(GraphBatch, EveryFaultGoesToStandardErrorWithItsCode) {
  struct Case {
    // The code tells the kinds of fault apart: 106 for a command that is refused, 2 for a data
    // file not found, 3 for an output path not found. The says text is a part of the message, not
    // the whole of it.
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  // Some cases turn on detail. "./g.png" beside "G.PNG" and "sine3.dat" beside "SINE3.DAT" must be
  // seen as the same file despite case and the leading "./". In 1:2:3:1:2 the first number is the
  // time column, which leaves four to plot, one above the limit. 1:9 asks for a column beyond the
  // three of SINE3.DAT, and 0x10 has the right form but a width of 0.
  const Case cases[] = {
      {{"--png", "G.PNG"}, 106, "--file NAME is needed"},
      {{"--file", "SINE3.DAT", "--columns", "1:2"}, 106, "give an output: --png OUT.PNG, --pdf FILE or --svg FILE"},
      {{"--png", "G.PNG", "--page", "G.PDF", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--page prints the page alone"},
      {{"--pdf", "G.PDF", "--size", "800x600", "--look", "modern", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--size belongs to --png"},
      {{"--pdf", "G.PDF", "--file", "SINE3.DAT", "--columns", "1:2"}, 106, "--pdf and --svg are the vector pages of --look modern"},
      {{"--svg", "G.SVG", "--look", "classic", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--pdf and --svg are the vector pages of --look modern"},
      {{"--png", "G.PNG", "--look", "pretty", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--look pretty: one of MODERN CLASSIC"},
      {{"--png", "G.PNG", "--sample-interval", "0", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--sample-interval 0: a time above 0"},
      {{"--png", "G.PNG", "--sample-interval", "fast", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--sample-interval fast: a time above 0"},
      {{"--png", "G.PNG", "--grid", "--grid", "--file", "SINE3.DAT", "--columns", "1:2"}, 106, "--grid"},
      {{"--png", "G.PNG", "--pdf", "./g.png", "--look", "modern", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--pdf ./g.png is also the file of --png"},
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
      {{"--png", "sine3.dat", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--png sine3.dat: it is a data file of this graph; nothing is written"},
      {{"--svg", "SINE3.DAT", "--look", "modern", "--file", "SINE3.DAT", "--columns", "1:2"}, 106,
       "--svg SINE3.DAT: it is a data file of this graph"},
      {{"--png", "G.PNG", "--file", "NONE.DAT", "--columns", "1:2"}, 2, "NONE.DAT: file not found"},
      {{"--png", "NODIR/G.PNG", "--file", "SINE3.DAT", "--columns", "1:2"}, 3, "could not be written (path not found)"},
      {{"--png", "G.PNG", "--gird", "--file", "SINE3.DAT", "--columns", "1:2"}, 106, "\"--gird\" is not understood"},
  };
  // Kept for the check after the loop, since two of the cases name this data file as their output.
  const std::string sine = dir_.Get("SINE3.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Outcome o = Batch(c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
  EXPECT_EQ(dir_.Get("SINE3.DAT"), sine);
  // No fault may leave an output behind, not even where the output option is valid and the fault
  // lies elsewhere, as with a missing data file. These names are therefore never written by a
  // successful command in this test.
  for (const char* name : {"G.PNG", "G.PDF", "G.SVG"}) EXPECT_FALSE(std::filesystem::exists(dir_.Path(name))) << name;
}

// The modern look's pages: a PDF of vector paths with its texts as text
// and no picture in it, an SVG that parses with its title and paths.
TEST_F(GraphBatch, PdfAndSvgAreTheModernLooksVectorPages) {
  // One command writes both pages, so this also checks that --pdf and --svg work together.
  const Outcome o = Batch({"--look", "modern", "--pdf", "G.PDF", "--svg", "G.SVG", "--grid", "--title", "Noisy sine",
                           "--xlabel", "time", "--ylabel", "value", "--file", "SINE3.DAT", "--columns", "1:2:3",
                           "--labels", "noisy:clean"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "");
  // Quoted because the path becomes part of a shell command.
  const std::string pdf = testsupport::Quote(dir_.Path("G.PDF"));
  // Words can be extracted only if the page stores them as text; labels drawn as outlines or dots
  // would be missing here.
  const std::string text = Output("pdftotext -layout " + pdf + " -");
  for (const char* t : {"Noisy sine", "time", "value", "noisy", "clean"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  // pdfimages lists its two header lines and no image.
  const std::string images = Output("pdfimages -list " + pdf);
  // Each image would add a line after the two header lines. Output mixes in standard error, so a
  // complaint from the tool can upset the count as well.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
  // The page is converted to SVG to look inside it: a path element there shows that the PDF holds
  // drawn lines.
  EXPECT_NE(Output("pdftocairo -svg " + pdf + " -").find("<path"), std::string::npos);
  // The script prints three results on one line: whether the root is an svg element in the SVG
  // namespace, the text of its title, and whether more than 10 paths exist at any depth. A file
  // that does not parse prints a traceback instead, which fails the comparison below.
  const std::string svg = Output(
      "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
      "ns = '{http://www.w3.org/2000/svg}'; print(r.tag == ns + 'svg', r.find(ns + 'title').text, "
      "len(r.findall('.//' + ns + 'path')) > 10)\" " + testsupport::Quote(dir_.Path("G.SVG")));
  EXPECT_EQ(svg, "True Noisy sine True\n");

  // The printed page of the PDF family: in the modern look its vector page,
  // in the classic the page's dot image.
  for (const char* look : {"modern", "classic"}) {
    SCOPED_TRACE(look);
    // Both passes write P.PDF, the second over the first, so each listing has to be taken before
    // the next pass.
    const Outcome page = Batch({"--look", look, "--page", "P.PDF", "--title", "Noisy sine", "--file", "SINE3.DAT",
                                "--columns", "1:2"});
    ASSERT_EQ(page.code, 0) << page.err;
    const std::string list = Output("pdfimages -list " + testsupport::Quote(dir_.Path("P.PDF")));
    // Two header lines and no image for modern; the same two and the single page image, 3 in all,
    // for classic.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), std::string(look) == "modern" ? 2 : 3) << list;
  }
}

// ESTIMO_GRAPH_LOOK gives the look when --look does not.
TEST_F(GraphBatch, TheEnvironmentsLookUnlessOneIsGiven) {
  const std::string analyx = testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/analyx");
  // Batch cannot serve here, as it removes ESTIMO_GRAPH_LOOK from the child's environment; the
  // command is built by hand with the variable set.
  const std::string cd = "cd " + testsupport::Quote(dir_.Host()) + " && env -u ESTIMO_GRAPH_PNG ESTIMO_GRAPH_LOOK=modern ";
  // Standard input is /dev/null, so the program cannot sit waiting for input from the terminal of
  // the test run.
  const std::string tail = " --file SINE3.DAT --columns 1:2 </dev/null";
  Output(cd + analyx + " --batch graph --png M.PNG" + tail);
  // The variable still says modern in this command, so a classic picture shows that the option
  // wins.
  Output(cd + analyx + " --batch graph --look classic --png C.PNG" + tail);
  // The width identifies the look: 1280 for modern, 640 for classic when no --size is given.
  EXPECT_EQ(testsupport::ReadPng(dir_.Path("M.PNG")).width, 1280);
  EXPECT_EQ(testsupport::ReadPng(dir_.Path("C.PNG")).width, 640);
}

// analyx --help names every option of the graph form.
TEST_F(GraphBatch, HelpNamesEveryOption) {
  const std::string help = Output(testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/analyx") + " --help");
  // Entries such as "--look modern|classic" and "--sample-interval DT" also fix how the value is
  // shown, so rewording the help means changing them here.
  for (const char* option : {"--png", "--size", "--pdf", "--svg", "--look modern|classic", "--page", "--printer",
                             "--grid", "--log-x", "--log-y", "--sample-interval DT", "--columns", "--sqrt"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

// PRINTER.CFG, DEFFONT.GLF and the programs of the suite in the program's
// directory are never replaced by an output, under any spelling.
TEST_F(GraphBatch, NoOutputReplacesTheSuitesOwnFiles) {
  // The protected directory is the one the program runs from, so a copy is started from a
  // directory of its own; a failure then damages the copy and not the built programs.
  std::filesystem::create_directory(dir_.Path("suite"));
  std::filesystem::copy_file(std::string(ESTIMO_BIN_DIR) + "/analyx", dir_.Path("suite/analyx"));
  const std::pair<const char*, const char*> own[] = {{"PRINTER.CFG", "it is PRINTER.CFG"},
                                                     {"DEFFONT.GLF", "it is DEFFONT.GLF"},
                                                     {"steadyx", "it is a program of the suite"},
                                                     {"analyx", "it is a program of the suite"}};
  for (const auto& [name, why] : own)
    if (std::string(name) != "analyx") dir_.Put(std::string("suite/") + name, "kept\n");
  // The program's bytes are read before the first attempt, as the reference for the check at the
  // end.
  const std::string program = dir_.Path("suite/analyx"), before = dir_.Get("suite/analyx");
  for (const char* option : {"--png", "--pdf", "--svg"})
    for (const auto& [name, why] : own) {
      // The detour through ".." leads to the same file under a different text, so comparing the
      // names as typed would not recognise it.
      const std::string target = std::string("./suite/../suite/") + name;
      SCOPED_TRACE(std::string(option) + " " + target);
      // The modern look is given for --png too, though only --pdf and --svg need it: without it
      // those two would be refused with the same code 106 for another reason.
      const Outcome o = Batch({option, target, "--look", "modern", "--file", "SINE3.DAT", "--columns", "1:2"}, program);
      EXPECT_EQ(o.code, 106) << o.err;
      // For --png and steadyx the text sought is "--png ./suite/../suite/steadyx: it is a program
      // of the suite; nothing is written". The code alone would not show which rule refused the
      // command.
      EXPECT_NE(o.err.find(std::string(option) + " " + target + ": " + why + "; nothing is written"), std::string::npos)
          << o.err;
    }
  for (const auto& [name, why] : own)
    if (std::string(name) != "analyx") {
      EXPECT_EQ(dir_.Get(std::string("suite/") + name), "kept\n") << name;
    }
  // Compared inside EXPECT_TRUE, so a failure does not print two whole binaries.
  EXPECT_TRUE(dir_.Get("suite/analyx") == before);
  // Beside them, the same command writes.
  EXPECT_EQ(Batch({"--png", "suite/G.PNG", "--file", "SINE3.DAT", "--columns", "1:2"}, program).code, 0);
}

}  // namespace
}  // namespace analysis::testing
