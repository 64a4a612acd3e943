// tools/pictures with the programs of this build: it runs, every picture it
// draws is a PNG of a text screen (640 x 400), a graph (640 x 480) or a
// printed page, and every picture the tutorial and the README name is drawn
// by it and is in docs/pictures/, unless the run said it skipped it because
// a program does not offer what the picture needs yet.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// The pictures/NAME.png that a document names.
std::set<std::string> PicturesNamedIn(const std::string& path) {
  const std::string text = ReadFile(path);
  std::set<std::string> names;
  const std::regex link(R"(pictures/([A-Za-z0-9_-]+\.png))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

TEST(Pictures, TheScriptDrawsEveryPictureTheDocsName) {
  testsupport::TempDir dir;
  const std::string build = fs::path(ESTIMO_BIN_DIR).parent_path().string();
  const std::string cmd = "PICTURES_BUILD='" + build + "' '" ESTIMO_SOURCE_DIR "/tools/pictures' '" +
                          dir.Path("out") + "' >'" + dir.Path("log") + "' 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string log = ReadFile(dir.Path("log"));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

  std::set<std::string> written;
  std::map<std::string, std::string> skipped;  // name: why
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, std::regex(R"(wrote (\S+\.png))"))) written.insert(m[1]);
    if (std::regex_match(line, m, std::regex(R"(skipped (\S+\.png): (.*))"))) skipped[m[1]] = m[2];
  }
  ASSERT_FALSE(written.empty()) << log;
  for (const auto& [name, why] : skipped) {
    EXPECT_NE(why.find("is not there yet"), std::string::npos) << name << ": " << why;
    EXPECT_FALSE(fs::exists(dir.Path("out/" + name))) << name;
  }

  for (const auto& name : written) {
    SCOPED_TRACE(name);
    const auto image = testsupport::ReadPng(dir.Path("out/" + name));
    ASSERT_GT(image.width, 0) << "not a PNG";
    const bool screen = image.width == 640 && image.height == 400;
    const bool graph = image.width == 640 && image.height == 480;
    const bool modern = name.find("modern") != std::string::npos && image.width == 1280 && image.height == 960;
    const bool page = name.rfind("printed-", 0) == 0 && image.width > 300 && image.height > 300;
    EXPECT_TRUE(screen || graph || modern || page) << image.width << " x " << image.height;
  }

  std::set<std::string> named = PicturesNamedIn(ESTIMO_SOURCE_DIR "/docs/tutorial.md");
  ASSERT_GT(named.size(), 10u) << "the tutorial names its pictures";
  for (const auto& name : PicturesNamedIn(ESTIMO_SOURCE_DIR "/README.md")) named.insert(name);
  for (const auto& name : named) {
    SCOPED_TRACE(name);
    if (skipped.count(name)) continue;
    EXPECT_TRUE(written.count(name)) << "the script does not draw it";
    EXPECT_TRUE(fs::exists(ESTIMO_SOURCE_DIR "/docs/pictures/" + name)) << "not in docs/pictures: run tools/pictures";
  }
}

// The shipped results the tutorial's later steps start from are what its
// earlier steps make: PHIQGEN's Φ and Q, RDMPROCGEN's measurements.
TEST(Pictures, TheTutorialsShippedResultsAreWhatItsStepsMake) {
  testsupport::TempDir dir;
  const std::string build = fs::path(ESTIMO_BIN_DIR).parent_path().string();
  const std::string cmd = "cd '" + dir.Host() + "' && PICTURES_KEEP='" + dir.Path("made") + "' PICTURES_BUILD='" +
                          build + "' '" ESTIMO_SOURCE_DIR "/tools/pictures' '" + dir.Path("out") + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* name : {"TRKPHI.DAT", "TRKQ.DAT", "TRKZ.DAT"}) {
    SCOPED_TRACE(name);
    const std::string made = ReadFile(dir.Path(std::string("made/") + name));
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made, ReadFile(ESTIMO_SOURCE_DIR "/examples/" + std::string(name)));
  }
}

}  // namespace
