// Replacing a file whole or not at all, on a real temporary directory: the
// new text in place of the old only after a complete close; a failed write
// (a full disk, simulated by a file size limit) or an abandoned file leaves
// the old file whole and nothing else behind; a link is followed, the old
// permissions are kept, a read-only file is refused.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

class DosReplaceTest : public ::testing::Test {
 protected:
  // The names in the directory, hidden ones included.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(host_))
      names.insert(e.path().filename().string());
    return names;
  }
  testsupport::TempDir dir_;  // current while the test runs
  const std::string host_ = dir_.Host();
};

TEST_F(DosReplaceTest, OldTextStaysUntilTheCloseThenTheNewOneIsThere) {
  WriteFile(host_ + "/run.prm", "old text");
  dos::TextFile t;
  ASSERT_EQ(dos::CreateReplacement(t, "RUN.PRM"), dos::kOk);
  ASSERT_EQ(dos::WriteLine(t, "new text"), dos::kOk);
  ASSERT_EQ(std::fflush(t.f), 0);
  EXPECT_EQ(ReadFile(host_ + "/run.prm"), "old text");  // the same name, the lower-case file
  EXPECT_EQ(dos::Close(t), dos::kOk);
  EXPECT_EQ(ReadFile(host_ + "/run.prm"), "new text\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"run.prm"}));

  // A new file gets the name as written.
  ASSERT_EQ(dos::CreateReplacement(t, "New.Dat"), dos::kOk);
  EXPECT_EQ(dos::Close(t), dos::kOk);
  EXPECT_EQ(Entries(), (std::set<std::string>{"run.prm", "New.Dat"}));
}

TEST_F(DosReplaceTest, AbandonedOrDiscardedReplacementLeavesTheOldFile) {
  WriteFile(host_ + "/a.dat", "old");
  {
    dos::TextFile t;
    ASSERT_EQ(dos::CreateReplacement(t, "A.DAT"), dos::kOk);
    dos::WriteLine(t, "half");
  }  // never closed
  EXPECT_EQ(ReadFile(host_ + "/a.dat"), "old");
  dos::TextFile t;
  ASSERT_EQ(dos::CreateReplacement(t, "A.DAT"), dos::kOk);
  dos::WriteLine(t, "half");
  dos::DiscardReplacement(t);
  EXPECT_EQ(t.f, nullptr);
  EXPECT_EQ(ReadFile(host_ + "/a.dat"), "old");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.dat"}));
}

TEST_F(DosReplaceTest, FullDiskLeavesTheOldFileWholeAndNoPartialFile) {
  const std::string old(3000, 'o');
  WriteFile(host_ + "/big.dat", old);
  // Writes failing at once (a limit of 0) and once the buffer goes out at
  // the close (the text stays in the buffer until then).
  for (rlim_t limit : {rlim_t{0}, rlim_t{100}}) {
    SCOPED_TRACE(limit);
    const int rc = testsupport::WithFileSizeLimit(limit, [] {
      dos::TextFile t;
      if (dos::CreateReplacement(t, "BIG.DAT") != dos::kOk) return 1;
      for (int i = 0; i < 200; ++i) dos::WriteLine(t, std::string(60, 'n'));
      return dos::Close(t) == dos::kDiskWrite ? 0 : 2;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFile(host_ + "/big.dat"), old);
    EXPECT_EQ(Entries(), (std::set<std::string>{"big.dat"}));
  }
}

TEST_F(DosReplaceTest, LinksPermissionsAndRefusals) {
  std::filesystem::create_directories(host_ + "/real");
  WriteFile(host_ + "/real/target.dat", "old");
  ASSERT_EQ(::chmod((host_ + "/real/target.dat").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real/target.dat", (host_ + "/link.dat").c_str()), 0);
  dos::TextFile t;
  ASSERT_EQ(dos::CreateReplacement(t, "LINK.DAT"), dos::kOk);
  dos::WriteText(t, "new");
  ASSERT_EQ(dos::Close(t), dos::kOk);
  struct stat st {};
  ASSERT_EQ(::lstat((host_ + "/link.dat").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link stays a link
  EXPECT_EQ(ReadFile(host_ + "/real/target.dat"), "new");
  ASSERT_EQ(::stat((host_ + "/real/target.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  WriteFile(host_ + "/ro.dat", "keep");
  ASSERT_EQ(::chmod((host_ + "/ro.dat").c_str(), 0444), 0);
  EXPECT_EQ(dos::CreateReplacement(t, "RO.DAT"), dos::kAccessDenied);
  EXPECT_EQ(ReadFile(host_ + "/ro.dat"), "keep");
  EXPECT_EQ(dos::CreateReplacement(t, "REAL"), dos::kAccessDenied);  // a directory
  EXPECT_EQ(dos::CreateReplacement(t, "NODIR\\X.DAT"), dos::kPathNotFound);
  EXPECT_EQ(dos::CreateReplacement(t, "*.DAT"), dos::kPathNotFound);
  EXPECT_EQ(dos::CreateReplacement(t, ""), dos::kPathNotFound);
  EXPECT_EQ(Entries(), (std::set<std::string>{"real", "link.dat", "ro.dat"}));
}

// A pair replaced together: both new files stand, or both old ones.
class DosReplacePairTest : public DosReplaceTest {
 protected:
  // Begins the pair A.DAT (short) and B.DAT (lines lines of 60 bytes).
  bool Begin(dos::TextFile& a, dos::TextFile& b, int lines) {
    if (dos::CreateReplacement(a, "A.DAT") != dos::kOk || dos::CreateReplacement(b, "B.DAT") != dos::kOk) return false;
    dos::WriteLine(a, "new a");
    for (int i = 0; i < lines; ++i) dos::WriteLine(b, std::string(60, 'b'));
    return true;
  }
  int Commit(dos::TextFile& a, dos::TextFile& b, size_t& failed) {
    dos::TextFile* both[] = {&a, &b};
    return dos::CommitReplacements(both, failed);
  }
};

TEST_F(DosReplacePairTest, BothWholeReplaceBothOldFilesOrMakeNewOnes) {
  for (const bool old : {true, false}) {
    SCOPED_TRACE(old ? "old files" : "new files");
    if (old) {
      WriteFile(host_ + "/a.dat", "old a");
      WriteFile(host_ + "/b.dat", "old b");
      ASSERT_EQ(::chmod((host_ + "/b.dat").c_str(), 0600), 0);
    }
    dos::TextFile a, b;
    ASSERT_TRUE(Begin(a, b, 2));
    size_t failed = 99;
    EXPECT_EQ(Commit(a, b, failed), dos::kOk);
    EXPECT_EQ(failed, 2u);
    EXPECT_EQ(ReadFile(host_ + (old ? "/a.dat" : "/A.DAT")), "new a\r\n");
    EXPECT_EQ(ReadFile(host_ + (old ? "/b.dat" : "/B.DAT")).size(), 2u * 62u);
    EXPECT_EQ(Entries(), old ? (std::set<std::string>{"a.dat", "b.dat"}) : (std::set<std::string>{"A.DAT", "B.DAT"}));
    if (old) {
      struct stat st {};
      ASSERT_EQ(::stat((host_ + "/b.dat").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    std::filesystem::remove(host_ + (old ? "/a.dat" : "/A.DAT"));
    std::filesystem::remove(host_ + (old ? "/b.dat" : "/B.DAT"));
  }
}

TEST_F(DosReplacePairTest, ASecondFileThatDoesNotFitKeepsBothOldFiles) {
  WriteFile(host_ + "/a.dat", "old a");
  WriteFile(host_ + "/b.dat", "old b");
  // A.DAT fits under the limit, B.DAT (6 KB) does not.
  const int rc = testsupport::WithFileSizeLimit(1024, [this] {
    dos::TextFile a, b;
    if (!Begin(a, b, 100)) return 1;
    size_t failed = 99;
    if (Commit(a, b, failed) != dos::kDiskWrite) return 2;
    return failed == 1 ? 0 : 3;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadFile(host_ + "/a.dat"), "old a");
  EXPECT_EQ(ReadFile(host_ + "/b.dat"), "old b");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.dat", "b.dat"}));
}

TEST_F(DosReplacePairTest, ASecondRenameThatFailsPutsTheFirstBack) {
  // B.DAT turns into a folder while the pair is written: its rename fails
  // after A.DAT's has been done, and A.DAT is put back, an old file as it
  // was, a new one removed.
  for (const bool old : {true, false}) {
    SCOPED_TRACE(old ? "old A.DAT" : "no A.DAT before");
    if (old) WriteFile(host_ + "/a.dat", "old a");
    WriteFile(host_ + "/b.dat", "old b");
    dos::TextFile a, b;
    ASSERT_TRUE(Begin(a, b, 2));
    std::filesystem::remove(host_ + "/b.dat");
    std::filesystem::create_directory(host_ + "/b.dat");
    WriteFile(host_ + "/b.dat/inside", "x");
    size_t failed = 99;
    EXPECT_EQ(Commit(a, b, failed), dos::kAccessDenied);
    EXPECT_EQ(failed, 1u);
    if (old) {
      EXPECT_EQ(ReadFile(host_ + "/a.dat"), "old a");
      EXPECT_EQ(Entries(), (std::set<std::string>{"a.dat", "b.dat"}));
    } else {
      EXPECT_EQ(Entries(), (std::set<std::string>{"b.dat"}));
    }
    std::filesystem::remove_all(host_ + "/b.dat");
    std::filesystem::remove(host_ + "/a.dat");
  }
}

// What a replacement does to links: every other hard link of the old file
// keeps the old text; a dangling symbolic link is itself replaced by the
// new file, nothing is made where it pointed.
TEST_F(DosReplaceTest, HardLinksKeepTheOldTextAndADanglingLinkIsReplaced) {
  WriteFile(host_ + "/a.dat", "old");
  ASSERT_EQ(::link((host_ + "/a.dat").c_str(), (host_ + "/other.dat").c_str()), 0);
  int err = 0;
  ASSERT_EQ(dos::ReplaceWith("A.DAT", "new", err), dos::kOk);
  EXPECT_EQ(ReadFile(host_ + "/a.dat"), "new");
  EXPECT_EQ(ReadFile(host_ + "/other.dat"), "old");

  ASSERT_EQ(::symlink("gone/target.dat", (host_ + "/dangling.dat").c_str()), 0);
  ASSERT_EQ(dos::ReplaceWith("DANGLING.DAT", "made", err), dos::kOk);
  struct stat st {};
  ASSERT_EQ(::lstat((host_ + "/dangling.dat").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadFile(host_ + "/dangling.dat"), "made");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.dat", "other.dat", "dangling.dat"}));
}

// Names at the host's limits: a name the host can hold is replaced whole
// however long (its temporary is named after its front); a longer one and
// a name in a folder whose path passes the limit are refused with the
// reason, creating nothing.
TEST_F(DosReplaceTest, NamesAtTheHostsLimits) {
  for (const size_t length : {size_t{247}, size_t{248}, size_t{NAME_MAX}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    WriteFile(host_ + "/" + name, "old");
    dos::TextFile t;
    ASSERT_EQ(dos::CreateReplacement(t, name), dos::kOk);
    dos::WriteText(t, "new");
    ASSERT_EQ(dos::Close(t), dos::kOk);
    EXPECT_EQ(ReadFile(host_ + "/" + name), "new");
    EXPECT_EQ(Entries(), (std::set<std::string>{name}));
    std::filesystem::remove(host_ + "/" + name);
  }
  const std::string tooLong(NAME_MAX + 1, 'n');
  dos::TextFile t;
  EXPECT_EQ(dos::CreateReplacement(t, tooLong), dos::kPathNotFound);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_EQ(dos::CreateFailureReason(tooLong, dos::kPathNotFound, ENAMETOOLONG),
            "the name is too long (at most 255 bytes)");
  int err = 0;
  EXPECT_EQ(dos::ReplaceWith(tooLong, "x", err), dos::kPathNotFound);
  EXPECT_EQ(err, ENAMETOOLONG);
  EXPECT_EQ(Entries(), (std::set<std::string>{}));
}

// The reasons of the failures a user meets, as the stores say them.
TEST_F(DosReplaceTest, EachFailureHasItsReason) {
  WriteFile(host_ + "/file.dat", "a file");
  std::filesystem::create_directory(host_ + "/folder");
  WriteFile(host_ + "/ro.dat", "keep");
  ASSERT_EQ(::chmod((host_ + "/ro.dat").c_str(), 0444), 0);
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {
      {"D:\\X.DAT", "there is no drive D:"},
      {"W*.DAT", "the name holds * or ?"},
      {"NODIR\\X.DAT", "the folder does not exist"},
      {"FILE.DAT\\X.DAT", "a part of the path is a file, not a folder"},
      {"FOLDER", "that is a folder"},
      {"RO.DAT", "the file is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dos::TextFile t;
    const int rc = dos::CreateReplacement(t, c.name);
    ASSERT_NE(rc, dos::kOk);
    EXPECT_EQ(dos::CreateFailureReason(c.name, rc, errno), c.why);
  }
  EXPECT_EQ(dos::CreateFailureReason("X.DAT", dos::kDiskWrite, ENOSPC), "the disk is full");
  EXPECT_EQ(Entries(), (std::set<std::string>{"file.dat", "folder", "ro.dat"}));
}

// A current folder whose path is longer than the host can name: a relative
// name names no file (nothing is read from or written to the root in its
// place), and the reason and the run-time error report say so.
TEST_F(DosReplaceTest, AFolderWhosePathIsTooLong) {
  const std::string part(200, 'd');
  int depth = 0;
  for (; static_cast<size_t>(depth) * (part.size() + 1) <= PATH_MAX; ++depth) {
    ASSERT_EQ(::mkdir(part.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(part.c_str()), 0);
  }
  WriteFile("X.DAT", "here");  // the host opens it relative to the folder
  const bool tooLong = dos::CurrentDirTooLong();
  const std::string host = dos::HostPath("X.DAT");
  dos::TextFile t;
  const int read = dos::OpenRead(t, "X.DAT");
  const int made = dos::CreateReplacement(t, "Y.DAT");
  const std::string why = dos::CreateFailureReason("Y.DAT", made, errno);
  const bool madeNothing = ::access("Y.DAT", F_OK) != 0;
  // Back up, removing the folders.
  ::unlink("X.DAT");
  for (; depth > 0; --depth) {
    ASSERT_EQ(::chdir(".."), 0);
    ASSERT_EQ(::rmdir(part.c_str()), 0);
  }
  EXPECT_TRUE(tooLong);
  EXPECT_EQ(host, "");
  EXPECT_EQ(read, dos::kPathNotFound);
  EXPECT_EQ(made, dos::kPathNotFound);
  EXPECT_EQ(why, "the current folder's path is too long: more than 4095 bytes");
  EXPECT_TRUE(madeNothing);
  EXPECT_FALSE(dos::CurrentDirTooLong());
  EXPECT_FALSE(std::filesystem::exists("/X.DAT"));
  EXPECT_FALSE(std::filesystem::exists("/Y.DAT"));
}

}  // namespace
