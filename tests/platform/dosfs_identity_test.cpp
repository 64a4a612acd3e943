// Whether two DOS names stand for the same host file, on a real temporary
// folder: spellings, links and hard links of files that exist, and names of
// files that do not exist yet.
#include <unistd.h>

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

// A DOS name against a host path, as a print destination gives it: the same
// existing file (links too), never a file that is not there yet, and the
// host path's case as the host takes it.
TEST(DosIdentity, NamesHostFileOnlyForTheExistingFileAtTheHostPath) {
  testsupport::TempDir dir;
  const std::string host = dir.Host();
  WriteFile(host + "/phi.dat", "[1:1] CONSTANT\r\n1\r\n");
  WriteFile(host + "/q.dat", "[1:1] CONSTANT\r\n1\r\n");
  ASSERT_EQ(::symlink((host + "/phi.dat").c_str(), (host + "/alias.pdf").c_str()), 0);
  struct Case {
    std::string name, hostPath;
    bool names;
  };
  const Case cases[] = {
      {"PHI.DAT", host + "/phi.dat", true},
      {"phi.dat", "phi.dat", true},          // relative to the current directory
      {"PHI.DAT", host + "/alias.pdf", true},  // a link to the file
      {"PHI.DAT", host + "/PHI.DAT", false},   // the host spells its names exactly: a new file
      {"Q.DAT", host + "/phi.dat", false},
      {"NEW.DAT", host + "/new.dat", false},   // neither is there
      {"NEW.DAT", host + "/phi.dat", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::NamesHostFile(c.name, c.hostPath), c.names) << c.name << " / " << c.hostPath;
}

}  // namespace
