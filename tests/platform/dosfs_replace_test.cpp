// Replacing a file whole or not at all, on a real temporary directory: the
// new text in place of the old only after a complete close; a failed write
// (a full disk, simulated by a file size limit) or an abandoned file leaves
// the old file whole and nothing else behind; a link is followed, the old
// permissions are kept, a read-only file is refused.
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
