// The DOS error words and the run-time error report.
#include <string>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/headless.h"

namespace {

TEST(DosError, ErrorWords) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {2, "file not found"},   {3, "path not found"},    {5, "access denied"},
      {100, "disk read error"}, {101, "disk write error"}, {103, "file not open"},
      {106, "invalid numeric format"}, {4, "I/O error"}, {0, "I/O error"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::ErrorText(c.code), c.text) << c.code;
}

TEST(DosError, RunErrorReportsAndEndsWithTheNumber) {
  con::headless::Start();
  testing::internal::CaptureStderr();
  int code = -1;
  try {
    dos::RunError(dos::kFileNotFound, "C:\\runs\\phi.dat");
  } catch (const con::ProgramEnd& end) {
    code = end.code;
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_EQ(err, "Runtime error 2: file not found: C:\\RUNS\\PHI.DAT\n");

  testing::internal::CaptureStderr();
  code = -1;
  try {
    dos::CheckIo(dos::kOk, "x");
    dos::CheckIo(dos::kInvalidNumber, "C:/runs/../prm.prm");
  } catch (const con::ProgramEnd& end) {
    code = end.code;
  }
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 106);
  EXPECT_EQ(err, "Runtime error 106: invalid numeric format: C:\\PRM.PRM\n");
}

TEST(DosErrorDeathTest, RunErrorExitsWithTheNumber) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, no headless console
  EXPECT_EXIT(dos::RunError(dos::kPathNotFound, "C:\\NODIR\\Q.DAT"), testing::ExitedWithCode(3),
              "^Runtime error 3: path not found: C:\\\\NODIR\\\\Q\\.DAT\n$");
}

}  // namespace
