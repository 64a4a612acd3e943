// EditFile: the programs' call of the editor kit, on the headless console.
#include "common/editfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/console.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace {

using namespace con::headless;
using namespace con::key;

constexpr common::WindowRect kTable[] = {{1, 1, 80, 25}, {10, 5, 30, 8}};

class EditFileTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;  // current while the test runs
};

TEST_F(EditFileTest, EditsTheNamedFileAndClearsTheScreenOnReturn) {
  { std::ofstream("phi.dat", std::ios::binary) << "[1:1] CONSTANT\r\n 1\r\n"; }
  Start(Ext(kDown) + Ext(kEnd) + Text("5") + Keys({kCtrlS, kEscape}));
  con::Window(10, 5, 30, 8);
  con::TextBackground(4);
  common::EditFile("PHI.DAT", kTable);
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(testsupport::ReadFile("phi.dat"), "[1:1] CONSTANT\r\n 15\r\n");
  // The whole screen is the window again and every cell is blank.
  EXPECT_EQ(con::WindowLeft(), 1);
  EXPECT_EQ(con::WindowTop(), 1);
  EXPECT_EQ(con::WindowRight(), 80);
  EXPECT_EQ(con::WindowBottom(), 25);
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(Row(y), std::string(80, ' ')) << y;
}

TEST_F(EditFileTest, EmptyNameOpensAFileNamedWithASingleSpace) {
  Start(Keys({kEscape}));
  common::EditFile("", kTable);
  EXPECT_EQ(KeysLeft(), 0u);
  // Left without saving: nothing is created, so the caller's file test fails.
  EXPECT_NE(::access(" ", F_OK), 0);
  Start(Text("x") + Keys({kEscape, 'y'}));
  common::EditFile("", kTable);
  EXPECT_EQ(testsupport::ReadFile(" "), "x\r\n");
}

}  // namespace
