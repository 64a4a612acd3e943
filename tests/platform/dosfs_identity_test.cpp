// Whether two DOS names stand for the same host file, on a real temporary
// folder: spellings, links and hard links of files that exist, and names of
// files that do not exist yet.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::WriteFile;

TEST(DosIdentity, SameHostFileHoweverTheNameIsSpelled) {
  testsupport::TempDir dir;
  const std::string host = dir.Host(), dos = dir.Dos();
  std::filesystem::create_directories(host + "/runs");
  WriteFile(host + "/runs/phi.dat", "[1:1] CONSTANT\r\n1\r\n");
  WriteFile(host + "/runs/q.dat", "[1:1] CONSTANT\r\n1\r\n");
  ASSERT_EQ(::symlink((host + "/runs/phi.dat").c_str(), (host + "/alias.dat").c_str()), 0);
  ASSERT_EQ(::link((host + "/runs/phi.dat").c_str(), (host + "/hard.dat").c_str()), 0);
  ASSERT_EQ(::symlink((host + "/runs").c_str(), (host + "/linked").c_str()), 0);

  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"runs\\phi.dat", "RUNS\\PHI.DAT", true},
      {"runs/phi.dat", dos + "\\RUNS\\.\\X\\..\\PHI.DAT", true},
      {"RUNS\\PHI.DAT  ", "runs\\phi.dat", true},  // trailing blanks are no part of a name
      {"alias.dat", "runs\\phi.dat", true},        // a link and its file
      {"hard.dat", "RUNS\\PHI.DAT", true},         // two names of one file
      {"linked\\PHI.DAT", "runs\\phi.dat", true},  // through a linked folder
      {".\\RUNS\\PHI.DAT", "runs\\phi.dat", true},
      {"C:runs\\PHI.DAT", "runs\\phi.dat", true},   // the drive, relative on it
      {"runs\\..\\runs\\Phi.Dat", "C:\\" + host.substr(1) + "/runs/phi.dat", true},
      {"runs\\phi.dat", "runs\\q.dat", false},
      {"runs\\phi.dat", "phi.dat", false},          // another folder, not there
      // Files not there yet: the same folder and the same name ignoring case.
      {"runs\\new.out", "RUNS\\NEW.OUT", true},
      {"linked\\new.out", "runs\\NEW.OUT", true},
      {"runs\\new.out", "runs\\new2.out", false},
      {"runs\\new.out", "new.out", false},
      {"D:\\X.DAT", "d:\\x.dat", true},             // another drive: its full path form
      {"D:\\X.DAT", "x.dat", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::SameHostFile(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(dos::SameHostFile(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

// Two identities are one file only when both the device and the inode
// agree: an inode number repeats on another file system, and another file
// of the same file system has another inode.
TEST(DosIdentity, SameFileIdWantsTheDeviceAndTheInode) {
  struct Case {
    dos::HostFileId a, b;
    bool same;
  };
  const Case cases[] = {
      {{2049, 131}, {2049, 131}, true},
      {{0, 0}, {0, 0}, true},
      {{2049, 131}, {2050, 131}, false},  // the same inode number on another device
      {{2049, 131}, {2049, 132}, false},  // another file on the same device
      {{2049, 131}, {131, 2049}, false},  // the two numbers crossed
      {{UINT64_MAX, 7}, {UINT64_MAX - 1, 7}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::SameFileId(c.a, c.b), c.same) << c.a.device << ":" << c.a.inode << " / " << c.b.device << ":" << c.b.inode;
    EXPECT_EQ(dos::SameFileId(c.b, c.a), c.same);
  }
}

}  // namespace
