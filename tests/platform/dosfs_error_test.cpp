// The DOS error words and the run-time error report.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace {

TEST(DosError, ErrorWords) {
  struct Case {
    int code;
    const char* text;
  };
  // Codes 4 and 0 have no words of their own here and get the general "I/O error".
  const Case cases[] = {
      {2, "file not found"},   {3, "path not found"},    {5, "access denied"},
      {100, "disk read error"}, {101, "disk write error"}, {103, "file not open"},
      {106, "invalid numeric format"}, {4, "I/O error"}, {0, "I/O error"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::ErrorText(c.code), c.text) << c.code;
}

TEST(DosError, RunErrorReportsAndEndsWithTheNumber) {
  // On the headless console RunError ends by throwing con::ProgramEnd, which lets the test catch
  // the exit code and carry on in the same process.
  con::headless::Start();
  testing::internal::CaptureStderr();
  // No DOS error number is negative, so -1 surviving to the check means that nothing was thrown.
  int code = -1;
  try {
    dos::RunError(dos::kFileNotFound, "C:\\runs\\phi.dat");
  } catch (const con::ProgramEnd& end) {
    code = end.code;
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  // The path is reported in upper case, though it was passed partly in lower case.
  EXPECT_EQ(err, "Runtime error 2: file not found: C:\\RUNS\\PHI.DAT\n");

  testing::internal::CaptureStderr();
  code = -1;
  try {
    // kOk must come back without ending the program, or the code and text checked below would not
    // be those of the second call.
    dos::CheckIo(dos::kOk, "x");
    // The reported name is resolved first: the slashes turn into backslashes and RUNS is cancelled
    // by the "..", which leaves C:\PRM.PRM.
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
  // The pattern is a regular expression inside a C++ literal, so four backslashes match one in the
  // message.
  EXPECT_EXIT(dos::RunError(dos::kPathNotFound, "C:\\NODIR\\Q.DAT"), testing::ExitedWithCode(3),
              "^Runtime error 3: path not found: C:\\\\NODIR\\\\Q\\.DAT\n$");
}

// The one mapping from host failures to DOS numbers, as every file routine
// reports them.
TEST(DosError, FromErrno) {
  struct Case {
    int err;
    std::string host;
    // Decides between the disk errors: EIO gives kDiskWrite when true and kDiskRead when false.
    bool writing;
    int dos;
  };
  const Case cases[] = {
      {ENOENT, "/tmp/no-such-file-here", false, dos::kFileNotFound},     // directory exists
      {ENOENT, "/no-such-dir-here/x.dat", false, dos::kPathNotFound},    // directory missing
      {ENOENT, "", false, dos::kFileNotFound},
      {ENOTDIR, "/etc/passwd/x", false, dos::kPathNotFound},
      {ENAMETOOLONG, "/x", true, dos::kPathNotFound},
      {ELOOP, "/x", false, dos::kPathNotFound},
      {ENOSPC, "/tmp/x", true, dos::kDiskWrite},
      {EDQUOT, "/tmp/x", true, dos::kDiskWrite},
      {EFBIG, "/tmp/x", true, dos::kDiskWrite},
      {EIO, "/tmp/x", true, dos::kDiskWrite},
      {EIO, "/tmp/x", false, dos::kDiskRead},
      {EACCES, "/tmp/x", false, dos::kAccessDenied},
      {EPERM, "/tmp/x", true, dos::kAccessDenied},
      {EROFS, "/tmp/x", true, dos::kAccessDenied},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dos::ErrorFromErrno(c.err, c.host, c.writing), c.dos) << c.err << " " << c.host;
  EXPECT_EQ(dos::ErrorText(dos::kNotEnoughMemory), "not enough memory");
}

// A relative name under a current folder whose path is too long is said as
// written with the reason, not as a file in the root.
TEST(DosError, RunErrorUnderAFolderWhosePathIsTooLong) {
  testsupport::TempDir dir;
  const std::string part(200, 'd');
  int depth = 0;
  // With a PATH_MAX of 4096, each level adds 201 bytes: 20 levels make 4020 and the loop goes on,
  // 21 make 4221 and it stops. Each step uses a relative name, because the system refuses a full
  // path of that length.
  for (; static_cast<size_t>(depth) * (part.size() + 1) <= PATH_MAX; ++depth) {
    ASSERT_EQ(::mkdir(part.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(part.c_str()), 0);
  }
  con::headless::Start();
  testing::internal::CaptureStderr();
  int code = -1;
  try {
    dos::RunError(dos::kPathNotFound, "COVWALK.PRM");
  } catch (const con::ProgramEnd& end) {
    code = end.code;
  }
  const std::string said = testing::internal::GetCapturedStderr();
  // Climbs out by the same count, innermost folder first, since rmdir only removes an empty
  // folder.
  for (; depth > 0; --depth) {
    ASSERT_EQ(::chdir(".."), 0);
    ASSERT_EQ(::rmdir(part.c_str()), 0);
  }
  EXPECT_EQ(code, 3);
  // PATH_MAX includes the closing null byte, hence 4095 and not 4096.
  EXPECT_EQ(said,
            "Runtime error 3: path not found: COVWALK.PRM (the current folder's path is too long: more than 4095 "
            "bytes)\n");
}

}  // namespace
