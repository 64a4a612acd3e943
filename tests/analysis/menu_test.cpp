// The functions menu on the headless console: the keys with a usable, an
// unusable and an empty name, the editor on a new name, and the picker for
// an empty field, a pattern and a file in another directory.
#include "analysis/menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analyx_run.h"
#include "graphing/state.h"
#include "platform/dosfs.h"
#include "platform/key_codes.h"

namespace analysis::testing {
namespace {

class MenuTest : public AnalyxRun {
 protected:
  // The field's first row as shown.
  static std::string FieldRow() { return hl::Text(8, 18, 24); }
};

TEST_F(MenuTest, ScreenLayout) {
  Run({});
  EXPECT_EQ(hl::Text(29, 2, 23), "ANALYX - FUNCTIONS MENU");
  EXPECT_EQ(hl::At(1, 1).Background(), 3);
  EXPECT_EQ(hl::At(80, 2).Background(), 3);
  EXPECT_EQ(hl::Text(7, 6, 24), "SELECT PROGRAM FUNCTION:");
  EXPECT_EQ(hl::Text(15, 8, 29), "1. Discrete Fourier Transform");
  EXPECT_EQ(hl::At(15, 8).Foreground(), 10);
  EXPECT_EQ(hl::At(16, 8).Foreground(), 7);
  EXPECT_EQ(hl::Text(15, 14, 18), "6. Data Extraction");
  EXPECT_EQ(hl::Text(8, 17, 24), "NAME OF INPUT DATA FILE:");
  EXPECT_EQ(hl::Text(8, 24, 21), "[ESC] To Exit Program");
  EXPECT_EQ(FieldRow(), std::string(24, ' '));
  EXPECT_EQ(hl::At(8, 18).Background(), 7);
  EXPECT_EQ(hl::At(8, 19).Background(), 1);
}

TEST_F(MenuTest, KeysWithAnEmptyName) {
  // "1" blanks the field and stays; "5" does nothing; Escape ends with 0.
  RunResult r = Run(hl::Text("15") + hl::Keys({kEscape}));
  EXPECT_EQ(r.code, 0);
  r = Run(hl::Text("15"));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU"));
  EXPECT_FALSE(ax.inputUsable);
}

TEST_F(MenuTest, UnusableNameIsBlankedButKept) {
  RunResult r = Run(Name("NOFILE.DAT") + hl::Text("1"));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(ax.inputFileName, "NOFILE.DAT");
  EXPECT_FALSE(ax.inputUsable);
  EXPECT_EQ(FieldRow(), std::string(24, ' '));
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU"));
}

TEST_F(MenuTest, UsableNameStartsTheFunction) {
  dir_.Put("data.dat", "1\r\n2\r\n");
  RunResult r = Run(Name("DATA.DAT") + hl::Text("1"));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_TRUE(ax.inputUsable);
  EXPECT_EQ(ax.chosenFunction, kFourier);
  EXPECT_EQ(hl::Text(28, 17, 26), "DISCRETE FOURIER TRANSFORM");
  EXPECT_TRUE(OnScreen("** FILE  SAMPLE **"));
}

TEST_F(MenuTest, FiveOnANewNameOpensTheEditorAndSavingMakesItUsable) {
  RunResult r = Run(Name("NEW.DAT") + hl::Text("5") + hl::Text("1.5") + hl::Keys({con::key::kCtrlS, kEscape}) + hl::Text("3"));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(testsupport::ReadFile(dir_.Path("NEW.DAT")), "1.5\r\n");
  EXPECT_TRUE(ax.inputUsable);
  // "3" then started the autocorrelation on the new file.
  EXPECT_EQ(hl::Text(29, 17, 24), "AUTOCORRELATION FUNCTION");
}

TEST_F(MenuTest, EditorLeftWithoutSavingKeepsTheNameUnusable) {
  RunResult r = Run(Name("NEW.DAT") + hl::Text("5") + hl::Keys({kEscape}));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_FALSE(ax.inputUsable);
  EXPECT_EQ(ax.inputFileName, "NEW.DAT");
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU"));
}

TEST_F(MenuTest, EnterOnAnEmptyFieldOpensThePickerAndEscapeEmptiesTheName) {
  dir_.Put("a.dat", "1\r\n");
  RunResult r = Run(hl::Keys({kEnter}));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(hl::Text(1, 20, 13), "  Path = *.* ");
  Run(hl::Keys({kEnter, kEscape}));
  EXPECT_TRUE(ax.inputFileName.empty());
  EXPECT_FALSE(ax.inputUsable);
}

TEST_F(MenuTest, PatternInTheFieldOpensThePickerOnIt) {
  RunResult r = Run(Name("*.DAT"));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(hl::Text(1, 20, 15), "  Path = *.DAT ");
}

TEST_F(MenuTest, FileChosenInAnotherDirectoryMakesItCurrent) {
  std::filesystem::create_directory(dir_.Path("SUB"));
  dir_.Put("SUB/DATA.DAT", "1 2\r\n");
  // The only entry is SUB; Enter lists it (DATA.DAT, then ..\), Enter picks.
  // An extraction then writes its relative output name into SUB.
  RunResult r = Run(hl::Keys({kEnter, kEnter, kEnter}) + hl::Text("6") + DefaultLines() + hl::Text("OUT.DAT") +
                    hl::Keys({kEnter}));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(ax.inputFileName, "DATA.DAT");
  EXPECT_TRUE(ax.inputUsable);
  EXPECT_EQ(dos::CurrentDir(), dir_.Dos() + "\\SUB");
  EXPECT_EQ(hl::Text(8, 18, 8), "DATA.DAT");
  EXPECT_EQ(dir_.Get("SUB/OUT.DAT"), "1 2\r\n");
}

// A picked name longer than a name can be (81 and 100 characters) is said
// to be too long and not taken; one of 80 is taken whole and opens.
TEST_F(MenuTest, APickedNameTooLongIsSaidToBeSo) {
  for (size_t length : {81u, 100u, 80u}) {
    SCOPED_TRACE(length);
    dir_.Empty();
    const std::string name = std::string(length - 4, 'L') + ".DAT";
    dir_.Put(name, "1\r\n");
    bool told = false;
    // The only entry: Enter lists it, Enter picks it.
    EXPECT_TRUE(RunSeeing(hl::Keys({kEnter, kEnter}), "The name of that file is too long: at most 80 characters", told)
                    .scriptEnded);
    EXPECT_EQ(told, length > 80);
    EXPECT_EQ(ax.inputFileName, length > 80 ? "" : name);
    EXPECT_EQ(ax.inputUsable, length <= 80);
    EXPECT_EQ(hl::Row(21), std::string(80, ' ')) << "the note is gone again";
  }
}

}  // namespace
}  // namespace analysis::testing

namespace analysis::testing {
namespace {

TEST(ProgramDirectory, FinalBackslashRemovedRootKept) {
  EXPECT_EQ(ProgramDirectoryOf("C:\\HOME\\ANNA\\BIN\\"), "C:\\HOME\\ANNA\\BIN");
  EXPECT_EQ(ProgramDirectoryOf("C:\\"), "C:\\");
}

TEST_F(MenuTest, ProgramDirectoryIsTheExecutablesWhateverItsName) {
  // Started as "analyx" from the temporary directory (argument 0), the
  // program directory is still that of the running executable.
  Run(hl::Keys({kEscape}));
  const std::string self = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_EQ(ax.programDirectory, testsupport::DosForm(self));
}

TEST_F(MenuTest, GraphingRunsTheSetupScreenAndReturnsToTheMenu) {
  dir_.Put("data.dat", "1\r\n2\r\n");
  // The line questions and the square-root question of the input file lead
  // to the setup screen, where Escape with N stays.
  const hl::Script toSetup = Name("DATA.DAT") + hl::Text("4") + DefaultLines() + hl::Keys({con::key::kEnter});
  RunResult r = Run(toSetup + hl::Keys({con::key::kEscape}) + hl::Text("n"));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(hl::Text(1, 1, 22), "  CHOOSE ONE - FILE #1");
  EXPECT_EQ(hl::Text(28, 17, 25), "There is 1 column of data");
  // Escape with Y ends the graphing function: the menu is back (its Escape
  // ends the program) and nothing is left open.
  r = Run(toSetup + hl::Keys({con::key::kEscape}) + hl::Text("y"));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(hl::Text(29, 2, 23), "ANALYX - FUNCTIONS MENU");
  EXPECT_EQ(ax.chosenFunction, kGraphing);
  EXPECT_FALSE(ax.outputOpen);
  EXPECT_TRUE(graphing::graph.setup.files[1].series.empty());
  EXPECT_EQ(Run(toSetup + hl::Keys({con::key::kEscape}) + hl::Text("y") + hl::Keys({con::key::kEscape})).code, 0);
}

}  // namespace
}  // namespace analysis::testing
