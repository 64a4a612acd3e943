// Sending a print job: to a file, a device and a print command, and every
// way it can fail being reported with its reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/printkit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace prn {
namespace {

using Kind = Destination::Kind;
const std::string kJob = std::string("\x1b" "E job bytes \0 with a zero\f", 26);

TEST(SendJob, FileDeviceAndCommandReceiveTheWholeJob) {
  testsupport::TempDir dir;
  dir.Put("OLD.PRN", std::string(5000, 'x'));
  std::string reason;
  EXPECT_TRUE(SendJob({Kind::File, "OLD.PRN"}, kJob, reason)) << reason;  // relative: current directory
  EXPECT_EQ(dir.Get("OLD.PRN"), kJob);                                   // replaced, not appended
  EXPECT_TRUE(SendJob({Kind::File, dir.Path("new.prn")}, kJob, reason)) << reason;
  EXPECT_EQ(dir.Get("new.prn"), kJob);
  dir.Put("dev", "");
  EXPECT_TRUE(SendJob({Kind::Device, dir.Path("dev")}, kJob, reason)) << reason;
  EXPECT_EQ(dir.Get("dev"), kJob);
  // A command gets the job on its standard input, its words split at blanks.
  EXPECT_TRUE(SendJob({Kind::Command, "tee  " + dir.Path("tee.out")}, kJob, reason)) << reason;
  EXPECT_EQ(dir.Get("tee.out"), kJob);
}

TEST(SendJob, EveryFailureIsReportedWithItsReason) {
  testsupport::TempDir dir;
  dir.Put("plain", "");
  ::mkdir(dir.Path("folder").c_str(), 0777);
  struct Case { Kind kind; std::string target; std::string reason; };
  const Case cases[] = {
      {Kind::File, dir.Path("folder"), "Is a directory"},
      {Kind::File, dir.Path("plain/GRAPH.PDF"), "Not a directory"},
      {Kind::File, dir.Path("missing/GRAPH.PDF"), "No such file or directory"},
      {Kind::Device, dir.Path("lp0"), "No such file or directory"},  // never created
      {Kind::Device, "/dev/full", "No space left on device"},         // a full disk
      {Kind::Command, "false", "false ended with exit code 1"},
      {Kind::Command, "ls\t/estimo-no-such-folder", "ls ended with exit code 2"},
      {Kind::Command, "estimo-no-such-print-program -d x", "program estimo-no-such-print-program not found"},
      {Kind::Command, "   ", "no command given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string reason;
    EXPECT_FALSE(SendJob({c.kind, c.target}, kJob, reason));
    EXPECT_EQ(reason, c.reason);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("lp0")));
}

TEST(SendJob, AFileThatMayNotBeWrittenIsAFailure) {
  testsupport::TempDir dir;
  testsupport::OpenToEveryone(dir.Host());
  dir.Put("GRAPH.PDF", "old page");
  ::chmod(dir.Path("GRAPH.PDF").c_str(), 0444);
  const std::string path = dir.Path("GRAPH.PDF");
  EXPECT_TRUE(testsupport::AsUnprivileged([&] {
    std::string reason;
    return !SendJob({Kind::File, path}, kJob, reason) && reason == "Permission denied";
  }));
  EXPECT_EQ(dir.Get("GRAPH.PDF"), "old page");  // left as it was
}

TEST(SendJob, ACommandThatStopsReadingIsAFailureAndNoCrash) {
  // true reads nothing and ends at once; a job larger than a pipe holds
  // cannot all arrive.
  std::string reason;
  EXPECT_FALSE(SendJob({Kind::Command, "true"}, std::string(4 << 20, 'x'), reason));
  EXPECT_EQ(reason.rfind("true did not take the whole job", 0), 0u) << reason;
}

TEST(SendJob, DestinationsAreDescribedInFull) {
  testsupport::TempDir dir;
  EXPECT_EQ(DescribeDestination({Kind::File, "GRAPH.PDF"}), "to file " + dir.Host() + "/GRAPH.PDF");
  EXPECT_EQ(DescribeDestination({Kind::File, "/x/G.PCL"}), "to file /x/G.PCL");
  EXPECT_EQ(DescribeDestination({Kind::Device, "/dev/usb/lp0"}), "to device /dev/usb/lp0");
  EXPECT_EQ(DescribeDestination({Kind::Command, "lp -d laser -o raw"}), "through lp -d laser -o raw");
}

TEST(PagePrint, KeepsWhatBecameOfTheJob) {
  testsupport::TempDir dir;
  PageOpen(kTypePng, 4, 0, false, 1, 1, std::string(ESTIMO_SOURCE_DIR) + "/share");
  ASSERT_EQ(PageResult(), kPageOk);
  PageSetDestination({Kind::File, "page.png"});
  PagePrint(true);
  EXPECT_TRUE(PageLastPrint().printed);
  EXPECT_EQ(dir.Get("page.png").substr(1, 3), "PNG");
  PageSetDestination({Kind::Command, "false"});
  PagePrint(true);
  EXPECT_FALSE(PageLastPrint().printed);
  EXPECT_EQ(PageLastPrint().where, "through false");
  EXPECT_EQ(PageLastPrint().reason, "false ended with exit code 1");
  PageClose();
  PagePrint(true);
  EXPECT_FALSE(PageLastPrint().printed);
  EXPECT_EQ(PageLastPrint().reason, "no page is open");
  PageSetDestination({});
}

}  // namespace
}  // namespace prn
