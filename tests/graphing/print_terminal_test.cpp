// Printing a graph in a real terminal (tmux): the program sits in a folder
// of the test's own with DEFFONT.GLF and PRINTER.CFG beside it; the page goes
// to a file and the view says so, and a destination that fails is said.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace {

namespace fs = std::filesystem;
const std::string kProgram = std::string(ESTIMO_BIN_DIR) + "/../tests/printgraphview";
const std::string kFont = std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF";

class TerminalPrint : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(access(kProgram.c_str(), X_OK), 0) << kProgram;
    fs::create_directory(dir.Path("bin"));
    fs::create_directory(dir.Path("work"));
    fs::copy_file(kProgram, dir.Path("bin/printgraphview"));
    fs::copy_file(kFont, dir.Path("bin/DEFFONT.GLF"));
  }
  testsupport::TempDir dir{false};
};

TEST_F(TerminalPrint, APageGoesToTheConfiguredFileAndTheViewSaysSo) {
  dir.Put("bin/PRINTER.CFG", "HPLASERJET\r\nLOW RESOLUTION\r\nPORTRAIT\r\nFILE graph.pcl\r\n");
  testsupport::TermSession term("printgraphview");
  ASSERT_TRUE(term.Start(dir.Path("work"), {dir.Path("bin/printgraphview")}));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Page printed to file")) << term.Screen();
  EXPECT_NE(term.Screen().find("1.5"), std::string::npos);  // the graph is still shown
  // The job is there, in the current directory, whole.
  const std::string job = dir.Get("work/graph.pcl");
  ASSERT_GT(job.size(), 100u);
  EXPECT_EQ(job.substr(0, 2), "\x1b" "E");
  EXPECT_EQ(job.substr(job.size() - 3), "\f\x1b" "E");
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"x"});
  EXPECT_EQ(term.Status(), 0);
}

TEST_F(TerminalPrint, ADestinationThatFailsIsSaid) {
  dir.Put("bin/PRINTER.CFG", "PDF\nHIGH RESOLUTION\nLANDSCAPE\nCOMMAND nosuchlp -d x\n");
  testsupport::TermSession term("printgraphview-fail");
  ASSERT_TRUE(term.Start(dir.Path("work"), {dir.Path("bin/printgraphview")}));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Page not printed through nosuchlp -d x: program nosuchlp not found")) << term.Screen();
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"x"});
  EXPECT_EQ(term.Status(), 0);
}

}  // namespace
