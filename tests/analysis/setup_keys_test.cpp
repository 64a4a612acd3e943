// The setup screen's layout and keys on the headless console: the three
// panels with their texts and colours, every key of the left panel's menu
// as a table of cases, the arrows to further files (refused, typed, picked,
// a name that does not open) and the confirmed Escape.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup_fixture.h"

namespace graphing::testing_setup {
namespace {

constexpr int kBlue = 1, kGreen = 2, kLightGrey = 7, kLightGreen = 10, kLightRed = 12, kYellow = 14, kWhite = 15;
const std::string kDownArrow(1, '\x19'), kUpArrow(1, '\x18');

using SetupKeys = SetupFixture;

TEST_F(SetupKeys, ThePanelsOfTheFirstFile) {
  dir_.Put("three.dat", ThreeColumns(10));
  ASSERT_FALSE(Start("THREE.DAT", Reader()));  // the screen waits for its first key
  const std::vector<std::string> left = {
      "  CHOOSE ONE - FILE #1",       "    Time Mark (auto-forward)", "    Plot  A   (column *)",
      "    Plot  B   (column *)",     "    Plot  C   (column *)",     "    X-axis (Auto Scaling)",
      "    Y-axis (Auto Scaling)",    "    Format (Lines)",           "    Labels",
      "",                             "  [ENTER] to view graph",      "  [CTRL-ENTER] to print",
      "  [" + kDownArrow + "] to set up File #2", "  [ESC] to exit program", ""};
  for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(Left(static_cast<int>(i) + 1), Padded(left[i], 30)) << i + 1;
  // Lead text yellow, the hot letter light green, the rest and the value light grey.
  EXPECT_EQ(hl::At(5, 3).Foreground(), kYellow);   // "Plot"
  EXPECT_EQ(hl::At(11, 3).Foreground(), kLightGreen);  // "A"
  EXPECT_EQ(hl::At(12, 3).Foreground(), kLightGrey);
  EXPECT_EQ(hl::At(23, 3).Foreground(), kLightGrey);  // "*)"
  EXPECT_EQ(hl::At(5, 2).Foreground(), kLightGreen);  // "T"
  EXPECT_EQ(hl::At(5, 9).Foreground(), kLightGreen);  // "L"
  EXPECT_EQ(hl::At(6, 9).Foreground(), kLightGrey);
  // Keys white, their descriptions light grey.
  EXPECT_EQ(hl::At(3, 11).Foreground(), kWhite);
  EXPECT_EQ(hl::At(11, 11).Foreground(), kLightGrey);
  EXPECT_EQ(hl::At(4, 13).Foreground(), kWhite);
  for (int y = 1; y <= 15; ++y) {
    EXPECT_EQ(hl::At(1, y).Background(), kBlue) << y;
    EXPECT_EQ(hl::At(80, y).Background(), kBlue) << y;
    if (y < 14) {
      EXPECT_EQ(Right(y), std::string(50, ' ')) << y;
    }
  }
  // The axis options and the look at the right panel's foot, below every
  // prompt: keys white, their descriptions light grey.
  EXPECT_EQ(Right(14), Padded("  [G] Grid: off   [H] Log X: off   [V] Log Y: off", 50));
  EXPECT_EQ(Right(15), Padded("  [M] Look: classic   [D] Sample dt: none", 50));
  EXPECT_EQ(hl::At(34, 14).Foreground(), kWhite);     // "G"
  EXPECT_EQ(hl::At(37, 14).Foreground(), kLightGrey);
  // Rows 16 and 25 are not drawn: they keep the light grey that the
  // reader's dialogue cleared the screen in.
  for (int x : {1, 40, 80}) {
    EXPECT_EQ(hl::At(x, 16).Background(), kLightGrey);
    EXPECT_EQ(hl::At(x, 25).Background(), kLightGrey);
  }
  // The bar on row 17 and seven sample lines below it.
  EXPECT_EQ(hl::Text(1, 17, 20), "  ** FILE  SAMPLE **");
  EXPECT_EQ(hl::Text(28, 17, 28), "There are 3 columns of data ");
  for (int x = 1; x <= 80; ++x) {
    EXPECT_EQ(hl::At(x, 17).Background(), kGreen) << x;
    EXPECT_EQ(hl::At(x, 17).Foreground(), kWhite) << x;
  }
  for (int i = 1; i <= 7; ++i) {
    const std::string line = std::to_string(i) + " " + std::to_string(10 * i) + " " + std::to_string(100 * i);
    EXPECT_EQ(hl::Text(1, 17 + i, 80), Padded(line, 80)) << i;
    EXPECT_EQ(hl::At(1, 17 + i).Foreground(), kYellow);
    EXPECT_EQ(hl::At(1, 17 + i).Background(), kBlue);
  }
  // The key is read at column 1, row 3 of the right panel.
  EXPECT_EQ(hl::CursorX(), 31);
  EXPECT_EQ(hl::CursorY(), 3);
}

struct KeyCase {
  const char* name;
  hl::Script keys;  // after the reader's questions; an Enter follows
  std::function<void()> check;
};

TEST_F(SetupKeys, TheKeysOfTheMenu) {
  auto row = [](int y, const std::string& text) { EXPECT_EQ(Left(y), Padded(text, 30)); };
  const std::vector<KeyCase> cases = {
      {"T -5 is auto-reverse", hl::Text("T-5"),
       [&] { EXPECT_EQ(F(1).timeMarkColumn, -1); row(2, "    Time Mark (auto-reverse)"); }},
      {"T 99 on three columns is auto-forward", hl::Text("T") + Answer("2") + hl::Text("t99"),
       [&] { EXPECT_EQ(F(1).timeMarkColumn, 0); row(2, "    Time Mark (auto-forward)"); }},
      {"T empty is auto-forward", hl::Text("T") + Answer("3") + hl::Text("T") + Answer(""),
       [&] { EXPECT_EQ(F(1).timeMarkColumn, 0); }},
      {"T 3 is a column", hl::Text("t") + Answer("3"),
       [&] { EXPECT_EQ(F(1).timeMarkColumn, 3); row(2, "    Time Mark (column 3)"); }},
      {"A with a legend name", hl::Text("A") + Answer("2") + hl::Text("alpha") + hl::Keys({key::kEnter}),
       [&] {
         EXPECT_EQ(F(1).plotColumn[1], 2);
         EXPECT_EQ(F(1).plotLabel[1], "alpha");
         row(3, "    Plot  A   (column 2)");
       }},
      {"a legend name is cut to 15", hl::Text("a") + Answer("1") + hl::Text("abcdefghijklmnopqrst") + hl::Keys({key::kEnter}),
       [&] { EXPECT_EQ(F(1).plotLabel[1], "abcdefghijklmno"); }},
      {"B above the column count clears the curve",
       hl::Text("B") + Answer("2") + hl::Text("beta") + hl::Keys({key::kEnter}) + hl::Text("b") + Answer("4"),
       [&] {
         EXPECT_EQ(F(1).plotColumn[2], 0);
         EXPECT_EQ(F(1).plotLabel[2], "");
         row(4, "    Plot  B   (column *)");
       }},
      {"C 0 clears the curve", hl::Text("C") + Answer("3") + hl::Text("gamma") + hl::Keys({key::kEnter}) + hl::Text("C") + Answer("0"),
       [&] {
         EXPECT_EQ(F(1).plotColumn[3], 0);
         EXPECT_EQ(F(1).plotLabel[3], "");
         row(5, "    Plot  C   (column *)");
       }},
      {"C below 0 is no curve", hl::Text("c-1"),
       [&] { EXPECT_EQ(F(1).plotColumn[3], 0); }},
      {"C .6 is rounded to 1", hl::Text("c.6") + hl::Text("g") + hl::Keys({key::kEnter}),
       [&] { EXPECT_EQ(F(1).plotColumn[3], 1); row(5, "    Plot  C   (column 1)"); }},
      {"X asks for both ends", hl::Text("X") + Answer("-1.5") + Answer("9"),
       [&] {
         EXPECT_FALSE(G().xAuto);
         EXPECT_EQ(G().manualXLow, -1.5);
         EXPECT_EQ(G().manualXHigh, 9.0);
         row(6, "    X-axis (Manual Scaling)");
       }},
      {"X twice asks only the first time", hl::Text("X") + Answer("1") + Answer("2") + hl::Text("x"),
       [&] {
         EXPECT_TRUE(G().xAuto);
         row(6, "    X-axis (Auto Scaling)");
       }},
      {"Y asks for both ends", hl::Text("y") + Answer("0") + Answer("1E3"),
       [&] {
         EXPECT_FALSE(G().yAuto);
         EXPECT_TRUE(G().xAuto);
         EXPECT_EQ(G().manualYLow, 0.0);
         EXPECT_EQ(G().manualYHigh, 1000.0);
         row(7, "    Y-axis (Manual Scaling)");
       }},
      {"F once", hl::Text("F"), [&] { EXPECT_EQ(G().plotFormat, kSymbols); row(8, "    Format (Symbols)"); }},
      {"F twice", hl::Text("Ff"),
       [&] { EXPECT_EQ(G().plotFormat, kLinesAndSymbols); row(8, "    Format (Lines & Symbols)"); }},
      {"F three times", hl::Text("FfF"), [&] { EXPECT_EQ(G().plotFormat, kLines); row(8, "    Format (Lines)"); }},
      {"L sets titles and labels, cut to 30",
       hl::Text("L") + hl::Text("FIRST TITLE") + hl::Keys({key::kEnter}) + hl::Text(std::string(35, 'S')) +
           hl::Keys({key::kEnter}) + hl::Text("TIME") + hl::Keys({key::kEnter}) + hl::Text("VALUE") + hl::Keys({key::kEnter}),
       [&] {
         EXPECT_EQ(G().titleLine1, "FIRST TITLE");
         EXPECT_EQ(G().titleLine2, std::string(30, 'S'));
         EXPECT_EQ(G().xAxisLabel, "TIME");
         EXPECT_EQ(G().yAxisLabel, "VALUE");
       }},
      {"L with empty answers keeps the texts",
       hl::Text("l") + hl::Text("ONE") + hl::Keys({key::kEnter}) + hl::Text("TWO") + hl::Keys({key::kEnter}) +
           hl::Text("X") + hl::Keys({key::kEnter}) + hl::Text("Y") + hl::Keys({key::kEnter}) + hl::Text("l") +
           hl::Keys({key::kEnter, key::kEnter}) + hl::Text("NEW X") + hl::Keys({key::kEnter, key::kEnter}),
       [&] {
         EXPECT_EQ(G().titleLine1, "ONE");
         EXPECT_EQ(G().titleLine2, "TWO");
         EXPECT_EQ(G().xAxisLabel, "NEW X");
         EXPECT_EQ(G().yAxisLabel, "Y");
       }},
      {"G turns the grid on and off", hl::Text("G"),
       [&] {
         EXPECT_TRUE(G().axes.grid);
         EXPECT_EQ(Right(14).substr(0, 17), "  [G] Grid: on   ");
       }},
      {"g twice turns it off again", hl::Text("gg"), [&] { EXPECT_FALSE(G().axes.grid); }},
      {"H and V make the axes logarithmic", hl::Text("Hv"),
       [&] {
         EXPECT_EQ(G().axes.xScale, AxisScale::kLogarithmic);
         EXPECT_EQ(G().axes.yScale, AxisScale::kLogarithmic);
         EXPECT_EQ(Right(14), Padded("  [G] Grid: off   [H] Log X: on   [V] Log Y: on", 50));
       }},
      {"H twice is linear again", hl::Text("hH"), [&] { EXPECT_EQ(G().axes.xScale, AxisScale::kLinear); }},
      {"D sets the sample interval", hl::Text("D") + Answer("0.025"),
       [&] {
         EXPECT_EQ(G().axes.sampleInterval, 0.025);
         EXPECT_EQ(Right(15), Padded("  [M] Look: classic   [D] Sample dt: 0.025", 50));
       }},
      {"D with 0 or less, or nothing, is none", hl::Text("D") + Answer("2") + hl::Text("d") + Answer("-1"),
       [&] { EXPECT_EQ(G().axes.sampleInterval, 0.0); }},
      {"D with Enter alone is none", hl::Text("D") + Answer("2") + hl::Text("d") + Answer(""),
       [&] { EXPECT_EQ(G().axes.sampleInterval, 0.0); }},
      {"Up on file 1 does nothing", Up(),
       [&] {
         EXPECT_EQ(G().currentFile, 1);
         row(1, "  CHOOSE ONE - FILE #1");
       }},
      {"other keys and other extended keys do nothing", hl::Text("qZ7") + hl::Ext(key::kF1) + hl::Ext(key::kLeft),
       [&] {
         EXPECT_EQ(G().currentFile, 1);
         EXPECT_EQ(G().plotFormat, kLines);
         EXPECT_EQ(F(1).timeMarkColumn, 0);
       }},
      {"Escape with N goes on", hl::Keys({key::kEscape}) + hl::Text("xN"),
       [&] {
         EXPECT_FALSE(G().terminate);
         EXPECT_TRUE(G().xAuto) << "the x was no answer and no key of the menu";
       }},
  };
  dir_.Put("three.dat", ThreeColumns(10));
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    graph.setup = GraphSetup{};
    ASSERT_TRUE(Start("THREE.DAT", Reader() + c.keys + hl::Keys({key::kEnter})));
    EXPECT_EQ(hl::KeysLeft(), 0u);
    EXPECT_FALSE(G().printRequested);
    EXPECT_FALSE(G().terminate);
    c.check();
  }
}

// M turns the look of the graphs, in either case, and the right panel's
// last row says which look is on; the look stays for the later graphs.
TEST_F(SetupKeys, MTurnsTheLookOfTheGraphs) {
  dir_.Put("three.dat", ThreeColumns(10));
  graph.look = GraphLook::kClassic;
  struct Case {
    std::string keys;
    GraphLook look;
    std::string line;
  };
  const Case cases[] = {
      {"M", GraphLook::kModern, "  [M] Look: modern"},
      {"m", GraphLook::kClassic, "  [M] Look: classic"},
      {"mM", GraphLook::kClassic, "  [M] Look: classic"},
      {"", GraphLook::kClassic, "  [M] Look: classic"},
      {"M", GraphLook::kModern, "  [M] Look: modern"},
      {"", GraphLook::kModern, "  [M] Look: modern"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    graph.setup = GraphSetup{};
    ASSERT_TRUE(Start("THREE.DAT", Reader() + hl::Text(c.keys) + hl::Keys({key::kEnter})));
    EXPECT_EQ(graph.look, c.look);
    EXPECT_EQ(Right(15).substr(0, c.line.size() + 3), c.line + "   ");
    EXPECT_EQ(hl::At(33, 15).Foreground(), kWhite);      // the key
    EXPECT_EQ(hl::At(37, 15).Foreground(), kLightGrey);  // what it does
  }
  graph.look = GraphLook::kClassic;
}

// Each prompt as it stands while its answer is awaited (the script ends
// there).
TEST_F(SetupKeys, PromptsStandInTheRightPanelFromRow3) {
  dir_.Put("three.dat", ThreeColumns(10));
  ASSERT_FALSE(Start("THREE.DAT", Reader() + hl::Text("T")));
  EXPECT_EQ(Right(3), Padded("  Enter Column for Time Mark - ", 50));
  EXPECT_EQ(Right(4), Padded("  (Hit [ENTER] for auto-forward;", 50));
  EXPECT_EQ(Right(5), Padded("   Enter \"-1\" for auto-reverse) - ", 50));
  EXPECT_EQ(hl::At(33, 3).Foreground(), kWhite);
  EXPECT_EQ(hl::At(33, 4).Foreground(), kLightGrey);
  EXPECT_EQ(hl::CursorX(), 30 + 32);  // the answer goes after the first line
  EXPECT_EQ(hl::CursorY(), 3);

  ASSERT_FALSE(Start("THREE.DAT", Reader() + hl::Text("A") + Answer("2")));
  EXPECT_EQ(Right(3), Padded("  Enter Column for Plot A - 2", 50));
  EXPECT_EQ(Right(4), Padded("  Label Name for Plot A - ", 50));

  ASSERT_FALSE(Start("THREE.DAT", Reader() + hl::Text("X1") + hl::Keys({key::kEnter})));
  EXPECT_EQ(Right(3), Padded("   Low X : 1  High X : ", 50));
  ASSERT_FALSE(Start("THREE.DAT", Reader() + hl::Text("Y")));
  EXPECT_EQ(Right(3), Padded("   Low Y : ", 50));

  ASSERT_FALSE(Start("THREE.DAT", Reader() + hl::Text("L") + hl::Text("T1") + hl::Keys({key::kEnter}) +
                                      hl::Text("T2") + hl::Keys({key::kEnter}) + hl::Text("XL") +
                                      hl::Keys({key::kEnter})));
  const std::vector<std::string> labels = {"  Enter Title for 1st. Line : ", "  T1", "",
                                           "  Enter Title for 2nd. Line : ", "  T2", "",
                                           "  Enter label for X-axis : ",    "  XL", "",
                                           "  Enter Label for Y-axis : ",    "  "};
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(Right(3 + static_cast<int>(i)), Padded(labels[i], 50)) << i;
  // The longest prompt ends above the axis options' rows.
  EXPECT_EQ(Right(14).substr(0, 5), "  [G]");
  EXPECT_EQ(Right(15).substr(0, 5), "  [M]");

  ASSERT_FALSE(Start("THREE.DAT", Reader() + hl::Text("D0.5")));
  EXPECT_EQ(Right(3), Padded("  Enter Sample Interval - 0.5", 50));

  ASSERT_FALSE(Start("THREE.DAT", Reader() + hl::Keys({key::kEscape})));
  EXPECT_EQ(hl::Text(35, 5, 34), "Terminate Graphing Function? [Y/N]");
  ASSERT_TRUE(Start("THREE.DAT", Reader() + hl::Keys({key::kEscape}) + hl::Text("Y")));
  EXPECT_TRUE(G().terminate);
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

TEST_F(SetupKeys, EnterViewsCtrlEnterPrints) {
  dir_.Put("three.dat", ThreeColumns(4));
  ASSERT_TRUE(Start("THREE.DAT", Reader() + hl::Keys({key::kCtrlEnter})));
  EXPECT_TRUE(G().printRequested);
  EXPECT_FALSE(G().terminate);
}

// Down to an unopened file: N keeps file 1; Y with a typed name opens it,
// with its own reader questions; Up goes back.
TEST_F(SetupKeys, DownOpensTheNextFileOrNot) {
  dir_.Put("three.dat", ThreeColumns(10));
  dir_.Put("one.dat", "5\r\n6\r\n7\r\n");
  ASSERT_FALSE(Start("THREE.DAT", Reader() + Down()));
  EXPECT_EQ(Right(4), Padded("Open Another File? [Y/N]", 50));
  ASSERT_TRUE(Start("THREE.DAT", Reader() + Down() + hl::Text("n") + hl::Keys({key::kEnter})));
  EXPECT_EQ(G().currentFile, 1);
  EXPECT_EQ(G().openFiles, 1);
  EXPECT_FALSE(F(2).isOpen);
  EXPECT_EQ(Left(1), Padded("  CHOOSE ONE - FILE #1", 30));

  ASSERT_FALSE(Start("THREE.DAT", Reader() + Down() + hl::Text("Y")));
  EXPECT_EQ(Right(4), Padded("Enter Second File Name - ", 50));
  ASSERT_TRUE(Start("THREE.DAT", Reader() + OpenByName("ONE.DAT") + hl::Keys({key::kEnter})));
  EXPECT_EQ(G().currentFile, 2);
  EXPECT_EQ(G().openFiles, 2);
  EXPECT_TRUE(F(2).isOpen);
  EXPECT_EQ(F(2).fileName, "ONE.DAT");
  EXPECT_EQ(F(2).columnCount, 1);
  EXPECT_EQ(F(2).lineCount, 3);
  EXPECT_EQ(Left(1), Padded("  CHOOSE ONE - FILE #2", 30));
  EXPECT_EQ(Left(13), Padded("  [" + kDownArrow + "] to set up File #3", 30));
  EXPECT_EQ(Left(14), Padded("  [" + kUpArrow + "] to set up File #1", 30));
  EXPECT_EQ(Left(15), Padded("  [ESC] to exit program", 30));
  EXPECT_EQ(hl::Text(28, 17, 25), "There is 1 column of data");
  EXPECT_EQ(hl::Text(1, 18, 2), "5 ");

  // The menu is the file's own; Up goes back to file 1 and its menu, and
  // Down to the open file 2 asks nothing.
  ASSERT_TRUE(More(hl::Text("a") + Answer("1") + hl::Text("two") + hl::Keys({key::kEnter}) + Up() +
                   hl::Keys({key::kEnter})));
  EXPECT_EQ(G().currentFile, 1);
  EXPECT_EQ(F(2).plotColumn[1], 1);
  EXPECT_EQ(F(2).plotLabel[1], "two");
  EXPECT_EQ(F(1).plotColumn[1], 0);
  EXPECT_EQ(Left(3), Padded("    Plot  A   (column *)", 30));
  EXPECT_EQ(hl::Text(28, 17, 27), "There are 3 columns of data");
  ASSERT_TRUE(More(Down() + hl::Keys({key::kEnter})));
  EXPECT_EQ(G().currentFile, 2);
  EXPECT_EQ(Left(3), Padded("    Plot  A   (column 1)", 30));
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

// Escape at a key's prompt leaves that key with nothing changed; at the
// line questions of file 1 it gives the graphing function up, of a further
// file it opens nothing.
TEST_F(SetupKeys, EscapeAtAPromptChangesNothing) {
  const hl::Script esc = hl::Keys({key::kEscape});
  auto unchanged = [&] {
    EXPECT_EQ(F(1).timeMarkColumn, 0);
    EXPECT_EQ(F(1).plotColumn[1], 0);
    EXPECT_EQ(F(1).plotLabel[1], "");
    EXPECT_TRUE(G().xAuto);
    EXPECT_EQ(G().manualXLow, 0.0);
    EXPECT_EQ(G().titleLine1, "");
    EXPECT_EQ(G().currentFile, 1);
    EXPECT_EQ(G().openFiles, 1);
    EXPECT_FALSE(F(2).isOpen);
  };
  const std::vector<KeyCase> cases = {
      {"T", hl::Text("T2") + esc, unchanged},
      {"A at the column", hl::Text("A2") + esc, unchanged},
      {"A at the legend name", hl::Text("A") + Answer("2") + hl::Text("alpha") + esc, unchanged},
      {"X at the low end", hl::Text("X-1") + esc, unchanged},
      {"X at the high end", hl::Text("X") + Answer("-1") + hl::Text("5") + esc, unchanged},
      {"L at the third text", hl::Text("L") + hl::Text("ONE") + hl::Keys({key::kEnter}) + hl::Text("TWO") +
                                  hl::Keys({key::kEnter}) + esc, unchanged},
      {"Open Another File?", Down() + esc, unchanged},
      {"the next file's line questions", Down() + hl::Text("y") + hl::Text("ONE.DAT") + hl::Keys({key::kEnter}) +
                                             Answer("") + esc, unchanged},
  };
  dir_.Put("three.dat", ThreeColumns(10));
  dir_.Put("one.dat", "5\r\n6\r\n");
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    graph.setup = GraphSetup{};
    ASSERT_TRUE(Start("THREE.DAT", Reader() + c.keys + hl::Keys({key::kEnter})));
    EXPECT_EQ(hl::KeysLeft(), 0u);
    EXPECT_FALSE(G().terminate) << "the Escape did not reach the setup screen";
    EXPECT_EQ(Left(1), Padded("  CHOOSE ONE - FILE #1", 30));
    c.check();
  }
  // File 1's questions: the graphing function ends before its screen.
  graph.setup = GraphSetup{};
  ASSERT_TRUE(Start("THREE.DAT", Answer("") + esc));
  EXPECT_TRUE(G().terminate);
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

TEST_F(SetupKeys, ANameThatDoesNotOpenOrNoNameOpensNothing) {
  dir_.Put("three.dat", ThreeColumns(10));
  std::vector<std::string> during;  // the right panel's rows 2 and 4 while a message stays
  ASSERT_FALSE(Start("THREE.DAT", Reader()));  // the reader's screens make no pause
  hl::OnDelay([&](int64_t, int) { during.push_back(Right(2)); });
  ASSERT_TRUE(More(Down() + hl::Text("y") + hl::Text("NOPE.DAT") + hl::Keys({key::kEnter}) +
                   Later(hl::Keys({key::kEnter}))));
  EXPECT_EQ(G().currentFile, 1);
  EXPECT_EQ(G().openFiles, 1);
  EXPECT_FALSE(F(2).isOpen);
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.front(), Padded("Unable To Open File", 50));
  EXPECT_EQ(Right(2), std::string(50, ' ')) << "the screen is drawn again";

  // Enter alone and Escape in the name field: nothing opened, no message.
  during.clear();
  ASSERT_TRUE(More(Down() + hl::Text("y") + hl::Keys({key::kEnter}) + Down() + hl::Text("Y") +
                   hl::Text("AB") + hl::Keys({key::kEscape, key::kEnter})));
  EXPECT_TRUE(during.empty());
  EXPECT_EQ(G().currentFile, 1);
  EXPECT_EQ(G().openFiles, 1);
}

// A pattern opens the picker; the chosen file's folder becomes current, and
// file 1, opened under a name relative to the old folder, still shows its
// sample and is still read.
TEST_F(SetupKeys, APatternPicksAFileInAnotherFolder) {
  dir_.Put("three.dat", ThreeColumns(10));
  std::filesystem::create_directory(dir_.Path("SUB"));
  dir_.Put("SUB/TWO.DAT", "7 8\r\n9 10\r\n");
  ASSERT_TRUE(Start("THREE.DAT", Reader() + OpenByName("SUB\\*.DAT", hl::Keys({key::kEnter}) + Reader()) +
                                     hl::Keys({key::kEnter})))
      << hl::Dump();
  // The picker listed SUB (one file); Enter chose it.
  EXPECT_EQ(dos::CurrentDir(), dir_.Dos() + "\\SUB");
  EXPECT_EQ(G().currentFile, 2);
  EXPECT_TRUE(F(2).isOpen);
  EXPECT_EQ(F(2).fileName, "TWO.DAT");
  EXPECT_EQ(F(2).lineCount, 2);
  EXPECT_EQ(hl::Text(1, 18, 4), "7 8 ");
  ASSERT_TRUE(More(Up() + hl::Keys({key::kEnter})));
  EXPECT_EQ(hl::Text(1, 18, 8), "1 10 100");
  EXPECT_EQ(F(1).fullPath, dir_.Dos() + "\\THREE.DAT");
}

// A picked name longer than a name can be is said to be too long, and no
// file is opened.
TEST_F(SetupKeys, APickedNameTooLongIsSaidToBeSo) {
  dir_.Put("three.dat", ThreeColumns(10));
  std::filesystem::create_directory(dir_.Path("SUB"));
  dir_.Put("SUB/" + std::string(90, 'L') + ".DAT", "7 8\r\n");
  std::vector<std::string> during;
  ASSERT_FALSE(Start("THREE.DAT", Reader()));
  hl::OnDelay([&](int64_t, int) { during.push_back(Right(2)); });
  // The picker lists SUB's one file; Enter picks it.
  ASSERT_TRUE(More(Down() + hl::Text("y") + hl::Text("SUB\\*.DAT") + hl::Keys({key::kEnter, key::kEnter}) +
                   Later(hl::Keys({key::kEnter}))));
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.front(), Padded("File Name Too Long (over 80 characters)", 50));
  EXPECT_EQ(G().currentFile, 1);
  EXPECT_EQ(G().openFiles, 1);
  EXPECT_FALSE(F(2).isOpen);
}

TEST_F(SetupKeys, FourFilesAtMostDownOnFileFourDoesNothing) {
  dir_.Put("three.dat", ThreeColumns(5));
  dir_.Put("b.dat", "1 2\r\n");
  dir_.Put("c.dat", "1\r\n");
  dir_.Put("d.dat", "4 4 4 4\r\n");
  ASSERT_TRUE(Start("THREE.DAT", Reader() + OpenByName("B.DAT") + OpenByName("C.DAT") + OpenByName("D.DAT") +
                                     Down() + hl::Keys({key::kEnter})));
  EXPECT_EQ(G().currentFile, 4);
  EXPECT_EQ(G().openFiles, 4);
  EXPECT_EQ(Left(1), Padded("  CHOOSE ONE - FILE #4", 30));
  EXPECT_EQ(Left(13), Padded("  [" + kUpArrow + "] to set up File #3", 30));
  EXPECT_EQ(Left(14), Padded("  [ESC] to exit program", 30));
  EXPECT_EQ(hl::Text(28, 17, 27), "There are 4 columns of data");
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(F(k).isOpen) << k;
}

}  // namespace
}  // namespace graphing::testing_setup
