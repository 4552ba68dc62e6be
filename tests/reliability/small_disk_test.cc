// Real small file systems: a tmpfs of a few pages mounted over a drive's
// root, filled up or made read-only, in a mount namespace of this test
// process's own. Where the process may not mount (no CAP_SYS_ADMIN, a
// container that forbids it) the tests say so and skip before they lay a
// file; the filler only ever writes into a tmpfs mounted here.
#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/console/headless.h"
#include "platform/text/cp437.h"
#include "tests/docs/child_process.h"
#include "tests/reliability/reliability_scene.h"

namespace reliability {
namespace {
namespace headless = platform::headless;
using namespace platform::literals;

constexpr int kPage = 4096;

// Whether this process has a mount namespace of its own in which a tmpfs
// can be mounted, found out once; the reason when it cannot.
const std::string& WhyNoSmallDisk() {
  static const std::string reason = []() -> std::string {
    if (unshare(CLONE_NEWNS) != 0)
      return "unshare(CLONE_NEWNS): " + std::string(strerror(errno));
    // Mounts made here must not show in the namespace we came from.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "making / private: " + std::string(strerror(errno));
    std::string probe = (fs::temp_directory_path() / "caldern-mount-XXXXXX").string();
    if (mkdtemp(probe.data()) == nullptr)
      return "mkdtemp: " + std::string(strerror(errno));
    std::string why;
    if (mount("tmpfs", probe.c_str(), "tmpfs", 0, "size=4096") != 0)
      why = "mounting a tmpfs: " + std::string(strerror(errno));
    else
      umount2(probe.c_str(), MNT_DETACH);
    rmdir(probe.c_str());
    return why;
  }();
  return reason;
}

class SmallDisk : public Scene {
 protected:
  // Decided before a test lays a file: without a small disk the tests
  // would run against the disk behind TMPDIR.
  void SetUp() override {
    if (!WhyNoSmallDisk().empty())
      GTEST_SKIP() << "cannot mount a small disk: " << WhyNoSmallDisk();
  }
  ~SmallDisk() override {
    for (const auto& [root, small] : mounted_) umount2(root.c_str(), MNT_DETACH);
  }
  // Mounts a tmpfs of `pages` pages over the root of a drive.
  void MountSmallDisk(char drive, int pages) {
    const std::string root = drives_.Root(drive);
    const std::string options = "size=" + std::to_string(pages * kPage);
    ASSERT_EQ(mount("tmpfs", root.c_str(), "tmpfs", 0, options.c_str()), 0)
        << strerror(errno);
    struct stat status;
    ASSERT_EQ(stat(root.c_str(), &status), 0) << strerror(errno);
    mounted_[root] = {status.st_dev, static_cast<off_t>(pages) * kPage};
  }
  void MakeReadOnly(char drive) {
    const std::string root = drives_.Root(drive);
    ASSERT_EQ(mount("tmpfs", root.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << strerror(errno);
  }
  // Fills the disk of a drive, leaving `pages` pages free. Refuses, having
  // written nothing, unless the drive's root is a tmpfs this test mounted.
  void FillUp(char drive, int pages) {
    const std::string root = drives_.Root(drive);
    const auto small = mounted_.find(root);
    ASSERT_NE(small, mounted_.end()) << root << " is no small disk of this test";
    struct statfs disk;
    struct stat status;
    ASSERT_EQ(statfs(root.c_str(), &disk), 0) << strerror(errno);
    ASSERT_EQ(stat(root.c_str(), &status), 0) << strerror(errno);
    ASSERT_EQ(disk.f_type, TMPFS_MAGIC) << root << " is no tmpfs";
    ASSERT_EQ(status.st_dev, small->second.device)
        << root << " is not the tmpfs mounted here";
    const std::string filler = root + "/FILLER.DAT";
    int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string chunk(kPage, 'x');
    off_t size = 0;
    // Never more than the disk holds, whatever write() says.
    while (size < small->second.size && write(fd, chunk.data(), chunk.size()) == kPage)
      size += kPage;
    // Truncation gives the filler's last pages back to the disk at once.
    ASSERT_EQ(ftruncate(fd, std::max<off_t>(0, size - pages * kPage)), 0);
    close(fd);
  }

  struct Mounted {
    dev_t device;
    off_t size;
  };
  std::map<std::string, Mounted> mounted_;  // by the drive's root
};

TEST_F(SmallDisk, DownloadOntoAFullFloppyIsToldAndLeavesNoPart) {
  LayBbs();
  ASSERT_NO_FATAL_FAILURE(MountSmallDisk('A', 16));
  drives_.WriteFile('C', "MAX/FILE/TOOLS/TOOL.ZIP", std::string(200 * 1024, 'T'));
  const Outcome waiting = RunCaldern(DownloadAnswers);
  ASSERT_EQ(waiting.kind, Outcome::kWaiting) << waiting;
  const std::string message =
      "Ziellaufwerk voll! Unvollständige Kopie gelöscht! <ENTER> für weiter..."_cp;
  EXPECT_EQ(headless::RowText(22, 4, 3 + static_cast<int>(message.size())), message);
  EXPECT_FALSE(drives_.Exists('A', "TOOL.ZIP")) << "the part that fitted stays";
}

TEST_F(SmallDisk, FullDiskUnderFileareaCtlKeepsWholeBlocks) {
  ASSERT_NO_FATAL_FAILURE(MountSmallDisk('C', 24));
  LayBbs();
  LayCd();
  // filearea.ctl nearly fills its page; one page is left for cdfiles.dat,
  // so the scan goes through and the import's journal, written before the
  // first area, meets the full disk.
  const std::string ctl = std::string(kFileAreaCtl) +
                          std::string(kPage - 8 - kFileAreaCtl.size(), ';') + "\r\n";
  drives_.WriteFile('C', "MAX/filearea.ctl", ctl);
  ASSERT_NO_FATAL_FAILURE(FillUp('C', 1));
  const Outcome outcome = RunCaldern(ImportAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 101 at Write C:\\!MAXFILE\\IMPORT.JNL");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/filearea.ctl"), ctl) << "half a block was left";
  EXPECT_EQ(drives_.ReadFile('C', "MAX/cdfiles.dat"),
            "F:\\\r\nF:\\GAMES\\\r\nF:\\GAMES\\DOS\\\r\n");
}

TEST_F(SmallDisk, FullDiskUnderTheParameterFileKeepsTheOldOne) {
  ASSERT_NO_FATAL_FAILURE(MountSmallDisk('C', 16));
  LayBbs();
  drives_.WriteFile('C', "DELIVER/caldern", "program");
  ASSERT_NO_FATAL_FAILURE(FillUp('C', 0));
  const Outcome outcome = RunCaldinst(SetupAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 101 at Write C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/CALDERN.PAR"), kParameterFile);
  for (const auto& entry :
       std::filesystem::directory_iterator(drives_.HostPath('C', "MAX")))
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
        << "a temporary file is left: " << entry.path();
}

// A write-protected floppy as the target is told at the target question,
// which is asked again; ESC there leaves, and 0 ends the program.
TEST_F(SmallDisk, ReadOnlyFloppyIsToldAtTheDownloadsTarget) {
  LayBbs();
  ASSERT_NO_FATAL_FAILURE(MountSmallDisk('A', 16));
  ASSERT_NO_FATAL_FAILURE(MakeReadOnly('A'));
  const Outcome outcome = RunCaldern([] {
    DownloadAnswers();
    platform::headless::Keys("\x1b");
    platform::headless::Keys("0");
  });
  EXPECT_EQ(outcome.kind, Outcome::kEnded) << outcome;
  EXPECT_EQ(outcome.status, 0) << outcome;
  EXPECT_FALSE(drives_.Exists('A', "TOOL.ZIP"));
}

// A CD is read-only: the import copies its lists like any other files.
TEST_F(SmallDisk, ImportFromAReadOnlyCd) {
  LayBbs();
  ASSERT_NO_FATAL_FAILURE(MountSmallDisk('F', 16));
  LayCd();
  ASSERT_NO_FATAL_FAILURE(MakeReadOnly('F'));
  const Outcome outcome = RunCaldern([] {
    ImportAnswers();
    headless::Keys("0");
  });
  EXPECT_EQ(outcome.kind, Outcome::kEnded) << outcome;
  EXPECT_EQ(drives_.ReadFile('C', "!MAXFILE/21/FILES.BBS"),
            drives_.ReadFile('F', "GAMES/FILES.BBS"));
}

// Run by a user who may not mount, the tests above skip with their reason
// and leave the temporary directory as they found it.
TEST(SmallDiskWithoutMounting, SkipsWithTheReasonAndWritesNothing) {
  if (geteuid() != 0)
    GTEST_SKIP() << "not root: the small-disk tests run unprivileged here already";
  docs_test::ScratchDirectory tmp;
  ASSERT_EQ(chown(tmp.path().c_str(), 65534, 65534), 0) << strerror(errno);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // Should a test go on without its small disk, no file it writes grows
  // past 1 MB on the disk behind TMPDIR.
  const docs_test::ChildResult run = docs_test::RunChild(
      {"prlimit", "--fsize=1048576", "setpriv", "--reuid=65534", "--regid=65534",
       "--clear-groups", self, "--gtest_filter=SmallDisk.*"},
      {}, {"TMPDIR=" + tmp.path().string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Each test that starts skips: none passes, none fails.
  EXPECT_NE(run.out.find("[ RUN      ] SmallDisk."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("[       OK ]"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("[  FAILED  ]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("cannot mount a small disk: unshare(CLONE_NEWNS): "),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the tests left files in " << tmp.path();
}

}  // namespace
}  // namespace reliability
