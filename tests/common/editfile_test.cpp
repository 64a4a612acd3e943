// EditFile: the programs' call of the editor kit, on the headless console.
#include "common/editfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/console.h"
#include "platform/headless.h"

namespace {

using namespace con::headless;

constexpr common::WindowRect kTable[] = {{1, 1, 80, 25}, {10, 5, 30, 8}};

class EditFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char old[PATH_MAX];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    oldDir_ = old;
    char tmpl[] = "/tmp/editfile_test_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }
  std::string oldDir_, dir_;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(EditFileTest, EditsTheNamedFileAndClearsTheScreenOnReturn) {
  { std::ofstream("phi.dat", std::ios::binary) << "[1:1] CONSTANT\r\n 1\r\n"; }
  Start(Ext(kDown) + Ext(kEnd) + Text("5") + Keys({19, kEsc}));
  con::Window(10, 5, 30, 8);
  con::TextBackground(4);
  common::EditFile("PHI.DAT", kTable);
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(Slurp("phi.dat"), "[1:1] CONSTANT\r\n 15\r\n");
  // The whole screen is the window again and every cell is blank.
  EXPECT_EQ(con::WindowLeft(), 1);
  EXPECT_EQ(con::WindowTop(), 1);
  EXPECT_EQ(con::WindowRight(), 80);
  EXPECT_EQ(con::WindowBottom(), 25);
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(Row(y), std::string(80, ' ')) << y;
}

TEST_F(EditFileTest, EmptyNameOpensAFileNamedWithASingleSpace) {
  Start(Keys({kEsc}));
  common::EditFile("", kTable);
  EXPECT_EQ(KeysLeft(), 0u);
  // Left without saving: nothing is created, so the caller's file test fails.
  EXPECT_NE(::access(" ", F_OK), 0);
  Start(Text("x") + Keys({kEsc, 'y'}));
  common::EditFile("", kTable);
  EXPECT_EQ(Slurp(" "), "x\r\n");
}

}  // namespace
