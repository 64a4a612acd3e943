// DOS FindFirst/FindNext and the DOS pattern match, on a real temporary
// directory: attributes, the attribute mask, "." and "..", the host order,
// unreadable directories and many entries.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

using testsupport::WriteFile;

// Gives each listing test its own current directory, so that relative DOS patterns resolve inside
// it. The tests build real entries there, run FindFirst and FindNext to the end through List or
// Map, and compare names and attributes with what was made. List keeps the order for the test that
// depends on it; Map drops it, because the host may return entries in any order. The pattern test
// needs no directory and calls the matcher directly.
class DosFindTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;  // a fresh directory, current while the test runs
  // Both paths are taken from dir_, so dir_ has to be declared before them: members are
  // initialised in the order of declaration.
  const std::string host_ = dir_.Host();
  const std::string dos_ = dir_.Dos();
  // Every entry of an enumeration, name to attributes, in the order given.
  static std::vector<std::pair<std::string, uint8_t>> List(const std::string& path, uint8_t attr) {
    std::vector<std::pair<std::string, uint8_t>> out;
    dos::SearchRec rec;
    // Any result but kOk ends the loop, so a failed search and one without matches both give an
    // empty list; tests that care which it was call FindFirst themselves.
    for (int r = dos::FindFirst(path, attr, rec); r == dos::kOk; r = dos::FindNext(rec))
      out.emplace_back(rec.name, rec.attr);
    return out;
  }
  static std::map<std::string, uint8_t> Map(const std::string& path, uint8_t attr) {
    std::map<std::string, uint8_t> m;
    // emplace refuses a name already present, so an entry reported twice fails here instead of
    // vanishing in the map.
    for (auto& [name, a] : List(path, attr)) EXPECT_TRUE(m.emplace(name, a).second) << "twice: " << name;
    return m;
  }
  // A directory with one entry of every kind.
  void MakeMixedDirectory() {
    // Five characters and CR LF make the 7 bytes that the size check expects.
    WriteFile(host_ + "/phi.dat", "1 2 3\r\n");
    WriteFile(host_ + "/Q.DAT", "");
    WriteFile(host_ + "/readme", "");
    WriteFile(host_ + "/.hidden", "");
    WriteFile(host_ + "/ro.dat", "x");
    chmod((host_ + "/ro.dat").c_str(), 0444);
    std::filesystem::create_directory(host_ + "/sub");
    // A pipe is neither a plain file nor a directory, and is the entry that has to come back as
    // kSystem.
    mkfifo((host_ + "/pipe").c_str(), 0600);
  }
};

TEST(DosPattern, MatchesTheDosWay) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A final ".*" also matches a name without a dot, so "PHI.*" takes "phi" but not "phix", while
  // "*.DAT" still needs its dot and refuses "dat". A "?" stands for exactly one character, so
  // "?*?" needs at least two. Letters match in either case, and the byte E9 matches itself.
  const Case cases[] = {
      {"*.*", "phi.dat", true},      {"*.*", "README", true},        {"*.*", ".profile", true},
      {"*.*", "a.b.c", true},        {"*", "a.b", true},              {"*.DAT", "phi.dat", true},
      {"*.DAT", "PHI.Dat", true},    {"*.DAT", "phi.dat.bak", false}, {"*.DAT", "dat", false},
      {"*.DAT", "phi.da", false},    {"PHI.*", "phi", true},          {"PHI.*", "phi.x", true},
      {"PHI.*", "phix", false},      {"P?I.DAT", "pHi.dat", true},    {"P?I.DAT", "pi.dat", false},
      {"?", "a", true},              {"?", "ab", false},              {"?", "", false},
      {"PHI", "phi", true},          {"PHI", "phi.dat", false},       {"A*B*C", "aXbYc", true},
      {"A*B*C", "aXbYcD", false},    {"*X", "aaaax", true},           {"*.D?T", "x.dot", true},
      {"*.*", "caf\xe9", true},      {"CAF\xe9.*", "caf\xe9", true},
      // Brackets and backslashes are plain characters, not sets or escapes.
      {"A[1].DAT", "a[1].dat", true}, {"A[1].DAT", "a1.dat", false},  {"[AB]*", "a.dat", false},
      {"[*", "[ab", true},            {"A\\*", "a\\b", true},        {"A\\*", "ab", false},
      {"*]", "x]", true},             {"?*?", "ab", true},             {"?*?", "a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dos::MatchPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(DosFindTest, AttributesAndTheDotEntries) {
  MakeMixedDirectory();
  auto all = Map("*.*", dos::kAnyFile);
  std::map<std::string, uint8_t> want = {
      {"phi.dat", 0}, {"Q.DAT", 0}, {"readme", 0}, {".hidden", dos::kHidden},
      {"ro.dat", geteuid() == 0 ? 0 : dos::kReadOnly},  // root may write anything
      {"sub", dos::kDirectory}, {"pipe", dos::kSystem},
  };
  // Comparing the whole map also shows that "." and ".." are left out, even with every attribute
  // allowed.
  EXPECT_EQ(all, want);
  dos::SearchRec rec;
  // A pattern without wildcards works as a lookup that ignores case, and the record holds the
  // host's spelling, not the one asked for.
  ASSERT_EQ(dos::FindFirst("PHI.DAT", dos::kAnyFile, rec), dos::kOk);
  EXPECT_EQ(rec.name, "phi.dat");
  EXPECT_EQ(rec.size, 7);
}

TEST_F(DosFindTest, AttributeMaskFollowsDos) {
  MakeMixedDirectory();
  // The map hands out its keys in byte order, which is why the expected lists run from the dot
  // through capitals to small letters.
  auto names = [](const std::map<std::string, uint8_t>& m) {
    std::vector<std::string> v;
    for (auto& [n, a] : m) v.push_back(n);
    return v;
  };
  using V = std::vector<std::string>;
  // The mask adds kinds of entries to the plain files and never narrows the list. Read-only files
  // come even with mask 0, so asking for kReadOnly changes nothing, while directories, hidden and
  // system entries each need their own bit.
  EXPECT_EQ(names(Map("*.*", 0)), (V{"Q.DAT", "phi.dat", "readme", "ro.dat"}));
  EXPECT_EQ(names(Map("*.*", dos::kReadOnly)), (V{"Q.DAT", "phi.dat", "readme", "ro.dat"}));
  EXPECT_EQ(names(Map("*.*", dos::kDirectory)), (V{"Q.DAT", "phi.dat", "readme", "ro.dat", "sub"}));
  EXPECT_EQ(names(Map("*.*", dos::kHidden)), (V{".hidden", "Q.DAT", "phi.dat", "readme", "ro.dat"}));
  EXPECT_EQ(names(Map("*.*", dos::kSystem)), (V{"Q.DAT", "phi.dat", "pipe", "readme", "ro.dat"}));
}

TEST_F(DosFindTest, DirectoryPartIgnoresCaseAndPatternSelects) {
  std::filesystem::create_directories(host_ + "/Runs/deep");
  WriteFile(host_ + "/Runs/phi.dat", "");
  WriteFile(host_ + "/Runs/q.DAT", "");
  WriteFile(host_ + "/Runs/notes.txt", "");
  using M = std::map<std::string, uint8_t>;
  EXPECT_EQ(Map(dos_ + "\\RUNS\\*.DAT", dos::kAnyFile), (M{{"phi.dat", 0}, {"q.DAT", 0}}));
  // The ".." takes back "deep", so the search runs in Runs and finds its notes.txt.
  EXPECT_EQ(Map("runs/deep/../*.txt", dos::kAnyFile), (M{{"notes.txt", 0}}));
  EXPECT_EQ(Map("RUNS\\?.DAT", dos::kAnyFile), (M{{"q.DAT", 0}}));
  // A drive letter without a backslash after it is relative to the current directory, not to the
  // root.
  EXPECT_EQ(Map("C:RUNS\\D*", dos::kAnyFile), (M{{"deep", dos::kDirectory}}));
}

TEST_F(DosFindTest, ErrorsAndTheEnd) {
  std::filesystem::create_directory(host_ + "/sub");
  WriteFile(host_ + "/sub/a.dat", "");
  dos::SearchRec rec;
  EXPECT_EQ(dos::FindFirst("NOWHERE\\*.*", dos::kAnyFile, rec), dos::kPathNotFound);
  // A file used as a folder is a wrong path, whereas a good folder without a match gives
  // kNoMoreFiles.
  EXPECT_EQ(dos::FindFirst("SUB\\A.DAT\\*.*", dos::kAnyFile, rec), dos::kPathNotFound);
  EXPECT_EQ(dos::FindFirst("D:\\*.*", dos::kAnyFile, rec), dos::kPathNotFound);
  EXPECT_EQ(dos::FindFirst("SUB\\*.PRM", dos::kAnyFile, rec), dos::kNoMoreFiles);
  // Nothing follows the backslash, so the pattern is empty and matches no entry, not even a.dat.
  EXPECT_EQ(dos::FindFirst("SUB\\", dos::kAnyFile, rec), dos::kNoMoreFiles);
  ASSERT_EQ(dos::FindFirst("SUB\\*.*", dos::kAnyFile, rec), dos::kOk);
  EXPECT_EQ(rec.name, "a.dat");
  EXPECT_EQ(dos::FindNext(rec), dos::kNoMoreFiles);
  // Asking again after the end is allowed and gives the same answer; the handle is already null by
  // then.
  EXPECT_EQ(dos::FindNext(rec), dos::kNoMoreFiles);
  EXPECT_EQ(rec.handle, nullptr);
  // A record moved in the middle of a listing goes on where it was.
  WriteFile(host_ + "/sub/b.dat", "");
  ASSERT_EQ(dos::FindFirst("SUB\\*.*", dos::kAnyFile, rec), dos::kOk);
  // The name is copied before the move, which may leave rec.name empty. The host may list a.dat or
  // b.dat first, so the test asks only that the second differs.
  std::string first = rec.name;
  dos::SearchRec moved = std::move(rec);
  ASSERT_EQ(dos::FindNext(moved), dos::kOk);
  EXPECT_NE(moved.name, first);
  EXPECT_EQ(dos::FindNext(moved), dos::kNoMoreFiles);
}

TEST_F(DosFindTest, UnreadableDirectoryEndsTheListing) {
  std::filesystem::create_directory(host_ + "/locked");
  WriteFile(host_ + "/locked/a.dat", "");
  chmod((host_ + "/locked").c_str(), 0);
  testsupport::OpenToEveryone(host_);
  // Permission bits do not stop root from reading a directory, so the search has to run without
  // privileges for mode 0 to matter.
  EXPECT_TRUE(testsupport::AsUnprivileged([] {
    dos::SearchRec rec;
    return dos::FindFirst("LOCKED\\*.*", dos::kAnyFile, rec) == dos::kPathNotFound &&
           rec.handle == nullptr;
  }));
  // Mode 0 would keep an ordinary owner from listing or emptying the folder; 0700 makes that
  // possible again.
  chmod((host_ + "/locked").c_str(), 0700);
}

TEST_F(DosFindTest, ManyEntriesInTheHostOrder) {
  constexpr int kCount = 3000;
  for (int i = 0; i < kCount; ++i) WriteFile(host_ + "/f" + std::to_string(i) + ".dat", "");
  WriteFile(host_ + "/caf\xe9.dat", "");  // not UTF-8: given back byte for byte
  // The directory does not change between the two readings, so a search that sorted or dropped
  // entries would differ from this list.
  std::vector<std::string> expected;  // readdir's own order
  DIR* d = opendir(host_.c_str());
  ASSERT_NE(d, nullptr);
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") expected.push_back(n);
  }
  closedir(d);
  std::vector<std::string> got;
  // Each file made here ends in .dat, so the pattern removes none, and the 3000 numbered files and
  // the one odd name make 3001.
  for (auto& [name, attr] : List("*.DAT", dos::kAnyFile)) got.push_back(name);
  EXPECT_EQ(got.size(), static_cast<size_t>(kCount + 1));
  EXPECT_EQ(got, expected);
}

}  // namespace
