// ANALYX in a real terminal as a student tries it: the title with and
// without "EXEC"; the menu keys with an empty name, with a file that does
// not exist (blanked, then made by the editor and usable), with a pattern
// (the picker, Escape emptying the name); Escape at a question (back in the
// menu) and letters at the numeric questions; a sample count of 0; and
// during a graph view a resize (too
// small, then fitting again in its old size and in a bigger one) and Ctrl-C
// (exit code 130, terminal settings as before).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/analyx_term.h"

namespace fs = std::filesystem;

namespace {

class AnalyxStudent : public testsupport::AnalyxTerm {
 protected:
  // The menu's input field row (row 18 of the screen).
  std::string FieldRow() {
    const std::string screen = term_.Screen();
    size_t at = 0;
    for (int row = 1; row < 18 && at != std::string::npos; ++row) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  // A transform of SINE3.DAT up to its graph view, without a table file.
  bool TransformToView() {
    NameInput("SINE3.DAT");
    term_.Keys({"1"});
    return AnswerLineQuestions("", "", "", "[real]-") && Answer("2", "[imaginary]-") &&
           Answer("", "Total number of samples") && Answer("", "Output File Name") &&
           Answer("", "CHOOSE ONE", 30) && term_.Wait("[ESC] to exit from program", 5);
  }
};

struct TitleCase {
  std::vector<std::string> args;
  bool title;
};

TEST_F(AnalyxStudent, TitleOnlyWithoutTheExactWordExec) {
  for (const TitleCase& c : {TitleCase{{"EXEC"}, false}, TitleCase{{"exec"}, true}, TitleCase{{}, true}}) {
    Start(c.args);
    if (c.title) {
      EXPECT_TRUE(term_.Wait("An Analysis Utility Program", 10)) << term_.Screen();
      EXPECT_TRUE(term_.Wait("Version 1.3", 5)) << term_.Screen();
      // A key ends the title; it does not reach the menu's name field.
      term_.Keys({"x"});
    }
    ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
    EXPECT_EQ(term_.Screen().find("An Analysis Utility Program"), std::string::npos);
    // Enter opens the picker on everything only when the name field is
    // empty: the key that ended the title was not typed into it.
    term_.Keys({"Enter"});
    ASSERT_TRUE(term_.Wait("Path = *.*", 5)) << term_.Screen();
    EXPECT_EQ(FieldRow().find_first_not_of(' '), std::string::npos) << term_.Screen();
    term_.Keys({"Escape"});
    ASSERT_TRUE(Gone("Path = ", 5)) << term_.Screen();
    term_.Keys({"Escape"});
    EXPECT_EQ(term_.Status(10), 0);
    term_.Stop();
  }
}

TEST_F(AnalyxStudent, MenuKeysWithEmptyMissingAndPatternNames) {
  StartAtMenu();
  // An empty name: the analysis keys and "5" do nothing; the Enter after
  // them reaches the menu and opens the picker.
  term_.Keys({"1", "3", "6", "5", "Enter"});
  ASSERT_TRUE(term_.Wait("Path = *.*", 5)) << term_.Screen();
  EXPECT_NE(term_.Screen().find("SELECT PROGRAM FUNCTION:"), std::string::npos) << term_.Screen();
  term_.Keys({"Escape"});
  ASSERT_TRUE(Gone("Path = ", 5)) << term_.Screen();

  // A name that does not open: "1" blanks the field, the name stays.
  NameInput("NOPE.DAT");
  term_.Keys({"1"});
  ASSERT_TRUE(Gone("NOPE.DAT", 5)) << term_.Screen();
  EXPECT_NE(term_.Screen().find("SELECT PROGRAM FUNCTION:"), std::string::npos) << term_.Screen();
  // "5" opens the editor on it; saved there, the file is usable.
  term_.Keys({"5"});
  ASSERT_TRUE(term_.Wait("NOPE.DAT", 5)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("New file", 5)) << term_.Screen();
  term_.Type("1 2");
  term_.Keys({"Enter"});
  term_.Type("3 4");
  term_.Keys({"C-s"});
  ASSERT_TRUE(term_.Wait("Saved", 5)) << term_.Screen();
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("       NOPE.DAT", 5)) << term_.Screen();
  EXPECT_EQ(testsupport::FileLines(dir_ / "NOPE.DAT"), (std::vector<std::string>{"1 2", "3 4"}));
  term_.Keys({"2"});
  ASSERT_TRUE(term_.Wait("INVERSE DISCRETE FOURIER TRANSFORM", 5)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("Number Of Lines To Skip At Start", 5)) << term_.Screen();

  // Escape at a question leaves the function: back in the menu.
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 5)) << term_.Screen();
  term_.Keys({"2"});
  ASSERT_TRUE(term_.Wait("Number Of Lines To Skip At Start", 5)) << term_.Screen();
  // A letter at a numeric question is not taken: the answer goes on.
  term_.Type("q");
  ASSERT_TRUE(Answer("", "Number Of Lines To Read")) << term_.Screen();
  EXPECT_EQ(term_.Screen().find("none)? q"), std::string::npos) << term_.Screen();
  ASSERT_TRUE(Answer("", "Number Of Lines To Periodically Jump")) << term_.Screen();
  ASSERT_TRUE(Answer("", "There are 2 columns of data")) << term_.Screen();
  ASSERT_TRUE(Answer("1", "[imaginary]-")) << term_.Screen();
  ASSERT_TRUE(Answer("2", "Total number of samples to evaluate [2]?")) << term_.Screen();
  // No samples to evaluate: back to the menu, nothing computed.
  ASSERT_TRUE(Answer("0", "** NO DATA **")) << term_.Screen();
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();

  // A pattern: the picker lists what it matches; Escape there empties the name.
  std::ofstream(dir_ / "NOTES.TXT") << "text\n";
  term_.Type("*.DAT");
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("Path = *.DAT", 5)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("SINE3.DAT", 5)) << term_.Screen();
  EXPECT_NE(term_.Screen().find("GAPS.DAT"), std::string::npos);
  EXPECT_EQ(term_.Screen().find("NOTES.TXT"), std::string::npos);
  term_.Keys({"Escape"});
  ASSERT_TRUE(Gone("Path = ", 5)) << term_.Screen();
  EXPECT_EQ(FieldRow().find_first_not_of(' '), std::string::npos) << FieldRow();
  // "1" does nothing with the name emptied; Enter on the empty field after
  // it opens the picker on everything.
  term_.Keys({"1", "Enter"});
  ASSERT_TRUE(term_.Wait("Path = *.*", 5)) << term_.Screen();
  EXPECT_NE(term_.Screen().find("NOTES.TXT"), std::string::npos) << term_.Screen();
  term_.Keys({"Escape"});
  ASSERT_TRUE(Gone("Path = ", 5)) << term_.Screen();
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

TEST_F(AnalyxStudent, ResizeDuringAViewRedrawsTheGraphOnceTheTerminalFits) {
  StartAtMenu({"ESTIMO_GRAPHICS=symbols"});
  ASSERT_TRUE(TransformToView()) << term_.Screen();
  const std::string result = term_.Screen();
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("120", 10)) << term_.Screen();
  const std::string view = term_.Screen();

  term_.Resize(60, 20);
  ASSERT_TRUE(term_.Wait("needs a terminal of at least 80 columns and 25 rows", 5)) << term_.Screen();
  // Back to its old size: the same graph again, the message gone.
  term_.Resize(80, 25);
  ASSERT_TRUE(Gone("needs a terminal", 5)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("120", 5)) << term_.Screen();
  EXPECT_EQ(term_.Screen(), view);
  // Bigger: drawn again over the whole terminal.
  term_.Resize(120, 40);
  ASSERT_TRUE(term_.Wait("                 0.5", 5)) << term_.Screen();
  term_.Resize(80, 25);
  ASSERT_TRUE(term_.Wait("120", 5)) << term_.Screen();

  // A key: the result screen as it was.
  usleep(300000);
  term_.Keys({"Space"});
  ASSERT_TRUE(term_.Wait("CHOOSE ONE", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] to exit from program", 5)) << term_.Screen();
  EXPECT_EQ(term_.Screen(), result);
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

TEST_F(AnalyxStudent, CtrlCDuringAViewEndsWithTheTerminalAsBefore) {
  const std::string exe = (fs::path(ESTIMO_BIN_DIR) / "analyx").string();
  ASSERT_TRUE(term_.Start(dir_.string(),
                          {"sh", "-c", "trap : INT; stty -a >before.stty; \"$0\" EXEC; echo $? >code; "
                                       "stty -a >after.stty; echo SHELL-AGAIN; exec sleep 60",
                           exe}));
  ASSERT_TRUE(term_.Wait("NAME OF INPUT DATA FILE:", 10)) << term_.Screen();
  ASSERT_TRUE(TransformToView()) << term_.Screen();
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("120", 10)) << term_.Screen();
  term_.Keys({"C-c"});
  ASSERT_TRUE(term_.Wait("SHELL-AGAIN", 10)) << term_.Screen();
  EXPECT_EQ(term_.Screen().find("120"), std::string::npos) << term_.Screen();
  EXPECT_EQ(testsupport::FileLines(dir_ / "code"), (std::vector<std::string>{"130"}));
  const auto before = testsupport::FileLines(dir_ / "before.stty");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(testsupport::FileLines(dir_ / "after.stty"), before);
}

}  // namespace
