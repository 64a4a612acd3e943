// A printed page never lands on a file it should not: whole ANALYX runs on
// the headless console print the result graphs of the transform, the
// inverse transform and the autocorrelation, and the graphing function's
// data graph, with PRINTER.CFG's FILE naming the graph's own input (under
// every spelling DOS and the host allow), the function's output table, the
// printer's own files and the suite's programs. Each refused page is said on
// the view's bottom row and every file stays as it was; a file of another
// graph before it is no file of this one.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyx_run.h"
#include "graphing/graphics.h"
#include "platform/graph.h"

namespace analysis::testing {
namespace {

const std::string kFont = std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF";
const std::string kSine = "0\r\n0.7071\r\n1\r\n0.7071\r\n0\r\n-0.7071\r\n-1\r\n-0.7071\r\n";
const std::string kTwoColumns = "1 5\r\n2 6\r\n3 7\r\n4 6\r\n";

class PrintRule : public AnalyxRun {
 protected:
  void SetUp() override {
    dir_.Put("DEFFONT.GLF", testsupport::ReadFile(kFont));
    graphing::SetPrinterFilesDirectory(dir_.Host());
  }
  void TearDown() override { graphing::SetPrinterFilesDirectory(""); }
  void PrintTo(const std::string& target) {
    dir_.Put("PRINTER.CFG", "PDF\r\nHIGH RESOLUTION\r\nLANDSCAPE\r\nFILE " + target + "\r\n");
  }
  // A transform (function "1" or "2") of the file's one column, or of its
  // columns 2 and 3 after two heading lines, with its table written to out,
  // the graph printed from the choice panel.
  RunResult Transform(const std::string& in, const char* function, const std::string& out,
                      const hl::Script& columns = {}) {
    return Run(Name(in) + hl::Text(function) + DefaultLines() + columns + Answer("") + Answer(out) + Printed());
  }
  RunResult Autocorrelation(const std::string& in, const std::string& out) {
    return Run(Name(in) + hl::Text("3") + DefaultLines() + Answer("") + Answer(out) + Answer("2") + Printed());
  }
  // The graphing function on a file of two columns, column 2 plotted and
  // printed with Ctrl-Enter, then ended with Escape and Y.
  RunResult Graphing(const std::string& in) {
    return Run(Name(in) + hl::Text("4") + DefaultLines() + hl::Text("a") + Answer("2") +
               hl::Keys({kCtrlEnter}) + hl::Text("x") + hl::Keys({kEscape}) + hl::Text("y") + hl::Keys({kEscape}));
  }
  // Ctrl-Enter in the choice panel, a key to end the view, Escape twice.
  static hl::Script Printed() { return Later(hl::Keys({kCtrlEnter, 'x', kEscape, kEscape})); }
  // The last line the graph view said about a print.
  static std::string PrintLine() {
    std::string said;
    for (const gfx::TextItem& t : gfx::TextItems())
      if (t.text.rfind("Page ", 0) == 0) said = t.text;
    return said;
  }
  static bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
  // Every spelling of the file SINE3.DAT in the current folder that DOS
  // and the host allow: case, ".\", "..\folder\", the drive, its full path
  // form, a symbolic link to it or to its folder, and a hard link.
  std::vector<std::string> SpellingsOfSine3() {
    const std::string folder = std::filesystem::path(dir_.Host()).filename().string();
    EXPECT_EQ(::symlink("SINE3.DAT", dir_.Path("link.dat").c_str()), 0);
    EXPECT_EQ(::link(dir_.Path("SINE3.DAT").c_str(), dir_.Path("hard.dat").c_str()), 0);
    EXPECT_EQ(::symlink(dir_.Host().c_str(), dir_.Path("here").c_str()), 0);
    return {"SINE3.DAT", "sine3.dat", "Sine3.Dat", ".\\SINE3.DAT", "..\\" + folder + "\\SINE3.DAT",
            "..\\" + folder + "\\.\\sine3.DAT", "C:SINE3.DAT", dir_.Dos() + "\\SINE3.DAT",
            dir_.Host() + "/sine3.dat", "link.dat", "LINK.DAT", "here\\SINE3.DAT", "hard.dat"};
  }
};

// Functions 1, 2 and 3: the page that would replace the graph's input,
// however its name is written, is refused on the view; the input stays.
TEST_F(PrintRule, AResultGraphNeverReplacesItsInput) {
  dir_.Put("SINE3.DAT", kSine);
  const std::vector<std::string> spellings = SpellingsOfSine3();
  struct Function { const char* name; const char* key; };
  for (const Function f : {Function{"transform", "1"}, Function{"inverse", "2"}, Function{"autocorrelation", "3"}}) {
    for (const std::string& name : spellings) {
      SCOPED_TRACE(std::string(f.name) + " with FILE " + name);
      PrintTo(name);
      const RunResult r = std::string(f.key) == "3" ? Autocorrelation("SINE3.DAT", "")
                                                    : Transform("SINE3.DAT", f.key, "");
      EXPECT_EQ(r.code, 0);
      const std::string line = PrintLine();
      EXPECT_EQ(line.rfind("Page not printed to file ", 0), 0u) << line;
      EXPECT_TRUE(EndsWith(line, ": it is a data file of this graph")) << line;
      ASSERT_EQ(dir_.Get("SINE3.DAT"), kSine);
    }
  }
}

// The graphing function: the same spellings of its data file are refused.
TEST_F(PrintRule, TheDataGraphNeverReplacesItsDataFile) {
  dir_.Put("SINE3.DAT", kTwoColumns);
  for (const std::string& name : SpellingsOfSine3()) {
    SCOPED_TRACE("FILE " + name);
    PrintTo(name);
    EXPECT_EQ(Graphing("SINE3.DAT").code, 0);
    const std::string line = PrintLine();
    EXPECT_EQ(line.rfind("Page not printed to file ", 0), 0u) << line;
    EXPECT_TRUE(EndsWith(line, ": it is a data file of this graph")) << line;
    ASSERT_EQ(dir_.Get("SINE3.DAT"), kTwoColumns);
  }
}

// The table a function wrote is no place for its graph's page either, and
// a file graphed before is no file of a later graph: the page goes there.
TEST_F(PrintRule, AResultGraphNeverReplacesItsOutputTable) {
  dir_.Put("SINE3.DAT", kSine);
  dir_.Put("GAPS.DAT", kTwoColumns);
  for (const std::string name : {"SINE3.DFT", "sine3.dft", ".\\Sine3.Dft"}) {
    SCOPED_TRACE("FILE " + name);
    PrintTo(name);
    EXPECT_EQ(Transform("SINE3.DAT", "1", "SINE3.DFT").code, 0);
    EXPECT_TRUE(EndsWith(PrintLine(), ": it is the output table of this graph")) << PrintLine();
    EXPECT_EQ(dir_.Get("SINE3.DFT").rfind("DISCRETE FOURIER TRANSFORM OUTPUT", 0), 0u);
  }
  // The inverse of that table, its columns 2 and 3 below two heading lines,
  // written to a table of its own.
  PrintTo("SINE3.IDF");
  EXPECT_EQ(Transform("SINE3.DFT", "2", "SINE3.IDF", Answer("2") + Answer("3")).code, 0);
  EXPECT_TRUE(EndsWith(PrintLine(), ": it is the output table of this graph")) << PrintLine();
  EXPECT_EQ(dir_.Get("SINE3.IDF").rfind("INVERSE DISCRETE FOURIER TRANSFORM OUTPUT", 0), 0u);
  PrintTo("sine3.dft");
  EXPECT_EQ(Transform("SINE3.DFT", "2", "SINE3.IDF", Answer("2") + Answer("3")).code, 0);
  EXPECT_TRUE(EndsWith(PrintLine(), ": it is a data file of this graph")) << PrintLine();
  EXPECT_EQ(dir_.Get("SINE3.DFT").rfind("DISCRETE FOURIER TRANSFORM OUTPUT", 0), 0u);

  PrintTo("Sine3.Acf");
  EXPECT_EQ(Autocorrelation("SINE3.DAT", "SINE3.ACF").code, 0);
  EXPECT_TRUE(EndsWith(PrintLine(), ": it is the output table of this graph")) << PrintLine();
  EXPECT_NE(dir_.Get("SINE3.ACF").find("AUTOCORRELATION"), std::string::npos) << dir_.Get("SINE3.ACF");

  // GAPS.DAT graphed first, then a transform of SINE3.DAT: its own input is
  // refused, and GAPS.DAT, no file of the transform's graph, takes the page.
  PrintTo("HELD.PDF");
  EXPECT_EQ(Graphing("GAPS.DAT").code, 0);
  EXPECT_TRUE(EndsWith(PrintLine(), "HELD.PDF")) << PrintLine();
  PrintTo("sine3.dat");
  EXPECT_EQ(Transform("SINE3.DAT", "1", "").code, 0);
  EXPECT_TRUE(EndsWith(PrintLine(), ": it is a data file of this graph")) << PrintLine();
  EXPECT_EQ(dir_.Get("SINE3.DAT"), kSine);
  PrintTo("gaps.dat");
  EXPECT_EQ(Transform("SINE3.DAT", "1", "").code, 0);
  EXPECT_EQ(PrintLine(), "Page printed to file " + dir_.Path("GAPS.DAT")) << PrintLine();
  EXPECT_EQ(dir_.Get("GAPS.DAT").substr(0, 5), "%PDF-");
}

// PRINTER.CFG, DEFFONT.GLF and the suite's programs beside them are refused
// under any spelling, and a print after them still works: the font and the
// configuration are whole.
TEST_F(PrintRule, ThePrintersFilesAndTheProgramsAreNeverReplaced) {
  dir_.Put("SINE3.DAT", kSine);
  const std::string font = dir_.Get("DEFFONT.GLF");
  for (const char* program : {"estimo", "steadyx", "phiqgen", "analyx", "COVRUN.EXE"}) {
    dir_.Put(program, std::string("program ") + program);
    ::chmod(dir_.Path(program).c_str(), 0755);
  }
  ASSERT_EQ(::symlink("estimo", dir_.Path("est").c_str()), 0);
  struct Case { std::string target, why; };
  const Case cases[] = {
      {"printer.cfg", "it is PRINTER.CFG"},       {".\\PRINTER.CFG", "it is PRINTER.CFG"},
      {"DEFFONT.GLF", "it is DEFFONT.GLF"},       {"deffont.glf", "it is DEFFONT.GLF"},
      {dir_.Dos() + "\\DefFont.Glf", "it is DEFFONT.GLF"},
      {"ESTIMO", "it is a program of the suite"}, {"est", "it is a program of the suite"},
      {"steadyx", "it is a program of the suite"}, {"PHIQGEN.EXE", "it is a program of the suite"},
      {"Analyx", "it is a program of the suite"}, {"covrun.exe", "it is a program of the suite"},
      {"COVRUN", "it is a program of the suite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("FILE " + c.target);
    PrintTo(c.target);
    const std::string config = dir_.Get("PRINTER.CFG");
    EXPECT_EQ(Transform("SINE3.DAT", "1", "").code, 0);
    EXPECT_TRUE(EndsWith(PrintLine(), ": " + c.why)) << PrintLine();
    EXPECT_EQ(dir_.Get("PRINTER.CFG"), config);
    EXPECT_EQ(dir_.Get("DEFFONT.GLF"), font);
  }
  for (const char* program : {"estimo", "steadyx", "phiqgen", "analyx", "COVRUN.EXE"})
    EXPECT_EQ(dir_.Get(program), std::string("program ") + program);
  PrintTo("GRAPH.PDF");
  EXPECT_EQ(Transform("SINE3.DAT", "1", "").code, 0);
  EXPECT_EQ(PrintLine(), "Page printed to file " + dir_.Path("GRAPH.PDF"));
  EXPECT_EQ(dir_.Get("GRAPH.PDF").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace analysis::testing
