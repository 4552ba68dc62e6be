// Real small file systems: a tmpfs of a few pages mounted over a drive's
// root, filled up or made read-only, in a mount namespace of this test
// process's own. Where the process may not mount (no CAP_SYS_ADMIN, a
// container that forbids it) the tests say so and skip.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "tests/reliability/reliability_scene.h"

namespace reliability {
namespace {
namespace headless = platform::headless;
using namespace platform::literals;

constexpr int kPage = 4096;

// Whether this process has a mount namespace of its own, made once; the
// reason when it cannot have one.
bool OwnMountNamespace(std::string* why) {
  static const std::string reason = [] {
    if (unshare(CLONE_NEWNS) != 0)
      return "unshare(CLONE_NEWNS): " + std::string(strerror(errno));
    // Mounts made here must not show in the namespace we came from.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "making / private: " + std::string(strerror(errno));
    return std::string();
  }();
  *why = reason;
  return reason.empty();
}

class SmallDisk : public Scene {
 protected:
  ~SmallDisk() override {
    for (const std::string& point : mounted_) umount2(point.c_str(), MNT_DETACH);
  }
  // Mounts a tmpfs of `pages` pages over the root of a drive; skips the
  // test when that is not allowed here.
  void MountSmallDisk(char drive, int pages) {
    std::string why;
    if (!OwnMountNamespace(&why)) GTEST_SKIP() << "cannot mount a small disk: " << why;
    const std::string root = drives_.Root(drive);
    const std::string options = "size=" + std::to_string(pages * kPage);
    if (mount("tmpfs", root.c_str(), "tmpfs", 0, options.c_str()) != 0)
      GTEST_SKIP() << "cannot mount a small disk: " << strerror(errno);
    mounted_.push_back(root);
  }
  void MakeReadOnly(char drive) {
    const std::string root = drives_.Root(drive);
    ASSERT_EQ(mount("tmpfs", root.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << strerror(errno);
  }
  // Fills the disk of a drive, leaving `pages` pages free.
  void FillUp(char drive, int pages) {
    const std::string filler = drives_.Root(drive) + "/FILLER.DAT";
    int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string chunk(kPage, 'x');
    off_t size = 0;
    while (write(fd, chunk.data(), chunk.size()) == kPage) size += kPage;
    // Truncation gives the filler's last pages back to the disk at once.
    ASSERT_EQ(ftruncate(fd, std::max<off_t>(0, size - pages * kPage)), 0);
    close(fd);
  }

  std::vector<std::string> mounted_;
};

TEST_F(SmallDisk, DownloadOntoAFullFloppyIsToldAndLeavesNoPart) {
  LayBbs();
  MountSmallDisk('A', 16);
  drives_.WriteFile('C', "MAX/FILE/TOOLS/TOOL.ZIP", std::string(200 * 1024, 'T'));
  const Outcome waiting = RunCaldern(DownloadAnswers);
  ASSERT_EQ(waiting.kind, Outcome::kWaiting) << waiting;
  const std::string message =
      "Ziellaufwerk voll! Unvollständige Kopie gelöscht! <ENTER> für weiter..."_cp;
  EXPECT_EQ(headless::RowText(22, 4, 3 + static_cast<int>(message.size())), message);
  EXPECT_FALSE(drives_.Exists('A', "TOOL.ZIP")) << "the part that fitted stays";
}

TEST_F(SmallDisk, FullDiskUnderFileareaCtlKeepsWholeBlocks) {
  MountSmallDisk('C', 24);
  LayBbs();
  LayCd();
  // filearea.ctl nearly fills its page; one page is left for cdfiles.dat,
  // so the scan goes through and the first block meets the full disk.
  const std::string ctl = std::string(kFileAreaCtl) +
                          std::string(kPage - 8 - kFileAreaCtl.size(), ';') + "\r\n";
  drives_.WriteFile('C', "MAX/filearea.ctl", ctl);
  FillUp('C', 1);
  const Outcome outcome = RunCaldern(ImportAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 101 at Write C:\\MAX\\filearea.ctl");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/filearea.ctl"), ctl) << "half a block was left";
  EXPECT_EQ(drives_.ReadFile('C', "MAX/cdfiles.dat"),
            "F:\\\r\nF:\\GAMES\\\r\nF:\\GAMES\\DOS\\\r\n");
}

TEST_F(SmallDisk, FullDiskUnderTheParameterFileKeepsTheOldOne) {
  MountSmallDisk('C', 16);
  LayBbs();
  drives_.WriteFile('C', "DELIVER/caldern", "program");
  FillUp('C', 0);
  const Outcome outcome = RunCaldinst(SetupAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 101 at Write C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/CALDERN.PAR"), kParameterFile);
  for (const auto& entry :
       std::filesystem::directory_iterator(drives_.HostPath('C', "MAX")))
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
        << "a temporary file is left: " << entry.path();
}

TEST_F(SmallDisk, ReadOnlyFloppyEndsTheDownloadWithError5) {
  LayBbs();
  MountSmallDisk('A', 16);
  MakeReadOnly('A');
  const Outcome outcome = RunCaldern(DownloadAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 5 at Create A:\\TOOL.ZIP");
}

// A CD is read-only: the import copies its lists like any other files.
TEST_F(SmallDisk, ImportFromAReadOnlyCd) {
  LayBbs();
  MountSmallDisk('F', 16);
  LayCd();
  MakeReadOnly('F');
  const Outcome outcome = RunCaldern([] {
    ImportAnswers();
    headless::Keys("0");
  });
  EXPECT_EQ(outcome.kind, Outcome::kEnded) << outcome;
  EXPECT_EQ(drives_.ReadFile('C', "!MAXFILE/21/FILES.BBS"),
            drives_.ReadFile('F', "GAMES/FILES.BBS"));
}

}  // namespace
}  // namespace reliability
