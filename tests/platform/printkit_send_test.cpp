// Sending a print job: to a file, a device and a print command, and every
// way it can fail being reported with its reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <filesystem>
#include <string>

#include "platform/printkit.h"
#include "support/file_size_limit.h"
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
  EXPECT_TRUE(SendJob({Kind::Device, "/dev/null"}, kJob, reason)) << reason;
  // A FILE name is a DOS name: its case and separators as DOS takes them.
  EXPECT_TRUE(SendJob({Kind::File, ".\\old.prn"}, "again", reason)) << reason;
  EXPECT_EQ(dir.Get("OLD.PRN"), "again");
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
      // A file is written beside its target: the file layer's words say why not.
      {Kind::File, dir.Path("folder"), "access denied"},
      {Kind::File, dir.Path("plain/GRAPH.PDF"), "path not found"},
      {Kind::File, dir.Path("missing/GRAPH.PDF"), "path not found"},
      {Kind::Device, dir.Path("lp0"), "No such file or directory"},  // never created
      {Kind::Device, "/dev/full", "No space left on device"},         // a full disk
      {Kind::Command, "false", "false ended with exit code 1"},
      // The first line of what a failing command wrote to standard error.
      {Kind::Command, "ls\t/estimo-no-such-folder",
       "ls ended with exit code 2: ls: cannot access '/estimo-no-such-folder': No such file or directory"},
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

// DEVICE is for devices: a regular file named there is not written in
// place (it would keep its size, the page at its front and its old bytes
// behind), nor a folder or a socket; each is refused with its reason and
// stays as it was. A character device or a FIFO takes the page.
TEST(SendJob, ADeviceThatIsNoDeviceIsRefused) {
  testsupport::TempDir dir;
  std::string data;
  for (int i = 0; data.size() < 56423; ++i) data += std::to_string(i) + " " + std::to_string(i * i) + "\r\n";
  data.resize(56423);
  dir.Put("SINE3.DAT", data);
  ::mkdir(dir.Path("folder").c_str(), 0777);
  ASSERT_EQ(::symlink("SINE3.DAT", dir.Path("lp-link").c_str()), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = dir.Path("lp.sock");
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  sockPath.copy(addr.sun_path, sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  struct Case { std::string target, reason; };
  const Case cases[] = {
      {dir.Path("SINE3.DAT"), "it is a file, not a device"},
      {dir.Path("lp-link"), "it is a file, not a device"},  // a link to a file
      {dir.Path("folder"), "it is a folder, not a device"},
      {sockPath, "it is not a character device or FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string reason;
    EXPECT_FALSE(SendJob({Kind::Device, c.target}, kJob, reason));
    EXPECT_EQ(reason, c.reason);
  }
  ::close(sock);
  EXPECT_EQ(dir.Get("SINE3.DAT"), data);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("folder")));
  std::string reason;
  EXPECT_TRUE(SendJob({Kind::Device, "/dev/null"}, kJob, reason)) << reason;
  EXPECT_TRUE(SendJob({Kind::File, "/dev/null"}, kJob, reason)) << reason;  // a FILE that is a device
}

TEST(SendJob, AFileThatMayNotBeWrittenIsAFailure) {
  testsupport::TempDir dir;
  testsupport::OpenToEveryone(dir.Host());
  dir.Put("GRAPH.PDF", "old page");
  ::chmod(dir.Path("GRAPH.PDF").c_str(), 0444);
  const std::string path = dir.Path("GRAPH.PDF");
  EXPECT_TRUE(testsupport::AsUnprivileged([&] {
    std::string reason;
    return !SendJob({Kind::File, path}, kJob, reason) && reason == "access denied";
  }));
  EXPECT_EQ(dir.Get("GRAPH.PDF"), "old page");  // left as it was
}

// A file job goes beside the old file and is renamed over it once whole: a
// write that fails (a full disk, here a file size limit) leaves the old page
// as it was and nothing beside it.
TEST(SendJob, AFileIsReplacedWholeOrNotAtAll) {
  testsupport::TempDir dir;
  dir.Put("GRAPH.PDF", "old page");
  const std::string path = dir.Path("GRAPH.PDF");
  const std::string big(64 * 1024, 'p');
  EXPECT_EQ(testsupport::WithFileSizeLimit(16 * 1024, [&] {
              std::string reason;
              return !SendJob({Kind::File, path}, big, reason) && reason == "disk write error" ? 0 : 1;
            }),
            0);
  EXPECT_EQ(dir.Get("GRAPH.PDF"), "old page");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Host())) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind
  std::string reason;
  EXPECT_TRUE(SendJob({Kind::File, path}, big, reason)) << reason;
  EXPECT_EQ(dir.Get("GRAPH.PDF"), big);
}

// A FIFO named as a device or as a file: without a reader the print fails at
// once; with a reader that never reads, it fails at the time limit; with one
// that reads, the job arrives.
TEST(SendJob, AFifoNeverHoldsTheProgram) {
  testsupport::TempDir dir;
  const std::string fifo = dir.Path("lp.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SetPrintTimeLimit(300);
  for (Kind kind : {Kind::Device, Kind::File}) {
    std::string reason;
    EXPECT_FALSE(SendJob({kind, fifo}, kJob, reason));
    EXPECT_EQ(reason, "no program reads from it");
  }
  // A reader that holds the FIFO open and reads nothing: the pipe fills up.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string reason;
  EXPECT_FALSE(SendJob({Kind::Device, fifo}, std::string(4 << 20, 'x'), reason));
  EXPECT_EQ(reason, "it took no more of the page within 0.3 s");
  ::close(reader);
  // A reader that reads: the job arrives whole.
  std::string got;
  std::thread drain([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(fd);
  });
  // The reader opens the FIFO in its own time: the writer may find none at first.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool sent = false;
  while (!sent && std::chrono::steady_clock::now() < until) {
    sent = SendJob({Kind::File, fifo}, kJob, reason);
    if (!sent) std::this_thread::yield();
  }
  EXPECT_TRUE(sent) << reason;
  if (!sent) ::close(::open(fifo.c_str(), O_WRONLY));  // lets the reader go
  drain.join();
  EXPECT_EQ(got, kJob);
  SetPrintTimeLimit(0);
  EXPECT_EQ(PrintTimeLimit(), kDefaultPrintTimeLimitMs);
}

// Writes an executable shell script and gives its path.
std::string Script(const testsupport::TempDir& dir, const std::string& name, const std::string& body) {
  dir.Put(name, "#!/bin/sh\n" + body);
  ::chmod(dir.Path(name).c_str(), 0755);
  return dir.Path(name);
}

// A command that does not end within the time limit is ended, and none of
// it is left running; one that is only slow, or that writes much to standard
// error while it reads, prints; one that fails says its first line.
TEST(SendJob, ACommandEndsWithinTheTimeLimit) {
  testsupport::TempDir dir;
  SetPrintTimeLimit(500);
  const std::string endless = Script(dir, "endless", "echo $$ > " + dir.Path("pid") + "\nexec sleep 1000\n");
  std::string reason;
  EXPECT_FALSE(SendJob({Kind::Command, endless}, kJob, reason));
  EXPECT_EQ(reason, endless + " did not finish within 0.5 s");
  const int pid = std::atoi(dir.Get("pid").c_str());
  ASSERT_GT(pid, 0);
  EXPECT_NE(::kill(pid, 0), 0);  // ended and reaped: no such process
  // A command that shuts its ears to SIGTERM is killed.
  const std::string deaf =
      Script(dir, "deaf", "trap '' TERM\necho $$ > " + dir.Path("pid2") + "\nwhile :; do :; done\n");
  EXPECT_FALSE(SendJob({Kind::Command, deaf}, kJob, reason));
  EXPECT_EQ(reason, deaf + " did not finish within 0.5 s");
  EXPECT_NE(::kill(std::atoi(dir.Get("pid2").c_str()), 0), 0);

  SetPrintTimeLimit(5000);
  const std::string slow = Script(dir, "slow", "sleep 0.2\ncat > " + dir.Path("slow.out") + "\n");
  EXPECT_TRUE(SendJob({Kind::Command, slow}, kJob, reason)) << reason;
  EXPECT_EQ(dir.Get("slow.out"), kJob);
  // 200 KB of standard error while the job is read: neither pipe blocks.
  const std::string chatty = Script(
      dir, "chatty", "head -c 200000 /dev/zero | tr '\\0' x >&2\ncat > " + dir.Path("chatty.out") + "\n");
  const std::string job(1 << 20, 'j');
  EXPECT_TRUE(SendJob({Kind::Command, chatty}, job, reason)) << reason;
  EXPECT_EQ(dir.Get("chatty.out").size(), job.size());
  const std::string failing =
      Script(dir, "failing", "cat >/dev/null\necho\necho 'lpr: The printer is not ready.  ' >&2\necho more >&2\nexit 3\n");
  EXPECT_FALSE(SendJob({Kind::Command, failing}, kJob, reason));
  EXPECT_EQ(reason, failing + " ended with exit code 3: lpr: The printer is not ready.");
  SetPrintTimeLimit(0);
}

TEST(SendJob, ACommandThatStopsReadingIsAFailureAndNoCrash) {
  // true reads nothing and ends at once; a job larger than a pipe holds
  // cannot all arrive.
  std::string reason;
  EXPECT_FALSE(SendJob({Kind::Command, "true"}, std::string(4 << 20, 'x'), reason));
  EXPECT_EQ(reason.rfind("true did not take the whole job", 0), 0u) << reason;
}

TEST(SendJob, ACommandsReasonWithoutTheNameItRepeats) {
  struct Case { std::string reason, compact; };
  const Case cases[] = {
      {"lp ended with exit code 1", "exit code 1"},
      {"lp ended with exit code 1: lp: The printer or class does not exist.",
       "exit code 1: The printer or class does not exist."},
      {"lp ended with exit code 2: cannot open the job", "exit code 2: cannot open the job"},
      {"lp ended by signal 15: lp: stopped", "ended by signal 15: stopped"},
      {"lp did not finish within 60 s", "did not finish within 60 s"},
      {"lp did not take the whole job (Broken pipe)", "did not take the whole job (Broken pipe)"},
      {"lp ended with exit code 1: lpstat: queue down", "exit code 1: lpstat: queue down"},  // another program's name stays
  };
  for (const Case& c : cases) EXPECT_EQ(CompactCommandReason("lp", c.reason), c.compact) << c.reason;
}

TEST(SendJob, DestinationsAreDescribedInFull) {
  testsupport::TempDir dir;
  EXPECT_EQ(DescribeDestination({Kind::File, "GRAPH.PDF"}), "to file " + dir.Host() + "/GRAPH.PDF");
  // An existing file as the host spells it, however the name was written.
  std::filesystem::create_directory(dir.Path("runs"));
  dir.Put("runs/graph.pdf", "");
  for (const std::string name : {"runs\\GRAPH.PDF", ".\\Runs\\.\\graph.pdf", "RUNS\\..\\runs/GRAPH.pdf"})
    EXPECT_EQ(DescribeDestination({Kind::File, name}), "to file " + dir.Host() + "/runs/graph.pdf") << name;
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
  EXPECT_EQ(PageLastPrint().shortWhere, "through false");
  EXPECT_EQ(PageLastPrint().shortReason, "exit code 1");
  // What the command said, without the name it repeats.
  PageSetDestination({Kind::Command, "ls /estimo-no-such-folder"});
  PagePrint(true);
  EXPECT_EQ(PageLastPrint().shortWhere, "through ls");
  EXPECT_EQ(PageLastPrint().shortReason, "exit code 2: cannot access '/estimo-no-such-folder': No such file or directory");
  PageSetDestination({Kind::File, "page.png"});
  PagePrint(true);
  EXPECT_TRUE(PageLastPrint().printed);
  EXPECT_EQ(PageLastPrint().shortWhere, "") << "only a command has a short form";
  PageClose();
  PagePrint(true);
  EXPECT_FALSE(PageLastPrint().printed);
  EXPECT_EQ(PageLastPrint().reason, "no page is open");
  PageSetDestination({});
}

}  // namespace
}  // namespace prn
