// ANALYX's data extraction in a real terminal: a line range of SINE3.DAT
// (skip 2, read 10, jump 1) into a new file, which holds the two header
// lines and data lines 3, 5, 7, 9 and 11; the same name again, declined
// and then accepted at the overwrite question; a file with lines longer
// than 80 characters copied whole; and an output named like the input
// refused, the input kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/analyx_term.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class AnalyxExtraction : public testsupport::AnalyxTerm {
 protected:
  // Function 6 on the named input with the three line answers, up to the
  // output name question.
  bool ExtractUpToName(const std::string& skip, const std::string& read, const std::string& jump) {
    term_.Keys({"6"});
    return AnswerLineQuestions(skip, read, jump, "Output File Name:");
  }
};

TEST_F(AnalyxExtraction, LineRangeWithJumpsThenOverwriteDeclinedAndAccepted) {
  StartAtMenu();
  NameInput("SINE3.DAT");
  ASSERT_TRUE(ExtractUpToName("2", "10", "1")) << term_.Screen();
  EXPECT_NE(term_.Screen().find("** FILE  SAMPLE **"), std::string::npos) << term_.Screen();
  // The file sample shows the lines as they will be taken.
  const auto in = testsupport::FileLines(dir_ / "SINE3.DAT");
  const std::string sample = term_.Screen();
  EXPECT_NE(sample.find(in[2 + 2] + "\n" + in[2 + 4]), std::string::npos) << sample;
  ASSERT_TRUE(Answer("PART.DAT", "ANALYX - FUNCTIONS MENU")) << term_.Screen();

  std::vector<std::string> expected = {in[0], in[1]};
  for (int j : {0, 2, 4, 6, 8}) expected.push_back(in[2 + 2 + static_cast<size_t>(j)]);
  ASSERT_EQ(testsupport::FileLines(dir_ / "PART.DAT"), expected);

  // The same name: "N" keeps the file as it is.
  ASSERT_TRUE(ExtractUpToName("", "3", "")) << term_.Screen();
  term_.Type("PART.DAT");
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("Overwrite existing file? [Y/N]", 5)) << term_.Screen();
  term_.Keys({"x"});
  term_.Keys({"n"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  EXPECT_EQ(testsupport::FileLines(dir_ / "PART.DAT"), expected);

  // "Y" replaces it: header lines and the first three data lines.
  ASSERT_TRUE(ExtractUpToName("", "3", "")) << term_.Screen();
  term_.Type("PART.DAT");
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("Overwrite existing file? [Y/N]", 5)) << term_.Screen();
  term_.Keys({"Y"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  EXPECT_EQ(testsupport::FileLines(dir_ / "PART.DAT"),
            (std::vector<std::string>{in[0], in[1], in[2], in[3], in[4]}));
  // The input file is untouched.
  EXPECT_EQ(testsupport::FileLines(dir_ / "SINE3.DAT"), in);
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

TEST_F(AnalyxExtraction, WholeFileWithLongLinesIsCopiedWhole) {
  const std::vector<std::string> lines = {"A HEADER LINE THAT RUNS ON " + std::string(90, '='),
                                          "1 2 3 " + std::string(100, '4'), "5 6 7", "8 9 10 " + std::string(280, '1')};
  {
    std::ofstream out(dir_ / "LONG.DAT", std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
  }
  StartAtMenu();
  NameInput("LONG.DAT");
  ASSERT_TRUE(ExtractUpToName("", "", "")) << term_.Screen();
  ASSERT_TRUE(Answer("WHOLE.DAT", "ANALYX - FUNCTIONS MENU")) << term_.Screen();
  EXPECT_EQ(testsupport::FileLines(dir_ / "WHOLE.DAT"), lines);
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

// The road that emptied SINE3.DAT: extraction onto its input, in any case, is
// refused and the name asked again; Escape there leaves with nothing written.
TEST_F(AnalyxExtraction, AnOutputNamedLikeTheInputIsRefusedAndTheInputKept) {
  const std::string before = testsupport::ReadFile((dir_ / "SINE3.DAT").string());
  StartAtMenu();
  NameInput("SINE3.DAT");
  for (const std::string name : {"SINE3.DAT", "sine3.dat"}) {
    ASSERT_TRUE(ExtractUpToName("", "", "")) << term_.Screen();
    ASSERT_TRUE(Answer(name, name + " is the input file: name another file")) << term_.Screen();
    ASSERT_TRUE(term_.Wait("Output File Name:", 5)) << term_.Screen();
    EXPECT_EQ(term_.Screen().find("Overwrite existing file?"), std::string::npos) << term_.Screen();
    term_.Keys({"Escape"});
    ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
    EXPECT_EQ(testsupport::ReadFile((dir_ / "SINE3.DAT").string()), before);
  }
  // Nothing else was written, no temporary file either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

}  // namespace
