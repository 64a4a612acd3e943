// DOS names on the host: the full path form, the case-insensitive host
// lookup, the current directory and erasing, on a real temporary directory.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::WriteFile;

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// A fresh directory under /tmp, made the current directory for the test.
class DosPathTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;  // a fresh directory, current while the test runs
  const std::string host_ = dir_.Host();
  const std::string dos_ = dir_.Dos();
};

TEST_F(DosPathTest, FullPathForms) {
  std::string parent = dos_.substr(0, dos_.rfind('\\'));  // the temporary directory is below /tmp
  struct Case {
    std::string name, want;
  };
  const Case cases[] = {
      {"phi.dat", dos_ + "\\PHI.DAT"},
      {"runs\\a.dat", dos_ + "\\RUNS\\A.DAT"},
      {"runs/a.dat", dos_ + "\\RUNS\\A.DAT"},
      {".\\x.prm", dos_ + "\\X.PRM"},
      {"..\\x.prm", parent + "\\X.PRM"},
      {"C:x.dat", dos_ + "\\X.DAT"},
      {"C:", dos_ + "\\"},
      {"runs\\", dos_ + "\\RUNS\\"},
      {"C:\\", "C:\\"},
      {"\\", "C:\\"},
      {"/", "C:\\"},
      {"C:\\..\\..\\x", "C:\\X"},
      {"C:\\TMP\\..", "C:\\"},
      {"c:/usr//lib/./x/../y", "C:\\USR\\LIB\\Y"},
      {"C:\\usr\\", "C:\\USR\\"},
      {"C:\\usr/local\\", "C:\\USR\\LOCAL\\"},
      {"c:\\runs\\*.dat", "C:\\RUNS\\*.DAT"},
      {"c:\\runs\\PH?.*", "C:\\RUNS\\PH?.*"},
      {"d:\\data\\x.dat", "D:\\DATA\\X.DAT"},
      {"D:x.dat", "D:\\X.DAT"},
      {"a:", "A:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::FullPath(c.name), c.want) << "name: " << c.name;
}

TEST_F(DosPathTest, HostPathMatchesEachComponentIgnoringCase) {
  std::filesystem::create_directories(host_ + "/runs/Sub");
  WriteFile(host_ + "/runs/Sub/phi.dat", "x");
  EXPECT_EQ(dos::HostPath(dos_ + "\\RUNS\\SUB\\PHI.DAT"), host_ + "/runs/Sub/phi.dat");
  EXPECT_EQ(dos::HostPath("runs/sub/Phi.Dat"), host_ + "/runs/Sub/phi.dat");
  EXPECT_EQ(dos::HostPath("RUNS\\.\\X\\..\\SUB"), host_ + "/runs/Sub");
  // From the first missing component on, the name is kept as written.
  EXPECT_EQ(dos::HostPath("RUNS\\New\\File.Txt"), host_ + "/runs/New/File.Txt");
  EXPECT_EQ(dos::HostPath("C:\\"), "/");
  EXPECT_EQ(dos::HostPath("D:\\RUNS"), "");
  EXPECT_EQ(dos::HostPath("E:x"), "");
}

// A name's trailing blanks (a hand-edited parameter file) are no part of it:
// the name opens, is created, is reported and is erased without them. A name
// of blanks only stays as written.
TEST_F(DosPathTest, TrailingBlanksOfANameAreDropped) {
  WriteFile(host_ + "/tgtphi.dat", "[1:1] CONSTANT\r\n");
  EXPECT_EQ(dos::FullPath("TGTPHI.DAT  "), dos_ + "\\TGTPHI.DAT");
  EXPECT_EQ(dos::FullPath("runs\\ "), dos_ + "\\RUNS\\");
  EXPECT_EQ(dos::HostPath("TGTPHI.DAT  "), host_ + "/tgtphi.dat");
  dos::TextFile t;
  ASSERT_EQ(dos::OpenRead(t, "TGTPHI.DAT  "), dos::kOk);
  EXPECT_EQ(dos::ReadLine(t), "[1:1] CONSTANT");
  dos::Close(t);
  ASSERT_EQ(dos::CreateReplacement(t, "new.dat   "), dos::kOk);
  dos::Close(t);
  EXPECT_TRUE(std::filesystem::exists(host_ + "/new.dat"));
  EXPECT_FALSE(std::filesystem::exists(host_ + "/new.dat   "));
  EXPECT_EQ(dos::Erase("NEW.DAT "), dos::kOk);
  EXPECT_FALSE(std::filesystem::exists(host_ + "/new.dat"));
  // Only trailing blanks go: inner and leading ones are part of the name.
  EXPECT_EQ(dos::HostPath(" a b "), host_ + "/ a b");
  EXPECT_EQ(dos::HostPath(" "), host_ + "/ ");
}

TEST_F(DosPathTest, HostPathPrefersTheExactNameThenByteOrder) {
  std::filesystem::create_directory(host_ + "/data");
  std::filesystem::create_directory(host_ + "/Data");
  std::filesystem::create_directory(host_ + "/dATa");
  EXPECT_EQ(dos::HostPath("data"), host_ + "/data");
  EXPECT_EQ(dos::HostPath("dATa"), host_ + "/dATa");
  // No exact match: "Data" < "dATa" < "data" in byte order.
  EXPECT_EQ(dos::HostPath("DATA"), host_ + "/Data");
  EXPECT_EQ(dos::HostPath("daTA"), host_ + "/Data");
}

TEST_F(DosPathTest, ChangeDirAndCurrentDir) {
  std::filesystem::create_directory(host_ + "/runs");
  EXPECT_EQ(dos::CurrentDir(), dos_);
  EXPECT_EQ(dos::ChangeDir(dos_ + "\\RUNS"), dos::kOk);
  EXPECT_EQ(dos::CurrentDir(), dos_ + "\\RUNS");
  EXPECT_EQ(std::filesystem::current_path(), host_ + "/runs");
  EXPECT_EQ(dos::ChangeDir(".."), dos::kOk);
  EXPECT_EQ(dos::CurrentDir(), dos_);
  EXPECT_EQ(dos::ChangeDir("NOWHERE"), dos::kPathNotFound);
  EXPECT_EQ(dos::ChangeDir("D:\\"), dos::kPathNotFound);
  EXPECT_EQ(dos::ChangeDir(""), dos::kPathNotFound);
  EXPECT_EQ(dos::CurrentDir(), dos_);
  EXPECT_EQ(dos::ChangeDir("C:\\"), dos::kOk);
  EXPECT_EQ(dos::CurrentDir(), "C:\\");
  EXPECT_EQ(dos::FullPath("..\\ETC"), "C:\\ETC");
}

TEST_F(DosPathTest, EraseAndFileExists) {
  std::filesystem::create_directory(host_ + "/runs");
  WriteFile(host_ + "/prm.prm", "3 STEADYSTATE\r\n");
  EXPECT_TRUE(dos::FileExists("PRM.PRM"));
  EXPECT_FALSE(dos::FileExists("RUNS"));
  EXPECT_FALSE(dos::FileExists("NONE.PRM"));
  EXPECT_FALSE(dos::FileExists("D:\\PRM.PRM"));

  EXPECT_EQ(dos::Erase("PRM.PRM"), dos::kOk);
  EXPECT_FALSE(Exists(host_ + "/prm.prm"));
  EXPECT_EQ(dos::Erase("PRM.PRM"), dos::kFileNotFound);
  EXPECT_EQ(dos::Erase("NODIR\\PRM.PRM"), dos::kPathNotFound);
  EXPECT_EQ(dos::Erase("D:\\PRM.PRM"), dos::kPathNotFound);
  EXPECT_EQ(dos::Erase("RUNS"), dos::kAccessDenied);
  EXPECT_TRUE(Exists(host_ + "/runs"));
}

}  // namespace
