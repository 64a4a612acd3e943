// The result files of the functions: complete on disk when the choice panel
// shows; an output that is the input file refused in every function, the
// input kept whole also when the function stops afterwards; a write that
// fails under a file-size limit told with its reason, the function going on
// and the old file kept whole; Escape at every question of every function,
// back in the menu with nothing written.
#include "analysis/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analyx_run.h"
#include "support/file_size_limit.h"

namespace analysis::testing {
namespace {

namespace fs = std::filesystem;

class OutputRun : public AnalyxRun {
 protected:
  // n lines of "t x" with x a slow sine.
  static std::string Series(int n) {
    std::string s = "T X\r\n";
    for (int i = 0; i < n; ++i) s += std::to_string(i) + " " + std::to_string(std::sin(0.1 * i)) + "\r\n";
    return s;
  }
  // The keys of function f on IN.DAT up to its output name (the column
  // answers of a two-column file: samples in column 2, no second column).
  static hl::Script UpToName(const char* f) { return Name("IN.DAT") + hl::Text(f) + DefaultLines() + Answer("2") + Answer("") + Answer(""); }
  // The run's directory entries other than the input.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.Host()))
      if (e.path().filename() != "in.dat") names.push_back(e.path().filename().string());
    return names;
  }
  static std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// The keys end while the choice panel waits: the table is then on disk,
// whole, and no temporary file is left.
TEST_F(OutputRun, TablesAreWholeWhenThePanelShows) {
  dir_.Put("in.dat", Series(100));
  struct Case {
    const char* function;
    hl::Script after;  // answers after the output name
    size_t lines;      // heading lines and table lines
    std::string last;  // the start of the last line
  };
  const Case cases[] = {
      {"1", {}, 2 + 100, "   99 "},
      {"2", {}, 2 + 100, "   99 "},
      {"3", Answer("20"), 4 + 21, "    20 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    dir_.Empty();
    dir_.Put("in.dat", Series(100));
    RunResult r = Run(UpToName(c.function) + Answer("OUT.TXT") + c.after);
    ASSERT_TRUE(r.scriptEnded);
    ASSERT_TRUE(OnScreen("CHOOSE ONE")) << hl::Dump();
    EXPECT_FALSE(ax.outputOpen);
    const std::vector<std::string> lines = LinesOf(dir_.Get("OUT.TXT"));
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.back().substr(0, c.last.size()), c.last);
    EXPECT_EQ(lines.back().back(), '\r');
    EXPECT_EQ(Others(), std::vector<std::string>{"OUT.TXT"});
  }
}

// An output named like the input, in any case and by a link, is refused in
// the transforms and the autocorrelation and asked again; the function then
// goes on with another name, or Escape leaves with the input whole.
TEST_F(OutputRun, AnOutputThatIsTheInputIsRefusedInEveryFunction) {
  const std::string data = Series(40);
  for (const char* f : {"1", "2", "3"}) {
    SCOPED_TRACE(f);
    dir_.Empty();
    dir_.Put("in.dat", data);
    fs::create_symlink(dir_.Path("in.dat"), dir_.Path("ALIAS.DAT"));
    const hl::Script after = std::string(f) == "3" ? Answer("") : hl::Script{};
    for (const char* name : {"in.DAT", "ALIAS.DAT"}) {
      // The keys end at the question asked again.
      RunResult r = Run(UpToName(f) + Answer(name));
      EXPECT_TRUE(r.scriptEnded);
      EXPECT_TRUE(OnScreen(std::string(name) + " is the input file: name another file")) << hl::Dump();
      EXPECT_TRUE(OnScreen("Output File Name (Hit [ENTER] if none)- ")) << hl::Dump();
      EXPECT_EQ(dir_.Get("in.dat"), data);
    }
    RunResult r = Run(UpToName(f) + Answer("in.DAT") + Answer("ALIAS.DAT") + Answer("OUT.TXT") + after +
                      Later(hl::Keys({kEscape, kEscape})));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(dir_.Get("in.dat"), data);
    EXPECT_FALSE(dir_.Get("OUT.TXT").empty());
    // Escape at the question asked again: nothing written.
    dir_.Empty();
    dir_.Put("in.dat", data);
    r = Run(UpToName(f) + Answer("IN.DAT") + hl::Keys({kEscape, kEscape}));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(dir_.Get("in.dat"), data);
    EXPECT_TRUE(Others().empty());
  }
}

// The autocorrelation that stops in its zero filling after the output was
// named writes nothing: an old file of that name is kept.
TEST_F(OutputRun, AnAutocorrelationThatStopsKeepsTheOldFile) {
  dir_.Put("in.dat", "0 1\r\n1 2\r\n5000 3\r\n");
  dir_.Put("OLD.DAT", "KEEP\r\n");
  bool told = false;
  RunResult r = RunSeeing(Name("IN.DAT") + hl::Text("3") + DefaultLines() + Answer("2") + Answer("1") + Answer("") +
                              Answer("OLD.DAT") + Answer("1") + Answer("") + Later(hl::Keys({kEscape})),
                          "Too many data points generated in zero filling", told);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(told);
  EXPECT_EQ(dir_.Get("OLD.DAT"), "KEEP\r\n");
  EXPECT_EQ(Others(), std::vector<std::string>{"OLD.DAT"});
}

// Under a file-size limit (as on a full disk) a table or an extraction does
// not fit: the lower panel says so with the reason, the old file is whole,
// no temporary file is left, and the function goes on to its panel.
TEST_F(OutputRun, AWriteThatFailsIsToldAndTheOldFileKept) {
  const std::string old = "OLD TABLE\r\n1 2\r\n";
  struct Case {
    const char* name;
    std::string input;
    hl::Script keys;
    const char* then;  // on the screen after the message
  };
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += std::to_string(i) + " " + std::to_string(i * i) + "\r\n";
  const Case cases[] = {
      {"transform", Series(1024), UpToName("1") + Answer("OLD.DAT"), "CHOOSE ONE"},
      {"autocorrelation", Series(1024), UpToName("3") + Answer("OLD.DAT") + Answer("1000"), "CHOOSE ONE"},
      {"extraction", lines, Name("IN.DAT") + hl::Text("6") + DefaultLines() + Answer("OLD.DAT") + hl::Text("y"),
       "ANALYX - FUNCTIONS MENU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.Empty();
    dir_.Put("in.dat", c.input);
    dir_.Put("OLD.DAT", old);
    const int result = testsupport::WithFileSizeLimit(8192, [&] {
      bool told = false;
      RunResult r = RunSeeing(c.keys, "OLD.DAT not written (file size limit reached): the old file is kept", told);
      int bits = 0;
      if (!told) bits |= 1;
      if (!r.scriptEnded) bits |= 2;
      if (!OnScreen(c.then)) bits |= 4;
      return bits;
    });
    EXPECT_EQ(result, 0) << "1: not told, 2: the run did not go on, 4: not at its panel";
    EXPECT_EQ(dir_.Get("OLD.DAT"), old);
    EXPECT_EQ(Others(), std::vector<std::string>{"OLD.DAT"});
  }
}

TEST(WriteFailureReason, Words) {
  EXPECT_EQ(WriteFailureReason(ENOSPC, dos::kDiskWrite), "disk full");
  EXPECT_EQ(WriteFailureReason(EFBIG, dos::kDiskWrite), "file size limit reached");
  EXPECT_EQ(WriteFailureReason(0, dos::kDiskWrite), "disk write error");
  EXPECT_EQ(WriteFailureReason(0, dos::kAccessDenied), "access denied");
}

// Escape at each question of each function: back in the menu, nothing
// written, the input whole.
TEST_F(OutputRun, EscapeAtEveryQuestionOfEveryFunction) {
  const std::string data = "0 1\r\n1 2\r\n2 3\r\n4 4\r\n";
  const hl::Script esc = hl::Keys({kEscape});
  const hl::Script lines = DefaultLines();
  const struct {
    const char* question;
    hl::Script keys;
  } cases[] = {
      {"transform: lines to skip", hl::Text("1") + esc},
      {"transform: lines to jump", hl::Text("1") + Answer("") + Answer("") + esc},
      {"transform: real column", hl::Text("1") + lines + esc},
      {"transform: imaginary column", hl::Text("2") + lines + Answer("1") + esc},
      {"transform: sample count", hl::Text("1") + lines + Answer("1") + Answer("") + esc},
      {"transform: output name", hl::Text("1") + lines + Answer("1") + Answer("") + Answer("") + hl::Text("O.T") + esc},
      {"autocorrelation: time mark", hl::Text("3") + lines + Answer("2") + esc},
      {"autocorrelation: time increment",
       hl::Text("3") + lines + Answer("2") + Answer("1") + Answer("") + Answer("O.T") + esc},
      {"autocorrelation: lags",
       hl::Text("3") + lines + Answer("2") + Answer("1") + Answer("") + Answer("O.T") + Answer("1") + esc},
      {"extraction: lines to read", hl::Text("6") + Answer("") + esc},
      {"extraction: output name", hl::Text("6") + lines + hl::Text("O.T") + esc},
      {"extraction: overwrite", hl::Text("6") + lines + Answer("OLD.DAT") + esc},
      {"graphing: lines to jump", hl::Text("4") + Answer("") + Answer("") + esc},
      {"graphing: square root", hl::Text("4") + lines + esc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    dir_.Empty();
    dir_.Put("in.dat", data);
    dir_.Put("OLD.DAT", "KEEP\r\n");
    // A second Escape would end the program: the menu must be back for it.
    RunResult r = Run(Name("IN.DAT") + c.keys + esc);
    EXPECT_EQ(r.code, 0) << hl::Dump();
    EXPECT_EQ(hl::KeysLeft(), 0u);
    EXPECT_EQ(dir_.Get("in.dat"), data);
    EXPECT_EQ(dir_.Get("OLD.DAT"), "KEEP\r\n");
    EXPECT_EQ(Others(), std::vector<std::string>{"OLD.DAT"});
  }
}

}  // namespace
}  // namespace analysis::testing
