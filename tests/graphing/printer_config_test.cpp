// PRINTER.CFG as a table: keywords, resolutions and orientations with their
// messages and defaults, the reading rules (40 characters, a-z raised, the
// whole line exact), short and empty files, the destination line, and the
// file missing from the program directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "graphing/printer_config.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

using Kind = prn::Destination::Kind;
const std::vector<std::string> kTypeMsg = {"Printer type not specified:", "  EpsonFX Mode will be used"};
const std::vector<std::string> kResMsg = {"Resolution not specified:", "  Medium Resolution will be used"};
const std::vector<std::string> kOriMsg = {"No Orientation Mode specified:", "  Portrait Mode will be used"};
const std::vector<std::string> kDestMsg = {"Printer destination not specified:",
                                           "  FILE PRINTER.PRN will be used"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(PrinterConfig, EveryKeywordAndResolutionGivesItsPrintMode) {
  struct Case { const char* keyword; int type; int low, medium, high; };
  const Case cases[] = {
      {"EPSON9", 0, 1, 11, 18},   {"EPSONMX", 1, 1, 11, 18},  {"EPSONRX", 2, 1, 11, 18},
      {"EPSONFX", 3, 1, 11, 18},  {"EPSONLX", 5, 1, 11, 18},  {"EPSONLQ", 6, 0, 9, 16},
      {"IBMPRO", 7, 1, 11, 18},   {"IBMQUIET", 8, 0, 13, 19}, {"NEC24", 9, 0, 9, 21},
      {"TOSHIBA24", 10, 16, 16, 21}, {"HPLASERJET", 100, 4, 15, 20}, {"HPDESKJET", 100, 4, 15, 20},
      {"PDF", prn::kTypePdf, 20, 20, 20}, {"PNG", prn::kTypePng, 4, 15, 20},
  };
  const char* resolutions[] = {"LOW RESOLUTION", "MEDIUM RESOLUTION", "HIGH RESOLUTION"};
  for (const Case& c : cases) {
    for (int r = 0; r < 3; ++r) {
      SCOPED_TRACE(testing::Message() << c.keyword << " " << resolutions[r]);
      const PrinterConfigReading got = InterpretPrinterConfig({c.keyword, resolutions[r], "PORTRAIT"});
      EXPECT_TRUE(got.messages.empty());
      EXPECT_EQ(got.settings.printerType, c.type);
      EXPECT_EQ(got.settings.resolution, r);
      EXPECT_EQ(got.settings.printMode, r == 0 ? c.low : r == 1 ? c.medium : c.high);
      // Every mode the table gives is one the kit has a density for, except
      // the one it refuses.
      int across = 0, along = 0;
      EXPECT_EQ(prn::ModeDensity(got.settings.printerType, got.settings.printMode, across, along),
                !(c.type == 1 && r == 2));
    }
  }
}

TEST(PrinterConfig, LinesAsReadWithTheirMessagesAndDefaults) {
  struct Case {
    std::vector<std::string> lines;
    int type, mode, orientation;
    double width, height;
    std::vector<std::string> messages;
  };
  const std::string forty = "LANDSCAPE" + std::string(31, ' ');
  const Case cases[] = {
      // Lower case is raised: type 100, mode 20, landscape, 9 x 7 inches.
      {{"hplaserjet", "high resolution", "landscape"}, 100, 20, 1, 9, 7, {}},
      {{"HpDeskJet", "Low Resolution", "Portrait"}, 100, 4, 0, 7, 6, {}},
      // A space inside or after the keyword: not recognised.
      {{"EPSON FX", "HIGH RESOLUTION", "PORTRAIT"}, 3, 18, 0, 7, 6, kTypeMsg},
      {{"EPSONFX ", "MEDIUM RESOLUTION", "PORTRAIT"}, 3, 11, 0, 7, 6, kTypeMsg},
      {{" NEC24", "HIGH RESOLUTION", "PORTRAIT "}, 3, 18, 0, 7, 6, Join({kTypeMsg, kOriMsg})},
      {{"NEC24", "HIGH  RESOLUTION", "PORTRAIT"}, 9, 9, 0, 7, 6, kResMsg},
      // Only the first 40 characters count: blanks after them do not matter,
      // blanks inside them do.
      {{"EPSONLQ", "HIGH RESOLUTION", forty + "   "}, 6, 16, 0, 7, 6, kOriMsg},
      {{"EPSONLQ", "HIGH RESOLUTION", "LANDSCAPE" + std::string(40, 'x')}, 6, 16, 0, 7, 6, kOriMsg},
      {{"TOSHIBA24", "LOW RESOLUTION", "PORTRAIT"}, 10, 16, 0, 7, 6, {}},
      {{"EPSONMX", "HIGH RESOLUTION", "LANDSCAPE"}, 1, 18, 1, 9, 7, {}},
      // One line: the keyword counts; resolution and orientation are said.
      {{"EPSONLQ"}, 6, 9, 0, 7, 6, Join({kResMsg, kOriMsg})},
      // An empty file: all three.
      {{}, 3, 11, 0, 7, 6, Join({kTypeMsg, kResMsg, kOriMsg})},
      {{"", "", ""}, 3, 11, 0, 7, 6, Join({kTypeMsg, kResMsg, kOriMsg})},
      // An unknown keyword keeps EpsonFX, also with the resolution given.
      {{"LASERWRITER", "LOW RESOLUTION", "LANDSCAPE"}, 3, 1, 1, 9, 7, kTypeMsg},
      {{"pdf", "low resolution", "landscape"}, prn::kTypePdf, 20, 1, 9, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lines.empty() ? "(empty)" : c.lines[0]) << " / "
                                    << (c.lines.size() > 2 ? c.lines[2] : ""));
    const PrinterConfigReading got = InterpretPrinterConfig(c.lines);
    EXPECT_FALSE(got.clearFirst);
    EXPECT_EQ(got.settings.printerType, c.type);
    EXPECT_EQ(got.settings.printMode, c.mode);
    EXPECT_EQ(got.settings.orientation, c.orientation);
    EXPECT_EQ(got.settings.pageWidth, c.width);
    EXPECT_EQ(got.settings.pageHeight, c.height);
    EXPECT_EQ(got.messages, c.messages);
    EXPECT_EQ(got.settings.destination.kind, Kind::File);
  }
}

TEST(PrinterConfig, TheFourthLineNamesTheDestinationAndKeepsItsCase) {
  struct Case { std::string line; Kind kind; std::string target; bool said; };
  const Case cases[] = {
      {"FILE Graph.pdf", Kind::File, "Graph.pdf", false},
      {"file  /home/anna/out/G.PCL  ", Kind::File, "/home/anna/out/G.PCL", false},
      {"DEVICE /dev/usb/lp0", Kind::Device, "/dev/usb/lp0", false},
      {"COMMAND lp -d laser -o raw", Kind::Command, "lp -d laser -o raw", false},
      {"Command\tlpr -P Office", Kind::Command, "lpr -P Office", false},
      {"", Kind::File, "PRINTER.PRN", false},
      {"   ", Kind::File, "PRINTER.PRN", false},
      {"FILE", Kind::File, "PRINTER.PRN", true},
      {"FILE   ", Kind::File, "PRINTER.PRN", true},
      {"LPT1", Kind::File, "PRINTER.PRN", true},
      {"FILEGRAPH.PDF", Kind::File, "PRINTER.PRN", true},
      {"PIPE lp", Kind::File, "PRINTER.PRN", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const PrinterConfigReading got =
        InterpretPrinterConfig({"PDF", "HIGH RESOLUTION", "LANDSCAPE", c.line});
    EXPECT_EQ(got.settings.destination.kind, c.kind);
    EXPECT_EQ(got.settings.destination.target, c.target);
    EXPECT_EQ(got.messages, c.said ? kDestMsg : std::vector<std::string>{});
  }
  // The line is read up to 255 characters.
  const std::string longName(300, 'a');
  const PrinterConfigReading got = InterpretPrinterConfig({"PDF", "", "", "FILE " + longName});
  EXPECT_EQ(got.settings.destination.target, longName.substr(0, 250));
}

TEST(PrinterConfig, TheFileIsReadFromTheProgramDirectory) {
  testsupport::TempDir dir;
  dir.Put("PRINTER.CFG", "hplaserjet\r\nhigh resolution\r\nlandscape\r\nCOMMAND lp -d Laser\r\n");
  for (const std::string& programDir : {dir.Dos(), dir.Dos() + "\\"}) {
    const PrinterConfigReading got = ReadPrinterConfig(programDir);
    EXPECT_TRUE(got.messages.empty());
    EXPECT_EQ(got.settings.printMode, 20);
    EXPECT_EQ(got.settings.orientation, 1);
    EXPECT_EQ(got.settings.destination.target, "lp -d Laser");
  }
  // One line, and no line end.
  dir.Put("PRINTER.CFG", "png");
  PrinterConfigReading got = ReadPrinterConfig(dir.Dos());
  EXPECT_EQ(got.settings.printerType, prn::kTypePng);
  EXPECT_EQ(got.messages, Join({kResMsg, kOriMsg}));
  // Missing: the five lines naming the defaults, about the program directory.
  dir.Empty();
  got = ReadPrinterConfig(dir.Dos());
  EXPECT_TRUE(got.clearFirst);
  const std::vector<std::string> missing = {"     PRINTER.CFG file not found in program directory -",
                                            "     Default parameters will be used:", "       EpsonFX",
                                            "       Medium Resolution", "       Portrait"};
  EXPECT_EQ(got.messages, missing);
  EXPECT_EQ(got.settings.printerType, 3);
  EXPECT_EQ(got.settings.printMode, 11);
  EXPECT_EQ(got.settings.orientation, 0);
  EXPECT_EQ(got.settings.destination.target, "PRINTER.PRN");
}

// Nothing beyond the four lines is read, and no line beyond 1024
// characters: a file whose line runs on is refused with its reason and the
// defaults are used, as for a missing file.
TEST(PrinterConfig, TheFileIsReadNoFurtherThanItsFourLines) {
  testsupport::TempDir dir;
  const std::vector<std::string> defaults = {"     Default parameters will be used:", "       EpsonFX",
                                             "       Medium Resolution", "       Portrait"};
  auto refused = [&](const std::string& why) {
    std::vector<std::string> lines = {"     PRINTER.CFG refused: " + why + " -"};
    lines.insert(lines.end(), defaults.begin(), defaults.end());
    return lines;
  };
  struct Case { std::string text; int type; Kind kind; std::vector<std::string> messages; };
  const Case cases[] = {
      // Four lines, then anything: the rest is never read.
      {"PNG\nLOW RESOLUTION\nPORTRAIT\nCOMMAND lp\n" + std::string(3 << 20, 'x'), prn::kTypePng,
       Kind::Command, {}},
      // Lone CRs end lines too; Ctrl-Z ends the file.
      {"PDF\rHIGH RESOLUTION\rLANDSCAPE\rDEVICE /dev/null\r", prn::kTypePdf, Kind::Device, {}},
      {"NEC24\r\nHIGH RESOLUTION\r\nLANDSCAPE\x1a\r\nCOMMAND lp\r\n", 9, Kind::File, {}},
      // A line of 1024 characters is a line (no keyword); one more is not.
      {std::string(1024, 'E') + "\nHIGH RESOLUTION\nLANDSCAPE\n", 3, Kind::File, kTypeMsg},
      {"EPSONLQ\n" + std::string(1025, ' ') + "\nLANDSCAPE\n", 3, Kind::File,
       refused("line 2 is longer than 1024 characters")},
      {"EPSONLQ\nHIGH RESOLUTION\nLANDSCAPE\nCOMMAND " + std::string(2000, 'a'), 3, Kind::File,
       refused("line 4 is longer than 1024 characters")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    dir.Put("PRINTER.CFG", c.text);
    const PrinterConfigReading got = ReadPrinterConfig(dir.Dos());
    EXPECT_EQ(got.settings.printerType, c.type);
    EXPECT_EQ(got.settings.destination.kind, c.kind);
    EXPECT_EQ(got.messages, c.messages);
    EXPECT_EQ(got.clearFirst, !c.messages.empty() && c.messages != kTypeMsg);
  }
  // A file of 64 MB without a line end (sparse: it takes no room) is refused
  // after its first 1024 characters.
  dir.Put("PRINTER.CFG", "");
  ASSERT_EQ(::truncate(dir.Path("PRINTER.CFG").c_str(), 64 << 20), 0);
  const PrinterConfigReading got = ReadPrinterConfig(dir.Dos());
  EXPECT_EQ(got.messages, refused("line 1 is longer than 1024 characters"));
  EXPECT_EQ(got.settings.printerType, 3);
}

TEST(PrinterConfig, TheShippedFileGivesAPdfInLandscape) {
  const PrinterConfigReading got = ReadPrinterConfig(std::string(ESTIMO_SOURCE_DIR) + "/share");
  EXPECT_TRUE(got.messages.empty());
  EXPECT_EQ(got.settings.printerType, prn::kTypePdf);
  EXPECT_EQ(got.settings.orientation, 1);
  EXPECT_EQ(got.settings.destination.kind, Kind::File);
  EXPECT_EQ(got.settings.destination.target, "GRAPH.PDF");
}

}  // namespace
}  // namespace graphing
