// The user's work folder that tools/run fills from the shipped examples
// (tools/workfolder): the first fill copies every example, a later one copies
// only what is missing and never touches a file already there (in any case of
// its name), --fresh puts the examples back as shipped and keeps the user's
// other files. The examples' source here is a small folder of the test's own,
// with a list that leaves out a file lying in it, as a run's output would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/examples.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

class WorkFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_.Path("src"));
    WriteFile(dir_.Path("src/A.PRM"), "2 STEADYSTATE  \r\n1\r\n");
    WriteFile(dir_.Path("src/B.DAT"), "[1:1] CONSTANT\r\n1.0\r\n");
    WriteFile(dir_.Path("src/RUN.OUT"), "left by a run\r\n");  // not in the list
    WriteFile(dir_.Path("list.txt"), "A.PRM\nB.DAT\n");
  }
  // Runs the script; its exit status.
  int Fill(bool fresh = false) {
    const std::string cmd = std::string(ESTIMO_SOURCE_DIR "/tools/workfolder") + (fresh ? " --fresh " : " ") +
                            dir_.Path("list.txt") + " " + dir_.Path("src") + " " + dir_.Path("work") +
                            " >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The names in the work folder, sorted and joined by blanks.
  std::string Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.Path("work"))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }
  testsupport::TempDir dir_;
};

TEST_F(WorkFolder, FirstFillCopiesTheListedExamplesOnly) {
  ASSERT_EQ(Fill(), 0);
  EXPECT_EQ(Names(), "A.PRM B.DAT");
  EXPECT_EQ(ReadFile(dir_.Path("work/A.PRM")), ReadFile(dir_.Path("src/A.PRM")));
  EXPECT_EQ(ReadFile(dir_.Path("work/B.DAT")), ReadFile(dir_.Path("src/B.DAT")));
  struct stat st {};
  ASSERT_EQ(::stat(dir_.Path("work/A.PRM").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IRUSR);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(WorkFolder, ALaterFillNeverOverwritesAndAddsWhatIsMissing) {
  ASSERT_EQ(Fill(), 0);
  WriteFile(dir_.Path("work/A.PRM"), "the student's own\r\n");
  fs::rename(dir_.Path("work/B.DAT"), dir_.Path("work/b.dat"));  // the same file to the programs
  WriteFile(dir_.Path("work/MINE.DAT"), "mine\r\n");
  ASSERT_EQ(Fill(), 0);
  EXPECT_EQ(Names(), "A.PRM MINE.DAT b.dat");
  EXPECT_EQ(ReadFile(dir_.Path("work/A.PRM")), "the student's own\r\n");

  fs::remove(dir_.Path("work/A.PRM"));
  ASSERT_EQ(Fill(), 0);
  EXPECT_EQ(ReadFile(dir_.Path("work/A.PRM")), ReadFile(dir_.Path("src/A.PRM")));
}

TEST_F(WorkFolder, FreshPutsTheExamplesBackAndKeepsTheUsersFiles) {
  ASSERT_EQ(Fill(), 0);
  WriteFile(dir_.Path("work/A.PRM"), "changed\r\n");
  fs::rename(dir_.Path("work/B.DAT"), dir_.Path("work/b.dat"));
  WriteFile(dir_.Path("work/b.dat"), "changed too\r\n");
  WriteFile(dir_.Path("work/MINE.DAT"), "mine\r\n");
  ASSERT_EQ(Fill(true), 0);
  EXPECT_EQ(Names(), "A.PRM MINE.DAT b.dat") << "no second copy beside the one in another case, no temporary file";
  EXPECT_EQ(ReadFile(dir_.Path("work/A.PRM")), ReadFile(dir_.Path("src/A.PRM")));
  EXPECT_EQ(ReadFile(dir_.Path("work/b.dat")), ReadFile(dir_.Path("src/B.DAT")));
  EXPECT_EQ(ReadFile(dir_.Path("work/MINE.DAT")), "mine\r\n");
}

TEST_F(WorkFolder, AListedExampleThatIsMissingIsAFailure) {
  WriteFile(dir_.Path("list.txt"), "A.PRM\nGONE.DAT\n");
  EXPECT_NE(Fill(), 0);
}

// The build's own list: every shipped example exists, and the files the
// example runs write are not among them.
TEST(ExampleList, NamesTheShippedFilesAndNoOutputs) {
  const auto& names = testsupport::ExampleFiles();
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(testsupport::ExamplePath(name)));
    EXPECT_FALSE(name.ends_with(".OUT") || name == "GRAPH.PDF" || name == "PRINTER.PRN");
  }
  EXPECT_THROW(testsupport::ExamplePath("COVWALK.OUT"), std::runtime_error);
}

}  // namespace
